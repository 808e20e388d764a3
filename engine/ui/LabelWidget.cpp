/*
 * Keeps one label in step with the text, alignment, colour and size its widget stores. The setters
 * save a value and run refreshLabel, which pushes the stored state onto the label and reports the
 * measured size back to the widget. rebuildLabel swaps the label first and then does the same, so
 * a new label starts with everything the old one showed. With no label yet, values are stored and
 * wait.
 */
#include "engine/ui/LabelWidget.h"

#include "engine/scene/Label.h"

namespace eng::ui {

Label* LabelWidget::getVirtualRenderer() const { return static_cast<Label*>(label_.get()); }

Size LabelWidget::getVirtualRendererSize() const { return label_ ? label_.get()->getContentSize() : contentSize_; }

void LabelWidget::setString(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void LabelWidget::setTextHorizontalAlignment(TextHAlignment align) {
    hAlign_ = align;
    refreshLabel();
}

void LabelWidget::rebuildLabel() {
    label_.set(makeLabel());
    refreshLabel();
}

void LabelWidget::refreshLabel() {
    Label* l = getVirtualRenderer();
    if (!l) return;
    l->setString(shownText());
    l->setAlignment(hAlign_, ignoreSize_ ? TextVAlignment::TOP : TextVAlignment::CENTER);
    styleLabel(*l);
    label_.syncLook(displayedOpacity_, displayedColor_);
    // Drops any wrap box before measuring, so the size reported next is that of the unwrapped
    // text.
    if (ignoreSize_) l->setDimensions(0, 0);
    updateContentSizeFromRenderer(l->getContentSize());
}

void LabelWidget::onSizeChanged() {
    Label* l = getVirtualRenderer();
    if (!l) return;
    l->setAlignment(hAlign_, ignoreSize_ ? TextVAlignment::TOP : TextVAlignment::CENTER);
    if (!ignoreSize_) l->setDimensions(contentSize_.width, contentSize_.height);
    label_.place(contentSize_, l->getContentSize(), false);
}

void LabelWidget::onDisplayedColorChanged() { label_.syncLook(displayedOpacity_, displayedColor_); }

void LabelWidget::draw(Renderer& renderer, const AffineTransform& transform) { label_.draw(renderer, transform); }

void LabelWidget::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const LabelWidget*>(model);
    if (!m) return;
    text_ = m->text_;
    hAlign_ = m->hAlign_;
}

}  // namespace eng::ui
