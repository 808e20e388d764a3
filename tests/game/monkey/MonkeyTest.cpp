// Random play on every screen: taps (mostly on what takes touches), drags, back presses,
// tilts and pauses from a seeded stream. After every event the gold balance must be what its
// ledger says; at checkpoints back presses must reach the title, the title must still answer
// a touch, and what the title holds must be back to its figures. A failure names the screen,
// seed and event and lists the last lines played (each was followed by one frame).
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "MonkeyFixture.h"
#include "MonkeyScreens.h"
#include "engine/app/MonkeyInput.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/screens/UISelRole.h"
#include "game/services/GoldLedger.h"
#include "game/services/TRUserData.h"

namespace {
constexpr int kSeeds[] = {11, 2027, 90001};
constexpr int kCheckEvery = 500;
constexpr int kBackPresses = 20;

// Events per case: MIRABEL_MONKEY_EVENTS (10000 is the full count, docs/monkey.md); the
// default keeps the whole suite inside CI's time on two cores.
int eventsPerRun() {
    const char* text = std::getenv("MIRABEL_MONKEY_EVENTS");
    int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1000;
}

std::string extra(const LiveCounts& now, const LiveCounts& title) {
    std::string out;
    for (const std::string& key : now.textureKeys)
        if (!std::binary_search(title.textureKeys.begin(), title.textureKeys.end(), key)) out += " " + key;
    return out;
}

class Monkey : public MonkeyFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    const MonkeyScreen& screenUnderTest() const { return monkeyScreens()[std::get<0>(GetParam())]; }
    int seed() const { return std::get<1>(GetParam()); }
    long launchSeed() const override { return seed(); }

    std::string where(int event, const std::string& what) const {
        std::ostringstream out;
        out << screenUnderTest().name << ", seed " << seed() << ", event " << event << ": " << what
            << "\nshowing: " << describe() << "\nlast lines played:\n"
            << history();
        return out.str();
    }

    // The title after one round trip through the patients, when its entrance has finished.
    bool titleRoundTrip(std::string& why) {
        tapNode("Button_Play");
        settle(1.5f);
        if (!dynamic_cast<UISelRole*>(screen())) {
            why = "the title no longer answers touches (Play did not open the patients)";
            return false;
        }
        play("back");
        if (backToTitle(0) != 0) {
            why = "back from the patients did not reach the title";
            return false;
        }
        return true;
    }

    long long goldStart = 0;
};

TEST_P(Monkey, KeepsEveryInvariant) {
    goldStart = TRUserData::getPlayerGoldValue("", 0) - GoldLedger::total();
    TRUserData::setPlayerGoldValue("", 5000);  // enough to buy things, so spending is played too
    std::string why;
    ASSERT_TRUE(titleRoundTrip(why)) << why;
    const LiveCounts title = counts();
    const MonkeyScreen& screen = screenUnderTest();
    ASSERT_TRUE(screen.open(*this, why)) << screen.name << ": " << why;

    eng::MonkeyInput monkey(uint64_t(seed()) * 1000003u + std::get<0>(GetParam()), eng::Rect(0, 0, 640, 1136));
    const int events = eventsPerRun();
    for (int event = 1; event <= events; ++event) {
        std::string line = monkey.next(eng::touchTargets(eng::Director::getInstance()->getRunningScene()));
        ASSERT_TRUE(play(line)) << where(event, runner->getError());
        runner->stepFrame();

        int gold = TRUserData::getPlayerGoldValue("", -1);
        ASSERT_GE(gold, 0) << where(event, "gold went below 0");
        ASSERT_EQ(gold, goldStart + GoldLedger::total()) << where(event, "gold differs from its ledger");

        if (event % kCheckEvery && event != events) continue;
        int presses = backToTitle(kBackPresses);
        ASSERT_GE(presses, 0) << where(event, "20 back presses did not reach the title");
        ASSERT_TRUE(titleRoundTrip(why)) << where(event, why);
        LiveCounts now = counts();
        EXPECT_EQ(now.nodes, title.nodes) << where(event, "live nodes differ from the title's");
        EXPECT_EQ(now.listeners, title.listeners) << where(event, "listeners differ from the title's");
        EXPECT_LE(now.textures, title.textures) << where(event, "textures held beyond the title's:" + extra(now, title));
        if (HasFailure()) return;
        if (event != events) {
            ASSERT_TRUE(screen.open(*this, why)) << where(event, "reopening: " + why);
        }
    }
}

std::vector<std::tuple<int, int>> cases() {
    std::vector<std::tuple<int, int>> out;
    for (int s = 0; s < int(monkeyScreens().size()); ++s)
        for (int seed : kSeeds) out.emplace_back(s, seed);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, Monkey, ::testing::ValuesIn(cases()), [](const auto& info) {
    return monkeyScreens()[std::get<0>(info.param)].name + "_seed" + std::to_string(std::get<1>(info.param));
});
}  // namespace
