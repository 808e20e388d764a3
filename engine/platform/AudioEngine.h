#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend;

enum class AudioOp {
    PlayMusic, PauseMusic, ResumeMusic, StopMusic, MusicVolume, PreloadMusic,
    PlayEffect, StopEffect, StopAllEffects, EffectsVolume, PreloadEffect, UnloadEffect,
    PauseAllEffects, ResumeAllEffects,
};
const char* audioOpName(AudioOp op);

// One request as the engine received it. `found` is false when the file was not found
// (nothing played); `id` is the effect id handed out (0 when none).
struct AudioRequest {
    AudioOp op;
    std::string file;
    bool loop = false;
    float value = 0;  // volume for the volume requests, gain for effects
    float pitch = 1, pan = 0;
    unsigned id = 0;
    bool found = true;
};

// Background music (one looping channel) and fire-and-forget effects. Files are resolved
// through FileUtils; a missing file logs its name and plays nothing. Works without a sound
// device (everything is still logged). Every request is kept in a log that tests read.
// Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops everything and closes the device; the next getInstance() opens it again.
    static void end();
    // False: the engine opens no sound device (a muted run). Requests are still taken and
    // logged as without a device. Applies from the next getInstance() that creates the engine.
    static void setSoundDeviceAllowed(bool allowed);
    // Whether the next instance opens a sound device (if allowed). Headless runs turn it off: nobody
    // listens, and a device's mixer thread holds up the process's exit.
    static void setDeviceWanted(bool wanted);

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic(bool releaseData = false);
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // The effect's id, never 0 when it plays; 0 when the file is missing or no channel is free.
    // Pitch is kept in the log only: the mixer plays every sound at its own pitch.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Frees the decoded effects that are not playing now, on the instance if there is one
    // (not a sound request: not logged).
    static void unloadIdleEffects();
    size_t getDecodedEffectCount() const;
    bool isEffectPlaying(unsigned id) const;

    bool hasDevice() const { return device_ != nullptr; }
    const std::vector<AudioRequest>& getRequestLog() const { return log_; }
    void clearRequestLog() { log_.clear(); }

    ~AudioEngine();

private:
    AudioEngine();
    struct Voice { unsigned id; float gain; };
    std::string resolve(const std::string& file) const;
    void record(AudioRequest request) { log_.push_back(std::move(request)); }
    int channelOf(unsigned id) const;

    std::unique_ptr<AudioBackend> device_;
    std::vector<AudioRequest> log_;
    std::map<int, Voice> voices_;  // channel -> the effect last started on it
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    bool musicPaused_ = false;
    bool musicStarted_ = false;
};

}  // namespace eng
