#pragma once

#include "engine/ui/RendererSlot.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace eng::ui {

// A pressable picture with an optional title. It shows the pressed picture while a finger
// holds it and the disabled one when disabled; a state without its own picture shows the
// normal one, darkened. Its size follows the normal picture unless a size was set.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    Sprite* getRendererNormal() const;
    Sprite* getRendererClicked() const;
    Sprite* getRendererDisabled() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    // Null until a title is set.
    Label* getTitleRenderer() const;

    Size getVirtualRendererSize() const override;
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    void onDisplayedColorChanged() override;

private:
    enum State { kNormal, kPressed, kDisabled, kStates };
    void loadState(State state, const std::string& name, TextureResType type);
    void refreshLook();
    void rebuildTitle(const std::string& text);
    State shownState() const;

    RendererSlot pictures_[kStates];
    bool loaded_[kStates] = {false, false, false};
    RendererSlot title_;
    std::string titleFont_;
    float titleSize_ = 20;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace eng::ui
