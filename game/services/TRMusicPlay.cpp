/*
 * Maps named cues to sound files and plays them through the shared audio engine. Every effect goes
 * through playEffectFile, while the looping background track has its own start path that also
 * consults the saved music switch.
 */
#include "game/services/TRMusicPlay.h"

#include "engine/platform/AudioEngine.h"
#include "game/services/TRUserData.h"

namespace {
eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
}  // namespace

void TRMusicPlay::playEffectFile(const std::string& path) { audio()->playEffect(path, false, 1.0f, 0.0f, 1.0f); }

// Only changes the engine's state; the saved switch is left as it was. Effects are muted by
// volume, so cues called while it is off still reach the engine.
void TRMusicPlay::applyMusicSwitch(bool on) {
    if (on) {
        audio()->resumeBackgroundMusic();
        audio()->setEffectsVolume(1.0f);
    } else {
        audio()->pauseBackgroundMusic();
        audio()->setEffectsVolume(0.0f);
    }
}

void TRMusicPlay::playBackGroundMusic() {
    audio()->playBackgroundMusic(kBackgroundMusic, true);
    audio()->setBackgroundMusicVolume(kMusicVolume);
    // The track is started even when the switch is off and then paused, so a later
    // applyMusicSwitch(true) has music to resume. With nothing saved, the switch counts as on.
    if (TRUserData::getMusicLockStutas(TRUserData::kMusic, true)) return;
    applyMusicSwitch(false);
}

void TRMusicPlay::playButtonClickSound() { playEffectFile(kButtonClick); }
void TRMusicPlay::playGameOverSound() { playEffectFile("Sound/Sound_GameOver.wav"); }
void TRMusicPlay::playPhotoSound() { playEffectFile("Sound/Sound_photo.wav"); }
// The number goes into the name unchecked: 3 plays "Sound/Sound_death3.wav".
void TRMusicPlay::playXiJunSound(int n) { playEffectFile("Sound/Sound_death" + std::to_string(n) + ".wav"); }
void TRMusicPlay::playGemSound() { playEffectFile("Sound/Sound_baoshi.wav"); }
void TRMusicPlay::playPropSound(const std::string& fileName) { playEffectFile("Sound/" + fileName); }
void TRMusicPlay::playEffect1Sound() { playEffectFile(kEffect1); }
void TRMusicPlay::playEffect2Sound() { playEffectFile("Sound/Sound_effect2.wav"); }
void TRMusicPlay::playPageSound() { playEffectFile("Sound/Sound_Page.wav"); }
void TRMusicPlay::playSelErrorSound() { playEffectFile("Sound/Sound_Error.wav"); }
void TRMusicPlay::playClockTickSound() { playEffectFile("Sound/Sound_shizhong.wav"); }
