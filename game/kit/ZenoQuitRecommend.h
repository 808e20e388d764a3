#pragma once

#include <string>

#include "engine/scene/DesignSizeWatch.h"

#include "engine/scene/Node.h"

namespace eng {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItem;
class Sprite;
}  // namespace eng

// The quit dialog of the title screen: thanks, one promoted game (or the default logo),
// and the try, exit and cancel buttons. Modal; the game's own back-key listener pauses while
// it exists.
class ZenoQuitRecommend : public eng::Node {
public:
    static ZenoQuitRecommend* createQuitLayer(eng::EventListenerKeyboard* keyboard);
    bool initQuitLayer(eng::EventListenerKeyboard* keyboard);
    void showSceneLayer(const std::string& fileName, const std::string& link, float scale);
    void closeSceneLayer();
    void onSceneLayerCloseDone();
    void onTryBtnClicked(eng::Ref* sender);
    void onExitBtnClicked(eng::Ref* sender);
    void onCancelBtnClicked(eng::Ref* sender);
    void onOpenRecommendGame();
    void backKeyPressed();
    // However the dialog goes (closed, or taken away with the screen under it), the game's
    // back key comes back.
    void onExit() override;

    bool canOpen() const { return canOpen_; }
    bool isClosing() const { return closing_; }
    eng::Sprite* getPromotedPicture() const { return picture_; }
    eng::Sprite* getBackground() const { return background_; }

    // Scale that stretches a w x h picture to 346 x 200 (1 on a side of 0).
    static eng::Vec2 stretchTo346x200(eng::Size picture);

    static constexpr const char* kBackground = "ZenoBase/ZenoQuitBG.png";
    static constexpr const char* kIconFrame = "ZenoBase/ZenoQuitIconFrame.png";
    static constexpr const char* kDefaultLogo = "ZenoBase/ZenoQuitDefLogo.png";

private:
    eng::DesignSizeWatch designWatch_;
    void setPicture(eng::Sprite* picture);
    void pressButton(eng::Node* button, void (ZenoQuitRecommend::*action)());
    void exitGame();
    void giveBackKeyboard();

    eng::Sprite* background_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Sprite* picture_ = nullptr;
    std::string promotedFile_;  // its texture is let go when the dialog leaves
    std::string link_;
    bool canOpen_ = false;
    bool closing_ = false;
    eng::RefPtr<eng::EventListenerKeyboard> gameKeyboard_;
    eng::EventListenerTouchOneByOne* touch_ = nullptr;
};
