#pragma once

#include <array>
#include <functional>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/arcade/jewels/miniGameJewels.h"

// Plays Jewels the way a player does: reads the board, drags the jewel of the swap that makes
// the longest line (lowest on the board first, where the falls set off cascades).
class JewelsBot {
public:
    explicit JewelsBot(miniGameJewels* game) : game_(game) {}

    // One look at the board; drags when the board takes drags and a swap makes a line.
    bool act() {
        if (game_->getGameState() != MINI_GAME_PLAYING || !game_->isTouchEnabled() || game_->isBusy()) return false;
        Move best;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    int value = scoreSwap(r, c, r + dr, c + dc);
                    if (value > best.value) best = {r, c, r + dr, c + dc, value};
                }
        if (best.value < 3) return false;
        drag(best);
        return true;
    }

private:
    struct Move { int r1 = 0, c1 = 0, r2 = 0, c2 = 0, value = 0; };

    int colour(const std::array<int, 64>& grid, int r, int c) const {
        return r < 0 || r > 7 || c < 0 || c > 7 ? -1 : grid[r * 8 + c];
    }
    int lineThrough(const std::array<int, 64>& grid, int r, int c) const {
        int x = colour(grid, r, c), best = 0;
        if (x < 0) return 0;
        for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
            int n = 1;
            for (int k = 1; colour(grid, r + dr * k, c + dc * k) == x; ++k) ++n;
            for (int k = 1; colour(grid, r - dr * k, c - dc * k) == x; ++k) ++n;
            best = std::max(best, n);
        }
        return best;
    }
    int scoreSwap(int r1, int c1, int r2, int c2) const {
        if (r2 > 7 || c2 > 7 || !game_->jewelAt(r1, c1) || !game_->jewelAt(r2, c2)) return 0;
        std::array<int, 64> grid{};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) grid[r * 8 + c] = game_->jewelAt(r, c) ? game_->jewelAt(r, c)->getImgIndex() : -1;
        std::swap(grid[r1 * 8 + c1], grid[r2 * 8 + c2]);
        int line = std::max(lineThrough(grid, r1, c1), lineThrough(grid, r2, c2));
        if (line < 3) return 0;
        // Longer lines first, then lower ones.
        return line * 10 + (7 - std::min(r1, r2));
    }
    void drag(const Move& m) {
        eng::Node* box = game_->getBox();
        eng::Vec2 from = box->convertToWorldSpace(game_->positionOfItem(m.r1, m.c1));
        eng::Vec2 to = box->convertToWorldSpace(game_->positionOfItem(m.r2, m.c2));
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(eng::EventTouch::Phase::BEGAN, 0, from);
        d->dispatchTouch(eng::EventTouch::Phase::MOVED, 0, to);
        d->dispatchTouch(eng::EventTouch::Phase::ENDED, 0, to);
    }

    miniGameJewels* game_;
};
