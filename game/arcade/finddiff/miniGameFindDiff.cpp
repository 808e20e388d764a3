/*
 * Shows grid after grid of one picture with a single differing cell and scores the player's pick
 * until the timer runs out. A touch goes through onTouchBegan to clickTagIcon, which locks the
 * board, marks the answer and schedules clearIconMatrix; that shrinks the grid away, raises the
 * round count and schedules addIconMatrix, which unlocks the board with a new grid. locked_ and
 * cells_ tie these steps together, and a cell's tag says whether it is the odd one.
 */
#include "game/arcade/finddiff/miniGameFindDiff.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "game/arcade/miniGameDatas.h"
#include "game/arcade/miniGameUtils.h"
#include "game/arcade/miniSheetSprite.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kFindDiffFiles, miniGameFindDiff::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_bingo.wav", "MiniGames/mini_se_wrong.wav");
ENG_ASSET_FRAMES(kFindDiffFrames, miniGameFindDiff::kSheet, "mini_fd_mark_right.png", "mini_fd_mark_wrong.png");

constexpr int kGameIndex = 4;
constexpr float kMaxPitch = 100;
constexpr float kRevealSeconds = 0.7f;
// Used both for the shrinking and for the wait before the next grid, so the new cells come in as
// the old ones leave.
constexpr float kClearSeconds = 0.2f;
constexpr int kCellZ = 5;
constexpr int kEffectZ = 100;
}  // namespace

miniGameFindDiff::miniGameFindDiff() { setGameIndex(kGameIndex); }

eng::Scene* miniGameFindDiff::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (miniGameFindDiff* game = create()) scene->addChild(game);
    return scene;
}

bool miniGameFindDiff::buildGame() {
    float W = playWidth_, H = playHeight_;
    board_ = eng::Node::create();
    board_->setContentSize({kBoardSize, kBoardSize});
    board_->setPosition((W - kBoardSize) / 2, (H - kBoardSize) / 2);
    addChild(board_, 0);
    miniGameDatas::getFindDiffGameDatas(groups_);
    return true;
}

void miniGameFindDiff::gameStart() {
    // The grid can be laid before play begins, because onTouchBegan ignores touches until the
    // state is playing.
    addIconMatrix();
    miniBaseGame::gameStart();
}

void miniGameFindDiff::update(float dt) {
    if (getGameState() != MINI_GAME_PLAYING) return;
    playTime_ += dt;
    getTimerBar()->onUpdate(dt);
    if (getTimerBar()->getCurTime() <= 0) showGameOver();
}

// Shares the width among the columns, up to 100 each: in a width of 640, 6 columns get 100 and 8
// get 80. Zero or fewer columns give the maximum and avoid the division.
float miniGameFindDiff::cellPitch(float playWidth, int cols) {
    return cols > 0 ? std::min(kMaxPitch, playWidth / static_cast<float>(cols)) : kMaxPitch;
}

// Two rounds per level: 0 and 1 give level 1, 2 and 3 give level 2, and from 18 on it stays at 10.
int miniGameFindDiff::levelAfterRounds(int rounds) { return std::min(kMaxLevel, rounds / 2 + 1); }

void miniGameFindDiff::addIconMatrix() {
    locked_ = false;
    miniSound::getInstance()->playGameSound("mini_se_move");
    std::vector<miniObjDiffGroupInfo*> candidates;
    for (const auto& group : groups_)
        // A grid without cells or rows has nothing to show (and no pitch to divide by).
        if (group->level == level_ && group->cols > 0 && group->rows > 0) candidates.push_back(group.get());
    // With no usable group for this level the board stays empty, and the modulo below would divide
    // by zero.
    if (candidates.empty()) return;
    const miniObjDiffGroupInfo* group = candidates[static_cast<size_t>(lrand48()) % candidates.size()];
    int cols = group->cols, rows = group->rows;
    float c = cellPitch(playWidth_, cols);
    int oddCol = miniGameUtils::getRandomInt(0, cols - 1);
    int oddRow = miniGameUtils::getRandomInt(0, rows - 1);
    // Centres the grid on the cells' middles: 4 columns at a pitch of 100 span 300, so they run
    // from x = 170 to 470.
    float x0 = (kBoardSize - c * static_cast<float>(cols - 1)) / 2;
    float y0 = (kBoardSize - c * static_cast<float>(rows - 1)) / 2;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            bool odd = i == oddRow && j == oddCol;
            eng::Sprite* cell = miniSheetSprite::create(odd ? group->imgB : group->imgA, {90, 90});
            // The tag is what later tells a right pick from a wrong one.
            cell->setTag(odd ? kOddTag : kCommonTag);
            cell->setName(odd ? "mini_fd_odd" : "mini_fd_cell");
            cell->setPosition(x0 + static_cast<float>(j) * c, y0 + static_cast<float>(i) * c);
            board_->addChild(cell, kCellZ);
            cells_.emplace_back(cell);
            cell->setScale(0);
            cell->setOpacity(0);
            float width = cell->getContentSize().width;
            // Shrinks cells wider than the pitch so that neighbours don't overlap: a 90 wide cell
            // at a pitch of 80 ends at scale 0.89. Smaller cells keep their size.
            float s = width > 0 && c < width ? c / width : 1;
            cell->runAction(eng::Spawn::create({eng::ScaleTo::create(0.2f, s), eng::FadeIn::create(0.2f)}));
        }
}

bool miniGameFindDiff::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (getGameState() != MINI_GAME_PLAYING || locked_) return true;
    // Cell bounding boxes are in the board's coordinates, so the touch is converted to them.
    eng::Vec2 p = board_->convertToNodeSpace(touch->getLocation());
    // Answering locks the board, so only the first cell under the finger counts.
    std::vector<eng::RefPtr<eng::Sprite>> cells = cells_;
    for (const auto& cell : cells)
        if (cell->getBoundingBox().containsPoint(p)) clickTagIcon(cell.get());
    return true;
}

eng::Sprite* miniGameFindDiff::getOddCell() const {
    for (const auto& cell : cells_)
        if (cell->getTag() == kOddTag) return cell.get();
    return nullptr;
}

void miniGameFindDiff::clickTagIcon(eng::Sprite* cell) {
    if (locked_) return;
    // Stays set until addIconMatrix clears it, about 0.9 seconds later, which keeps one grid from
    // being answered twice.
    locked_ = true;
    if (cell->getTag() == kOddTag) {
        setScore(getScore() + 10);
        playGameNumEff(board_, kEffectZ, cell->getPosition() + eng::Vec2(0, 30), 10, 0);
        playMarkIcon(cell, kOddTag);
        miniSound::getInstance()->playGameSound("mini_se_bingo");
    } else {
        playMarkIcon(cell, kCommonTag);
        // After a wrong pick the right cell is marked as well, so the player sees the answer.
        if (eng::Sprite* odd = getOddCell()) playMarkIcon(odd, kOddTag);
        miniSound::getInstance()->playGameSound("mini_se_wrong");
    }
    // Run on the game and not on a cell, since the cells are about to be removed.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kRevealSeconds), eng::CallFunc::create([this] { clearIconMatrix(); })}));
}

void miniGameFindDiff::playMarkIcon(eng::Sprite* cell, int kind) {
    eng::Sprite* mark =
        miniSheetSprite::create(kind == kOddTag ? "mini_fd_mark_right.png" : "mini_fd_mark_wrong.png", {72, 72});
    mark->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
    mark->setScale(0);
    mark->setOpacity(0);
    // As a child of the cell, the mark shrinks and disappears with it.
    cell->addChild(mark);
    mark->runAction(eng::Spawn::create({eng::ScaleTo::create(0.3f, 1), eng::FadeIn::create(0.3f)}));
}

void miniGameFindDiff::clearIconMatrix() {
    while (!cells_.empty()) {
        // Takes the cell out of cells_ at once, while the sprite stays on the board until its
        // shrinking ends.
        eng::RefPtr<eng::Sprite> cell = cells_.back();
        cells_.pop_back();
        cell->setName("");  // a leaving grid is no longer the one to answer
        cell->runAction(eng::Sequence::create({eng::ScaleTo::create(kClearSeconds, 0), eng::RemoveSelf::create()}));
    }
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kClearSeconds), eng::CallFunc::create([this] { addIconMatrix(); })}));
    // Counts right and wrong answers alike. The delayed addIconMatrix runs after this, so it
    // already picks from the new level.
    ++rounds_;
    level_ = levelAfterRounds(rounds_);
}
