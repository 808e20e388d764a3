#include "engine/ui/NodeCloner.h"

#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

namespace {

Node* copyPlainNode(const Node&) { return Node::create(); }

Node* copySprite(const Sprite& model) {
    Sprite* s = model.getTexture() ? Sprite::createWithSpriteFrame(model.getSpriteFrame()) : Sprite::create();
    if (!s) return nullptr;
    s->setFlippedX(model.isFlippedX());
    s->setFlippedY(model.isFlippedY());
    s->setBlendMode(model.getBlendMode());
    return s;
}

Label* copyLabel(const Label& model) {
    const std::string& text = model.getString();
    Label* l = nullptr;
    switch (model.getLabelType()) {
        case Label::Type::TTF:
            l = Label::createWithTTF(text, model.getFontName(), model.getFontSize(), model.getDimensions(),
                                     model.getHorizontalAlignment(), model.getVerticalAlignment());
            break;
        case Label::Type::SYSTEM_FONT:
            l = Label::createWithSystemFont(text, model.getFontName(), model.getFontSize(), model.getDimensions(),
                                            model.getHorizontalAlignment(), model.getVerticalAlignment());
            break;
        case Label::Type::BMFONT:
            l = Label::createWithBMFont(model.getFontName(), text, model.getHorizontalAlignment(), model.getMaxLineWidth());
            break;
        case Label::Type::CHARMAP: return nullptr;
    }
    if (l) l->setTextColor(model.getTextColor());
    return l;
}

Node* copyBareNode(const Node* node) {
    const std::type_info& type = typeid(*node);
    if (type == typeid(Node)) return copyPlainNode(*node);
    if (type == typeid(Sprite)) return copySprite(static_cast<const Sprite&>(*node));
    if (type == typeid(Label)) return copyLabel(static_cast<const Label&>(*node));
    return nullptr;
}

}  // namespace

void copyNodeProperties(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScaleX(from.getScaleX());
    to.setScaleY(from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
    to.setLocalZOrder(from.getLocalZOrder());
    if (const PercentLayout* p = getPercentLayout(&from)) setPercentLayout(&to, *p);
}

Node* cloneNode(const Node* node) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    Node* copy = copyBareNode(node);
    if (!copy) {
        log("clone: \"%s\" (%s) cannot be copied and is left out", node->getName().c_str(), typeid(*node).name());
        return nullptr;
    }
    copyNodeProperties(*node, *copy);
    for (Node* child : node->getChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

}  // namespace eng::ui
