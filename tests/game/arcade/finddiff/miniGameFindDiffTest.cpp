/*
 * Plays the find-the-odd-picture game through taps on its board and checks its levels, grid
 * layout, scoring and picture data. A round runs from a grid appearing, through a tap that locks
 * the board and marks cells, to the grid being cleared and the next one laid, so the tests wait
 * between those stages. Rounds drive the level, and the level decides which picture groups can be
 * used. Seeding the random numbers before start() keeps the grids repeatable.
 */
#include <cstdlib>

#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/GameOpener.h"
#include "game/arcade/finddiff/miniGameFindDiff.h"

namespace {
class FindDiff : public GameOpener<miniGameFindDiff, 4> {
protected:
    void touchCell(eng::Sprite* cell) { tapAt(game->getBoard(), cell->getPosition()); }
    // Gives the first cell that isn't the odd one, or null when there is none. The pointer is
    // borrowed from the game's list, so a caller that needs it after the round must hold its own
    // reference.
    eng::Sprite* aCommonCell() const {
        for (const auto& cell : game->getCells())
            if (cell->getTag() == miniGameFindDiff::kCommonTag) return cell.get();
        return nullptr;
    }
    // A mark is a child node added to the cell, so counting the children counts the marks.
    int marksOn(eng::Sprite* cell) const { return static_cast<int>(cell->getChildren().size()); }
};
}  // namespace

// The level is rounds / 2 + 1 in whole numbers, capped at 10: 5 rounds give level 3, 18 give level
// 10, and so do 100.
TEST_F(FindDiff, LevelsGoOneOneTwoTwoAndStopAtTen) {
    const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 10};
    for (int rounds = 0; rounds < static_cast<int>(std::size(expected)); ++rounds)
        EXPECT_EQ(miniGameFindDiff::levelAfterRounds(rounds), expected[rounds]) << rounds;
    EXPECT_EQ(miniGameFindDiff::levelAfterRounds(100), 10);

    struct Pitch { int cols; float pitch; };
    // The pitch is the width shared among the columns but at most 100: 640 / 8 is 80, while 640 /
    // 5 would be 128 and is held at 100.
    for (const Pitch& p : {Pitch{8, 80}, Pitch{5, 100}, Pitch{3, 100}, Pitch{7, 640.0f / 7}})
        EXPECT_FLOAT_EQ(miniGameFindDiff::cellPitch(640, p.cols), p.pitch) << p.cols;
}

TEST_F(FindDiff, EachRoundIsACentredGridWithOneOddCellScaledToItsPitch) {
    srand48(3);
    start();
    // 22 rounds go past round 18, where level 10 begins, so the cap is tested in play too. At 10
    // points each they make the 220 below.
    for (int round = 0; round < 22; ++round) {
        wait(0.3f);
        const auto& cells = game->getCells();
        ASSERT_FALSE(cells.empty()) << "round " << round;
        int odd = 0;
        float sx = 0, sy = 0;
        for (const auto& cell : cells) {
            odd += cell->getTag() == miniGameFindDiff::kOddTag ? 1 : 0;
            sx += cell->getPositionX();
            sy += cell->getPositionY();
        }
        EXPECT_EQ(odd, 1);
        // The mean position of a full, evenly spaced grid is its centre, so this checks the
        // centring without knowing rows or columns.
        EXPECT_NEAR(sx / cells.size(), 320, 1e-2);
        EXPECT_NEAR(sy / cells.size(), 320, 1e-2);
        float pitch = cells.size() > 1 ? (cells[1]->getPosition() - cells[0]->getPosition()).length() : 100;
        float width = cells[0]->getContentSize().width;
        // Cells are shrunk to fit but never enlarged: a picture 100 wide at pitch 80 gets scale
        // 0.8, and at pitch 100 it keeps 1.
        EXPECT_NEAR(cells[0]->getScale(), pitch < width ? pitch / width : 1, 1e-3) << "round " << round;
        EXPECT_EQ(game->getLevel(), miniGameFindDiff::levelAfterRounds(round));
        touchCell(game->getOddCell());
        wait(0.9f);
    }
    EXPECT_EQ(game->getScore(), 220);
    EXPECT_EQ(game->getLevel(), 10);
}

TEST_F(FindDiff, ARightTouchScoresAndAWrongOneShowsTheAnswerAndCostsOnlyTheRound) {
    srand48(4);
    start();
    wait(0.3f);
    eng::Sprite* odd = game->getOddCell();
    // Holds the cell through the clearing of the grid, so the pointer stays valid for the later
    // touch and checks.
    eng::RefPtr<eng::Sprite> keep(odd);
    touchCell(odd);
    EXPECT_EQ(game->getScore(), 10);
    EXPECT_TRUE(game->isLocked());
    EXPECT_EQ(marksOn(odd), 1);
    // Touches during the reveal and the clearing are ignored.
    wait(0.5f);
    touchCell(odd);
    EXPECT_EQ(game->getScore(), 10);
    wait(0.45f);
    EXPECT_FALSE(game->isLocked());
    EXPECT_EQ(game->getRounds(), 1);

    wait(0.3f);
    // Read just before the wrong touch, with no frame stepped until the comparison, so a time
    // penalty would show up at once.
    float time = timeLeft();
    eng::RefPtr<eng::Sprite> wrong(aCommonCell());
    eng::RefPtr<eng::Sprite> answer(game->getOddCell());
    touchCell(wrong.get());
    EXPECT_EQ(game->getScore(), 10);
    EXPECT_EQ(marksOn(wrong.get()), 1);
    EXPECT_EQ(marksOn(answer.get()), 1);
    EXPECT_NEAR(timeLeft(), time, 1e-4);
    wait(0.85f);
    // At 0.85 seconds the round may still be locked or already cleared; both are fine. The next
    // grid has to be there 0.1 seconds later.
    EXPECT_TRUE(game->getCells().empty() || game->isLocked());
    wait(0.1f);
    EXPECT_FALSE(game->getCells().empty());
    EXPECT_EQ(game->getRounds(), 2);
}

TEST_F(FindDiff, ALevelWithoutGroupsLeavesTheBoardEmpty) {
    start();
    auto& groups = game->getGroups();
    // Two rounds lead to level 2, so removing that level's groups makes the third grid impossible
    // to lay.
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const auto& g) { return g->level == 2; }), groups.end());
    // A group without columns would divide by zero: it is never picked.
    auto* broken = miniObjDiffGroupInfo::create();
    broken->level = 1;
    broken->rows = 3;
    groups.emplace_back(broken);
    for (int round = 0; round < 2; ++round) {
        wait(0.3f);
        ASSERT_FALSE(game->getCells().empty());
        touchCell(game->getOddCell());
        wait(0.9f);
    }
    wait(1);
    EXPECT_TRUE(game->getCells().empty());
    // A tap on the empty board must neither score nor lock, so the score stays at the 20 earned in
    // two rounds.
    tapAt(game->getBoard(), {320, 320});
    EXPECT_EQ(game->getScore(), 20);
    EXPECT_FALSE(game->isLocked());
}

// Every pair the level data names has the same outline in both pictures and differs only in
// colour inside it, over a part large enough to see at a glance.
TEST_F(FindDiff, PicturePairsDifferOnlyInsideTheirSharedOutline) {
    open();
    eng::Image atlas;
    ASSERT_TRUE(atlas.initWithFile(eng::FileUtils::getInstance()->fullPathForFilename("MiniGames/miniFindDiff.png")));
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_FALSE(game->getGroups().empty());
    for (const auto& group : game->getGroups()) {
        eng::SpriteFrame* a = cache->getSpriteFrameByName(group->imgA);
        eng::SpriteFrame* b = cache->getSpriteFrameByName(group->imgB);
        ASSERT_TRUE(a && b) << group->imgA;
        // Pixels are compared at equal offsets from each frame's corner, which only works when
        // both frames have the same size.
        ASSERT_EQ(a->getRect().size, b->getRect().size);
        int w = static_cast<int>(a->getRect().size.width), h = static_cast<int>(a->getRect().size.height);
        int differing = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t pa = atlas.pixelAt(static_cast<int>(a->getRect().origin.x) + x, static_cast<int>(a->getRect().origin.y) + y);
                uint32_t pb = atlas.pixelAt(static_cast<int>(b->getRect().origin.x) + x, static_cast<int>(b->getRect().origin.y) + y);
                int alphaA = static_cast<int>(pa & 0xff), alphaB = static_cast<int>(pb & 0xff);
                // Where both pictures are practically transparent, their stored colours can't be
                // seen and must not count as a difference.
                if (alphaA < 8 && alphaB < 8) continue;
                if (std::abs(alphaA - alphaB) > 24) ++outside;
                int diff = 0;
                // The shifts pick the three colour channels and leave out the alpha in the low
                // byte, which the outline check has handled.
                for (int shift : {8, 16, 24}) diff += std::abs(static_cast<int>(pa >> shift & 0xff) - static_cast<int>(pb >> shift & 0xff));
                if (diff > 60) ++differing;
            }
        // The limits scale with the picture. For 80 by 80, which is 6400 pixels, up to 32 may
        // differ in outline and at least 320 must differ in colour.
        EXPECT_LE(outside, w * h / 200) << group->imgA << " and " << group->imgB << " differ in outline";
        EXPECT_GE(differing, w * h / 20) << group->imgA << " and " << group->imgB << " look alike";
    }
}

TEST_F(FindDiff, BotReachesTheTargetWithinTheMinute) {
    srand48(51);
    start();
    // seen is the frame in which the current grid was first noticed, or -1 while waiting for one.
    // Resetting it after each touch gives every new grid its own half second.
    int frame = 0, seen = -1;
    for (; frame < 60 * 62 && game->getGameState() == MINI_GAME_PLAYING; ++frame) {
        // Half a second to find the odd one in each new grid.
        if (!game->isLocked() && !game->getCells().empty()) {
            if (seen < 0) seen = frame;
            if (frame - seen >= 30) {
                touchCell(game->getOddCell());
                seen = -1;
            }
        }
        step();
    }
    EXPECT_EQ(game->getGameState(), MINI_GAME_OVER);
    // At 10 points a round, this takes 30 right touches.
    EXPECT_GE(game->getScore(), 300);
    RecordProperty("finddiff_score", game->getScore());
    wait(4.5f);
    EXPECT_EQ(results, std::vector<int>{1});
}
