#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"

class BaseNode;

// The offer over a locked tool: buy it for good with gold, or win it in the arcade for this
// visit. The frame flies out of the tool and back into it.
class UIXunWen : public BaseLayer {
public:
    using WonCallback = std::function<void(eng::ui::Widget* tool, bool won)>;
    static constexpr const char* kLayout = "UIFile/UIXunWen.csb";
    static constexpr int kPrice = 400;

    static UIXunWen* create(void* data) { return eng::createRef<UIXunWen>(data); }

    void backKeyPressed() override;
    void onCreate(void* data) override;
    void onDestroy() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    void initLayer();
    void createInAnimate(eng::ui::Widget* tool, WonCallback callback);
    void createOutAnimate();
    void miniGamesCallBack(int result);

    bool isBackKeyArmed() const { return backArmed_; }
    bool isClosing() const { return flight_.isClosing(); }
    // The arcade's prize picture of a tool: "dj_jdq" shows as "huli_jdq.png".
    static std::string prizeFrameName(const std::string& toolName);

private:
    void buy();
    void win();

    BaseNode* layout_ = nullptr;
    WonCallback callback_;
    eng::WeakPtr<eng::ui::Widget> tool_;
    std::string toolName_;
    bool backArmed_ = true;
    DialogFlight flight_;
};
