/*
 * Drives the shared AudioEngine on SDL's dummy driver and judges it in two ways: by what it
 * reports as playing and by the log of requests it keeps. The fixture writes short WAV files to a
 * temporary folder, points file lookup at it and captures log lines. The engine, the file lookup
 * and the log sink are shared by the whole process, so TearDown ends or restores them before the
 * next test. A request is recorded even when it has no effect, which is why the tests check
 * playing state and request log separately.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TempDir.h"

using eng::AudioEngine;
using eng::AudioOp;

namespace {
// A mono 8-bit PCM WAV of `samples` silent samples.
std::string silentWav(uint32_t samples) {
    // WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and becomes the
    // bytes 22 56 00 00. Writing the bytes by shifts keeps this independent of the host's byte
    // order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // In order: PCM format 1, one channel, 22050 samples a second, 22050 bytes a second, one byte
    // per frame, 8 bits per sample. The fields add up to 2+2+4+4+2+2 = 16 bytes, the chunk size
    // written before them.
    std::string fmt = u16(1) + u16(1) + u32(22050) + u32(22050) + u16(1) + u16(8);
    // 8-bit WAV samples are unsigned with their midpoint at 0x80, so this value is silence where
    // zero would be full negative swing.
    std::string data(samples, char(0x80));
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8+16 for the fmt chunk and 8
    // for the data header make 36, plus the samples. For 22050 samples it is 22086.
    return "RIFF" + u32(36 + samples) + "WAVE" + "fmt " + u32(16) + fmt + "data" + u32(samples) + data;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest is meant to set it; a test run by hand gets the same device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // At 22050 samples a second the music lasts one second and the click half a second. Tests
        // that need a sound to go on playing therefore loop it.
        res_.write("Sound/bg_music_0.wav", silentWav(22050));
        res_.write("Sound/btn_click.wav", silentWav(11025));
        res_.write("Sound/not-a-wav.wav", "garbage");
        eng::FileUtils::reset();
        eng::FileUtils::getInstance()->setSearchPaths({res_.path()});
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        // Quiet mode does not starve it: logged() still finds lines written while quiet is on.
        oldSink_ = eng::setLogSink([this](const std::string& l) { lines_.push_back(l); });
        eng::setLogQuiet(true);
        audio_ = AudioEngine::getInstance();
        // The engine may have been asked for things before the test body runs. Clearing here makes
        // log[0] the test's own first request.
        audio_->clearRequestLog();
    }
    void TearDown() override {
        // The engine ends first, while the sink and the temporary files it was using are still in
        // place.
        AudioEngine::end();
        eng::setLogQuiet(false);
        eng::setLogSink(oldSink_);
        eng::FileUtils::reset();
    }
    bool logged(const std::string& text) const {
        for (auto& l : lines_) if (l.find(text) != std::string::npos) return true;
        return false;
    }
    TempDir res_;
    AudioEngine* audio_ = nullptr;
    std::vector<std::string> lines_;
    // The sink that was installed before SetUp, kept so that TearDown can put it back.
    eng::LogSink oldSink_;
};
}  // namespace

// The music switch as the game uses it: start at 0.25, mute by pause, unmute by resume.
TEST_F(AudioEngineTest, BackgroundMusicPausesResumesAndStops) {
    ASSERT_TRUE(audio_->hasDevice()) << "SDL_AUDIODRIVER=dummy gives a device";
    audio_->playBackgroundMusic("Sound/bg_music_0.wav", true);
    audio_->setBackgroundMusicVolume(0.25f);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.25f);
    audio_->stopBackgroundMusic(true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // Resuming a stopped track starts nothing.
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());

    const auto& log = audio_->getRequestLog();
    // Six entries: play, volume, pause, resume, stop and the second resume, which is recorded
    // although nothing started. The queries for playing state and volume add none.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].op, AudioOp::PlayMusic);
    EXPECT_EQ(log[0].file, "Sound/bg_music_0.wav");
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[1].op, AudioOp::MusicVolume);
    EXPECT_FLOAT_EQ(log[1].value, 0.25f);
    EXPECT_EQ(log[2].op, AudioOp::PauseMusic);
    EXPECT_EQ(log[3].op, AudioOp::ResumeMusic);
    EXPECT_EQ(log[4].op, AudioOp::StopMusic);
    // The true passed to stopBackgroundMusic is recorded as the number 1.0 in value.
    EXPECT_FLOAT_EQ(log[4].value, 1.0f);
}

TEST_F(AudioEngineTest, EffectsGetIdsAndStopOneByOne) {
    audio_->preloadEffect("Sound/btn_click.wav");
    // The last two arguments come back below as the log entry's pan (-0.5) and value (0.8). Both
    // effects loop, so neither can run out while the test is still asking about it.
    unsigned a = audio_->playEffect("Sound/btn_click.wav", true, 1.0f, -0.5f, 0.8f);
    unsigned b = audio_->playEffect("Sound/btn_click.wav", true);
    // Id 0 means that nothing was played, so a real channel must never get it.
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_->isEffectPlaying(a));
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    // Stopping a finished or unknown id, or id 0, touches nothing else.
    audio_->stopEffect(a);
    audio_->stopEffect(0);
    audio_->stopEffect(9999);
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->setEffectsVolume(0.0f);
    audio_->pauseAllEffects();
    audio_->resumeAllEffects();
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(b));

    const auto& log = audio_->getRequestLog();
    // An ASSERT, because the entries are indexed right after it and a shorter log would be read
    // past its end.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].op, AudioOp::PreloadEffect);
    EXPECT_EQ(log[1].op, AudioOp::PlayEffect);
    EXPECT_EQ(log[1].id, a);
    EXPECT_TRUE(log[1].loop);
    EXPECT_FLOAT_EQ(log[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(log[1].value, 0.8f);
    std::vector<std::string> ops;
    for (auto& r : log) ops.push_back(eng::audioOpName(r.op));
    // The four stopEffect entries are the stop of a, its repeat, id 0 and id 9999. The last three
    // changed nothing, yet each is logged in call order.
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadEffect", "playEffect", "playEffect", "stopEffect", "stopEffect",
                                             "stopEffect", "stopEffect", "effectsVolume", "pauseAllEffects",
                                             "resumeAllEffects", "stopAllEffects"}));
}

TEST_F(AudioEngineTest, MissingOrUndecodableFileLogsItsNameAndPlaysNothing) {
    EXPECT_EQ(audio_->playEffect("Sound/Sound_none.wav"), 0u);
    EXPECT_TRUE(logged("Sound/Sound_none.wav"));
    EXPECT_EQ(audio_->playEffect("Sound/not-a-wav.wav"), 0u);
    EXPECT_TRUE(logged("not-a-wav.wav"));
    // btn_click would prove nothing here: the file exists but cannot be decoded, so the music must
    // stay off just as with a missing file.
    audio_->playBackgroundMusic("Sound/not-a-wav.wav", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic("Sound/missing_music.wav", true);
    EXPECT_TRUE(logged("Sound/missing_music.wav"));
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // Neither failed start may leave a track behind that a later resume could bring to life.
    audio_->pauseBackgroundMusic();
    audio_->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());

    const auto& log = audio_->getRequestLog();
    ASSERT_EQ(log.size(), 6u);
    // found tells whether the file was located, not whether it could be played. Entry 0 is the
    // missing effect; entry 1 was located but failed to decode, so it has found true and id 0;
    // entry 3 is the missing music.
    EXPECT_FALSE(log[0].found);
    EXPECT_TRUE(log[1].found);
    EXPECT_EQ(log[1].id, 0u);
    EXPECT_FALSE(log[3].found);
}

// Headless runs open no sound device, yet tests still read what would have played; a window
// run made afterwards in the same process gets its device back.
TEST_F(AudioEngineTest, HeadlessApplicationOpensNoDeviceButKeepsTheLog) {
    // SetUp already made an engine with a device. It has to end before the headless application
    // exists, so that the next getInstance() makes a fresh one; from here on the test uses that
    // one and not audio_.
    AudioEngine::end();
    {
        eng::ApplicationConfig config;
        config.headless = true;
        eng::Application app(config);
        AudioEngine* audio = AudioEngine::getInstance();
        EXPECT_FALSE(audio->hasDevice());
        audio->playBackgroundMusic("Sound/bg_music_0.wav", true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_NE(audio->playEffect("Sound/btn_click.wav"), 0u);
        audio->pauseBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        std::vector<std::string> ops;
        for (auto& r : audio->getRequestLog()) ops.push_back(eng::audioOpName(r.op));
        EXPECT_EQ(ops, (std::vector<std::string>{"playMusic", "playEffect", "pauseMusic"}));
        // Ends the engine without a device, so the getInstance() after this block makes a new one
        // once the headless application is gone.
        AudioEngine::end();
    }
    EXPECT_TRUE(AudioEngine::getInstance()->hasDevice());
}

// A screen switch frees the effects it decoded, except one a channel is still mixing.
TEST_F(AudioEngineTest, IdleEffectsAreFreedAndAPlayingOneIsKept) {
    ASSERT_TRUE(audio_->hasDevice());
    res_.write("Sound/other.wav", silentWav(11025));
    audio_->preloadEffect("Sound/other.wav");
    // Looped so that it is sure to be mixing when unloadIdleEffects() runs; a half-second click
    // could have ended and been freed too.
    const unsigned playing = audio_->playEffect("Sound/btn_click.wav", true);
    ASSERT_NE(playing, 0u);
    // Two decoded effects: the preloaded other.wav and the click. The first unload drops
    // other.wav, which no channel uses, and the second drops the click once it has been stopped.
    EXPECT_EQ(audio_->getDecodedEffectCount(), 2u);
    audio_->unloadIdleEffects();
    EXPECT_EQ(audio_->getDecodedEffectCount(), 1u);
    EXPECT_TRUE(audio_->isEffectPlaying(playing));
    audio_->stopAllEffects();
    audio_->unloadIdleEffects();
    EXPECT_EQ(audio_->getDecodedEffectCount(), 0u);
    EXPECT_NE(audio_->playEffect("Sound/btn_click.wav"), 0u) << "decoded again when asked for";
}
