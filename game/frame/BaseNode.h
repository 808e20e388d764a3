#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/DesignSizeWatch.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

// One loaded layout file sized to the visible screen: widgets found by name, every
// touch-enabled widget reporting to one callback with its name, marked texts localised.
class BaseNode : public eng::Node {
public:
    using TouchType = eng::ui::Widget::TouchEventType;
    using TouchCallback = std::function<void(eng::Ref* sender, const std::string& name, TouchType type)>;

    // Null (with the log line "can't find file(...)") when the layout does not load.
    static BaseNode* create(const std::string& path, bool flag = false);
    static BaseNode* create(eng::Node* tree, bool flag = false);
    bool init(eng::Node* tree, bool flag);
    using eng::Node::init;

    eng::Node* getRootNode() const { return root_; }
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Depth-first pre-order over the descendants of node (node itself is not tested); a null
    // name matches every descendant.
    static void searchAllChidren(std::vector<eng::Node*>& out, eng::Node* node, const char* name);
    eng::Node* findWithByName(const std::string& name);
    template <class T>
    T* findWithByName(const std::string& name) { return dynamic_cast<T*>(findWithByName(name)); }

    void resetWidgetTouchEvent(const char* name);
    void addTouchEventListener(eng::Ref* sender, TouchType type);
    void resetLanguage(const std::string& mark);
    void resetWidgetBgSize(const std::string& name);

private:
    // A window resized to another frame shape: a layout that fills the screen fills the new one.
    void followDesignSize(const eng::Size& before, const eng::Size& after);

    eng::Node* root_ = nullptr;
    eng::DesignSizeWatch designWatch_;
    TouchCallback touchCallback_;
};
