#pragma once

#include <string>

// Named sound cues of the eye game; screens never spell sound files themselves.
class TRMusicPlay {
public:
    static void playBackGroundMusic();
    static void playButtonClickSound();
    static void playGameOverSound();
    static void playPhotoSound();
    static void playXiJunSound(int n);
    static void playGemSound();
    // Plays "Sound/" + the name exactly as given.
    static void playPropSound(const std::string& fileName);
    static void playEffect1Sound();
    static void playEffect2Sound();
    static void playPageSound();
    static void playSelErrorSound();
    static void playClockTickSound();

    // The music switch: off pauses the music and silences effects; on undoes both.
    static void applyMusicSwitch(bool on);

    static constexpr float kMusicVolume = 0.25f;
    static constexpr const char* kBackgroundMusic = "Sound/bg_music_0.wav";
    static constexpr const char* kButtonClick = "Sound/btn_click.wav";
    static constexpr const char* kEffect1 = "Sound/Sound_effect1.wav";

    // Plays a file once with the cues' fixed parameters (pitch 1, pan 0, gain 1).
    static void playEffectFile(const std::string& path);
};
