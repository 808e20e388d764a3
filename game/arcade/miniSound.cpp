/*
 * Builds paths for the arcade's sounds and hands them to the audio engine. getInstance prepares
 * the object on first use and again after reset, so callers go through it instead of keeping an
 * old setup. The playing_ flag is this class's own note of the music, set and cleared by the calls
 * here and not read back from the engine.
 */
#include "game/arcade/miniSound.h"

#include <cstdio>

#include "engine/base/AssetContract.h"
#include "engine/platform/AudioEngine.h"
#include "game/arcade/miniGameShared.h"

namespace {
ENG_ASSET_FILES(kFrameSounds, "MiniGames/mini_music_bg1.wav", "MiniGames/mini_se_click.wav",
                "MiniGames/mini_se_ready.wav", "MiniGames/mini_se_go.wav");

// Read again at each call, so a changed switch counts from the next sound on; what already plays
// is not touched.
bool soundOn() { return miniGameShared::getInstance()->getIsSound(); }
}  // namespace

miniSound& miniSound::slot() {
    static miniSound instance;
    return instance;
}

miniSound* miniSound::getInstance() {
    miniSound& sound = slot();
    if (!sound.ready_) sound.prepare();
    return &sound;
}

// Assigns over the one object instead of replacing it, so pointers to it stay valid; ready_ is
// false again until the next getInstance.
void miniSound::reset() { slot() = miniSound(); }

// Again after a reset: the audio engine it set up may have been ended since.
void miniSound::prepare() {
    auto* audio = eng::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
    audio->preloadBackgroundMusic(soundPath(kMusic));
    ready_ = true;
}

std::string miniSound::soundPath(const std::string& name) {
    // Sound names are short by contract; a longer one is cut, never overflows.
    char buffer[32];
    // The folder and the extension take 14 of the 31 usable characters, which leaves 17 for the
    // name: "mini_music_bg1" has 14 and fits with 28.
    std::snprintf(buffer, sizeof buffer, "MiniGames/%s.wav", name.c_str());
    return buffer;
}

// The type is just remembered: the same looping track plays for each value.
void miniSound::playSoundBackground(int type) {
    auto* audio = eng::AudioEngine::getInstance();
    if (playing_) audio->stopBackgroundMusic();
    musicType_ = type;
    if (!soundOn()) return;
    audio->playBackgroundMusic(soundPath(kMusic), true);
    playing_ = true;
}

void miniSound::stopSoundBackground() {
    eng::AudioEngine::getInstance()->stopBackgroundMusic(true);
    playing_ = false;
}

// Paused music counts as not playing, so isPlaySound is false until it is resumed or started anew.
void miniSound::pauseSoundBackground() {
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
    playing_ = false;
}

void miniSound::resumeSoundBackground() {
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
    playing_ = true;
}

void miniSound::playGameSound(const std::string& name) {
    if (soundOn()) eng::AudioEngine::getInstance()->playEffect(soundPath(name), false, 1.0f, 0.0f, 1.0f);
}

// Takes a complete path, unlike playGameSound, which adds the folder and extension itself.
void miniSound::playEffectSound(const std::string& path) {
    if (soundOn()) eng::AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

unsigned miniSound::playGameSoundLoop(const std::string& name, bool loop) {
    return eng::AudioEngine::getInstance()->playEffect(soundPath(name), loop);
}

// Zero means no sound was started, so a caller may pass an id it never filled.
void miniSound::stopTagGameSound(unsigned id) {
    if (id != 0) eng::AudioEngine::getInstance()->stopEffect(id);
}

void miniSound::stopSoundEffect() { eng::AudioEngine::getInstance()->stopAllEffects(); }

void miniSound::preloadBgMusic(const std::string& name) {
    eng::AudioEngine::getInstance()->preloadBackgroundMusic(soundPath(name));
}

void miniSound::preloadSoundEffect(const std::string& name) {
    eng::AudioEngine::getInstance()->preloadEffect(soundPath(name));
}
