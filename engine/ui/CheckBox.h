#pragma once

#include <functional>

#include "engine/ui/RendererSlot.h"
#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

// A box with a cross drawn over it while selected. A press that ends on it toggles the
// selection (when touch-enabled); setSelected changes it without telling the listener.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using SelectionCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& box, const std::string& cross, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // boxSelected may be empty: the box then stays as it is while selected.
    void loadTextures(const std::string& box, const std::string& boxSelected, const std::string& cross,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(SelectionCallback callback) { selectionCallback_ = std::move(callback); }

    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    CheckBox() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return CheckBox::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onDisplayedColorChanged() override;
    void onClicked() override;

private:
    enum Part { kBox, kBoxSelected, kCross, kParts };
    void loadPart(Part part, const std::string& name, TextureResType type);

    RendererSlot parts_[kParts];
    bool loaded_[kParts] = {false, false, false};
    bool selected_ = false;
    SelectionCallback selectionCallback_;
};

}  // namespace eng::ui
