#pragma once

#include "engine/scene/LabelLayout.h"
#include "engine/ui/RendererSlot.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
}

namespace eng::ui {

// Shared part of the text widgets: one label drawn centred in the widget. The widget's size
// follows the text, or, once a size is set, the text wraps and aligns inside it.
class LabelWidget : public Widget {
public:
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextHorizontalAlignment(TextHAlignment align);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    // Null while the widget has never had a font.
    Label* getVirtualRenderer() const;
    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LabelWidget() = default;
    // A new label for the current font settings; null when the widget has no font yet.
    virtual Label* makeLabel() const = 0;
    // What the label shows (a text field shows its placeholder while empty).
    virtual std::string shownText() const { return text_; }
    // Colours that depend on what is shown.
    virtual void styleLabel(Label& label) const {}
    // The font or kind changed: a new label.
    void rebuildLabel();
    // The text or its style changed: the same label shows it.
    void refreshLabel();
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onDisplayedColorChanged() override;

    std::string text_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    RendererSlot label_;
};

}  // namespace eng::ui
