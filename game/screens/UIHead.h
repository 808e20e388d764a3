#pragma once

#include <map>
#include <string>

#include "game/frame/BaseLayer.h"

class BaseNode;

// The title screen: animated title and corner buttons, Play, the music switch, the rate
// link, the arcade and the free-gems dialog.
class UIHead : public BaseLayer {
public:
    static UIHead* create(void* data) { return eng::createRef<UIHead>(data); }

    void backKeyPressed() override;
    void onCreate(void* data) override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned id, void* data) override;

    void initLayer();
    void createTitleAnimate();
    void createMenuAnimate();
    void createStartInAnimate();
    void miniGamesCallBack(int result);

    bool isBackKeyArmed() const { return backArmed_; }
    // The middle number of "major.minor.patch" (missing numbers read as 0) decides whether
    // the free-gems button is shown.
    static bool freeGemsVisibleForVersion(const std::string& version);
    // Scale of the title picture in a visible area: 1, or less where it would run into the
    // corner buttons.
    static float titleScale(eng::Size visible, eng::Size title);
    // Starts decoding the title's pictures in the background (the logo calls it), so that
    // the switch to the title does not wait for them.
    static void preloadResources();

    static constexpr const char* kRateUrl = "market://details?id=com.zeno.games.mirabel";

private:
    // What a button does once its press has played. Built once; the screen or the button may
    // be gone by the time it runs.
    using ButtonAction = void (*)(const eng::WeakPtr<UIHead>& self, const eng::WeakPtr<eng::ui::Widget>& button);
    static const std::map<std::string, ButtonAction>& buttonActions();

    void onButtonEnded(eng::ui::Widget* button, const std::string& name);
    void toggleMusic(eng::ui::Widget* button);
    void openMiniGames();
    void placeMenuButton(const char* name, eng::Vec2 target, eng::Vec2 offset);

    BaseNode* layout_ = nullptr;
    bool backArmed_ = false;
    // Play or the arcade was tapped and has not acted yet: the other one waits.
    bool leaving_ = false;
};
