/*
 * Runs a match-three board as a loop that advances when no jewel is moving. A drag swaps two
 * jewels in swapSprite; when they have settled, update calls checkAndRemoveSprite, which marks
 * lines and sets off the explosions. Once these end, update calls fillSprite to drop the jewels
 * and add new ones, and the check runs again, so chain reactions need no extra code. busy_ holds
 * the loop while jewels animate, and refillPending_ tells whether the next step is a refill or a
 * check. The board and each jewel's own row and column must change together.
 */
#include "game/arcade/jewels/miniGameJewels.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/arcade/miniSound.h"
#include "game/arcade/miniTimerBar.h"

namespace {
ENG_ASSET_FILES(kJewelsFiles, miniGameJewels::kSheet, "MiniGames/mini_se_move.wav",
                "MiniGames/mini_se_bingo.wav", "MiniGames/mini_se_bubble.wav", "MiniGames/mini_se_cross.wav");
ENG_ASSET_FRAMES(kJewelsFrames, miniGameJewels::kSheet, "mini_jw_box.png", "mini_jw_ring_0.png", "mini_jw_h_left.png",
                 "mini_jw_h_right.png", "mini_jw_v_up.png", "mini_jw_v_down.png");
ENG_ASSET_FRAME_RANGE(kNormalJewels, miniGameJewels::kSheet, "mini_jw_icon_%d_n.png", 0, 5);
ENG_ASSET_FRAME_RANGE(kRowJewels, miniGameJewels::kSheet, "mini_jw_icon_%d_h.png", 0, 5);
ENG_ASSET_FRAME_RANGE(kColumnJewels, miniGameJewels::kSheet, "mini_jw_icon_%d_v.png", 0, 5);

constexpr float kCellStep = 72;
// Jewels are 70 wide on a step of 72, which leaves a gap of 2 between neighbours.
constexpr float kHalfCell = 35;
constexpr int kGameIndex = 0;

bool inBoard(int row, int col) { return row >= 0 && row < miniGameJewels::kRows && col >= 0 && col < miniGameJewels::kCols; }

eng::Rect squareAround(eng::Vec2 centre) { return {centre.x - kHalfCell, centre.y - kHalfCell, 70, 70}; }

// A missing frame gives an empty sprite, so callers can use the result without a null test.
eng::Sprite* frameSprite(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}
}  // namespace

miniGameJewels::miniGameJewels() { setGameIndex(kGameIndex); }

bool miniGameJewels::buildGame() {
    float W = playWidth_, H = playHeight_;
    box_ = frameSprite("mini_jw_box.png");
    // Without its picture the box has no size, and the margins below would come out negative.
    if (box_->getContentSize().width <= 0) box_->setContentSize({600, 600});
    box_->setPosition(W / 2, H / 2);
    addChild(box_, 10);
    eng::Size B = box_->getContentSize();
    // Eight cells of 70 and seven gaps of 2 make 574, and the rest is split into equal margins. A
    // box of 600 gives 13, so the first centre is at 48 and the last at 552.
    ox_ = (B.width - 560 - 14) / 2;
    oy_ = (B.height - 560 - 14) / 2;
    return true;
}

void miniGameJewels::gameStart() {
    miniBaseGame::gameStart();
    initMap();
}

// Gives the centre of a cell in the space of box_. Row 0 is the bottom row, so jewels fall towards
// lower rows.
eng::Vec2 miniGameJewels::positionOfItem(int row, int col) const {
    return {col * kCellStep + ox_ + kHalfCell, row * kCellStep + oy_ + kHalfCell};
}

// Returns null for a cell off the board as well as for an empty one, so the searches below can
// step over the edge without a test of their own.
miniJewelShape* miniGameJewels::jewelAt(int row, int col) const {
    return inBoard(row, col) ? board_[row * kCols + col] : nullptr;
}

void miniGameJewels::playCreateSound() { miniSound::getInstance()->playGameSound("mini_se_move"); }

// The jewel enters its cell at once, while its picture still falls from half the play height above
// at 1200 units a second. The cell must be empty, as its former content is overwritten, not
// removed.
void miniGameJewels::createSprite(int row, int col) {
    miniJewelShape* jewel = miniJewelShape::create(row, col);
    eng::Vec2 target = positionOfItem(row, col);
    jewel->setPosition(target + eng::Vec2(0, playHeight_ / 2));
    jewel->runAction(eng::Sequence::create({eng::MoveTo::create(playHeight_ / 2 / 1200, target),
                                            eng::CallFunc::create([this] { playCreateSound(); })}));
    box_->addChild(jewel);
    cell(row, col) = jewel;
}

miniJewelShape* miniGameJewels::placeJewel(int row, int col, int imgIndex) {
    if (!inBoard(row, col)) return nullptr;
    if (miniJewelShape* old = cell(row, col)) {
        // The cell is cleared before the old jewel leaves its parent, so the board does not keep
        // pointing at it.
        cell(row, col) = nullptr;
        old->removeFromParentAndCleanup(true);
    }
    miniJewelShape* jewel = miniJewelShape::create(row, col, imgIndex);
    jewel->setPosition(positionOfItem(row, col));
    box_->addChild(jewel);
    cell(row, col) = jewel;
    return jewel;
}

void miniGameJewels::initMap() {
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) createSprite(row, col);
}

// Tests where the jewels are drawn now, not their cells. A point in the gap between two resting
// jewels finds none.
miniJewelShape* miniGameJewels::spriteOfPoint(eng::Vec2 point) const {
    for (miniJewelShape* jewel : board_)
        if (jewel && squareAround(jewel->getPosition()).containsPoint(point)) return jewel;
    return nullptr;
}

void miniGameJewels::setTouchedPair(miniJewelShape* touched, miniJewelShape* partner) {
    touched_ = touched;
    partner_ = partner;
}

// The pair is cleared here and not at the end of a swap, because checkAndRemoveSprite still needs
// it to choose which jewel becomes special.
bool miniGameJewels::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touched_.reset();
    partner_.reset();
    if (getGameState() == MINI_GAME_PLAYING && touchEnabled_)
        touched_ = spriteOfPoint(box_->convertToNodeSpace(touch->getLocation()));
    return true;
}

// Tests four squares of 70 around the touched jewel, for the rows above and below and the columns
// left and right. Moving 50 to the right falls in the last square and picks col + 1; 50 right and
// 50 up falls in none and returns false. At the edge of the board it returns true with a null
// partner_, which swapSprite handles.
bool miniGameJewels::partnerForDrag(eng::Vec2 p) {
    eng::Vec2 at = touched_->getPosition();
    int row = touched_->getRow(), col = touched_->getCol();
    struct Direction { float x, y; int dRow, dCol; };
    static constexpr Direction kDirections[] = {
        {-35, 35, 1, 0}, {-35, -105, -1, 0}, {-105, -35, 0, -1}, {35, -35, 0, 1}};
    for (const Direction& d : kDirections) {
        if (!eng::Rect(at.x + d.x, at.y + d.y, 70, 70).containsPoint(p)) continue;
        partner_ = jewelAt(row + d.dRow, col + d.dCol);
        return true;
    }
    return false;
}

void miniGameJewels::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!touched_ || !touchEnabled_ || busy_ || getGameState() != MINI_GAME_PLAYING) return;
    // The touched jewel may have been removed while the finger stayed down; it then no longer
    // stands in its cell and must not be swapped.
    if (jewelAt(touched_->getRow(), touched_->getCol()) != touched_.get()) return;
    if (!partnerForDrag(box_->convertToNodeSpace(touch->getLocation()))) return;
    direction_ = true;
    swapSprite();
}

void miniGameJewels::swapSprite() {
    busy_ = true;
    touchEnabled_ = false;
    // With no partner nothing moves, so the next update finds no animation and clears busy_ again.
    if (!touched_ || !partner_) {
        direction_ = true;
        return;
    }
    miniJewelShape* a = touched_.get();
    miniJewelShape* b = partner_.get();
    eng::Vec2 pa = a->getPosition(), pb = b->getPosition();
    int ra = a->getRow(), ca = a->getCol(), rb = b->getRow(), cb = b->getCol();
    auto place = [this](miniJewelShape* j, int row, int col) {
        cell(row, col) = j;
        j->setRow(row);
        j->setCol(col);
    };
    // The swap is made on the board first, because the chains have to be read with both jewels in
    // their new places. The pictures follow afterwards.
    place(a, rb, cb);
    place(b, ra, ca);
    std::vector<miniJewelShape*> chains[4];
    getColChain(a, chains[0]);
    getRowChain(a, chains[1]);
    getColChain(b, chains[2]);
    getRowChain(b, chains[3]);
    // One line of three through either jewel is enough. The jewels are not removed here; the check
    // in update does that after the 0.2 s move.
    bool stands = false;
    for (const auto& chain : chains) stands = stands || chain.size() >= 3;
    if (stands) {
        a->runAction(eng::MoveTo::create(0.2f, pb));
        b->runAction(eng::MoveTo::create(0.2f, pa));
        return;
    }
    // No line came of it, so the board is put back at once, and the pictures move over and return
    // in 0.4 s.
    place(a, ra, ca);
    place(b, rb, cb);
    a->runAction(eng::Sequence::create({eng::MoveTo::create(0.2f, pb), eng::MoveTo::create(0.2f, pa)}));
    b->runAction(eng::Sequence::create({eng::MoveTo::create(0.2f, pa), eng::MoveTo::create(0.2f, pb)}));
}

// Puts the jewel itself first, so a chain's size is the length of the line and a lone jewel gives
// 1. Jewels marked for removal or just made special end the run, as do a different image, an empty
// cell and the edge.
void miniGameJewels::collectRun(miniJewelShape* jewel, int dRow, int dCol, std::vector<miniJewelShape*>& chain) const {
    chain.push_back(jewel);
    auto joins = [jewel](const miniJewelShape* other) {
        return other && other->getImgIndex() == jewel->getImgIndex() && !other->getIsNeedRemove() && !other->getIgnoreCheck();
    };
    // First towards the lower row or column, then the other way.
    for (int sign : {-1, 1})
        for (int k = 1;; ++k) {
            miniJewelShape* other = jewelAt(jewel->getRow() + sign * k * dRow, jewel->getCol() + sign * k * dCol);
            if (!joins(other)) break;
            chain.push_back(other);
        }
}

// Changes the column and keeps the row, so this chain is the horizontal line.
void miniGameJewels::getColChain(miniJewelShape* jewel, std::vector<miniJewelShape*>& chain) const {
    collectRun(jewel, 0, 1, chain);
}

// Changes the row and keeps the column, so this chain is the vertical line.
void miniGameJewels::getRowChain(miniJewelShape* jewel, std::vector<miniJewelShape*>& chain) const {
    collectRun(jewel, 1, 0, chain);
}

void miniGameJewels::becomeSpecial(miniJewelShape* jewel) {
    // The flag keeps the new special out of further lines in this pass and makes markRemove skip
    // it. The removal mark is cleared because the jewel may have been marked with its line just
    // before.
    jewel->setIgnoreCheck(true);
    jewel->setIsNeedRemove(false);
    jewel->setDisplayMode(direction_ ? DISPLAY_MODE_VERTICAL : DISPLAY_MODE_HORIZONTAL);
    miniSound::getInstance()->playGameSound("mini_se_bingo");
}

void miniGameJewels::checkAndRemoveSprite() {
    // Specials made in the last pass were shielded for that pass alone; from now on they match
    // like the others.
    for (miniJewelShape* jewel : board_)
        if (jewel) jewel->setIgnoreCheck(false);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            miniJewelShape* jewel = jewelAt(row, col);
            if (!jewel || jewel->getIsNeedRemove() || jewel->getIgnoreCheck()) continue;
            std::vector<miniJewelShape*> across, down;
            getColChain(jewel, across);
            getRowChain(jewel, down);
            // The longer line wins, and a tie goes to the vertical one. Where two lines cross, the
            // shared jewel is marked with the first and no longer joins the other, so an L of
            // three and three loses one arm.
            bool vertical = down.size() >= across.size();
            const auto& line = vertical ? down : across;
            if (line.size() < 3) continue;
            // A horizontal line makes the row-clearing special, a vertical one the column-clearing one.
            direction_ = vertical;
            bool made = false;
            for (miniJewelShape* j : line) {
                // In a line of four or more, a jewel of the swapped pair stays and becomes
                // special. Lines of three are removed whole.
                if (line.size() < 4 || (j != touched_.get() && j != partner_.get())) {
                    markRemove(j);
                } else {
                    becomeSpecial(j);
                    made = true;
                }
            }
            // A line that fell into place without the swapped pair keeps its last jewel instead:
            // for columns 2 to 5, first met at column 2, that is the one at column 5.
            if (!made && line.size() >= 4) becomeSpecial(line.back());
        }
    removeSprite();
}

void miniGameJewels::markLine(miniJewelShape* jewel, bool wholeRow) {
    for (int i = 0; i < (wholeRow ? kCols : kRows); ++i) {
        miniJewelShape* other = wholeRow ? jewelAt(jewel->getRow(), i) : jewelAt(i, jewel->getCol());
        if (!other || other == jewel) continue;
        // Specials in the line go through markRemove, so they clear their own lines in turn,
        // unless they were made in this pass.
        if (other->getDisplayMode() != DISPLAY_MODE_NORMAL) markRemove(other);
        else other->setIsNeedRemove(true);
    }
}

void miniGameJewels::markRemove(miniJewelShape* jewel) {
    if (jewel->getIsNeedRemove() || jewel->getIgnoreCheck()) return;
    // The mark is set before the line is followed, so two specials that reach each other do not
    // call back and forth without end.
    jewel->setIsNeedRemove(true);
    if (jewel->getDisplayMode() == DISPLAY_MODE_VERTICAL) markLine(jewel, false);
    else if (jewel->getDisplayMode() == DISPLAY_MODE_HORIZONTAL) markLine(jewel, true);
}

// Starts the explosion of the marked jewels, each special adding 3 s. Their cells stay filled
// until actionEndCallback, so this must not run again while they shrink; busy_ sees to that.
void miniGameJewels::removeSprite() {
    bool any = false;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            miniJewelShape* jewel = jewelAt(row, col);
            if (!jewel || !jewel->getIsNeedRemove()) continue;
            any = true;
            refillPending_ = true;
            if (jewel->getDisplayMode() == DISPLAY_MODE_HORIZONTAL) {
                getTimerBar()->addTime(3);
                explodeSpecialH(jewel->getPosition());
            } else if (jewel->getDisplayMode() == DISPLAY_MODE_VERTICAL) {
                getTimerBar()->addTime(3);
                explodeSpecialV(jewel->getPosition());
            }
            explodeSprite(jewel);
        }
    // Busy only while something explodes, so an idle board keeps taking drags.
    if (any) busy_ = true;
}

void miniGameJewels::explodeSprite(miniJewelShape* jewel) {
    // A jewel still falling is stopped, so that it shrinks on the spot.
    jewel->stopAllActions();
    jewel->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, 0), eng::CallFuncN::create([this](eng::Node* node) { actionEndCallback(node); })}));
    eng::Sprite* ring = frameSprite("mini_jw_ring_0.png");
    ring->setPosition(jewel->getPosition());
    ring->setScale(0);
    box_->addChild(ring, 10);
    ring->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1), eng::RemoveSelf::create()}));
    miniSound::getInstance()->playGameSound("mini_se_bubble");
}

void miniGameJewels::actionEndCallback(eng::Node* node) {
    auto* jewel = static_cast<miniJewelShape*>(node);
    // The cell is emptied only if it still holds this jewel, since another may have taken the
    // place meanwhile.
    if (jewelAt(jewel->getRow(), jewel->getCol()) == jewel) cell(jewel->getRow(), jewel->getCol()) = nullptr;
    jewel->removeFromParentAndCleanup(true);
}

// Sends two beams from the jewel across the play width. They are not on the board, so
// anyJewelAnimating does not see them and the refill can start while they still fly.
void miniGameJewels::explodeSpecialH(eng::Vec2 p) {
    float W = playWidth_;
    struct Beam { const char* frame; float dx; };
    for (const Beam& beam : {Beam{"mini_jw_h_right.png", -W}, Beam{"mini_jw_h_left.png", W}}) {
        eng::Sprite* sprite = frameSprite(beam.frame);
        sprite->setPosition(p);
        box_->addChild(sprite, 10);
        sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 4, 0.7f),
                                                 eng::MoveTo::create(0.6f, {p.x + beam.dx, p.y}), eng::RemoveSelf::create()}));
    }
    miniSound::getInstance()->playGameSound("mini_se_cross");
}

void miniGameJewels::explodeSpecialV(eng::Vec2 p) {
    float H = playHeight_;
    struct Beam { const char* frame; float dy; };
    for (const Beam& beam : {Beam{"mini_jw_v_down.png", -H}, Beam{"mini_jw_v_up.png", H}}) {
        eng::Sprite* sprite = frameSprite(beam.frame);
        sprite->setPosition(p);
        box_->addChild(sprite, 10);
        sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 0.7f, 4),
                                                 eng::MoveTo::create(0.6f, {p.x, p.y + beam.dy}), eng::RemoveSelf::create()}));
    }
    miniSound::getInstance()->playGameSound("mini_se_cross");
}

// Closes the gaps column by column from the bottom up, each jewel dropping by the number of empty
// cells below it. With rows 2 and 3 empty, row 4 goes to 2 and row 5 to 3, and the two top rows
// get new jewels. Points are given here for each jewel added, not when one explodes.
void miniGameJewels::fillSprite() {
    direction_ = true;
    busy_ = true;
    int added = 0;
    int needed[kCols] = {};
    for (int col = 0; col < kCols; ++col) {
        int empty = 0;
        for (int row = 0; row < kRows; ++row) {
            miniJewelShape* jewel = jewelAt(row, col);
            if (!jewel) {
                ++empty;
                continue;
            }
            // A jewel with nothing empty below it stays put, and its actions are left alone.
            if (empty == 0) continue;
            int to = row - empty;
            cell(row, col) = nullptr;
            cell(to, col) = jewel;
            jewel->setRow(to);
            jewel->stopAllActions();
            eng::Vec2 target = positionOfItem(to, col);
            // The time follows the distance at 600 units a second, so a fall of one row, 72 units,
            // takes 0.12 s.
            jewel->runAction(eng::Sequence::create({eng::MoveTo::create((jewel->getPositionY() - target.y) / 600, target),
                                                    eng::CallFunc::create([this] { playCreateSound(); })}));
        }
        needed[col] = empty;
    }
    for (int col = 0; col < kCols; ++col)
        for (int row = kRows - needed[col]; row < kRows; ++row, ++added) createSprite(row, col);
    setScore(getScore() + kPointsPerJewel * added);
}

// Returns the image that at least two of the three cells share, or -1. Empty cells and those off
// the board count as -1 and never make a pair.
int miniGameJewels::find(int r1, int c1, int r2, int c2, int r3, int c3) const {
    auto image = [this](int r, int c) {
        const miniJewelShape* j = jewelAt(r, c);
        return j ? j->getImgIndex() : -1;
    };
    int a = image(r1, c1), b = image(r2, c2), c = image(r3, c3);
    if (a >= 0 && a == b) return a;
    if (a >= 0 && a == c) return a;
    if (b >= 0 && b == c) return b;
    return -1;
}

// Looks around each jewel for two others of its image that one swap would bring into line with it.
// For a jewel at row 2, column 3, matches at (2, 2) and (3, 4) count, as the last can move down to
// (2, 4). Matches at (1, 4) and (3, 4) count too, as the jewel itself can move between them.
bool miniGameJewels::isHaveMove() const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const miniJewelShape* jewel = jewelAt(r, c);
            if (!jewel) continue;
            int x = jewel->getImgIndex();
            if (x == find(r, c - 1, r - 1, c + 1, r + 1, c + 1) || x == find(r, c + 1, r - 1, c - 1, r + 1, c - 1) ||
                x == find(r - 1, c, r + 1, c - 1, r + 1, c + 1) || x == find(r + 1, c, r - 1, c - 1, r - 1, c + 1))
                return true;
        }
    return false;
}

bool miniGameJewels::anyJewelAnimating() const {
    for (const miniJewelShape* jewel : board_)
        if (jewel && jewel->getNumberOfRunningActions() > 0) return true;
    return false;
}

void miniGameJewels::update(float dt) {
    MINI_GAME_STATES state = getGameState();
    // The board also runs on after the game is over, so falls and explosions under way can finish.
    if (state == MINI_GAME_PLAYING || state == MINI_GAME_OVER) {
        if (busy_) busy_ = anyJewelAnimating();
        // This follows busy_ as it stands before the step below, which may set it again in the
        // same frame; onTouchMoved therefore tests both.
        touchEnabled_ = !busy_;
        if (!busy_) {
            if (refillPending_) {
                fillSprite();
                // Cleared before the dead-board case, because removeSprite sets it again to ask
                // for the next refill.
                refillPending_ = false;
                if (!isHaveMove()) {
                    // With no move found the whole board is marked and exploded, even while the
                    // new jewels still fall, and the next refill deals a fresh one.
                    for (miniJewelShape* jewel : board_)
                        if (jewel) jewel->setIsNeedRemove(true);
                    removeSprite();
                }
            } else {
                checkAndRemoveSprite();
            }
        }
    }
    // The state is read again, as the step above may have changed it; time runs in play alone.
    if (getGameState() == MINI_GAME_PLAYING) stepTimer(dt);
}
