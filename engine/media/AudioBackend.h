#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

// What the audio engine asks of a sound device. Paths are full paths of existing files.
// Volumes, gains and pans are already combined by the engine: 0..1 volumes, -1..1 pan.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // `release` frees the decoded track too; otherwise the next play of the same file reuses it.
    virtual void stopMusic(bool release) = 0;
    virtual void setMusicVolume(float volume) = 0;
    // True while a track is started and not finished, paused or not.
    virtual bool isMusicActive() const = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Frees every decoded effect no channel is mixing now (a screen switch: what the old
    // screen played is decoded again only if the new one plays it).
    virtual void unloadIdleEffects() = 0;
    virtual size_t getDecodedEffectCount() const = 0;
    // The channel that plays it, or -1 when the sound cannot be played.
    virtual int playEffect(const std::string& path, bool loop, float volume, float pan) = 0;
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual void setChannelVolume(int channel, float volume) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual void pauseAllChannels() = 0;
    virtual void resumeAllChannels() = 0;
    virtual void stopAllChannels() = 0;
};

// The SDL sound device (engine/backend/SdlAudio.cpp); null when no device can be opened.
std::unique_ptr<AudioBackend> createAudioBackend();

}  // namespace eng
