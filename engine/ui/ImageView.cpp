/*
 * Shows one picture through a single sprite slot. Loading or copying a picture sets the loaded
 * flag, reapplies flip, opacity and colour, and then updates the widget's size from the picture.
 * Until that flag is set, nothing is drawn and the current size serves as the natural one. init()
 * creates the sprite that the other methods use without a null check.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace eng::ui {

ImageView* ImageView::create() { return createRef<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_.set(Sprite::create());
    return true;
}

Sprite* ImageView::getVirtualRenderer() const { return static_cast<Sprite*>(renderer_.get()); }

Size ImageView::getVirtualRendererSize() const { return loaded_ ? renderer_.get()->getContentSize() : contentSize_; }

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // An empty name keeps the current picture instead of clearing it.
    if (name.empty()) return;
    if (!loadSpritePicture(getVirtualRenderer(), name, type == TextureResType::PLIST)) return;
    // Name and type are stored only after a successful load, so a failed one leaves those of the
    // previous picture.
    name_ = name;
    type_ = type;
    loaded_ = true;
    syncLookAndFlip();
    updateContentSizeFromRenderer(renderer_.get()->getContentSize());
}

// Brings the sprite in line with the flip and look stored in the widget, which may have been set
// before the picture arrived.
void ImageView::syncLookAndFlip() {
    getVirtualRenderer()->setFlippedX(flippedX_);
    getVirtualRenderer()->setFlippedY(flippedY_);
    renderer_.syncLook(displayedOpacity_, displayedColor_);
}

void ImageView::setFlippedX(bool flipped) {
    Widget::setFlippedX(flipped);
    getVirtualRenderer()->setFlippedX(flipped);
}

void ImageView::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    getVirtualRenderer()->setFlippedY(flipped);
}

// The picture is stretched to the content size only when ignoreSize_ is off.
void ImageView::onSizeChanged() { renderer_.place(contentSize_, renderer_.get()->getContentSize(), !ignoreSize_); }

void ImageView::onDisplayedColorChanged() { renderer_.syncLook(displayedOpacity_, displayedColor_); }

void ImageView::draw(Renderer& renderer, const AffineTransform& transform) {
    if (loaded_) renderer_.draw(renderer, transform);
}

void ImageView::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const ImageView*>(model);
    // A model without a picture changes nothing here, so a picture already loaded stays.
    if (!m || !m->loaded_) return;
    // The frame itself, not its name: the caches may have let go of it since.
    getVirtualRenderer()->setSpriteFrame(m->getVirtualRenderer()->getSpriteFrame());
    name_ = m->name_;
    type_ = m->type_;
    loaded_ = true;
    syncLookAndFlip();
    updateContentSizeFromRenderer(renderer_.get()->getContentSize());
}

}  // namespace eng::ui
