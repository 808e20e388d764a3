/*
 * Lays known jewel boards and checks how lines are marked, cleared, scored and refilled. A board
 * starts from a pattern with no line and no move, and a few jewels of colour 5 or 0 are then
 * placed to create just the situation wanted. Some tests call the game's checking and removing
 * steps directly to see the marks before anything vanishes; others drag jewels or let frames run
 * so that swaps, falls and cascades happen by themselves. Every test calls start() first, because
 * the board helpers use the game it finds.
 */
#include <functional>

#include "game/arcade/ArcadeFixture.h"
#include "game/arcade/jewels/miniGameJewels.h"
#include "game/arcade/miniGameSelector.h"
#include "game/arcade/miniTimerBar.h"

namespace {
using Cell = std::pair<int, int>;

// A board without a line and without a move: neighbours across differ by 1, up by 2 (mod 6).
int baseColour(int row, int col) { return (2 * row + col) % 6; }

class Jewels : public ArcadeFixture {
protected:
    // Opens the game through the chooser, as a player would, and closes the chooser before looking
    // up the game. The wait lets the opening play out before a test changes the board.
    miniGameJewels* start() {
        openChooser();
        arcade()->openMiniGame(0);
        findInArcade<miniGameSelector>()->closeSelector();
        game = findInArcade<miniGameJewels>();
        wait(2.3f);
        return game;
    }
    // Replaces all 64 jewels, so nothing is left from an earlier case, and sets the score to 0 so
    // that later checks count only the test's own points.
    void layBoard(const std::vector<Cell>& fives = {}) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) game->placeJewel(r, c, baseColour(r, c));
        for (auto [r, c] : fives) game->placeJewel(r, c, 5);
        game->setScore(0);
    }
    miniJewelShape* at(Cell cell) const { return game->jewelAt(cell.first, cell.second); }
    eng::Vec2 worldOf(Cell cell) const { return game->getBox()->convertToWorldSpace(game->positionOfItem(cell.first, cell.second)); }
    // The whole drag is sent without a frame in between, so callers wait for the swap. Rows count
    // upwards: {0, 72} aims at the row above and {0, -72} at the row below.
    void drag(Cell from, eng::Vec2 by) {
        eng::Vec2 p = worldOf(from);
        touch(eng::EventTouch::Phase::BEGAN, p);
        touch(eng::EventTouch::Phase::MOVED, p + by);
        touch(eng::EventTouch::Phase::ENDED, p + by);
    }
    // Borrowed from the scene and null until start() has run.
    miniGameJewels* game = nullptr;
};
}  // namespace

TEST_F(Jewels, LinesOfThreeFourAndFiveAndTheSpecialsTheyLeave) {
    struct Case {
        const char* what;
        std::vector<Cell> line;
        Cell touched;  // {-1, -1}: the line came from falling jewels
        Cell partner;
        Cell special;  // {-1, -1}: none
        DisplayMode mode;
    };
    // A line of four or more leaves one special jewel. After a swap it sits where the touched
    // jewel is, as (0,2) in the row of four; after a fall it takes the line's last cell, (0,3).
    // Its mode follows the direction of the line.
    const Case cases[] = {
        {"row of three", {{0, 0}, {0, 1}, {0, 2}}, {0, 1}, {1, 1}, {-1, -1}, DISPLAY_MODE_NORMAL},
        {"column of three", {{0, 0}, {1, 0}, {2, 0}}, {1, 0}, {1, 1}, {-1, -1}, DISPLAY_MODE_NORMAL},
        {"row of four by a swap", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {0, 2}, {1, 2}, {0, 2}, DISPLAY_MODE_HORIZONTAL},
        {"column of five by a swap", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {4, 0}, {4, 1}, {4, 0}, DISPLAY_MODE_VERTICAL},
        {"row of four by falling", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {-1, -1}, {-1, -1}, {0, 3}, DISPLAY_MODE_HORIZONTAL},
        {"column of four by falling", {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, {-1, -1}, {-1, -1}, {5, 0}, DISPLAY_MODE_VERTICAL},
    };
    start();
    for (const Case& c : cases) {
        layBoard(c.line);
        game->setTouchedPair(c.touched.first < 0 ? nullptr : at(c.touched), c.partner.first < 0 ? nullptr : at(c.partner));
        // Called directly with no frame stepped before the checks, so the marks can be read while
        // every jewel is still on the board.
        game->checkAndRemoveSprite();
        int marked = 0;
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col) marked += game->jewelAt(r, col)->getIsNeedRemove() ? 1 : 0;
        bool hasSpecial = c.special.first >= 0;
        // The special stays on the board, so a line of four has 3 marks and a line of five has 4,
        // while a line of three loses all 3.
        EXPECT_EQ(marked, static_cast<int>(c.line.size()) - (hasSpecial ? 1 : 0)) << c.what;
        for (Cell cell : c.line) {
            bool isSpecial = hasSpecial && cell == c.special;
            EXPECT_EQ(at(cell)->getIsNeedRemove(), !isSpecial) << c.what;
            EXPECT_EQ(at(cell)->getDisplayMode(), isSpecial ? c.mode : DISPLAY_MODE_NORMAL) << c.what;
        }
    }
}

TEST_F(Jewels, ASpecialInALineClearsItsColumnSetsOffOtherSpecialsAndAddsTime) {
    start();
    layBoard({{0, 2}, {0, 3}, {0, 4}});
    at({0, 3})->setDisplayMode(DISPLAY_MODE_VERTICAL);
    // This jewel isn't in the line. It goes off only because column 3, cleared by the special at
    // (0,3), runs through it, and it then takes row 5 along.
    at({5, 3})->setDisplayMode(DISPLAY_MODE_HORIZONTAL);
    game->setTouchedPair(nullptr, nullptr);
    game->getTimerBar()->setCurTime(30);
    game->checkAndRemoveSprite();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            bool expected = c == 3 || r == 5 || (r == 0 && (c == 2 || c == 4));
            EXPECT_EQ(game->jewelAt(r, c)->getIsNeedRemove(), expected) << r << "," << c;
        }
    // The two specials going off add 6 seconds to the 30 set above.
    EXPECT_FLOAT_EQ(game->getTimerBar()->getCurTime(), 36);
    wait(0.35f);
    // 8 in the column, 7 more in row 5, 2 more in row 0, refilled at 30 each.
    EXPECT_EQ(game->getScore(), 17 * 30);
}

TEST_F(Jewels, DragsSwapOnlyWhenTheyMakeALineAndTheEdgeLeavesTheBoardUsable) {
    start();
    layBoard({{0, 0}, {0, 1}, {1, 2}});
    miniJewelShape* a = at({2, 4});
    drag({2, 4}, {0, 72});  // no line: swaps back
    wait(0.5f);
    EXPECT_EQ(at({2, 4}), a);
    // Both the cell and the exact position are checked, so a jewel left slightly off its place
    // after swapping back would fail.
    EXPECT_EQ(a->getPosition(), game->positionOfItem(2, 4));
    EXPECT_EQ(game->getScore(), 0);

    drag({3, 7}, {72, 0});  // nothing to the right of the last column
    // Two frames are too short for a swap and its return, so this shows that a drag over the edge
    // never starts one.
    wait(2.0f / 60.0f);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_FALSE(game->isBusy());

    miniJewelShape* mover = at({1, 2});
    drag({1, 2}, {0, -72});  // down into the gap: row 0 reads 5 5 5
    // At this moment the swap is done and the line is marked but not yet cleared, so the jewel can
    // still be inspected. Its 3 jewels bring 90 points after the next wait.
    wait(0.22f);
    EXPECT_EQ(mover->getRow(), 0);
    EXPECT_TRUE(mover->getIsNeedRemove());
    wait(0.3f);
    EXPECT_EQ(game->getScore(), 90);
}

TEST_F(Jewels, ABoardWithoutAMoveIsClearedAndRefilled) {
    start();
    layBoard();
    EXPECT_FALSE(game->isHaveMove());
    layBoard({{0, 0}, {0, 1}, {1, 2}});
    EXPECT_TRUE(game->isHaveMove()) << "(1,2) moving down completes row 0";
    layBoard();
    // Whatever colour refills the corner, the board keeps no move.
    at({7, 7})->setIsNeedRemove(true);
    game->removeSprite();
    wait(0.3f);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            miniJewelShape* j = game->jewelAt(r, c);
            // A cell may be empty at this point, so only the jewels present are checked.
            if (j) {
                EXPECT_TRUE(j->getIsNeedRemove()) << r << "," << c;
            }
        }
    wait(0.3f);
    // The corner jewel gives the first 30, then the full board of 64 gives 1920, for 1950 in all.
    EXPECT_EQ(game->getScore(), 30 + 30 * 64);
}

TEST_F(Jewels, JewelsFallingIntoALineCascade) {
    start();
    // Row 0's line of fives vanishes; the zeros above cols 1 and 2 fall next to the zero at (0,3).
    layBoard({{0, 0}, {0, 1}, {0, 2}});
    game->placeJewel(1, 1, 0);
    game->placeJewel(1, 2, 0);
    game->placeJewel(0, 3, 0);
    // These references keep both jewels alive after the game drops them, so their parent can still
    // be asked for below.
    eng::RefPtr<miniJewelShape> faller = at({1, 1});
    eng::RefPtr<miniJewelShape> waiting = at({0, 3});
    wait(0.5f);
    EXPECT_EQ(game->getScore(), 90);
    EXPECT_EQ(faller->getRow(), 0);
    wait(1.5f);
    EXPECT_EQ(faller->getParent(), nullptr) << "the second line vanished too";
    EXPECT_EQ(waiting->getParent(), nullptr);
    // Two lines of three make 180. The refill is random and may complete more lines, so a higher
    // score is accepted.
    EXPECT_GE(game->getScore(), 180);
}
