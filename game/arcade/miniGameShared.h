#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/DesignSizeWatch.h"

namespace eng {
class EventListenerKeyboard;
class Layer;
class Node;
class SpriteFrame;
}  // namespace eng

// The arcade's shared state: its root layer over whatever is on screen, the running game and
// its target, and the callback that tells the opener the outcome (1 target reached, -1 closed).
class miniGameShared : public eng::Ref {
public:
    using Callback = std::function<void(int result)>;

    static miniGameShared* getInstance();
    // Drops the singleton (tests); an open arcade stays in its scene.
    static void reset();
    ~miniGameShared() override;

    virtual eng::Layer* getGlobalLayer() const;
    virtual void setGlobalLayer(eng::Layer* layer);
    virtual bool getIsSound() const { return isSound_; }
    virtual void setIsSound(bool on) { isSound_ = on; }
    virtual int getCurLanguage() const { return curLanguage_; }
    virtual void setCurLanguage(int language) { curLanguage_ = language; }
    virtual eng::SpriteFrame* getUnlockIcon() const;
    virtual void setUnlockIcon(eng::SpriteFrame* frame);
    virtual int getCurGameIndex() const { return curGameIndex_; }
    virtual void setCurGameIndex(int index) { curGameIndex_ = index; }
    virtual float getCurGameScale() const { return curGameScale_; }
    virtual void setCurGameScale(float scale) { curGameScale_ = scale; }
    virtual float getTPScaleRES() const { return tpScaleRes_; }
    virtual void setTPScaleRES(float scale) { tpScaleRes_ = scale; }

    void openMiniGameSelector(Callback callback, eng::EventListenerKeyboard* keyboardListener);
    void openMiniGameSelSlot(Callback callback, eng::EventListenerKeyboard* keyboardListener);
    void openMiniGame(int index);
    void showMiniGameOver(int score);
    void sendMiniGamesCall();
    void closeMiniGames();

    std::string getResNameML(const std::string& name) const;
    void playJumpOutAction(eng::Node* node, eng::Vec2 position, float delay);
    void playJumpOutSoundEff();

    // Window size divided by the arcade's scale: the space every arcade layout works in. It
    // stays the window size the arcade opened in while the arcade is open.
    eng::Size getPlayAreaSize() const;
    bool isGameOverShown() const { return gameOverShown_; }
    int getResult() const { return result_; }

private:
    miniGameShared() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);
    bool init() { return true; }
    void openArcade(Callback callback, eng::EventListenerKeyboard* keyboardListener);
    void ensureRootLayer();
    void showChooser();
    // A running game's field cannot change its size: in a frame of another shape the whole
    // arcade, as it opened, is scaled to fit and centred.
    void fitRootToFrame();

    bool gameOverShown_ = false;
    int result_ = 0;
    eng::RefPtr<eng::EventListenerKeyboard> callerKeyboard_;
    Callback callback_;
    // Owned by the running scene; weak so a torn-down scene never leaves it dangling.
    eng::WeakPtr<eng::Layer> globalLayer_;
    // The texture cache as the arcade opened: what was added since is released as it closes.
    unsigned long texturesBefore_ = 0;
    // The window size and root position the arcade opened with.
    eng::Size openedIn_;
    eng::Vec2 rootOpenedAt_;
    eng::DesignSizeWatch designWatch_;
    unsigned long sheetsHold_ = 0;
    bool isSound_ = false;
    int curLanguage_ = 0;
    eng::RefPtr<eng::SpriteFrame> unlockIcon_;
    int curGameIndex_ = 0;
    float curGameScale_ = 1.0f;
    float tpScaleRes_ = 0;
};
