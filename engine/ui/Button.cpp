/*
 * Draws a pressable button from three state pictures and an optional title, each held in a
 * renderer slot. A successful load marks its state as loaded, and those flags decide what is
 * drawn, whether the normal picture is tinted and where the size comes from. Changes of press
 * state, colour and size arrive through the overridden hooks, which tint, recolour or place the
 * slots again. init() has to succeed before pictures are loaded or drawn, because it fills the
 * picture slots that later code uses without null checks.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace eng::ui {

namespace {
// How a state without its own picture shows the normal one.
const Color3B kStandInTint[] = {Color3B::WHITE, Color3B(200, 200, 200), Color3B(128, 128, 128)};
}  // namespace

Button* Button::create() { return createRef<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    for (RendererSlot& p : pictures_) p.set(Sprite::create());
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) { loadState(kNormal, name, type); }
void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadState(kPressed, name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadState(kDisabled, name, type); }

// A failed load returns before the flag, flip or size is touched, so the state goes on counting as
// loaded or not, as before.
void Button::loadState(State state, const std::string& name, TextureResType type) {
    auto* sprite = static_cast<Sprite*>(pictures_[state].get());
    if (!loadSpritePicture(sprite, name, type == TextureResType::PLIST)) return;
    loaded_[state] = true;
    sprite->setFlippedX(flippedX_);
    sprite->setFlippedY(flippedY_);
    // Only the normal picture feeds the button's size. A pressed or disabled picture is just
    // placed within the size already there.
    if (state == kNormal) updateContentSizeFromRenderer(sprite->getContentSize());
    else onSizeChanged();
    refreshLook();
}

Sprite* Button::getRendererNormal() const { return static_cast<Sprite*>(pictures_[kNormal].get()); }
Sprite* Button::getRendererClicked() const { return static_cast<Sprite*>(pictures_[kPressed].get()); }
Sprite* Button::getRendererDisabled() const { return static_cast<Sprite*>(pictures_[kDisabled].get()); }
Label* Button::getTitleRenderer() const { return static_cast<Label*>(title_.get()); }

// The normal picture wins over the title, and with neither the current size is handed back
// unchanged. A 120x40 picture under a 200x30 title gives 120x40.
Size Button::getVirtualRendererSize() const {
    if (loaded_[kNormal]) return pictures_[kNormal].get()->getContentSize();
    if (title_) return title_.get()->getContentSize();
    return contentSize_;
}

// --- title ---------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    // An existing label takes any text, even an empty one. Without a label, empty text creates
    // nothing and the title stays null.
    if (Label* l = getTitleRenderer()) return l->setString(text);
    if (!text.empty()) rebuildTitle(text);
}

std::string Button::getTitleText() const { return title_ ? getTitleRenderer()->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    // The font name goes in when the label is made, so a new label is needed. getTitleText()
    // returns a copy, which outlives the label being replaced.
    if (title_) rebuildTitle(getTitleText());
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (Label* l = getTitleRenderer()) l->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (Label* l = getTitleRenderer()) l->setTextColor(Color4B(color));
}

// Builds the label from the stored font, size and colour, so callers must update those fields
// first.
void Button::rebuildTitle(const std::string& text) {
    Label* l = makeTextLabel(text, titleFont_, titleSize_);
    l->setTextColor(Color4B(titleColor_));
    title_.set(l);
    // The title sets the size only while no normal picture is loaded and no fixed size is in
    // force.
    if (!loaded_[kNormal] && ignoreSize_) Node::setContentSize(l->getContentSize());
    // Called directly because the new label needs placing even when the size did not change.
    onSizeChanged();
    title_.syncLook(displayedOpacity_, displayedColor_);
}

// --- look ----------------------------------------------------------------------------

Button::State Button::shownState() const {
    // Disabled wins over highlighted, so a button disabled during a press shows its disabled look.
    if (!enabled_) return kDisabled;
    return highlighted_ ? kPressed : kNormal;
}

void Button::refreshLook() {
    State s = shownState();
    auto* normal = getRendererNormal();
    // The tint applies only when the shown state has no picture: disabled without one turns the
    // normal picture to 128 of 255, about half brightness. Once that state has a picture or the
    // button returns to normal, white removes the tint.
    normal->setColor(loaded_[s] ? Color3B::WHITE : kStandInTint[s]);
    for (const RendererSlot& p : pictures_) p.syncLook(displayedOpacity_, displayedColor_);
}

void Button::onPressStateChanged() { refreshLook(); }

void Button::onDisplayedColorChanged() {
    for (const RendererSlot& p : pictures_) p.syncLook(displayedOpacity_, displayedColor_);
    title_.syncLook(displayedOpacity_, displayedColor_);
}

void Button::onSizeChanged() {
    for (const RendererSlot& p : pictures_) p.place(contentSize_, p.get()->getContentSize(), !ignoreSize_);
    // Unlike the pictures, the title passes false whatever ignoreSize_ says, so a fixed size does
    // not stretch the text.
    title_.place(contentSize_, contentSize_, false);
}

void Button::setFlippedX(bool flipped) {
    Widget::setFlippedX(flipped);
    // Sprites without a picture are flipped too, and loadState() applies the stored flip again
    // after a load.
    for (int s = 0; s < kStates; ++s) static_cast<Sprite*>(pictures_[s].get())->setFlippedX(flipped);
}

void Button::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    for (int s = 0; s < kStates; ++s) static_cast<Sprite*>(pictures_[s].get())->setFlippedY(flipped);
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    State s = shownState();
    // With neither the state's picture nor the normal one loaded, only the title is drawn. It
    // comes last so that it lies on top.
    if (loaded_[s]) pictures_[s].draw(renderer, transform);
    else if (loaded_[kNormal]) pictures_[kNormal].draw(renderer, transform);
    title_.draw(renderer, transform);
}

// Pictures are copied before the title because rebuildTitle() checks whether a normal picture is
// loaded before it sizes the button. States the model has not loaded are left alone.
void Button::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    // Frames themselves, not their names: the caches may have let go of them since.
    for (int s = 0; s < kStates; ++s) {
        if (!m->loaded_[s]) continue;
        static_cast<Sprite*>(pictures_[s].get())->setSpriteFrame(static_cast<Sprite*>(m->pictures_[s].get())->getSpriteFrame());
        loaded_[s] = true;
    }
    titleFont_ = m->titleFont_;
    titleSize_ = m->titleSize_;
    titleColor_ = m->titleColor_;
    if (m->title_) rebuildTitle(m->getTitleText());
    setFlippedX(m->flippedX_);
    setFlippedY(m->flippedY_);
    // Runs after pictures and title are in place, since the size is taken from whichever of them
    // the button has.
    updateContentSizeFromRenderer(getVirtualRendererSize());
    refreshLook();
}

}  // namespace eng::ui
