/*
 * Turns a text recipe into a Score, which holds a few global settings and a flat list of voices.
 * readRecipe gives the lines one by one to a Reader; readLine stores simple settings itself and
 * passes the rest to readVoiceLine, which splits the keys and adds one or many voices. Order
 * counts: beats and bars become seconds at once with the tempo known so far, so a tempo line
 * belongs above the lines that depend on it. The functions that fetch a key also note its name,
 * and a key nobody asked for makes the line fail.
 */
#include "sound/Recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/TextFile.h"

namespace tools {

namespace {

using Keys = std::map<std::string, std::string>;

struct Line {
    std::string verb;
    Keys keys;
};

// Splits a line into its verb and key=value pairs. '#' starts a comment only where a key could
// begin, so f=C5 # high has a comment while the sharp in f=C#5 is kept.
Line tokenize(const std::string& text, const std::string& where) {
    Line line;
    size_t i = 0;
    auto skipBlank = [&] { while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i; };
    skipBlank();
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) line.verb += text[i++];
    while (true) {
        skipBlank();
        if (i >= text.size() || text[i] == '#') break;
        std::string key;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i]))) key += text[i++];
        if (i >= text.size() || text[i] != '=') throw std::runtime_error(where + ": expected key=value at '" + key + "'");
        ++i;
        std::string value;
        // Only a quote right after '=' groups words, as in seq="C4 E4"; there is no escape for a
        // quote inside.
        if (i < text.size() && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) throw std::runtime_error(where + ": unclosed quote");
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) value += text[i++];
        }
        // A key given twice keeps its last value.
        line.keys[key] = value;
    }
    return line;
}

class Reader {
public:
    explicit Reader(Score& score) : score_(score) {}

    void readLine(const std::string& text, const std::string& where) {
        where_ = where;
        auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') return;
        // If the verb ends the line, the search gives npos and the huge length is cut to the rest
        // of the text.
        std::string v = text.substr(first, text.find_first_of(" \t\r", first) - first);
        // These settings are written without '='. A bar is four beats, so "bars 8" at tempo 120
        // gives 8 * 4 * 60 / 120 = 16 seconds.
        if (v == "rate") score_.rate = int(single(text));
        else if (v == "length") score_.length = single(text);
        else if (v == "bars") score_.length = single(text) * 4 * 60 / score_.tempo;
        else if (v == "peak") score_.peak = single(text);
        else if (v == "tempo") score_.tempo = single(text);
        else if (v == "loop") score_.loop = true;
        else readVoiceLine(text, v);
    }

private:
    void readVoiceLine(const std::string& text, const std::string& v) {
        keys_ = tokenize(text, where_).keys;
        // Both sets belong to a single line; a name left over from the line before would hide a
        // misspelt key in this one.
        used_.clear();
        if (v == "echo") score_.echo = {num("time", 0.15), num("feedback", 0.3), num("mix", 0.3)};
        else if (v == "tone") score_.voices.push_back(voice(Wave::Sine));
        else if (v == "noise") score_.voices.push_back(voice(Wave::Noise));
        else if (v == "notes") notes();
        else if (v == "beat") beat();
        else if (v == "sparkle") sparkle();
        else fail("unknown verb '" + v + "'");
        // A misspelt key would otherwise be ignored without a word.
        for (const auto& [key, value] : keys_)
            if (!used_.count(key)) fail("'" + v + "' has no key '" + key + "'");
    }

    // Being noreturn, it can end functions that must return a value.
    [[noreturn]] void fail(const std::string& message) const { throw std::runtime_error(where_ + ": " + message); }

    // Reads the second word as a number and ignores what follows, so a comment may stand after it.
    double single(const std::string& text) const {
        std::istringstream in(text);
        std::string verb;
        double value;
        if (!(in >> verb >> value)) fail("'" + verb + "' needs a number");
        return value;
    }

    double num(const std::string& key, double fallback) const {
        // Noted even if the line lacks the key, because used_ lists the keys the verb knows, not
        // those it was given.
        used_.insert(key);
        auto it = keys_.find(key);
        if (it == keys_.end()) return fallback;
        try {
            size_t used = 0;
            double value = std::stod(it->second, &used);
            // stod stops at the first character it cannot use: for "0.5s" it reads 3 of 4, and the
            // value is refused instead of being cut short.
            if (used != it->second.size()) throw std::invalid_argument(key);
            return value;
        } catch (const std::exception&) {
            fail("'" + key + "' is not a number: " + it->second);
        }
    }

    std::string text(const std::string& key, const std::string& fallback) const {
        used_.insert(key);
        auto it = keys_.find(key);
        return it == keys_.end() ? fallback : it->second;
    }

    // Start time in seconds. beat wins over at, and both are marked so that neither is reported as
    // unknown. beat=4 at tempo 120 gives 4 * 60 / 120 = 2.
    double start() const {
        used_.insert("at");
        used_.insert("beat");
        if (keys_.count("beat")) return num("beat", 0) * 60 / score_.tempo;
        return num("at", 0);
    }

    Wave wave(Wave fallback) const {
        used_.insert("wave");
        static const std::map<std::string, Wave> names{{"sine", Wave::Sine}, {"triangle", Wave::Triangle},
                                                       {"square", Wave::Square}, {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
        if (!keys_.count("wave")) return fallback;
        auto it = names.find(keys_.at("wave"));
        if (it == names.end()) fail("unknown wave '" + keys_.at("wave") + "'");
        return it->second;
    }

    // A value that starts with a letter is a note name, anything else a frequency, so f=A4 and
    // f=440 mean the same.
    double pitch(const std::string& key, double fallback) const {
        used_.insert(key);
        auto it = keys_.find(key);
        if (it == keys_.end()) return fallback;
        if (!it->second.empty() && std::isalpha(static_cast<unsigned char>(it->second[0]))) {
            // noteFrequency does not know the file or line; fail() adds them to its message.
            try { return noteFrequency(it->second); } catch (const std::exception& e) { fail(e.what()); }
        }
        return num(key, fallback);
    }

    // Builds a voice from the keys of the line. Several defaults depend on values read just
    // before, so the order of these lines matters.
    Voice voice(Wave fallback) const {
        Voice v;
        v.wave = wave(fallback);
        v.at = start();
        v.dur = num("dur", v.dur);
        v.f0 = pitch("f", v.f0);
        // Without "to" the pitch ends where it began, so there is no glide.
        v.f1 = pitch("to", v.f0);
        v.expGlide = text("glide", "exp") != "lin";
        v.gain = num("gain", v.gain);
        v.attack = num("attack", v.attack);
        v.decay = num("decay", v.decay);
        // With a decay the sound falls to silence unless told otherwise; without one it holds its
        // full level.
        v.sustain = num("sustain", v.decay > 0 ? 0 : 1);
        v.release = num("release", v.release);
        v.duty = num("duty", v.duty);
        v.vibRate = num("vib", 0);
        // Giving only a vibrato rate is enough to hear it, as the depth then becomes 0.3.
        v.vibDepth = num("vibdepth", v.vibRate > 0 ? 0.3 : 0);
        v.lp0 = num("lp", 0);
        v.lp1 = num("lpto", v.lp0);
        v.hp = num("hp", 0);
        if (v.dur <= 0 || v.f0 <= 0 || v.f1 <= 0) fail("duration and pitch must be positive");
        return v;
    }

    // Places one note or chord per step. With tempo 120 and the default step and len, "C4 - .
    // E4+G4" has steps of 0.5 s: C4 starts at 0 with 0.45 s and is held to 0.95 s, the dot is
    // silent, and the chord starts at 1.5 s.
    void notes() {
        double beatSeconds = 60 / score_.tempo;
        // step is given in beats, len as a share of one step.
        double step = num("step", 1) * beatSeconds, len = num("len", 0.9);
        double semis = num("transpose", 0);
        // A pattern for all notes of the line: wave, envelope and filters come from it, while
        // start, length and pitch are set anew for each note.
        Voice base = voice(Wave::Triangle);
        std::istringstream seq(text("seq", ""));
        std::string token;
        double t = base.at;
        // Indices, not pointers: the voice list grows while the line is read.
        std::vector<size_t> last;
        while (seq >> token) {
            // A bar line is only for the reader's eye and takes no time.
            if (token == "|") continue;
            if (token == "-") {
                // Lengthens every note of the last chord by a whole step. After a rest the list is
                // empty, and the step just passes.
                for (size_t k : last) score_.voices[k].dur += step;
            } else if (token != ".") {
                last.clear();
                std::istringstream chord(token);
                std::string name;
                while (std::getline(chord, name, '+')) {
                    Voice v = base;
                    v.at = t;
                    v.dur = step * len;
                    // Twelve semitones double the frequency, so transpose=12 raises the line by an
                    // octave. The same value in f0 and f1 keeps the pitch steady.
                    try { v.f0 = v.f1 = noteFrequency(name) * std::pow(2.0, semis / 12); }
                    catch (const std::exception& e) { fail(e.what()); }
                    last.push_back(score_.voices.size());
                    score_.voices.push_back(v);
                }
            } else {
                // A rest forgets the last notes, so a later "-" cannot stretch them across the
                // gap.
                last.clear();
            }
            t += step;
        }
    }

    // Adds one hit with fixed settings for its kind; fields not set here keep the defaults of
    // Voice.
    void drum(const std::string& kind, double t, double gain) {
        Voice v;
        v.at = t;
        v.attack = 0.001;
        if (kind == "kick") {
            v.wave = Wave::Sine; v.f0 = 160; v.f1 = 45; v.dur = 0.16; v.decay = 0.07; v.sustain = 0;
            v.release = 0.03; v.gain = gain;
        } else if (kind == "snare") {
            v.wave = Wave::Noise; v.dur = 0.14; v.decay = 0.05; v.sustain = 0; v.release = 0.03;
            v.hp = 1200; v.lp0 = v.lp1 = 7000; v.gain = gain * 0.8;
            // The snare is two voices: this pitched body and the noise added at the end. The copy
            // shares start and envelope, but the noise filters are put back to 0, the value
            // voice() uses when none is asked for.
            Voice body = v;
            body.wave = Wave::Triangle; body.f0 = 220; body.f1 = 160; body.hp = 0; body.lp0 = body.lp1 = 0;
            body.gain = gain * 0.5;
            score_.voices.push_back(body);
        } else if (kind == "hat") {
            v.wave = Wave::Noise; v.dur = 0.05; v.decay = 0.015; v.sustain = 0; v.release = 0.01;
            v.hp = 7000; v.gain = gain * 0.5;
        } else if (kind == "clap") {
            v.wave = Wave::Noise; v.dur = 0.1; v.decay = 0.03; v.sustain = 0; v.release = 0.02;
            v.hp = 900; v.lp0 = v.lp1 = 3000; v.gain = gain;
        } else {
            fail("unknown drum '" + kind + "'");
        }
        score_.voices.push_back(v);
    }

    // Reads a pattern of hits. The default step is half a beat, 0.25 s at tempo 120; X is 1.4
    // times as loud as x, so 0.7 against the default 0.5.
    void beat() {
        double step = num("step", 0.5) * 60 / score_.tempo;
        double gain = num("gain", 0.5);
        std::string kind = text("kind", "kick");
        std::istringstream seq(text("seq", ""));
        std::string token;
        double t = start();
        while (seq >> token) {
            if (token == "|") continue;
            if (token == "x") drum(kind, t, gain);
            else if (token == "X") drum(kind, t, gain * 1.4);
            else if (token != ".") fail("a beat step is x, X or ., not '" + token + "'");
            t += step;
        }
    }

    // Scatters short sine sounds over dur seconds, with time, pitch and loudness drawn from a
    // small number generator.
    void sparkle() {
        double at = start(), dur = num("dur", 0.6), low = num("low", 2000), high = num("high", 5000);
        int count = int(num("count", 8));
        uint32_t seed = uint32_t(num("seed", 1));
        // Each call changes seed, and unsigned overflow simply wraps. The upper 24 bits divided by
        // 2^24 give a value from 0 up to but not including 1. The same seed always gives the same
        // sparkle, so adding or reordering calls changes existing sounds.
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (seed >> 8) / double(1 << 24); };
        for (int i = 0; i < count; ++i) {
            Voice v;
            v.wave = Wave::Sine;
            // Each sound has its own slot, and the next line moves it by less than half of one.
            // For 0.6 s and 8 sounds a slot is 0.075 s and the shift stays under 0.0375 s, so they
            // keep their order.
            v.at = at + dur * i / std::max(1, count);
            v.at += next() * dur / std::max(1, count) * 0.5;
            // Spreads pitches evenly by interval, not by hertz: between 2000 and 5000 a draw of
            // 0.5 gives about 3162, not 3500.
            v.f0 = v.f1 = low * std::pow(high / low, next());
            v.dur = 0.09; v.attack = 0.002; v.decay = 0.05; v.sustain = 0; v.release = 0.06;
            v.gain = num("gain", 0.4) * (0.6 + 0.4 * next());
            score_.voices.push_back(v);
        }
    }

    Score& score_;
    Keys keys_;
    // Mutable because the functions that fetch keys are const but still note what they were asked
    // for.
    mutable std::set<std::string> used_;
    std::string where_;
};

}  // namespace

// Accepts a capital letter from A to G, an optional '#' or 'b', and one octave digit. A4 gives (4
// + 1) * 12 + 9 = 69, and so exactly 440 Hz.
double noteFrequency(const std::string& name) {
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    auto bad = [&] { return std::runtime_error("not a note name: '" + name + "'"); };
    if (name.size() < 2 || !steps.count(name[0])) throw bad();
    int semitone = steps.at(name[0]);
    size_t i = 1;
    // The step may leave the octave: Cb4 gives 60 - 1 = 59, the same note as B3.
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    // Exactly one digit must be left, so "C#", "C10" and "C-1" are all refused.
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size()) throw bad();
    int octave = name[i] - '0';
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Score readRecipe(const std::string& path) {
    Score score;
    Reader reader(score);
    std::istringstream in(readTextFile(path));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        reader.readLine(line, path + ":" + std::to_string(number));
    }
    // A recipe with settings but no voice is treated as a mistake and not turned into silence.
    if (score.voices.empty()) throw std::runtime_error(path + ": the recipe makes no sound");
    return score;
}

}  // namespace tools
