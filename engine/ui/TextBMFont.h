/*
 * Shows a string in a bitmap font and adds only the font file name to its base class, which holds
 * the text and its alignment.
 */
#pragma once

#include "engine/ui/LabelWidget.h"

namespace eng::ui {

// Text in a bitmap font (.fnt).
class TextBMFont : public LabelWidget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fnt_; }

protected:
    TextBMFont() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    Widget* createCloneInstance() const override { return TextBMFont::create(); }
    void copySpecialProperties(const Widget* model) override;
    Label* makeLabel() const override;

    // Empty until a file is set; makeLabel() gives no label then.
    std::string fnt_;
};

}  // namespace eng::ui
