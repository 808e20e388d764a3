/*
 * Checks the rules for changing the player's gold and the ledger that records the changes. A
 * change is either applied whole or refused with the balance untouched, and only applied changes
 * reach the ledger, so its total has to agree with the stored balance.
 */
#include "game/GameFixture.h"
#include "game/services/GoldLedger.h"
#include "game/services/TRUserData.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {
class PlayerGold : public GameFixture {};
}  // namespace

TEST_F(PlayerGold, ChangesAreCheckedAndStoredInOneGo) {
    struct Case { int balance; int delta; bool ok; int after; };
    constexpr int kMax = std::numeric_limits<int>::max();
    // 30 - 30 = 0 is still allowed, 29 - 30 would be negative and is refused, and a gain past the
    // largest int stops there instead of overflowing.
    for (const Case& c : {Case{30, -30, true, 0}, Case{29, -30, false, 29}, Case{0, 200, true, 200},
                          Case{0, -1, false, 0}, Case{kMax - 1, 5, true, kMax}}) {
        TRUserData::setPlayerGoldValue("", c.balance);
        EXPECT_EQ(TRUserData::changePlayerGold(c.delta), c.ok) << c.balance << " " << c.delta;
        EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), c.after) << c.balance << " " << c.delta;
    }
}

TEST_F(PlayerGold, LedgerHoldsEveryAcceptedChangeAndNothingElse) {
    GoldLedger::clear();
    TRUserData::setPlayerGoldValue("", 100);
    EXPECT_TRUE(TRUserData::spendGold(30, "ColumnName_SignLock9", TRUserData::UnlockKey::Bool));
    // The 70 gold left would cover the price; it is the unlock key, already set, that refuses the
    // second purchase.
    EXPECT_FALSE(TRUserData::spendGold(30, "ColumnName_SignLock9", TRUserData::UnlockKey::Bool));  // owned
    EXPECT_FALSE(TRUserData::changePlayerGold(-500));
    EXPECT_TRUE(TRUserData::changePlayerGold(3, "", TRUserData::UnlockKey::Bool, "gem reward"));
    TRUserData::setPlayerGoldValue("", -1);  // refused: gold is never negative
    std::vector<std::pair<int, std::string>> seen;
    for (const GoldChange& c : GoldLedger::recent()) seen.emplace_back(c.delta, c.reason);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{100, "set"}, {-30, "ColumnName_SignLock9"}, {3, "gem reward"}}));
    // 100 - 30 + 3 = 73; the three refused calls leave no trace in the sum.
    EXPECT_EQ(GoldLedger::recent().back().balance, 73);
    EXPECT_EQ(GoldLedger::total(), TRUserData::getPlayerGoldValue("", -1));
    EXPECT_TRUE(logged("gold -30 -> 70 (ColumnName_SignLock9)"));
}
