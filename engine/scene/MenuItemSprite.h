#pragma once

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace eng {

// A menu item shown by sprites: the normal one, the selected one while pressed and the
// disabled one while disabled (each falls back to the normal one when absent). The item's
// size is the normal sprite's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, const Callback& callback) {
        return create(normal, selected, nullptr, callback);
    }
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& callback);
    bool init(Sprite* normal, Sprite* selected, Sprite* disabled, const Callback& callback);
    using MenuItem::init;

    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

protected:
    MenuItemSprite() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
    void updateImagesVisibility() override;

private:
    void replaceImage(Sprite*& slot, Sprite* image, int z);

    // Children of this item; the tree owns them.
    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace eng
