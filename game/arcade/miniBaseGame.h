#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
}  // namespace eng
class miniTimerBar;
struct miniGameEntry;

enum MINI_GAME_STATES {
    MINI_GAME_WAITING = 0,
    MINI_GAME_PLAYING = 1,
    MINI_GAME_OVER = 2,
};

// Base of every arcade game: the start-up every game shares, driven by its registry row (the
// sheet, the sky and its still pieces, the HUD placement, the seconds on the clock), score and
// target, the ready/go count-down, floating score numbers, the best-score record and the
// hand-over to the game-over panel. All positions are in play-area coordinates.
class miniBaseGame : public eng::Layer {
public:
    // Starts decoding the pictures every game shows: close, ready, go, clock, captions, digits, timer.
    static void preloadHud();
    // Builds the game for its row: the sheet, the HUD, the scenery, the game's own part
    // (buildGame), then the count-down.
    bool init() final;
    virtual int getScore() const { return score_; }
    virtual void setScore(int score);
    virtual int getTargetScore() const { return targetScore_; }
    virtual void setTargetScore(int score);
    virtual int getGameIndex() const { return gameIndex_; }
    virtual void setGameIndex(int index) { gameIndex_ = index; }
    virtual MINI_GAME_STATES getGameState() const { return gameState_; }
    virtual void setGameState(MINI_GAME_STATES state) { gameState_ = state; }
    virtual void gameStart();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    void showGameGuid();
    void startCount();
    void onCountGo();
    void updateScoreInfo();
    void playGameNumEff(eng::Node* parent, int zOrder, eng::Vec2 position, int value, int timeMark);
    void showGameOver();
    void gameOver(float);
    void menuBackCallback(eng::Ref* sender);
    void backKeyPressed();

    int getBestScore() const { return bestScore_; }
    miniTimerBar* getTimerBar() const { return timerBar_; }
    eng::Size getPlayAreaSize() const { return {playWidth_, playHeight_}; }
    eng::MenuItemImage* getCloseButton() const { return closeItem_; }
    eng::Label* getScoreLabel() const { return scoreLabel_; }
    eng::Sprite* getTargetCaption() const { return targetCaption_; }
    eng::Sprite* getHighestCaption() const { return highestCaption_; }

    static std::string bestScoreKey(int gameIndex);
    // Text of a floating score number: sign, absolute value, and the seconds mark when asked.
    static std::string numberEffectText(int value, int timeMark);

    static constexpr int kHudZOrder = 800;
    static constexpr int kCountDownZOrder = 900;

protected:
    miniBaseGame() = default;
    ~miniBaseGame() override;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

    // The game's own nodes, after the HUD and the scenery; false abandons the game.
    virtual bool buildGame() = 0;
    // What lies on the sky below the row's still pieces (none by default).
    virtual void addBackdrop() {}
    // Drains the timer; true (after showGameOver) once the time is up.
    bool stepTimer(float dt);

    float playWidth_ = 0, playHeight_ = 0;

private:
    void holdSheet(const miniGameEntry& row);
    void placeHud(const miniGameEntry& row);
    void buildScenery(const miniGameEntry& row);
    void buildHud();
    eng::Sprite* buildCaptionRow(const char* caption, float y, eng::Label*& number, const std::string& text);
    void installListeners();

    int score_ = 0;
    int targetScore_ = 0;
    int gameIndex_ = 0;
    MINI_GAME_STATES gameState_ = MINI_GAME_WAITING;
    miniTimerBar* timerBar_ = nullptr;
    eng::MenuItemImage* closeItem_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Sprite* highestCaption_ = nullptr;
    eng::Label* highestNumber_ = nullptr;
    float highestRowWidth_ = 0;
    eng::Sprite* targetCaption_ = nullptr;
    eng::Label* targetNumber_ = nullptr;
    float targetRowWidth_ = 0;
    int bestScore_ = 0;
    // The row whose sheet this game holds; released as the game goes (see sheetUsers).
    const miniGameEntry* sheetRow_ = nullptr;
};
