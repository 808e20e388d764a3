#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Renderer;
class Sprite;
class Label;
}  // namespace eng

namespace eng::ui {

// A picture or text that a widget draws as part of itself. It is not one of the widget's
// children, so names, child counts and tree walks see only what the layout put there; the
// widget places it, passes its displayed colour and opacity on, and visits it from draw().
class RendererSlot {
public:
    void set(Node* node);
    Node* get() const { return node_.get(); }
    explicit operator bool() const { return bool(node_); }

    // Centres the node in `content`; stretch scales its natural size to fill it.
    void place(const Size& content, const Size& natural, bool stretch) const;
    void syncLook(uint8_t displayedOpacity, const Color3B& displayedColor) const;
    void draw(Renderer& renderer, const AffineTransform& transform) const;

private:
    RefPtr<Node> node_;
};

// Text labels of the widgets: a font file (.ttf, .ttc, .otf) or a system font name.
Label* makeTextLabel(const std::string& text, const std::string& font, float size);
bool isFontFile(const std::string& font);

// Loads a picture from a file (fromFrame false) or a sprite frame into the sprite. Missing
// pictures log one line (from the caches) and leave the sprite as it was; false then.
bool loadSpritePicture(Sprite* sprite, const std::string& name, bool fromFrame);

}  // namespace eng::ui
