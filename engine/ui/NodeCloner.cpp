/*
 * Copies a node tree by looking up a copy function for each node's exact run-time type. cloneNode
 * hands widgets to their own clone; for other nodes it builds a bare copy with the type's own
 * state, applies the common properties through copyNodeProperties, then clones the children and
 * attaches them. Clipping nodes and progress timers call back into cloneNode for their stencil and
 * sprite. A type with no copier yields null, and the child loop then attaches nothing.
 */
#include "engine/ui/NodeCloner.h"

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

namespace {

using Copier = std::function<Node*(const Node&)>;

Node* copySprite(const Sprite& model) {
    // Without a texture there is no frame to build from, so an empty sprite is made instead.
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
        case Label::Type::CHARMAP: {
            const Label::CharMapCells& cells = model.getCharMapCells();
            l = Label::createWithCharMap(model.getFontName(), cells.itemWidth, cells.itemHeight, cells.startChar);
            // createWithCharMap is given no text, so the string is set afterwards.
            if (l) l->setString(text);
            break;
        }
    }
    // Text colour is separate from the node colour that copyNodeProperties sets later, so it is
    // carried here.
    if (l) l->setTextColor(model.getTextColor());
    return l;
}

// Copies the settings of the emitter, not the particles in flight. The copy passed in was created
// for 0 particles and gets its real set-up from the model's config.
Node* copyParticles(const ParticleSystem& model, ParticleSystem* copy) {
    ParticleConfig config = model.getConfig();
    // The model's texture is reused as it is; no file is looked up again.
    config.textureFileName.clear();
    copy->initWithConfig(config, "");
    copy->setTexture(model.getTexture());
    copy->setPositionType(model.getPositionType());
    copy->setAutoRemoveOnFinish(model.isAutoRemoveOnFinish());
    // A stopped model must not give a copy that goes on emitting.
    if (!model.isActive()) copy->stopSystem();
    return copy;
}

Node* copyClipping(const ClippingNode& model) {
    // A stencil of a type that cannot be copied comes back null, just as when the model has none.
    Node* stencil = model.getStencil() ? cloneNode(model.getStencil()) : nullptr;
    ClippingNode* c = ClippingNode::create(stencil);
    c->setAlphaThreshold(model.getAlphaThreshold());
    c->setInverted(model.isInverted());
    return c;
}

Node* copyDrawNode(const DrawNode& model) {
    DrawNode* d = DrawNode::create();
    // Polygons are replayed in the model's order, so those that overlap keep their stacking.
    for (const DrawNode::Polygon& p : model.getPolygons())
        d->drawPolygon(p.points.data(), int(p.points.size()), p.fill, p.borderWidth, p.border);
    return d;
}

Node* copyProgressTimer(const ProgressTimer& model) {
    // An exact Sprite comes back as a Sprite, so the cast holds; a null passes through it
    // unchanged.
    Sprite* sprite = model.getSprite() ? static_cast<Sprite*>(cloneNode(model.getSprite())) : nullptr;
    ProgressTimer* t = ProgressTimer::create(sprite);
    t->setType(model.getType());
    t->setMidpoint(model.getMidpoint());
    t->setBarChangeRate(model.getBarChangeRate());
    t->setReverseDirection(model.isReverseDirection());
    t->setPercentage(model.getPercentage());
    return t;
}

template <class T, class Fn>
std::pair<std::type_index, Copier> copier(Fn fn) {
    // The static_cast is valid only because copyBareNode picks this entry when the node's dynamic
    // type is exactly T.
    return {std::type_index(typeid(T)), [fn](const Node& n) -> Node* { return fn(static_cast<const T&>(n)); }};
}

// Exact types only: a subclass of one of these may hold state the copy would not carry.
const std::unordered_map<std::type_index, Copier>& copiers() {
    static const std::unordered_map<std::type_index, Copier> table = {
        copier<Node>([](const Node&) { return Node::create(); }),
        copier<Layer>([](const Layer&) { return Layer::create(); }),
        copier<LayerColor>([](const LayerColor&) { return LayerColor::create(); }),
        copier<Sprite>(copySprite),
        copier<Label>(copyLabel),
        copier<ParticleSystem>([](const ParticleSystem& m) { return copyParticles(m, ParticleSystem::createWithTotalParticles(0)); }),
        copier<ParticleSystemQuad>(
            [](const ParticleSystemQuad& m) { return copyParticles(m, ParticleSystemQuad::createWithTotalParticles(0)); }),
        copier<ClippingNode>(copyClipping),
        copier<DrawNode>(copyDrawNode),
        copier<ProgressTimer>(copyProgressTimer),
    };
    return table;
}

Node* copyBareNode(const Node* node) {
    // typeid on the dereferenced pointer gives the dynamic type, so a subclass of Sprite does not
    // match the Sprite entry.
    auto it = copiers().find(std::type_index(typeid(*node)));
    return it == copiers().end() ? nullptr : it->second(*node);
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
    // A plain target gets a LayoutParameter of its own, so changing the copy's percent layout
    // leaves the model's alone. Any other user object is not copied.
    if (const PercentLayout* p = getPercentLayout(&from)) setPercentLayout(&to, *p);
}

Node* cloneNode(const Node* node) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    Node* copy = copyBareNode(node);
    // Returning before the child loop drops the whole subtree along with the node.
    if (!copy) {
        log("clone: \"%s\" (%s) cannot be copied and is left out", node->getName().c_str(), typeid(*node).name());
        return nullptr;
    }
    copyNodeProperties(*node, *copy);
    // Children are cloned depth first; one that yields null is skipped while its siblings go on.
    for (Node* child : node->getChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

}  // namespace eng::ui
