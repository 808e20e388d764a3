#pragma once

#include <string>

// The arcade's music and effects, all below "MiniGames/", silent while the arcade's sound
// switch (miniGameShared::getIsSound) is off.
class miniSound {
public:
    static miniSound* getInstance();
    // Back to a fresh instance's state (teardown, tests): no music counted as playing.
    static void reset();

    void playSoundBackground(int type);
    void stopSoundBackground();
    void pauseSoundBackground();
    void resumeSoundBackground();
    bool isPlaySound() const { return playing_; }

    void playGameSound(const std::string& name);
    void playEffectSound(const std::string& path);
    // Plays whatever the sound switch says; the id stops it again.
    unsigned playGameSoundLoop(const std::string& name, bool loop);
    void stopTagGameSound(unsigned id);
    void stopSoundEffect();
    void preloadBgMusic(const std::string& name);
    void preloadSoundEffect(const std::string& name);

    static std::string soundPath(const std::string& name);
    static constexpr const char* kMusic = "mini_music_bg1";

private:
    miniSound() = default;
    static miniSound& slot();
    void prepare();
    bool ready_ = false;
    bool playing_ = false;
    int musicType_ = 0;
};
