/*
 * Drives the slot picker through the arcade fixture as a player would: open it, start the reel,
 * step frames until it stops, then see which game opens. The reel offset, the icons, the sound
 * request log and the results vector are compared with one another, so a stop must look, sound and
 * report the same.
 */
#include <cmath>
#include <cstdlib>

#include "ArcadeFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/MenuItemImage.h"
#include "game/arcade/miniGameSelSlot.h"
#include "game/arcade/miniGameSelector.h"

namespace {
class SlotPicker : public ArcadeFixture {
protected:
    // Counts the play requests for one file since the log was last cleared, so a test clears the
    // log before the part it wants to measure.
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getRequestLog())
            n += r.op == eng::AudioOp::PlayEffect && r.file == file ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(SlotPicker, StopsOnAnIconBoundaryWithOneClickPerIconAndOpensTheGameInTheWindow) {
    for (long seed : {1L, 5L, 23L}) {
        srand48(seed);
        results.clear();
        arcade()->openMiniGameSelSlot(recorder(), nullptr);
        auto* slot = findInArcade<miniGameSelSlot>();
        ASSERT_NE(slot, nullptr);
        float start = slot->getOffset();
        EXPECT_EQ(std::fmod(start, miniGameSelSlot::kStep), 0.0f);
        wait(0.5f);
        eng::AudioEngine::getInstance()->clearRequestLog();
        tap(slot->getStartButton());
        // The second tap lands on a reel that is already speeding up and must be ignored, hence a
        // single click sound.
        tap(slot->getStartButton());
        EXPECT_EQ(plays("MiniGames/mini_se_click.wav"), 1);
        EXPECT_EQ(slot->getReelState(), miniGameSelSlot::SPEEDING_UP);
        ctx().step(1.0f / 60.0f);
        EXPECT_EQ(plays("MiniGames/mini_se_move.wav"), 1) << "the first frame after start clicks";

        // The cap of 3600 frames, one simulated minute, turns a reel that keeps spinning into a
        // failure instead of a hang.
        int frames = 0;
        while (slot->getReelState() != miniGameSelSlot::STOPPED && frames++ < 60 * 60) ctx().step(1.0f / 60.0f);
        ASSERT_EQ(slot->getReelState(), miniGameSelSlot::STOPPED) << seed;
        float stop = slot->getOffset();
        EXPECT_EQ(std::fmod(stop, miniGameSelSlot::kStep), 0.0f) << seed;
        EXPECT_GE(stop, 5 * miniGameSelSlot::kReelLength);
        // One sound comes from the first frame and one from each icon step passed: a reel that
        // travels 40 steps makes 41.
        EXPECT_EQ(plays("MiniGames/mini_se_move.wav"), 1 + static_cast<int>((stop - start) / miniGameSelSlot::kStep)) << seed;

        int chosen = slot->getChosenIndex();
        const eng::Sprite* shown = nullptr;
        // The icon within one unit of the window's middle is the one the player sees as chosen;
        // its tag must be the reported index.
        for (const auto& icon : slot->getIcons())
            if (std::fabs(icon->getPositionY() - miniGameSelSlot::kWindow / 2) < 1) shown = icon.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getTag(), chosen);
        EXPECT_EQ(plays("MiniGames/mini_se_bingo.wav"), 1);

        wait(1.7f);
        EXPECT_EQ(findInArcade<miniGameSelSlot>(), nullptr);
        EXPECT_EQ(arcade()->getCurGameIndex(), chosen);
        bool opened = findInArcade<miniBaseGame>() != nullptr || findInArcade<miniGameSelector>() != nullptr;
        EXPECT_TRUE(opened) << "the chosen game, or the chooser for a game still to come";
        arcade()->closeMiniGames();
        EXPECT_EQ(results, std::vector<int>{-1});
    }
}

TEST_F(SlotPicker, BackClosesInAnyStateAndNoGameOpensLater) {
    srand48(3);
    arcade()->openMiniGameSelSlot(recorder(), nullptr);
    auto* slot = findInArcade<miniGameSelSlot>();
    slot->menuOKCallback(nullptr);
    wait(2.0f);
    // Shows that the back key arrives in mid-spin. The slot pointer is not used after the press,
    // because closing may release the layer.
    EXPECT_EQ(slot->getReelState(), miniGameSelSlot::SPEEDING_UP);
    pressBack();
    wait(15.0f);
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_EQ(arcade()->getGlobalLayer(), nullptr);
}
