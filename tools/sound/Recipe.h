#pragma once

#include <string>
#include <vector>

namespace tools {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One sounding voice: an oscillator or noise with a pitch glide, an envelope and filters.
struct Voice {
    Wave wave = Wave::Sine;
    double at = 0, dur = 0.1;             // seconds
    double f0 = 440, f1 = 440;            // pitch glide over the duration
    bool expGlide = true;
    double gain = 0.5;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double duty = 0.5;                    // square waves
    double vibRate = 0, vibDepth = 0;     // Hz, semitones
    double lp0 = 0, lp1 = 0;              // low-pass cut-off sweep in Hz, 0 = off
    double hp = 0;                        // high-pass cut-off in Hz, 0 = off
};

struct Echo {
    double time = 0, feedback = 0, mix = 0;
};

// A whole sound: global settings and the voices, all times already in seconds.
struct Score {
    int rate = 44100;
    double length = -1;   // seconds; below 0 the sound ends when its last voice has faded
    double peak = 0.89;   // the loudest sample after normalising
    bool loop = false;    // tails past the end wrap to the start, for seamless looping
    double tempo = 120;
    Echo echo;
    std::vector<Voice> voices;
};

// Reads a sound recipe. Each line is a verb and key=value words (values with spaces in
// double quotes):
//   rate N | length SECONDS | bars N | peak X | loop | tempo BPM | echo time= feedback= mix=
//   tone  at= dur= wave= f= to= gain= attack= decay= sustain= release= duty= vib= vibdepth= lp= lpto= hp= glide=lin
//   noise (the same keys; colour is shaped with lp/lpto/hp)
//   notes beat= step= len= wave= gain= ... seq="C5 E5 - . G5+C6"   ("-" holds, "." rests, "+" chords)
//   beat  beat= step= kind=kick|snare|hat|clap gain= seq="x . X ."  (X accents)
//   sparkle at= dur= count= low= high= gain= seed=
// "at" is in seconds, "beat" in beats of the tempo; either places a line.
Score readRecipe(const std::string& path);

// Frequency of a note name such as "A4", "C#5" or "Bb3"; fails on anything else.
double noteFrequency(const std::string& name);

}  // namespace tools
