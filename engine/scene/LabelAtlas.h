/*
 * Makes a char-map label by setting up the atlas first and then passing the text to setString,
 * which lays it out again; an empty text returns early there and keeps the first layout.
 */
#pragma once

#include "engine/scene/Label.h"

namespace eng {

// A char-map label made in one call, text first.
class LabelAtlas : public Label {
public:
    static LabelAtlas* create(const std::string& text, const std::string& atlasFile, int itemWidth, int itemHeight,
                              int startChar) {
        auto* label = createRef<LabelAtlas>();
        if (label) {
            label->initWithCharMap(atlasFile, itemWidth, itemHeight, startChar);
            label->setString(text);
        }
        return label;
    }

protected:
    LabelAtlas() = default;
    template <class T, class... Args>
    friend T* createRef(Args&&... args);
};

}  // namespace eng
