#pragma once

#include "engine/ui/LayoutDesc.h"
#include "engine/ui/ScrollView.h"

namespace eng::ui {

// A vertical list: its items are the inner container's children in the order they were
// added, stacked from the top with a margin between them; the inner container grows to hold
// them all and scrolls like a ScrollView.
class ListView : public ScrollView {
public:
    static ListView* create();

    void pushBackCustomItem(Widget* item) { addChild(item); }
    void removeItem(size_t index);
    void removeAllItems() { removeAllChildrenWithCleanup(true); }
    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const { return getInnerContainer()->getChildrenCount(); }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // Where items sit across the list.
    void setGravity(TextAlign gravity);
    TextAlign getGravity() const { return gravity_; }

    // Restacks the items; runs by itself when items come and go or the list is resized, and
    // is for callers that resized items afterwards.
    void refreshView();

    void addChild(Node* child) override { addChild(child, child ? child->getLocalZOrder() : 0); }
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ListView() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    float margin_ = 0;
    TextAlign gravity_ = TextAlign::Center;
};

}  // namespace eng::ui
