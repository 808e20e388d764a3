/*
 * Turns the program's arguments into a CommandLine, driven by one table of options. parse looks
 * each name up in the table, lets that row's setter check and store the value, and then checks the
 * rules between options. applyRecordedOptions runs the same parser over the header of a recording
 * and merges some of the result into options that are already parsed. usage prints the same table,
 * so a new row is both accepted and documented. hasDisplay stands apart and judges from
 * environment variables whether a window could be seen.
 */
#include "game/host/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#ifndef MIRABEL_VERSION
#define MIRABEL_VERSION "0.0.0"
#endif

namespace {
using Setter = bool (*)(CommandLine& c, const std::string& value, std::string& error);

// One row of the table. set stores the value in c and returns true, or fills error and returns
// false, which ends the parse. For an option without a metavar the value is empty.
struct Option {
    const char* name;
    const char* metavar;  // null: the option takes no value
    const char* help;
    Setter set;
};

// Reads a whole decimal number. The end check refuses trailing text such as "12x", and errno
// refuses a number too large for long. Empty text needs its own test, because strtol would stop at
// its end and pass it as 0.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old error would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

// The largest side of a frame or window, in pixels.
constexpr long kMaxSide = 16384;

// "WxH" with both numbers from 1 to kMaxSide.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is
    // not a number. w and h are written only when both sides pass.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!parseLong(text.substr(0, x), a) || !parseLong(text.substr(x + 1), b)) return false;
    if (a <= 0 || b <= 0 || a > kMaxSide || b > kMaxSide) return false;
    w = int(a);
    h = int(b);
    return true;
}

// Shared by --window-size and --size. Both write the same two fields, so the later one on the
// command line wins.
bool sizeOption(const char* name, CommandLine& c, const std::string& v, std::string& error) {
    if (parseSize(v, c.app.width, c.app.height)) return true;
    error = std::string(name) + ": '" + v + "' is not a size WxH with both numbers from 1 to " + std::to_string(kMaxSide);
    return false;
}

// The order here is the order of the help text. The switches return the value of their own
// assignment, which is true; --no-host-overlays stores false and therefore negates it.
const Option kOptions[] = {
    {"--help", nullptr, "print this help and exit",
     [](CommandLine& c, const std::string&, std::string&) { return c.help = true; }},
    {"--version", nullptr, "print the version and exit",
     [](CommandLine& c, const std::string&, std::string&) { return c.version = true; }},
    {"--fullscreen", nullptr, "start in fullscreen (F11 toggles it while playing)",
     [](CommandLine& c, const std::string&, std::string&) { return c.fullscreen = true; }},
    {"--window-size", "WxH", "size of the window in screen units",
     [](CommandLine& c, const std::string& v, std::string& e) { return sizeOption("--window-size", c, v, e); }},
    {"--mute", nullptr, "no music and no sound effects (the game's music switch is left as it is)",
     [](CommandLine& c, const std::string&, std::string&) { return c.launch.mute = true; }},
    {"--offline", nullptr, "make no network request at all",
     [](CommandLine& c, const std::string&, std::string&) { return c.launch.offline = true; }},
    {"--verbose", nullptr, "write the whole log to standard error, not only warnings and errors",
     [](CommandLine& c, const std::string&, std::string&) { return c.launch.verbose = true; }},
    {"--reset-progress", nullptr, "start from first-run progress (the old store is moved aside, never deleted)",
     [](CommandLine& c, const std::string&, std::string&) { return c.resetProgress = true; }},
    {"--seed", "N", "seed every random draw with N, so a run can be repeated",
     [](CommandLine& c, const std::string& v, std::string& e) {
         long seed = 0;
         if (!parseLong(v, seed)) {
             e = "--seed: '" + v + "' is not a whole number";
             return false;
         }
         c.launch.seed = seed;
         return true;
     }},
    {"--lang", "en|zh", "play in English or in Chinese (default: the system's language)",
     [](CommandLine& c, const std::string& v, std::string& e) {
         if (v == "en" || v == "zh") {
             c.lang = v;
             return true;
         }
         e = "--lang: '" + v + "' is not one of en, zh";
         return false;
     }},
    {"--data-dir", "DIR", "the folder for progress and logs (default: MIRABEL_DATA_DIR, else the user's data folder)",
     [](CommandLine& c, const std::string& v, std::string& e) {
         if (v.empty()) {
             e = "--data-dir: needs a folder";
             return false;
         }
         c.dataDir = v;
         return true;
     }},
    {"--headless", nullptr, "run without a window on a virtual clock (for scripts and screenshots)",
     [](CommandLine& c, const std::string&, std::string&) { return c.app.headless = true; }},
    {"--script", "FILE", "play an automation script (- reads it from standard input line by line)",
     [](CommandLine& c, const std::string& v, std::string&) {
         c.script = v;
         return true;
     }},
    {"--out", "DIR", "folder for the script's screenshots and dumps",
     [](CommandLine& c, const std::string& v, std::string&) {
         c.out = v;
         return true;
     }},
    {"--size", "WxH", "headless frame in pixels (in a window: as --window-size)",
     [](CommandLine& c, const std::string& v, std::string& e) { return sizeOption("--size", c, v, e); }},
    {"--frames", "N", "headless: run N frames of 1/60 s, then stop",
     [](CommandLine& c, const std::string& v, std::string& e) {
         long n = 0;
         // The upper bound keeps the cast below from wrapping: with a 64-bit long, 4294967296
         // would otherwise become 0 frames.
         if (!parseLong(v, n) || n < 0 || n > UINT_MAX) {
             e = "--frames: '" + v + "' is not a number of frames (0 or more)";
             return false;
         }
         c.frames = unsigned(n);
         return true;
     }},
    {"--screenshot", "FILE", "save a picture of the last frame as PNG (runs headless)",
     [](CommandLine& c, const std::string& v, std::string&) {
         c.screenshot = v;
         // Because this turns headless on, --frames is accepted beside --screenshot without
         // --headless. The same holds for --replay and --first-frame-time.
         return c.app.headless = true;
     }},
    {"--record", "FILE",
     "write the game's input to FILE as a script that replays the run (a window then moves a "
     "fixed 1/60 s of game time per frame)",
     [](CommandLine& c, const std::string& v, std::string& e) {
         if (v.empty()) {
             e = "--record: needs a file";
             return false;
         }
         c.record = v;
         // The window keeps its size while recording: a new frame shape would move the layout.
         c.app.fixedStepWindow = true;
         return true;
     }},
    {"--replay", "FILE",
     "play a recording headless with its header's options, in a new data folder below --out "
     "(or --data-dir)",
     [](CommandLine& c, const std::string& v, std::string& e) {
         if (v.empty()) {
             e = "--replay: needs a file";
             return false;
         }
         // The recording is also the script to play, so the check in checkTogether refuses a
         // --record onto the same file.
         c.replay = c.script = v;
         return c.app.headless = true;
     }},
    {"--no-host-overlays", nullptr, "keep the banner, the full-screen ad and the grown-ups' check off the picture",
     [](CommandLine& c, const std::string&, std::string&) { return !(c.overlays = false); }},
    {"--demo-ads", nullptr,
     "show grey stand-ins where a phone shows its ad network's banner and full-screen ads (by default "
     "the desktop shows none)",
     [](CommandLine& c, const std::string&, std::string&) { return c.demoAds = true; }},
    {"--first-frame-time", nullptr, "print the monotonic clock at the logo's first frame and exit (runs headless)",
     [](CommandLine& c, const std::string&, std::string&) { return c.firstFrameTime = c.app.headless = true; }},
};

// Matches the full name only, with no abbreviations. Null means that no such option exists.
const Option* findOption(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Rules that concern more than one option.
bool checkTogether(const CommandLine& c, bool framesGiven, std::string& error) {
    // framesGiven is tracked apart from the count because --frames 0 is a valid request.
    if (framesGiven && !c.app.headless) {
        error = "--frames: only with --headless";
        return false;
    }
    // The recording is opened before the script is read: it would empty the script.
    auto resolved = [](const std::string& path) {
        // The error_code overloads report failure without throwing, and weakly_canonical accepts a
        // path whose last part does not exist yet, as a new recording's does not. "./run.txt" and
        // "run.txt" come out equal.
        std::error_code ec;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    };
    // A script of "-" is standard input, not a file, so it cannot clash with the recording.
    if (!c.record.empty() && !c.script.empty() && c.script != "-" && resolved(c.record) == resolved(c.script)) {
        error = "--record: '" + c.record + "' is the script being played; record to another file";
        return false;
    }
    return true;
}
}  // namespace

// Works on a local copy and assigns out only at the end, so a failed parse leaves the caller's
// options untouched. The first error stops it.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& args, CommandLine& out) {
    CommandLine c;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits "--size=800x600" at the first '=', so "--out=a=b" keeps "a=b" as its value. A
        // word without the leading "--" stays whole.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Option* option = findOption(name);
        if (!option) return {Outcome::Fail, "unknown option '" + args[i] + "'"};
        if (option->metavar && !inlineValue) {
            if (i + 1 >= args.size()) return {Outcome::Fail, name + ": needs a value " + option->metavar};
            // The next word is taken whatever it looks like: "--out --mute" names a folder
            // "--mute" and mutes nothing.
            value = args[++i];
        } else if (!option->metavar && inlineValue) {
            return {Outcome::Fail, name + ": takes no value"};
        }
        std::string error;
        if (!option->set(c, value, error)) return {Outcome::Fail, error};
        framesGiven = framesGiven || name == "--frames";
    }
    std::string error;
    // Runs after the loop so that order does not matter: "--frames 60 --headless" passes like the
    // reverse.
    if (!checkTogether(c, framesGiven, error)) return {Outcome::Fail, error};
    out = c;
    // --help and --version take effect only when everything else parsed; beside an unknown option
    // the result is still Fail.
    return {c.help || c.version ? Outcome::Exit : Outcome::Run, {}};
}

// Merges the options from a recording's header into c. Values already set in c win for the seed,
// language and size; the recording only fills gaps.
CommandLine::Result CommandLine::applyRecordedOptions(const std::string& fileText, CommandLine& c) {
    static const std::string kPrefix = "# options:";
    std::istringstream lines(fileText);
    std::string line;
    bool found = false;
    while (!found && std::getline(lines, line)) found = line.rfind(kPrefix, 0) == 0;
    if (!found) return {Outcome::Fail, "--replay: the file has no '# options:' line"};
    // Words are split at white space and quotes have no meaning, so each recorded value must be a
    // single word.
    std::istringstream options(line.substr(kPrefix.size()));
    std::vector<std::string> words;
    for (std::string word; options >> word;) words.push_back(word);
    // Parsed into a separate object so that only the fields copied below reach c; a script, output
    // folder or data folder in the header is ignored.
    CommandLine recorded;
    const Result parsed = parse(words, recorded);
    if (parsed.outcome == Outcome::Fail) return {Outcome::Fail, "--replay: the file's options: " + parsed.error};
    if (!c.launch.seed) c.launch.seed = recorded.launch.seed;
    if (c.lang.empty()) c.lang = recorded.lang;
    // Width 0 means that no size was given, since parseSize refuses 0. Both sides are copied
    // together to keep the frame's shape.
    if (c.app.width == 0) {
        c.app.width = recorded.app.width;
        c.app.height = recorded.app.height;
    }
    // A switch counts when either side gave it. overlays is true by default and is turned off by
    // its option, hence && instead of ||.
    c.launch.offline = c.launch.offline || recorded.launch.offline;
    c.overlays = c.overlays && recorded.overlays;
    c.demoAds = c.demoAds || recorded.demoAds;
    return {};
}

std::string CommandLine::usage() {
    std::string text = "usage: mirabel [OPTION]...\n\nOptions:\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.metavar ? std::string(" ") + o.metavar : "");
        // Help starts at column 26: "  --seed N" has 10 characters and gets 16 spaces. A longer
        // left part puts the help on the next line, at the same column.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "\n" + std::string(26, ' ');
        text += left + o.help + "\n";
    }
    text += "\nKeys: F11 fullscreen, F12 screenshot to the pictures folder, Escape back.\n";
    return text;
}

std::string CommandLine::versionLine() { return std::string("mirabel ") + MIRABEL_VERSION; }

// Takes the lookup as a function, so a caller can supply its own variables. An empty variable
// counts as unset.
bool hasDisplay(const std::function<const char*(const char*)>& env) {
    auto set = [&env](const char* name) {
        const char* v = env(name);
        return v && *v;
    };
    if (const char* driver = env("SDL_VIDEODRIVER"); driver && *driver) {
        // These drivers draw nowhere a person can see.
        if (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"))
            return false;
        // kmsdrm draws straight to the screen without a display server, so neither variable below
        // is needed. Another driver name, such as "x11", still depends on them.
        if (!std::strcmp(driver, "kmsdrm")) return true;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
