// The frame that opens a game-over panel or a gem pop-up makes no durable write: the best score
// and the gems are on disk once the next frame starts, and the ledger's line, which tells of
// the gems, comes only after they are.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/DurableFile.h"
#include "engine/platform/UserDefault.h"
#include "game/arcade/GameOpener.h"
#include "game/arcade/hamster/miniGameHamster.h"
#include "game/frame/UIReward.h"
#include "game/services/GoldLedger.h"
#include "game/services/TRUserData.h"

namespace {
class PanelWrites : public GameOpener<miniGameHamster, 1> {
protected:
    void SetUp() override {
        GameOpener::SetUp();
        eng::durable::setFileCallHook([this](const char* call) {
            if (std::string(call) == "fsync") ++fsyncs;
            return 0;
        });
    }
    void TearDown() override {
        eng::durable::setFileCallHook(nullptr);
        GameOpener::TearDown();
    }
    std::string onDisk() const {
        std::ifstream in(eng::UserDefault::getInstance()->getStorePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int fsyncs = 0;
};
}  // namespace

TEST_F(PanelWrites, ANewBestScoreIsWrittenAsTheFrameAfterThePanelStarts) {
    start();
    game->setScore(1234);
    game->getTimerBar()->setCurTime(0.001f);
    fsyncs = 0;
    step();  // the time runs out: the panel opens
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(fsyncs, 0);
    EXPECT_EQ(onDisk().find(miniBaseGame::bestScoreKey(1)), std::string::npos);
    step();
    EXPECT_GT(fsyncs, 0);
    EXPECT_NE(onDisk().find(miniBaseGame::bestScoreKey(1)), std::string::npos);
    eng::UserDefault::reset();  // a relaunch reads it back
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(miniBaseGame::bestScoreKey(1), 0), 1234);
}

TEST_F(PanelWrites, GemsAreLoggedOnlyOnceOnDisk) {
    open();
    GoldLedger::clear();
    const int before = TRUserData::getPlayerGoldValue("", 0);
    fsyncs = 0;
    const int gems = UIReward::payArcadeWin();
    EXPECT_EQ(fsyncs, 0);
    EXPECT_EQ(GoldLedger::count(), 0u) << "told of before it is on disk";
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), before + gems) << "the game sees it at once";
    logLines.clear();
    step();
    EXPECT_GT(fsyncs, 0);
    ASSERT_EQ(GoldLedger::count(), 1u);
    EXPECT_EQ(GoldLedger::recent().back().balance, before + gems);
    eng::UserDefault::reset();
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), before + gems);
}

// Leaving before the next frame (teardown flushes the store) still writes and tells of them.
TEST_F(PanelWrites, AFlushBeforeTheNextFrameWritesAndTells) {
    open();
    GoldLedger::clear();
    const int gems = UIReward::payArcadeWin();
    EXPECT_EQ(GoldLedger::count(), 0u);
    ASSERT_TRUE(eng::UserDefault::getInstance()->flush());
    EXPECT_EQ(GoldLedger::count(), 1u);
    eng::UserDefault::reset();
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), gems);
}
