// The frame that opens a game-over panel or a gem pop-up makes no durable write: the best score
// and the gems are on disk once the next frame starts, and the ledger's line, which tells of
// the gems, comes only after they are. The ledger itself counts them at once, so the balance
// and the ledger never disagree.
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
    // The ledger's lines that tell of a gold change.
    int goldLines() const {
        int n = 0;
        for (const std::string& line : logLines) n += line.find("gold +") != std::string::npos;
        return n;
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
    logLines.clear();
    const int gems = UIReward::payArcadeWin();
    EXPECT_EQ(fsyncs, 0);
    EXPECT_EQ(goldLines(), 0) << "told of before it is on disk";
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), before + gems) << "the game sees it at once";
    ASSERT_EQ(GoldLedger::count(), 1u) << "the ledger counts it at once";
    EXPECT_EQ(GoldLedger::total(), gems);
    EXPECT_EQ(GoldLedger::recent().back().balance, before + gems);
    step();
    EXPECT_GT(fsyncs, 0);
    EXPECT_EQ(goldLines(), 1);
    eng::UserDefault::reset();
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), before + gems);
}

// Leaving before the next frame (teardown flushes the store) still writes and tells of them.
TEST_F(PanelWrites, AFlushBeforeTheNextFrameWritesAndTells) {
    open();
    GoldLedger::clear();
    logLines.clear();
    const int gems = UIReward::payArcadeWin();
    EXPECT_EQ(goldLines(), 0);
    ASSERT_TRUE(eng::UserDefault::getInstance()->flush());
    EXPECT_EQ(goldLines(), 1);
    eng::UserDefault::reset();
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", 0), gems);
}
