/*
 * Tests what the arcade games share: the chooser, the count-down, the timer bar, the game-over
 * panel, best scores, captions and sound. Jewels stands in for any game, opened through the
 * chooser and then pushed to an ending by setting its score or clock. The outcome is read from the
 * results list, where 1 reports a win and -1 a miss or a closed arcade. Waits are tuned to either
 * side of the moment something changes, so a different delay in the arcade needs new numbers here.
 */
#include <algorithm>

#include "ArcadeFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/miniGameOverScene.h"
#include "game/arcade/miniGameRegistry.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

namespace {
class ArcadeFrame : public ArcadeFixture {
protected:
    // Opens Jewels straight from the chooser, as its button does.
    miniGameJewels* openJewels() {
        openChooser();
        arcade()->openMiniGame(0);
        findInArcade<miniGameSelector>()->closeSelector();
        return findInArcade<miniGameJewels>();
    }
    // Searches the whole request log, so a sound from an earlier opening in the same test counts
    // too.
    bool played(const std::string& file) const {
        for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog())
            if (r.op == eng::AudioOp::PlayEffect && r.file == file) return true;
        return false;
    }
};
}  // namespace

TEST_F(ArcadeFrame, ChooserOpensOverTheSceneAndBackClosesItOnce) {
    // The game's own keyboard listener is fetched before the arcade opens: it must be off while
    // the chooser is up and on again after it closes, or one Back press could act on both.
    eng::EventListenerKeyboard* keys = GameManager::getInstance()->getKeyboard();
    openChooser();
    eng::Layer* root = arcade()->getGlobalLayer();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), eng::Director::getInstance()->getRunningScene());
    EXPECT_EQ(root->getLocalZOrder(), 9999);
    EXPECT_FALSE(keys->isEnabled());
    auto* chooser = findInArcade<miniGameSelector>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isTouchBlocking());

    // Buttons follow the game indexes: two columns, rows at 622, 464, 306, 148.
    eng::Size P = chooser->getPanel()->getContentSize();
    // Button places count from 1 while game indexes count from 0, so place 1 is the top of the
    // left column and place 8 the bottom of the right one.
    EXPECT_EQ(miniGameSelector::buttonPosition(1, P), eng::Vec2(P.width / 2 - 113, 622));
    EXPECT_EQ(miniGameSelector::buttonPosition(8, P), eng::Vec2(P.width / 2 + 99, 148));

    wait(0.5f);
    // Back is pressed twice in a row to show that a closing chooser reports -1 only once.
    pressBack();
    pressBack();
    wait(0.1f);
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_EQ(arcade()->getGlobalLayer(), nullptr);
    EXPECT_TRUE(keys->isEnabled());
}

TEST_F(ArcadeFrame, ScaledArcadeWorksInPlayAreaCoordinatesAndStaysCentred) {
    // The scale is set before the chooser opens. At 0.5 the layer is drawn at half size, so the
    // play area must be twice the window for the layout to fill it.
    arcade()->setCurGameScale(0.5f);
    openChooser();
    eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(arcade()->getPlayAreaSize(), eng::Size(win.width * 2, win.height * 2));
    EXPECT_FLOAT_EQ(arcade()->getGlobalLayer()->getScale(), 0.5f);
    eng::Node* panel = findInArcade<miniGameSelector>()->getPanel();
    EXPECT_TRUE(panel->getWorldPosition().fuzzyEquals({win.width / 2, win.height / 2}, 0.01f));
}

TEST_F(ArcadeFrame, ChoosingAButtonOpensItsGame) {
    openChooser();
    wait(0.5f);
    auto* chooser = findInArcade<miniGameSelector>();
    eng::Node* jewels = chooser->getPanel()->getChildren().front()->getChildByName("mini_game_btn_0");
    ASSERT_NE(jewels, nullptr);
    tap(jewels);
    wait(0.4f);
    EXPECT_EQ(findInArcade<miniGameSelector>(), nullptr);
    auto* game = findInArcade<miniGameJewels>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getTargetScore(), 3900);
    EXPECT_EQ(arcade()->getCurGameIndex(), 0);

    arcade()->closeMiniGames();
    openChooser();
    // Here the chooser is left open, and the lookup goes through the base class, so the check does
    // not depend on which class plays index 1.
    arcade()->openMiniGame(1);
    ASSERT_NE(findInArcade<miniBaseGame>(), nullptr);
    EXPECT_EQ(findInArcade<miniBaseGame>()->getGameIndex(), 1);
    EXPECT_EQ(findInArcade<miniBaseGame>()->getTargetScore(), 900);
}

TEST_F(ArcadeFrame, RegistryTableAndOutOfRangeIndexes) {
    // The loop reads one target per registered game, so this list must grow along with kGameCount.
    const int targets[] = {3900, 900, 300, 4500, 300, 500, 900, 400};
    for (int i = 0; i < miniGameRegistry::kGameCount; ++i) {
        EXPECT_EQ(miniGameRegistry::entry(i).index, i);
        EXPECT_EQ(miniGameRegistry::targetScore(i), targets[i]);
    }
    // 8 is the first index past the end; anything out of range falls back to game 0.
    for (int bad : {-1, 8, 1000}) EXPECT_EQ(miniGameRegistry::normalise(bad), 0) << bad;
}

TEST_F(ArcadeFrame, CountDownLastsTwoPointTwoSecondsAndBackDuringItDoesNothing) {
    miniGameJewels* game = openJewels();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(played("MiniGames/mini_se_ready.wav"));
    // The two waits bracket the "go" sound between 1.25 and 1.35 s after opening.
    wait(1.25f);
    EXPECT_FALSE(played("MiniGames/mini_se_go.wav"));
    wait(0.1f);
    EXPECT_TRUE(played("MiniGames/mini_se_go.wav"));
    pressBack();
    wait(0.8f);  // 2.15 s
    EXPECT_EQ(game->getGameState(), MINI_GAME_WAITING);
    EXPECT_FALSE(arcade()->isGameOverShown());
    // This reaches about 2.25 s, so play must begin between 2.15 and 2.25 s. Back was pressed at
    // 1.35 s and must have no late effect either, hence the empty results.
    wait(0.1f);
    EXPECT_EQ(game->getGameState(), MINI_GAME_PLAYING);
    EXPECT_TRUE(results.empty());
}

TEST_F(ArcadeFrame, CountDownShowsTheCaptionsOfTheGamesLanguage) {
    struct Case { int language; const char* ready; const char* go; };
    for (const Case& c : {Case{0, "MiniGames/mini_txt_ready.png", "MiniGames/mini_txt_go.png"},
                          Case{1, "MiniGames/mini_txt_ready_cn.png", "MiniGames/mini_txt_go_cn.png"}}) {
        arcade()->setCurLanguage(c.language);
        miniGameJewels* game = openJewels();
        ASSERT_NE(game, nullptr);
        // Compares textures rather than names, relying on the cache to hand out the same texture
        // for the same file. A missing node or one that is not a sprite counts as not showing.
        auto shows = [game](const char* node, const char* file) {
            auto* sprite = dynamic_cast<eng::Sprite*>(game->getChildByName(node));
            return sprite && sprite->getTexture() == eng::TextureCache::getInstance()->addImage(file);
        };
        EXPECT_TRUE(shows("mini_count_ready", c.ready)) << c.language;
        // Far enough in for the "go" caption to have replaced the "ready" one.
        wait(1.35f);
        EXPECT_TRUE(shows("mini_count_go", c.go)) << c.language;
        arcade()->closeMiniGames();
    }
}

TEST_F(ArcadeFrame, QuittingWhilePlayingIsAMissAndKeepsTheBestScore) {
    eng::UserDefault::getInstance()->setIntegerForKey("mgame_high_score_0", 120);
    miniGameJewels* game = openJewels();
    wait(2.3f);
    // 5000 beats both the target of 3900 and the stored best of 120, so only the act of quitting
    // can explain the miss and the unchanged record.
    game->setScore(5000);
    pressBack();
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    auto* panel = findInArcade<miniGameOverScene>();
    ASSERT_NE(panel, nullptr);
    // In the score font's text ';' takes the place of a minus sign, as in \";5\" for -5; alone it
    // means no score is shown.
    EXPECT_EQ(panel->getYoursLabel()->getString(), ";");
    EXPECT_TRUE(panel->isOkEnabled());
    EXPECT_EQ(arcade()->getResult(), -1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("mgame_high_score_0"), 120);
    // The close button does nothing more once the game is over.
    game->menuBackCallback(nullptr);
    pressBack();  // the panel's OK
    pressBack();
    wait(0.1f);
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(ArcadeFrame, ReachingTheTargetReportsOneAfterTheUnlockThenMinusOneOnOk) {
    miniGameJewels* game = openJewels();
    wait(2.3f);
    game->setScore(3900);  // equal to the target is a success
    // With 0.05 s left, the following wait lets the clock run out, so the game ends by itself
    // rather than through a direct call.
    game->getTimerBar()->setCurTime(0.05f);
    wait(0.1f);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("mgame_high_score_0"), 3900);
    auto* panel = findInArcade<miniGameOverScene>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTargetLabel()->getString(), "3900");
    EXPECT_FALSE(panel->isOkEnabled());
    // OK is disabled until the unlock has played, so this Back press must neither close the panel
    // nor add a result.
    pressBack();
    wait(3.5f);
    EXPECT_TRUE(results.empty());
    // No result is in after the first 3.5 s, and the 1 arrives within the next half second, when
    // OK is enabled as well.
    wait(0.5f);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_TRUE(panel->isOkEnabled());
    // The position is taken before the first tap, since that tap closes the arcade and the button
    // with it. The second tap must not report another -1.
    eng::Vec2 ok = worldCentre(panel->getOkButton());
    for (int i = 0; i < 2; ++i) {
        touch(eng::EventTouch::Phase::BEGAN, ok);
        touch(eng::EventTouch::Phase::ENDED, ok);
    }
    wait(0.1f);
    EXPECT_EQ(results, (std::vector<int>{1, -1}));
    EXPECT_EQ(arcade()->getGlobalLayer(), nullptr);
    EXPECT_EQ(arcade()->getUnlockIcon(), nullptr);
}

TEST_F(ArcadeFrame, GameOverShowsThePrizeWithASmallLockBadgeOnItsCorner) {
    auto* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("ImgRes/English_Head.plist");
    ASSERT_NE(frames->getSpriteFrameByName("ui_zs.png"), nullptr);
    // The prize picture is handed over before the game opens and is then expected on the panel.
    arcade()->setUnlockIcon(frames->getSpriteFrameByName("ui_zs.png"));
    miniGameJewels* game = openJewels();
    wait(2.3f);
    game->setScore(3900);
    game->showGameOver();
    auto* panel = findInArcade<miniGameOverScene>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getPrize(), nullptr);
    // Prize and lock share the prize box, so their boxes compare in one space.
    eng::Rect prize = panel->getPrize()->getBoundingBox(), lock = panel->getLock()->getBoundingBox();
    eng::Size box = panel->getPrize()->getParent()->getContentSize();
    auto area = [](const eng::Rect& r) { return r.size.width * r.size.height; };
    // Overlap is the smaller right edge minus the larger left edge: spans 10 to 30 and 25 to 40
    // share 5. Holding it at zero matters because two negative gaps would multiply into a false
    // positive area.
    float overlapW = std::max(0.0f, std::min(prize.getMaxX(), lock.getMaxX()) - std::max(prize.getMinX(), lock.getMinX()));
    float overlapH = std::max(0.0f, std::min(prize.getMaxY(), lock.getMaxY()) - std::max(prize.getMinY(), lock.getMinY()));
    EXPECT_GE(prize.size.width, box.width * 0.5f) << "the prize fills its box";
    EXPECT_LT(area(lock), area(prize) / 4) << "the lock is a badge";
    EXPECT_LT(overlapW * overlapH, area(prize) * 0.1f) << "the badge leaves the prize in sight";
    // With y pointing up, these two checks place the badge towards the lower right of the prize.
    EXPECT_GT(lock.getMidX(), prize.getMidX());
    EXPECT_LT(lock.getMidY(), prize.getMidY());
    for (const eng::Rect& r : {prize, lock}) {
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMaxX(), box.width);
        EXPECT_LE(r.getMaxY(), box.height);
    }
    // Taken before the unlock animation, because the lock must end fully faded and at 1.3 times
    // this scale.
    float badgeScale = panel->getLock()->getScale();
    wait(4.0f);
    EXPECT_EQ(panel->getLock()->getOpacity(), 0) << "unlocked";
    EXPECT_NEAR(panel->getLock()->getScale(), badgeScale * 1.3f, 1e-4f);
}

TEST_F(ArcadeFrame, BestScoreIsWrittenOnlyWhenStrictlyBeaten) {
    // 100 equals the stored best and 99 is below it; neither may cause a write.
    for (int score : {100, 99}) {
        eng::UserDefault::getInstance()->setIntegerForKey("mgame_high_score_0", 100);
        miniGameJewels* game = openJewels();
        wait(2.3f);
        game->setScore(score);
        // This also relies on the best score having been read before this point: compared with 7,
        // either score would count as a new record.
        eng::UserDefault::getInstance()->setIntegerForKey("mgame_high_score_0", 7);  // a write would overwrite this
        game->showGameOver();
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("mgame_high_score_0"), 7) << score;
        arcade()->closeMiniGames();
    }
}

TEST_F(ArcadeFrame, TimerBarDrainsShowsRoundedSecondsAndCapsAddedTime) {
    miniTimerBar* bar = miniTimerBar::create();
    bar->setMaxTime(60);
    bar->setCurTime(60);
    struct Case { float time; const char* shown; };
    // The cases cover rounding and both limits: 0.6 shows 1, but exactly 0.5 shows 0, unlike
    // std::round; -3 is held at 0 and 75 at the maximum of 60.
    for (const Case& c : {Case{0.6f, "1"}, Case{0.5f, "0"}, Case{59.7f, "60"}, Case{-3, "0"}, Case{75, "60"}}) {
        bar->setCurTime(c.time);
        EXPECT_EQ(bar->getNumberLabel()->getString(), c.shown) << c.time;
    }
    bar->setCurTime(30);
    EXPECT_FLOAT_EQ(bar->getProgressBar()->getPercentage(), 50);
    bar->onUpdate(0.5f);
    EXPECT_FLOAT_EQ(bar->getCurTime(), 29.5f);
    // 29.5 + 40 would be 69.5, so the maximum of 60 applies; taking 100 off afterwards stops at 0,
    // and a further update must not go below it.
    bar->addTime(40);
    EXPECT_FLOAT_EQ(bar->getCurTime(), 60);
    bar->reduceTime(100);
    EXPECT_FLOAT_EQ(bar->getCurTime(), 0);
    bar->onUpdate(0.5f);
    EXPECT_FLOAT_EQ(bar->getCurTime(), 0);
}

TEST_F(ArcadeFrame, ScoreNumberTextsAndLanguageVariants) {
    struct Case { int value; int mark; const char* text; };
    // A leading ':' marks zero or more and ';' a negative value, followed by the digits without a
    // sign. Mark 1 appends '<', while marks 0 and 2 add nothing.
    for (const Case& c : {Case{30, 0, ":30"}, Case{-5, 0, ";5"}, Case{3, 1, ":3<"}, Case{-3, 1, ";3<"}, Case{0, 2, ":0"}})
        EXPECT_EQ(miniBaseGame::numberEffectText(c.value, c.mark), c.text) << c.value << "/" << c.mark;
    // The name is passed without its extension, because the language suffix goes in front of it:
    // language 0 adds only .png, language 1 adds _cn.png.
    EXPECT_EQ(arcade()->getResNameML("MiniGames/mini_txt_target"), "MiniGames/mini_txt_target.png");
    arcade()->setCurLanguage(1);
    EXPECT_EQ(arcade()->getResNameML("MiniGames/mini_txt_target"), "MiniGames/mini_txt_target_cn.png");
}

TEST_F(ArcadeFrame, GameOverOpensOnePanelAndSilenceFollowsTheSwitch) {
    // Sound is switched off before the game opens, so that the count-down's first sound is covered
    // too.
    arcade()->setIsSound(false);
    miniGameJewels* game = openJewels();
    wait(2.3f);
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // Two requests through the game and one through the arcade must still leave a single panel
    // among the layer's children.
    game->showGameOver();
    game->showGameOver();
    arcade()->showMiniGameOver(10);
    int panels = 0;
    for (eng::Node* child : arcade()->getGlobalLayer()->getChildren())
        panels += dynamic_cast<miniGameOverScene*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(played("MiniGames/mini_se_ready.wav"));
}

// The music flag of one run (a test, a launch) is not the next one's: reset forgets it.
TEST_F(ArcadeFrame, SoundResetForgetsTheMusicPlaying) {
    miniGameJewels* game = openJewels();
    wait(2.3f);
    ASSERT_EQ(game->getGameState(), MINI_GAME_PLAYING);
    EXPECT_TRUE(miniSound::getInstance()->isPlaySound());
    miniSound::reset();
    // The instance is fetched again after the reset, so no pointer from before it is used.
    EXPECT_FALSE(miniSound::getInstance()->isPlaySound());
}
