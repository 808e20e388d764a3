/*
 * Covers stored progress and the sound cues. The progress tests write through the user data
 * functions, then drop the in-memory store and read again, which stands for a new launch; a file
 * call hook and an unusable folder check how the values reach the disk. The sound tests use the
 * audio engine's request log, comparing the order and the parameters of the requests the cues
 * make.
 */
#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/UserDefault.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"
#include "game/GameFixture.h"

namespace {
using Progress = GameFixture;

eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

std::vector<eng::AudioRequest> audioLog() { return eng::AudioEngine::getInstance()->getRequestLog(); }
}  // namespace

TEST_F(Progress, FirstRunWritesTheStartingValues) {
    // Nothing is stored before the first initialisation, so the caller's default comes back.
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), -1);
    TRUserData::initUserData();
    EXPECT_EQ(TRUserData::getPlayerGoldValue("ColumnName_Gold", -1), 0);
    // The default passed is the opposite of the expected value, so a key that was never written
    // would fail the check.
    EXPECT_FALSE(TRUserData::getUFOLockStutas("", true));
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(TRUserData::getGameStageStutas("", k, true)) << k;
    for (int k = 0; k < 45; ++k) EXPECT_EQ(TRUserData::getSignLockStutas("", k, false), k < 5) << k;
    // The loop above passes false as its default and cannot tell a stored lock from an absent one,
    // so the keys themselves are checked: 5 to 34 are written, 35 is not and reads as locked only
    // through the default.
    for (int k = 5; k < 35; ++k) EXPECT_TRUE(store()->hasKey(TRUserData::signLockKey(k))) << k;
    EXPECT_FALSE(store()->hasKey(TRUserData::signLockKey(35)));
    for (const char* family : {"YanJingLock", "MeiTongLock", "YanYingLock", "JiaJieMaoLock"}) {
        EXPECT_EQ(store()->getIntegerForKey(std::string(family) + "1", 0), 1);
        EXPECT_EQ(store()->getIntegerForKey(std::string(family) + "2", 0), 1);
        EXPECT_EQ(store()->getIntegerForKey(std::string(family) + "3", 0), 0);
    }
    EXPECT_TRUE(TRUserData::getMusicLockStutas("", false));
}

TEST_F(Progress, FirstRunIsOneDurableWrite) {
    int renames = 0;
    // Counts the rename calls; the comparison adds 1 for a match and 0 otherwise. Returning 0 lets
    // the real call go ahead, as the values read back further down show.
    eng::durable::setFileCallHook([&](const char* call) { renames += std::strcmp(call, "rename") == 0; return 0; });
    TRUserData::initUserData();
    // The hook refers to a local counter, so it has to be removed before the test ends.
    eng::durable::setFileCallHook(nullptr);
    // One rename means the file was replaced once, with the starting values together, so a stop in
    // between cannot leave half of them stored.
    EXPECT_EQ(renames, 1);
    // Drops the values held in memory, so the next reads have to come from the file.
    eng::UserDefault::reset();
    EXPECT_EQ(TRUserData::getSignLockStutas("", 4, false), true);
    EXPECT_TRUE(TRUserData::getMusicLockStutas("", false));
}

// A data folder that cannot hold files: one line says so and the run keeps its values.
TEST_F(Progress, UnwritableDataFolderIsOneLineAndPlaysOnInMemory) {
    const std::string blocker = eng::FileUtils::getInstance()->getWritablePath() + "not-a-folder";
    std::ofstream(blocker) << "x";
    eng::UserDefault::reset();
    eng::UserDefault::setStorePath("");
    // The parent of this folder is a plain file, so the folder cannot be created, whatever the
    // user's rights are.
    eng::FileUtils::getInstance()->setWritablePath(blocker + "/data");
    logLines.clear();
    TRUserData::initUserData();
    TRUserData::setPlayerGoldValue("", 30);
    TRUserData::setGameStageStutas("", 1, true);
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), 30);
    EXPECT_TRUE(TRUserData::getGameStageStutas("", 1, false));
    // The gold ledger's own line is not about the folder.
    std::erase_if(logLines, [](const std::string& line) { return line.find("gold +30 -> 30") != std::string::npos; });
    // Initialisation and the two later writes all meet the same folder, yet it is reported once
    // and not per write.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("in memory"), std::string::npos) << logLines[0];
}

TEST_F(Progress, SecondRunKeepsWhatThePlayerChangedIncludingZeroGold) {
    TRUserData::initUserData();
    // Each of these is the opposite of its starting value, so a second initialisation that wrote
    // the starting values again would be noticed.
    TRUserData::setMusicLockStutas("", false);
    TRUserData::setSignLockStutas("", 2, false);
    TRUserData::setGameStageStutas("", 3, true);
    // The changes must be on disk before the store in memory is dropped.
    ASSERT_TRUE(store()->flush());
    eng::UserDefault::reset();  // a new launch reads the store from disk
    TRUserData::initUserData();
    // A stored 0 counts as a value: had it been taken for absent, the default of -1 would show
    // here.
    EXPECT_EQ(TRUserData::getPlayerGoldValue("", -1), 0);
    EXPECT_FALSE(TRUserData::getMusicLockStutas("", true));
    EXPECT_FALSE(TRUserData::getSignLockStutas("", 2, true));
    EXPECT_TRUE(TRUserData::getGameStageStutas("", 3, false));
}

TEST_F(Progress, FixedKeyOperationsIgnoreTheirFirstArgument) {
    TRUserData::setMusicLockStutas("whatever", false);
    // Written under one name and read under two others: the argument has no effect on which key is
    // used.
    EXPECT_FALSE(TRUserData::getMusicLockStutas("ColumnName_Music", true));
    EXPECT_FALSE(TRUserData::getMusicLockStutas("another text", true));
    TRUserData::setPlayerGoldValue("not the key", 250);
    EXPECT_EQ(store()->getIntegerForKey("ColumnName_Gold", 0), 250);
}

TEST_F(Progress, PropUnlockIsPerNodeName) {
    TRUserData::setPropLockStutas("Panel_Lock_dj_yj", true);
    EXPECT_TRUE(TRUserData::getPropLockStutas("Panel_Lock_dj_yj", false));
    EXPECT_FALSE(TRUserData::getPropLockStutas("Panel_Lock_dj_mt", false));
    TRUserData::setPromoteVersion("current-version-codezd", "1.2.3");
    EXPECT_EQ(TRUserData::getPromoteVersion("current-version-codezd", "1.1.1"), "1.2.3");
}

TEST_F(Progress, MusicCueFollowsTheSwitch) {
    // With the switch off the music is still started, then paused, so that switching on later only
    // has to resume it.
    TRUserData::setMusicLockStutas("", false);
    TRMusicPlay::playBackGroundMusic();
    auto* audio = eng::AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);

    TRMusicPlay::applyMusicSwitch(true);
    std::vector<eng::AudioOp> ops;
    for (const auto& r : audioLog()) ops.push_back(r.op);
    // The first four requests come from starting the music with the switch off, the last two from
    // switching it on.
    EXPECT_EQ(ops, (std::vector<eng::AudioOp>{eng::AudioOp::PlayMusic, eng::AudioOp::MusicVolume,
                                              eng::AudioOp::PauseMusic, eng::AudioOp::EffectsVolume,
                                              eng::AudioOp::ResumeMusic, eng::AudioOp::EffectsVolume}));
    std::vector<eng::AudioRequest> played = audioLog();
    EXPECT_EQ(played.front().file, "Sound/bg_music_0.wav");
    EXPECT_TRUE(played.front().loop);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    // The switch moves the effects volume between 0 and 1 and leaves the music volume at 0.25.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
}

TEST_F(Progress, EffectCuesPlayTheirFilesOnceWithFixedParameters) {
    struct Cue { void (*play)(); const char* file; };
    const Cue cues[] = {
        {TRMusicPlay::playButtonClickSound, "Sound/btn_click.wav"},
        {TRMusicPlay::playGameOverSound, "Sound/Sound_GameOver.wav"},
        {TRMusicPlay::playPhotoSound, "Sound/Sound_photo.wav"},
        {TRMusicPlay::playGemSound, "Sound/Sound_baoshi.wav"},
        {TRMusicPlay::playEffect1Sound, "Sound/Sound_effect1.wav"},
        {TRMusicPlay::playEffect2Sound, "Sound/Sound_effect2.wav"},
        {TRMusicPlay::playPageSound, "Sound/Sound_Page.wav"},
        {TRMusicPlay::playSelErrorSound, "Sound/Sound_Error.wav"},
        {TRMusicPlay::playClockTickSound, "Sound/Sound_shizhong.wav"},
    };
    for (const Cue& cue : cues) {
        // Emptying the log before each cue lets the size of 1 prove that the cue makes a single
        // request.
        eng::AudioEngine::getInstance()->clearRequestLog();
        cue.play();
        std::vector<eng::AudioRequest> played = audioLog();
        ASSERT_EQ(played.size(), 1u) << cue.file;
        const eng::AudioRequest& r = played.front();
        EXPECT_EQ(r.op, eng::AudioOp::PlayEffect);
        EXPECT_EQ(r.file, cue.file);
        EXPECT_FALSE(r.loop);
        EXPECT_FLOAT_EQ(r.pitch, 1.0f);
        EXPECT_FLOAT_EQ(r.pan, 0.0f);
        EXPECT_FLOAT_EQ(r.value, 1.0f);
    }
    eng::AudioEngine::getInstance()->clearRequestLog();
    TRMusicPlay::playXiJunSound(7);
    TRMusicPlay::playPropSound("Sound_yj.wav");
    std::vector<eng::AudioRequest> played = audioLog();
    ASSERT_EQ(played.size(), 2u);
    // The number is put into the file name, while the prop cue takes a complete file name and only
    // adds the folder.
    EXPECT_EQ(played[0].file, "Sound/Sound_death7.wav");
    EXPECT_EQ(played[1].file, "Sound/Sound_yj.wav");
}
