/*
 * Turns the game's sound calls into backend calls and records each request, whether or not it can
 * be heard. File names are resolved to full paths first, and a missing file is still recorded,
 * marked as not found. Effects get ids of their own: voices_ maps a mixing channel to the id and
 * gain of the effect last started on it, so an old id stops matching once its channel is reused.
 * Without a device the requests and the music state are still tracked.
 */
#include "engine/platform/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {
std::unique_ptr<AudioEngine> gInstance;
// Read only when an engine is constructed, like gDeviceAllowed, so a change has no effect on an
// existing one.
bool gDeviceWanted = true;

// Indexed by the value of AudioOp without a bounds check, so the order must follow the enum.
const char* const kOpNames[] = {
    "playMusic", "pauseMusic", "resumeMusic", "stopMusic", "musicVolume", "preloadMusic",
    "playEffect", "stopEffect", "stopAllEffects", "effectsVolume", "preloadEffect", "unloadEffect",
    "pauseAllEffects", "resumeAllEffects",
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

const char* audioOpName(AudioOp op) { return kOpNames[static_cast<int>(op)]; }

// Creates the engine, and with it the sound device, on first use. After end() the next call builds
// a new one with fresh state.
AudioEngine* AudioEngine::getInstance() {
    if (!gInstance) gInstance.reset(new AudioEngine());
    return gInstance.get();
}

void AudioEngine::end() { gInstance.reset(); }

namespace {
bool gDeviceAllowed = true;
}  // namespace

void AudioEngine::setSoundDeviceAllowed(bool allowed) { gDeviceAllowed = allowed; }

void AudioEngine::setDeviceWanted(bool wanted) { gDeviceWanted = wanted; }

AudioEngine::AudioEngine() : device_(gDeviceAllowed && gDeviceWanted ? createAudioBackend() : nullptr) {
    if (!gDeviceAllowed)
        logInfo("AudioEngine: muted; sounds are logged but not played");
    else if (!gDeviceWanted)
        logInfo("AudioEngine: headless, no sound device; sounds are logged but not played");
    else if (!device_)
        log("AudioEngine: no sound device; sounds are logged but not played");
}

AudioEngine::~AudioEngine() = default;

std::string AudioEngine::resolve(const std::string& file) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) log("AudioEngine: can't find sound file(%s)", file.c_str());
    return full;
}

// Only resolves and records the file; the backend loads music when it is played.
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string full = resolve(file);
    record({AudioOp::PreloadMusic, file, false, 0, 1, 0, 0, !full.empty()});
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string full = resolve(file);
    record({AudioOp::PlayMusic, file, loop, musicVolume_, 1, 0, 0, !full.empty()});
    // Stops without releasing, so the same track can restart without decoding; the backend frees
    // it when the path differs. A missing file therefore still silences the old track.
    if (device_) device_->stopMusic(false);
    musicPaused_ = false;
    musicStarted_ = !full.empty();
    if (!full.empty() && device_ && !device_->playMusic(full, loop, musicVolume_)) musicStarted_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record({AudioOp::PauseMusic, {}});
    // With no track started the request is recorded but changes no state.
    if (!musicStarted_) return;
    musicPaused_ = true;
    if (device_) device_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record({AudioOp::ResumeMusic, {}});
    if (!musicStarted_) return;
    musicPaused_ = false;
    if (device_) device_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record({AudioOp::StopMusic, {}, false, releaseData ? 1.0f : 0.0f});
    musicStarted_ = musicPaused_ = false;
    if (device_) device_->stopMusic(releaseData);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (!musicStarted_ || musicPaused_) return false;
    // Without a device a started track counts as playing: the log is all there is to hear.
    return !device_ || device_->isMusicActive();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Kept for the next playBackgroundMusic() as well as applied to the current track.
    musicVolume_ = clamp01(volume);
    record({AudioOp::MusicVolume, {}, false, musicVolume_});
    if (device_) device_->setMusicVolume(musicVolume_);
}

// Returns 0 when the file is missing or the device gives no channel. Without a device a found file
// still gets a new id but no voice, so isEffectPlaying() is false for it. pitch is only recorded,
// and gain is recorded as given but clamped for mixing.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(file);
    AudioRequest req{AudioOp::PlayEffect, file, loop, gain, pitch, std::clamp(pan, -1.0f, 1.0f), 0, !full.empty()};
    if (!full.empty()) {
        int channel = device_ ? device_->playEffect(full, loop, effectsVolume_ * clamp01(gain), req.pan) : -1;
        if (channel >= 0 || !device_) req.id = nextId_++;
        // Overwrites the entry of an effect that ended on this channel. If id 5 played on channel
        // 3 and id 9 now gets it, channelOf(5) returns -1.
        if (channel >= 0) voices_[channel] = Voice{req.id, clamp01(gain)};
    }
    record(req);
    return req.id;
}

int AudioEngine::channelOf(unsigned id) const {
    for (const auto& [channel, voice] : voices_)
        if (voice.id == id) return channel;
    return -1;
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    int channel = id ? channelOf(id) : -1;
    // device_ needs no check: voices_ gains entries only when a device returned a channel.
    return channel >= 0 && device_->isChannelPlaying(channel);
}

void AudioEngine::stopEffect(unsigned id) {
    record({AudioOp::StopEffect, {}, false, 0, 1, 0, id});
    int channel = id ? channelOf(id) : -1;
    // A channel that another effect took over since is left alone.
    if (channel < 0) return;
    device_->stopChannel(channel);
    voices_.erase(channel);
}

void AudioEngine::stopAllEffects() {
    record({AudioOp::StopAllEffects, {}});
    if (device_) device_->stopAllChannels();
    voices_.clear();
}

void AudioEngine::pauseAllEffects() {
    record({AudioOp::PauseAllEffects, {}});
    // voices_ is kept, so the ids still match after resuming.
    if (device_) device_->pauseAllChannels();
}

void AudioEngine::resumeAllEffects() {
    record({AudioOp::ResumeAllEffects, {}});
    if (device_) device_->resumeAllChannels();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    record({AudioOp::EffectsVolume, {}, false, effectsVolume_});
    if (!device_) return;
    // Each voice keeps its own gain, so the balance between effects survives: volume 0.5 and gain
    // 0.8 give 0.4. Entries of ended effects are updated too, which does not matter since the SDL
    // backend sets the volume again at each start.
    for (const auto& [channel, voice] : voices_) device_->setChannelVolume(channel, effectsVolume_ * voice.gain);
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string full = resolve(file);
    record({AudioOp::PreloadEffect, file, false, 0, 1, 0, 0, !full.empty()});
    if (!full.empty() && device_) device_->preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looks the file up directly instead of through resolve(), so a missing file is not logged as
    // an error.
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    record({AudioOp::UnloadEffect, file, false, 0, 1, 0, 0, !full.empty()});
    if (full.empty() || !device_) return;
    device_->unloadEffect(full);
}

void AudioEngine::unloadIdleEffects() {
    // Uses gInstance rather than getInstance(), so that releasing memory does not create an engine
    // and open the device.
    if (gInstance && gInstance->device_) gInstance->device_->unloadIdleEffects();
}

size_t AudioEngine::getDecodedEffectCount() const { return device_ ? device_->getDecodedEffectCount() : 0; }

}  // namespace eng
