/*
 * Plays music and sound effects through SDL_mixer. open() has to succeed before anything else is
 * called, and createAudioBackend() hands out only objects for which it did. Music is a single
 * stream that stays loaded until another path is played or a release is asked for. Effects go
 * through chunk(), which decodes a file once and keeps it in chunks_, and playEffect() returns the
 * mixing channel that later calls use to address the sound. Failures are logged and returned as
 * false, -1 or null.
 */
#include <algorithm>
#include <map>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/media/AudioBackend.h"

namespace eng {
namespace {
// open() allocates this many channels and the loops in unloadEffect() and isMixed() scan the same
// number; a channel beyond it would be missed and its chunk freed while still in use.
constexpr int kChannels = 32;

// Adding 0.5 before the cast rounds to the nearest step. With MIX_MAX_VOLUME at 128, 0.3 gives
// 38.4 + 0.5, cut to 38, and anything above 1 gives 128.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// SDL_mixer behind the engine's audio interface: one music stream, a cache of decoded
// effects and a fixed set of mixing channels.
class SdlAudio : public AudioBackend {
public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("SdlAudio: cannot start audio: %s", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("SdlAudio: cannot open the sound device: %s", Mix_GetError());
            // Undoes the first step, because the destructor returns early while opened_ is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        opened_ = true;
        return true;
    }

    ~SdlAudio() override {
        if (!opened_) return;
        // Channels and music stop before their data is freed, and the device closes only after
        // every chunk and the music are gone.
        Mix_HaltChannel(-1);
        stopMusic(true);
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop, float volume) override {
        // Playing the same path again reuses the loaded music and skips decoding. After a failed
        // load music_ stays null, so the next call tries the file again whatever musicPath_ holds.
        if (music_ && musicPath_ != path) stopMusic(true);
        if (!music_) {
            music_ = Mix_LoadMUS(path.c_str());
            musicPath_ = path;
        }
        if (!music_) {
            log("SdlAudio: cannot decode music %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
        Mix_VolumeMusic(mixVolume(volume));
        // For music the argument counts passes, so 1 plays once; for channels it counts extra
        // repeats, which is why playEffect() passes 0.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            log("SdlAudio: cannot play music %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
        return true;
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }
    bool isMusicActive() const override { return Mix_PlayingMusic() != 0; }

    // Without release the decoded music stays in music_, ready for playMusic() with the same path.
    void stopMusic(bool release) override {
        Mix_HaltMusic();
        if (release && music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
            musicPath_.clear();
        }
    }

    bool preloadEffect(const std::string& path) override { return chunk(path) != nullptr; }

    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        // A chunk must not be freed while a channel still mixes it.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

    void unloadIdleEffects() override {
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            // A chunk on a playing or paused channel stays cached and can go in a later call.
            if (isMixed(it->second)) {
                ++it;
                continue;
            }
            Mix_FreeChunk(it->second);
            it = chunks_.erase(it);
        }
    }

    size_t getDecodedEffectCount() const override { return chunks_.size(); }

    int playEffect(const std::string& path, bool loop, float volume, float pan) override {
        Mix_Chunk* c = chunk(path);
        if (!c) return -1;
        int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) {
            log("SdlAudio: no free channel for %s", path.c_str());
            return -1;
        }
        // A channel keeps its volume from the sound it played before, so it is set anew for each
        // effect.
        Mix_Volume(ch, mixVolume(volume));
        // Only the side away from the sound gets quieter: pan 0.5 gives left 127 and right 255,
        // pan 0 gives 255 on both. pan must lie within -1 to 1, or the product leaves the range of
        // Uint8; AudioEngine clamps it before calling.
        Mix_SetPanning(ch, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - pan)),
                       static_cast<Uint8>(255 * std::min(1.0f, 1.0f + pan)));
        return ch;
    }

    bool isChannelPlaying(int channel) const override { return Mix_Playing(channel) != 0; }
    void setChannelVolume(int channel, float volume) override { Mix_Volume(channel, mixVolume(volume)); }
    void stopChannel(int channel) override { Mix_HaltChannel(channel); }
    void pauseAllChannels() override { Mix_Pause(-1); }
    void resumeAllChannels() override { Mix_Resume(-1); }
    void stopAllChannels() override { Mix_HaltChannel(-1); }

private:
    // Mix_GetChunk still returns the last chunk after a channel has finished, so Mix_Playing has
    // to be asked too.
    static bool isMixed(Mix_Chunk* c) {
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
        return false;
    }

    // Failures are not cached: a missing or broken file is opened and logged again on each
    // request.
    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        // The stream is closed here: the mixer leaks it when decoding fails and it owns it.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!c) {
            log("SdlAudio: cannot decode sound %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks_[path] = c;
        return c;
    }

    bool opened_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    // Owns the chunks, keyed by the path as given; two spellings of one path would be decoded
    // twice.
    std::map<std::string, Mix_Chunk*> chunks_;
};
}  // namespace

std::unique_ptr<AudioBackend> createAudioBackend() {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->open()) return nullptr;
    return audio;
}

}  // namespace eng
