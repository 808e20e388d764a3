#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"
#include "game/frame/BaseNode.h"
#include "game/treatment/T_NowPropStutas.h"

namespace eng::ui {
class ListView;
}

// The care checklist: every tool of the running treatment with a tick for the ones already
// used. It only informs; it flies out of the care button and back into it.
class UIHuli : public BaseLayer {
public:
    static constexpr const char* kLayout = "UIFile/UIHuli.csb";

    static UIHuli* create(void* data = nullptr) { return eng::createRef<UIHuli>(data); }

    void onCreate(void* data) override;
    void onDestroy() override;
    void backKeyPressed() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    virtual void initLayer();
    void initData(std::vector<T_NowPropStutas> tools);
    void createInAnimate(eng::Vec2 origin);
    void CreateOutAnimate();

    // "huli_" + the tool name without its "dj_" prefix + ".png".
    static std::string pictureName(const std::string& toolName);
    BaseNode* getLayout() const { return layout_; }
    bool isClosing() const { return flight_.isClosing(); }

private:
    void addEntry(eng::Node* row, int index, const T_NowPropStutas& tool, eng::Node* templ);
    void fitRowsInView(eng::ui::ListView* list);

    BaseNode* layout_ = nullptr;
    DialogFlight flight_;
};
