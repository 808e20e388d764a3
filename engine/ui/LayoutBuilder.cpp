/*
 * Turns a checked layout description into a tree of engine nodes. buildNode picks a factory by
 * node kind, which sets what only that kind has; applyCommon then sets what all nodes share, and
 * the children are built the same way and attached. build starts this at the root, settles the
 * root's size and runs one layout pass over the finished tree. A node whose factory gives null is
 * left out together with its children.
 */
#include "engine/ui/LayoutBuilder.h"

#include <iterator>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RendererSlot.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace eng::ui {

namespace {

using ResType = Widget::TextureResType;

// Anything but a sprite sheet frame counts as a file, including an empty reference, so callers
// that care test empty() first.
ResType resType(const ImageRef& ref) { return ref.source == ImageRef::Source::Frame ? ResType::PLIST : ResType::LOCAL; }

// Casts by number, so TextHAlignment must keep the order Left, Center, Right of TextAlign.
TextHAlignment toHAlign(TextAlign a) { return TextHAlignment(int(a)); }

void loadInto(Sprite* sprite, const ImageRef& ref) {
    if (!ref.empty()) loadSpritePicture(sprite, ref.name, ref.source == ImageRef::Source::Frame);
}

void setupPanel(Layout* panel, const NodeDesc& d) {
    if (d.backgroundColor) panel->setBackGroundColor(*d.backgroundColor);
    panel->setBackGroundColorOpacity(d.backgroundOpacity);
    // Left alone when the file doesn't mention clipping, so each class that comes through here,
    // scroll views included, keeps its own default.
    if (d.clipping) panel->setClippingEnabled(*d.clipping);
}

void setupScrollView(ScrollView* view, const NodeDesc& d) {
    setupPanel(view, d);
    view->setBounceEnabled(d.bounce);
}

Node* makeNode(const NodeDesc&) { return Node::create(); }

Node* makeSprite(const NodeDesc& d) {
    Sprite* s = Sprite::create();
    loadInto(s, d.image(ImageRole::Image));
    return s;
}

Node* makePanel(const NodeDesc& d) {
    Layout* p = Layout::create();
    setupPanel(p, d);
    return p;
}

Node* makeButton(const NodeDesc& d) {
    Button* b = Button::create();
    const ImageRef* refs[] = {&d.image(ImageRole::Normal), &d.image(ImageRole::Pressed), &d.image(ImageRole::Disabled)};
    if (!refs[0]->empty()) b->loadTextureNormal(refs[0]->name, resType(*refs[0]));
    if (!refs[1]->empty()) b->loadTexturePressed(refs[1]->name, resType(*refs[1]));
    if (!refs[2]->empty()) b->loadTextureDisabled(refs[2]->name, resType(*refs[2]));
    b->setTitleFontName(d.font);
    b->setTitleFontSize(d.fontSize);
    if (d.textColor) b->setTitleColor(*d.textColor);
    b->setTitleText(d.text);
    return b;
}

Node* makeImageView(const NodeDesc& d) {
    ImageView* v = ImageView::create();
    const ImageRef& ref = d.image(ImageRole::Image);
    if (!ref.empty()) v->loadTexture(ref.name, resType(ref));
    return v;
}

// Also serves makeTextField, so a TextField must be usable as a Text. The string goes in last,
// when font, size, colour and alignment are already in place.
void setupText(Text* t, const NodeDesc& d) {
    t->setFontName(d.font);
    t->setFontSize(d.fontSize);
    if (d.textColor) t->setTextColor(Color4B(*d.textColor));
    t->setTextHorizontalAlignment(toHAlign(d.hAlign));
    t->setString(d.text);
}

Node* makeText(const NodeDesc& d) {
    Text* t = Text::create();
    setupText(t, d);
    return t;
}

Node* makeTextBMFont(const NodeDesc& d) {
    TextBMFont* t = TextBMFont::create();
    t->setTextHorizontalAlignment(toHAlign(d.hAlign));
    t->setString(d.text);
    t->setFntFile(d.font);
    return t;
}

Node* makeTextField(const NodeDesc& d) {
    TextField* t = TextField::create();
    t->setPlaceHolder(d.placeholder);
    t->setPlaceHolderColor(d.placeholderColor);
    t->setMaxLength(d.maxLength);
    // Comes after the placeholder and the length limit, so both are already set when the text
    // arrives.
    setupText(t, d);
    return t;
}

Node* makeTextAtlas(const NodeDesc& d) {
    return TextAtlas::create(d.text, d.atlas, int(d.itemSize.width), int(d.itemSize.height), d.startChar);
}

Node* makeScrollView(const NodeDesc& d) {
    ScrollView* v = ScrollView::create();
    setupScrollView(v, d);
    if (d.innerSize) v->setInnerContainerSize(*d.innerSize);
    return v;
}

Node* makeListView(const NodeDesc& d) {
    ListView* v = ListView::create();
    setupScrollView(v, d);
    v->setItemsMargin(d.itemMargin);
    v->setGravity(d.gravity);
    return v;
}

Node* makeCheckBox(const NodeDesc& d) {
    CheckBox* c = CheckBox::create();
    const ImageRef& box = d.image(ImageRole::Box);
    const ImageRef& selected = d.image(ImageRole::BoxSelected);
    const ImageRef& cross = d.image(ImageRole::Cross);
    // The box and the cross are passed on without an empty() test, unlike the selected box, so the
    // description is expected to name both.
    c->loadTextureBackGround(box.name, resType(box));
    if (!selected.empty()) c->loadTextureBackGroundSelected(selected.name, resType(selected));
    c->loadTextureFrontCross(cross.name, resType(cross));
    c->setSelected(d.selected);
    return c;
}

using Factory = Node* (*)(const NodeDesc&);
// Indexed by NodeKind.
constexpr Factory kFactories[] = {makeNode,       makeSprite,    makePanel,     makeButton,     makeImageView,
                                  makeText,       makeTextBMFont, makeTextField, makeTextAtlas, makeScrollView,
                                  makeListView,   makeCheckBox};
// Catches a missing or extra entry, but not two swapped ones: the order has to be kept equal to
// NodeKind by hand.
static_assert(std::size(kFactories) == size_t(NodeKind::Count));

void applyWidget(Widget* w, const NodeDesc& d) {
    // Must run before applyCommon sets the size: while a widget adapts to its content, its size
    // follows the content rather than the file.
    if (d.size || d.sizePercent) w->ignoreContentAdaptWithSize(false);
    w->setFlippedX(d.flipX);
    w->setFlippedY(d.flipY);
    if (d.touchEnabled) w->setTouchEnabled(*d.touchEnabled);
    w->setEnabled(d.enabled);
    w->setSwallowTouches(d.swallowTouches);
}

// Runs after the kind's factory, so for anything both of them set, the value given here is the one
// that stays.
void applyCommon(Node* n, const NodeDesc& d) {
    n->setName(d.name);
    n->setTag(d.tag);
    if (auto* w = dynamic_cast<Widget*>(n)) applyWidget(w, d);
    else if (auto* s = dynamic_cast<Sprite*>(n)) {
        // Widgets and sprites are flipped through separate calls; for a plain node the flip flags
        // have no effect.
        s->setFlippedX(d.flipX);
        s->setFlippedY(d.flipY);
    }
    if (d.size) n->setContentSize(*d.size);
    if (d.anchor) n->setAnchorPoint(*d.anchor);
    if (d.position) n->setPosition(*d.position);
    n->setScaleX(d.scale.x);
    n->setScaleY(d.scale.y);
    n->setRotation(d.rotation);
    n->setVisible(d.visible);
    n->setCascadeOpacityEnabled(d.cascadeOpacity);
    n->setCascadeColorEnabled(d.cascadeColor);
    n->setOpacity(d.opacity);
    n->setColor(d.color);
    // The node has no parent yet, so percentages can't be turned into points here. They are
    // attached to the node for the layout pass at the end of build.
    PercentLayout percent{d.positionPercent, d.sizePercent};
    if (!percent.empty()) setPercentLayout(n, percent);
}

Node* buildNode(const NodeDesc& d) {
    Node* n = kFactories[size_t(d.kind)](d);
    if (!n) return nullptr;
    applyCommon(n, d);
    // Each child is complete, with its own subtree, before it is attached. The recursion is as
    // deep as the description, which the parser limits to kMaxDepth levels.
    for (const NodeDesc& c : d.children)
        if (Node* child = buildNode(c)) n->addChild(child, c.zOrder);
    return n;
}

}  // namespace

Node* LayoutBuilder::build(const LayoutFile& file) {
    Node* root = buildNode(file.root);
    if (!root) return nullptr;
    // The root's own size wins over the design size. With a design size of 960 by 640, a root
    // without a size becomes 960 by 640, while one sized 200 by 100 stays so.
    if (!file.root.size && file.designSize) root->setContentSize(*file.designSize);
    // Done once the whole tree is linked and the root has its size, because percentages are
    // resolved against those sizes.
    Helper::doLayout(root);
    return root;
}

}  // namespace eng::ui
