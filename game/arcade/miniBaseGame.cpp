/*
 * Carries an arcade game from construction to the game-over panel. init lays out the score display
 * and scenery from the game's registry row, lets the subclass add its own nodes through buildGame,
 * then starts the ready/go count-down, whose last callback calls gameStart. The state moves from
 * waiting to playing to over, and the close button and back key act only while playing. A round
 * ends either in showGameOver, which may store a new record, or in menuBackCallback, which passes
 * -1 instead of a score. Games sharing a sheet are counted, so its frames stay loaded until the
 * last holder is destroyed.
 */
#include "game/arcade/miniBaseGame.h"

#include <cstdio>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameShared.h"
#include "game/arcade/miniNumberLabels.h"
#include "game/arcade/miniSky.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
constexpr const char* kCloseNormal = "MiniGames/mini_btn_close.png";
constexpr const char* kClosePressed = "MiniGames/mini_btn_close_on.png";
constexpr const char* kReadyCaption = "MiniGames/mini_txt_ready";
constexpr const char* kGoCaption = "MiniGames/mini_txt_go";
constexpr const char* kClock = "MiniGames/mini_icon_timer.png";
constexpr const char* kTargetCaption = "MiniGames/mini_txt_target";
constexpr const char* kHighestCaption = "MiniGames/mini_txt_highest";
ENG_ASSET_FILES(kHudFiles, kCloseNormal, kClosePressed, kClock, "MiniGames/mini_txt_ready.png",
                "MiniGames/mini_txt_ready_cn.png", "MiniGames/mini_txt_go.png", "MiniGames/mini_txt_go_cn.png",
                "MiniGames/mini_txt_target.png", "MiniGames/mini_txt_target_cn.png", "MiniGames/mini_txt_highest.png",
                "MiniGames/mini_txt_highest_cn.png");

// The longest text made here is a record key: 17 characters of prefix plus at most 11 for an int,
// 29 with the terminator, so 32 is enough. snprintf would cut a longer format short.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Games holding each sheet. A game closed and another opened within one frame are both alive
// until the autorelease pool lets the first go: the last one out drops the sheet.
int& sheetUsers(const miniGameEntry& row) {
    // One counter per registry row, all zero at first. row.index must lie between 0 and kGameCount
    // - 1.
    static int users[miniGameRegistry::kGameCount] = {};
    return users[row.index];
}
}  // namespace

miniBaseGame::~miniBaseGame() {
    // sheetRow_ stays null until holdSheet has run, so a game that never took the sheet leaves the
    // count alone.
    if (sheetRow_ && --sheetUsers(*sheetRow_) == 0)
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetRow_->sheet);
}

void miniBaseGame::preloadHud() {
    auto* textures = eng::TextureCache::getInstance();
    for (const char* file : {kCloseNormal, kClosePressed, kClock, miniNumberLabels::kSmall,
                             miniNumberLabels::kScore, miniNumberLabels::kEffect, miniTimerBar::kBackground,
                             miniTimerBar::kFill})
        textures->preloadImage(file);
    // These four names carry no extension; getResNameML supplies the picture's name. The
    // count-down and caption rows make the same call, so what is preloaded here is what they show.
    for (const std::string caption : {kReadyCaption, kGoCaption, kTargetCaption, kHighestCaption})
        textures->preloadImage(miniGameShared::getInstance()->getResNameML(caption));
}

// Index 3 gives "mgame_high_score_3". Changing the format or a game's index cuts players off from
// their stored records.
std::string miniBaseGame::bestScoreKey(int gameIndex) { return formatInt("mgame_high_score_%d", gameIndex); }

// gameIndex_ must be set before this runs, as it picks both the row and the record key. The order
// matters: the play-area size comes first because every position uses it, buildHud creates the
// nodes that placeHud moves, and the sheet is loaded before buildGame so that its frames are there
// for the game's sprites.
bool miniBaseGame::init() {
    if (!eng::Layer::init()) return false;
    const miniGameEntry& row = miniGameRegistry::entry(gameIndex_);
    eng::Size area = miniGameShared::getInstance()->getPlayAreaSize();
    playWidth_ = area.width;
    playHeight_ = area.height;
    buildHud();
    installListeners();
    holdSheet(row);
    placeHud(row);
    buildScenery(row);
    timerBar_->setMaxTime(row.seconds);
    timerBar_->setCurTime(row.seconds);
    // On failure neither updates nor the count-down start; the sheet is already counted by now,
    // and the destructor gives it back.
    if (!buildGame()) return false;
    // Updates are scheduled before the count-down ends, so update can run while the state is still
    // waiting. A game that must stand still until gameStart has to check the state.
    scheduleUpdate();
    updateScoreInfo();
    showGameGuid();
    return true;
}

void miniBaseGame::holdSheet(const miniGameEntry& row) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(row.sheet);
    ++sheetUsers(row);
    // Only the address is kept, so the registry row must outlive the game.
    sheetRow_ = &row;
}

void miniBaseGame::placeHud(const miniGameEntry& row) {
    float W = playWidth_, H = playHeight_;
    // This placement leaves the timer bar where buildHud put it, at (55, 140), and the score
    // centred on its anchor.
    if (row.hud == miniHudPlacement::TimerAtFoot) {
        targetCaption_->setPosition(20, H - 30);
        highestCaption_->setPosition(20, H - 80);
        scoreLabel_->setPosition(W / 2, H - 120);
        closeItem_->setPosition(W - 60, H - 60);
        return;
    }
    const bool left = row.hud == miniHudPlacement::TimerAtTopScoreLeft;
    timerBar_->setPosition(55, H - 30);
    targetCaption_->setPosition(20, H - 80);
    highestCaption_->setPosition((W - 30) / 2, H - 80);
    // With the anchor on the top edge, H - 120 is the top of the digits. On the left the number
    // grows rightwards from x = 20; otherwise it stays centred as digits are added.
    scoreLabel_->setAnchorPoint({left ? 0.0f : 0.5f, 1});
    scoreLabel_->setPosition(left ? 20 : W / 2, H - 120);
    closeItem_->setPosition(W - 60, H - 120);
}

void miniBaseGame::buildScenery(const miniGameEntry& row) {
    float W = playWidth_, H = playHeight_;
    miniSky::addTo(this, row.sky, W, {W / 2, H / 2}, 0);
    addBackdrop();
    for (const miniSceneryPiece& piece : row.pieces) {
        // An entry without a file is an empty slot, and a picture that can't be created is
        // skipped, so neither stops the game from opening.
        if (!piece.file) continue;
        eng::Sprite* sprite = eng::Sprite::create(piece.file);
        if (!sprite) continue;
        sprite->setFlippedY(piece.upsideDown);
        // y names the top edge of an upright piece but the bottom edge of an upside-down one. With
        // fromTop it is measured down from the top: for H = 960 and y = 100 the edge lies at 860.
        sprite->setAnchorPoint({0.5f, piece.upsideDown ? 0.0f : 1.0f});
        sprite->setPosition(W / 2, piece.fromTop ? H - piece.y : piece.y);
        if (piece.opacity != 255) sprite->setOpacity(piece.opacity);
        addChild(sprite, piece.zOrder);
    }
}

eng::Sprite* miniBaseGame::buildCaptionRow(const char* caption, float y, eng::Label*& number, const std::string& text) {
    eng::Sprite* sprite = eng::Sprite::create(miniGameShared::getInstance()->getResNameML(caption));
    sprite->setAnchorPoint({0, 0.5f});
    sprite->setPosition(20, y);
    addChild(sprite, kHudZOrder);
    number = miniNumberLabels::small(text);
    number->setAnchorPoint({0, 0.5f});
    eng::Size size = sprite->getContentSize();
    // The number is a child of the caption, placed 5 units past its right edge at mid-height.
    // Moving the caption in placeHud therefore moves both.
    number->setPosition(size.width + 5, size.height / 2);
    sprite->addChild(number);
    return sprite;
}

void miniBaseGame::buildHud() {
    float W = playWidth_, H = playHeight_;
    closeItem_ = eng::MenuItemImage::create(kCloseNormal, kClosePressed, [this](eng::Ref* sender) { menuBackCallback(sender); });
    closeItem_->setName("mini_game_close");
    closeItem_->setPosition(W - 60, H - 60);
    eng::Menu* menu = eng::Menu::create(closeItem_);
    menu->setPosition(0, 0);
    addChild(menu, kHudZOrder);

    // Read once, as the bar to beat: showGameOver compares the final score with this value.
    bestScore_ = eng::UserDefault::getInstance()->getIntegerForKey(bestScoreKey(gameIndex_), 0);
    targetCaption_ = buildCaptionRow(kTargetCaption, H - 40, targetNumber_, "0");
    targetRowWidth_ = targetCaption_->getContentSize().width + 5 + targetNumber_->getContentSize().width;
    highestCaption_ = buildCaptionRow(kHighestCaption, H - 80, highestNumber_, formatInt("%d", bestScore_));
    highestRowWidth_ = highestCaption_->getContentSize().width + 5 + highestNumber_->getContentSize().width;

    scoreLabel_ = miniNumberLabels::score("0");
    scoreLabel_->setName("mini_score_label");
    scoreLabel_->setAnchorPoint({0.5f, 0.5f});
    scoreLabel_->setPosition(W / 2, H - 125);
    addChild(scoreLabel_, kHudZOrder);

    timerBar_ = miniTimerBar::create();
    timerBar_->setAnchorPoint({0, 0.5f});
    timerBar_->setPosition(55, 140);
    addChild(timerBar_, kHudZOrder);
    eng::Sprite* clock = eng::Sprite::create(kClock);
    clock->setAnchorPoint({1, 0.5f});
    clock->setPosition(30, timerBar_->getContentSize().height / 2);
    // As a child of the bar the clock follows it to either placement, and order 1 draws it over
    // the bar.
    timerBar_->addChild(clock, 1);
}

void miniBaseGame::installListeners() {
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::KEY_BACK) backKeyPressed();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // The lambdas go through the virtual methods, so a game handles touches just by overriding
    // them.
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

// Returning false declines the touch, so a game that wants moves and releases must override this
// and return true.
bool miniBaseGame::onTouchBegan(eng::Touch*, eng::Event*) { return false; }
void miniBaseGame::onTouchMoved(eng::Touch*, eng::Event*) {}
void miniBaseGame::onTouchEnded(eng::Touch*, eng::Event*) {}

void miniBaseGame::gameStart() {
    // An override of gameStart has to call this one or set the state itself; otherwise the close
    // button and back key stay without effect.
    gameState_ = MINI_GAME_PLAYING;
    miniSound::getInstance()->playSoundBackground(0);
}

void miniBaseGame::showGameGuid() { startCount(); }

void miniBaseGame::startCount() {
    miniSound::getInstance()->playGameSound("mini_se_ready");
    eng::Sprite* ready = eng::Sprite::create(miniGameShared::getInstance()->getResNameML(kReadyCaption));
    ready->setName("mini_count_ready");
    ready->setPosition(playWidth_ / 2, playHeight_ / 2);
    ready->setOpacity(0);
    ready->setScale(0.1f, 0.8f);
    addChild(ready, kCountDownZOrder);
    // The fade-in runs beside the sequence, which takes 0.7 + 0.3 + 0.3 = 1.3 seconds before
    // onCountGo. The "go" picture takes another 0.9, so play begins about 2.2 seconds after the
    // count starts.
    ready->runAction(eng::Spawn::create(
        {eng::FadeIn::create(0.5f),
         eng::Sequence::create({eng::ScaleTo::create(0.7f, 1.2f, 1.0f), eng::ScaleTo::create(0.3f, 1.0f),
                                eng::FadeOut::create(0.3f), eng::CallFunc::create([this] { onCountGo(); }),
                                eng::RemoveSelf::create()})}));
}

void miniBaseGame::onCountGo() {
    miniSound::getInstance()->playGameSound("mini_se_go");
    eng::Sprite* go = eng::Sprite::create(miniGameShared::getInstance()->getResNameML(kGoCaption));
    go->setName("mini_count_go");
    go->setPosition(playWidth_ / 2, playHeight_ / 2);
    go->setOpacity(0);
    go->setScale(3.0f, 2.5f);
    addChild(go, kCountDownZOrder);
    go->runAction(eng::Spawn::create(
        {eng::FadeIn::create(0.5f),
         eng::Sequence::create({eng::ScaleTo::create(0.5f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f),
                                eng::FadeOut::create(0.3f), eng::CallFunc::create([this] { gameStart(); }),
                                eng::RemoveSelf::create()})}));
}

void miniBaseGame::setScore(int score) {
    score_ = score;
    updateScoreInfo();
}

void miniBaseGame::setTargetScore(int score) {
    targetScore_ = score;
    updateScoreInfo();
}

void miniBaseGame::updateScoreInfo() {
    // The null checks allow a score or target to be set before buildHud; init calls this again
    // once the labels exist.
    if (scoreLabel_) scoreLabel_->setString(formatInt("%d", score_));
    if (targetNumber_) targetNumber_->setString(formatInt("%d", targetScore_));
}

std::string miniBaseGame::numberEffectText(int value, int timeMark) {
    // The effect digits are drawn with ";" for minus, ":" for plus and "<" for the seconds mark. A
    // value of -50 with timeMark 1 becomes ";50<", and zero counts as positive.
    const char* sign = value < 0 ? ";" : ":";
    std::string text = sign + formatInt("%d", std::abs(value));
    return timeMark == 1 ? text + "<" : text;
}

void miniBaseGame::playGameNumEff(eng::Node* parent, int zOrder, eng::Vec2 position, int value, int timeMark) {
    if (!parent) return;
    eng::Label* label = miniNumberLabels::effect(numberEffectText(value, timeMark));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setOpacity(0);
    label->setScale(0);
    parent->addChild(label, zOrder);
    // The number pops in during the first 0.3 seconds while rising 30 units over 0.5, then fades
    // and removes itself after 0.8 in all. The position is in the parent's coordinates.
    label->runAction(eng::Spawn::create(
        {eng::ScaleTo::create(0.3f, 1), eng::FadeTo::create(0.3f, 255),
         eng::Sequence::create({eng::MoveTo::create(0.5f, position + eng::Vec2(0, 30)), eng::FadeOut::create(0.3f),
                                eng::RemoveSelf::create()})}));
}

bool miniBaseGame::stepTimer(float dt) {
    timerBar_->onUpdate(dt);
    // Once the time is up each further call returns true again, and the state check in
    // showGameOver keeps the round from ending twice.
    if (timerBar_->getCurTime() > 0) return false;
    showGameOver();
    return true;
}

void miniBaseGame::showGameOver() {
    // A game may end by several causes in one frame (time, last ball, bomb): end it once.
    if (gameState_ == MINI_GAME_OVER) return;
    closeItem_->setVisible(false);
    gameState_ = MINI_GAME_OVER;
    miniSound::getInstance()->stopSoundBackground();
    // Only a strictly higher score is written. The record uses the stored score_, whereas the
    // panel gets the virtual getScore(), so overriding that getter changes the panel but not the
    // record.
    if (score_ > bestScore_) {
        // This frame opens the panel: the record is written as the next one starts.
        eng::UserDefault::NextFrame later;
        eng::UserDefault::getInstance()->setIntegerForKey(bestScoreKey(gameIndex_), score_);
    }
    gameOver(0);
}

void miniBaseGame::gameOver(float) { miniGameShared::getInstance()->showMiniGameOver(getScore()); }

void miniBaseGame::menuBackCallback(eng::Ref*) {
    // Ignores the button during the count-down and after the end, so the panel isn't opened twice.
    if (gameState_ != MINI_GAME_PLAYING) return;
    miniSound::getInstance()->playGameSound("mini_se_click");
    // Marking the game over first makes a later showGameOver return at once. Leaving this way
    // stores no record.
    gameState_ = MINI_GAME_OVER;
    stopAllActions();
    pause();
    miniGameShared::getInstance()->showMiniGameOver(-1);
}

void miniBaseGame::backKeyPressed() {
    if (gameState_ == MINI_GAME_PLAYING) menuBackCallback(nullptr);
}
