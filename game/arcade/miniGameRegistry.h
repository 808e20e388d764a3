#pragma once

class miniBaseGame;

// A picture laid over a game's sky, still (games whose clouds or sparkles scroll lay their own).
struct miniSceneryPiece {
    const char* file;
    // Upside down and held at its foot; otherwise held at its top edge.
    bool upsideDown;
    // The held edge's height: `y` below the play area's top, or `y` above its foot.
    bool fromTop;
    float y;
    unsigned char opacity;
    int zOrder;
};

// Where the HUD sits: the timer bar at the foot with the captions and score at the top, or the
// timer across the top with the captions below it and the score under them (left or centred).
enum class miniHudPlacement { TimerAtFoot, TimerAtTopScoreLeft, TimerAtTopScoreCentred };

// The arcade's eight games, by game index: chooser button order, picker icon order,
// best-score key, target, and what the shared start-up builds for the game (miniBaseGame::init)
// and decodes ahead of it (miniGamePreload).
struct miniGameEntry {
    static constexpr int kMaxPieces = 3;

    int index;
    const char* caption;
    const char* captionCn;
    miniBaseGame* (*factory)();
    int target;
    const char* sheet;
    float seconds;
    // The sky, a narrow gradient tiled across the play area, and the still pieces over it.
    const char* sky;
    miniSceneryPiece pieces[kMaxPieces];
    miniHudPlacement hud;
    // A picture of the game's own outside its sheet (null when none).
    const char* picture;
};

namespace miniGameRegistry {
inline constexpr int kGameCount = 8;
// Any index outside 1..7 is Jewels, as the arcade has always treated it.
int normalise(int index);
const miniGameEntry& entry(int index);
int targetScore(int index);
}  // namespace miniGameRegistry
