#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace eng {

class SpriteFrame;

// A menu item made from pictures named by file, or by sprite-frame name when no such file
// exists. A missing picture logs one line and leaves that state blank. An empty name means
// no picture for that state.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback) {
        return create(normal, selected, std::string(), callback);
    }
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const Callback& callback);
    using MenuItemSprite::init;

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    // A sprite for a file name or, failing that, a sprite-frame name; null for an empty name.
    static Sprite* spriteNamed(const std::string& name);

protected:
    MenuItemImage() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
};

}  // namespace eng
