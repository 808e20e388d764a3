#pragma once

#include "engine/ui/RendererSlot.h"
#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

// A picture from a file or a sprite frame. Its size follows the picture unless a size was
// set (ignoreContentAdaptWithSize(false)); then the picture stretches to it. Without a
// picture it draws nothing and keeps its size (a marker).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return name_; }
    TextureResType getTextureResType() const { return type_; }
    Sprite* getVirtualRenderer() const;
    Size getVirtualRendererSize() const override;

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onDisplayedColorChanged() override;

private:
    void syncLookAndFlip();

    RendererSlot renderer_;
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    bool loaded_ = false;
};

}  // namespace eng::ui
