/*
 * Checks that a change of gold is either applied in full, capped at the largest int, or refused.
 */
#include "game/GameFixture.h"
#include "game/services/TRUserData.h"

#include <limits>

namespace {
class PlayerGold : public GameFixture {};
}  // namespace

TEST_F(PlayerGold, ChangesAreCheckedAndStoredInOneGo) {
    struct Case { int balance; int delta; bool ok; int after; };
    constexpr int kMax = std::numeric_limits<int>::max();
    // 29 - 30 would go below zero, so it is refused and 29 stays. kMax - 1 + 5 would overflow, so
    // the balance stops at kMax and the change still succeeds.
    for (const Case& c : {Case{30, -30, true, 0}, Case{29, -30, false, 29}, Case{0, 200, true, 200},
                          Case{0, -1, false, 0}, Case{kMax - 1, 5, true, kMax}}) {
        TRUserData::setPlayerGoldValue("", c.balance);
        EXPECT_EQ(TRUserData::changePlayerGold(c.delta), c.ok) << c.balance << " " << c.delta;
        EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), c.after) << c.balance << " " << c.delta;
    }
}
