/*
 * Wraps a loaded widget tree, fits it to the visible screen and gives its owner one callback for
 * the touches of its widgets. The name lookups, touch hooks and text changes share one recursive
 * search that starts below this node, so they reach nothing that is not attached yet. A size watch
 * keeps the tree filling the screen afterwards.
 */
#include "game/frame/BaseNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "game/services/LocaLanguage.h"
#include "game/services/ToolHelper.h"

BaseNode* BaseNode::create(const std::string& path, bool flag) {
    eng::Node* tree = eng::ui::LayoutLoader::createNode(path);
    if (!tree) {
        eng::log("can't find file(%s)", path.c_str());
        return nullptr;
    }
    return create(tree, flag);
}

// init uses the tree unchecked, so a null one has to stop here.
BaseNode* BaseNode::create(eng::Node* tree, bool flag) {
    if (!tree) return nullptr;
    return eng::createRef<BaseNode>(tree, flag);
}

bool BaseNode::init(eng::Node* tree, bool) {
    if (!eng::Node::init()) return false;
    root_ = tree;
    root_->setAnchorPoint(eng::Vec2::ZERO);
    // The size is set before doLayout so that the children are arranged for the visible screen and
    // not for the size stored in the layout.
    root_->setContentSize(eng::Director::getInstance()->getVisibleSize());
    eng::ui::Helper::doLayout(root_);
    // Has to come before the touch and language passes, whose search would otherwise find no
    // children.
    addChild(root_);
    setContentSize(root_->getContentSize());
    resetWidgetTouchEvent(nullptr);
    resetLanguage("@");
    designWatch_.start([this](const eng::Size& before, const eng::Size& after) { followDesignSize(before, after); });
    return true;
}

void BaseNode::followDesignSize(const eng::Size& before, const eng::Size& after) {
    // A root the code gave a size of its own keeps it.
    if (!(root_->getContentSize() == before)) return;
    // By the time followResize runs the root already has its new size, so the old one is passed
    // along.
    root_->setContentSize(after);
    eng::ui::Helper::followResize(root_, before);
    setContentSize(after);
}

// The results are plain pointers, and the references taken here end with the walk: use the list at
// once and don't store it.
void BaseNode::searchAllChidren(std::vector<eng::Node*>& out, eng::Node* node, const char* name) {
    if (!node) return;
    // Copy: a child may be detached while the walk goes on; the copies keep them alive.
    std::vector<eng::RefPtr<eng::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const auto& child : children) {
        if (!name || child->getName() == name) out.push_back(child.get());
        searchAllChidren(out, child.get(), name);
    }
}

// Gives the first match in walk order: a match nested inside the first child wins over one that is
// itself the second child. Null when nothing matches.
eng::Node* BaseNode::findWithByName(const std::string& name) {
    std::vector<eng::Node*> found;
    searchAllChidren(found, this, name.c_str());
    return found.empty() ? nullptr : found.front();
}

void BaseNode::resetWidgetTouchEvent(const char* name) {
    std::vector<eng::Node*> found;
    searchAllChidren(found, this, name);
    for (eng::Node* node : found) {
        auto* widget = dynamic_cast<eng::ui::Widget*>(node);
        // Widgets with touch off at this moment are skipped; one that is enabled later needs
        // another call to report.
        if (!widget || !widget->isTouchEnabled()) continue;
        // Goes through the member function instead of copying touchCallback_, so the callback can
        // be set or changed after init has hooked the widgets. Touches that arrive before that are
        // dropped.
        widget->addTouchEventListener([this](eng::Ref* sender, TouchType type) { addTouchEventListener(sender, type); });
    }
}

void BaseNode::addTouchEventListener(eng::Ref* sender, TouchType type) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget || !touchCallback_) return;
    touchCallback_(sender, widget->getName(), type);
}

void BaseNode::resetLanguage(const std::string& mark) {
    std::vector<eng::Node*> found;
    searchAllChidren(found, this, mark.c_str());
    for (eng::Node* node : found) {
        std::string text = LocaLanguage::getInstance()->getLocaText(node->getName());
        // With no text found, the node keeps the one it has.
        if (text.empty()) continue;
        // A text field is also a Text widget: it is asked first so that it gets a placeholder.
        if (auto* field = dynamic_cast<eng::ui::TextField*>(node)) field->setPlaceHolder(text);
        else if (auto* label = dynamic_cast<eng::ui::Text*>(node)) label->setString(text);
        else if (auto* bmfont = dynamic_cast<eng::ui::TextBMFont*>(node)) bmfont->setString(text);
        else if (auto* button = dynamic_cast<eng::ui::Button*>(node)) button->setTitleText(text);
    }
}

void BaseNode::resetWidgetBgSize(const std::string& name) {
    std::vector<eng::Node*> found;
    searchAllChidren(found, this, name.c_str());
    // Sets the scale outright, so repeated calls do not add up. With a view scale of 2 and a ratio
    // of 3 it is 0.5 * 3 = 1.5.
    float scale = (1.0f / ToolHelper::getOpenGLViewScale()) * ToolHelper::getMaxScaleRatio();
    for (eng::Node* node : found) node->setScale(scale);
}
