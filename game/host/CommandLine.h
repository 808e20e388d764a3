#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "game/services/LaunchOptions.h"

// The desktop game's command line, parsed without side effects so that every rule can be
// checked on its own. main() applies the result.
struct CommandLine {
    eng::ApplicationConfig app;
    LaunchOptions launch;
    std::string script, out = ".", dataDir, lang, screenshot, record, replay;
    bool overlays = true;
    bool demoAds = false;
    bool firstFrameTime = false;
    bool fullscreen = false;
    bool resetProgress = false;
    bool help = false, version = false;
    unsigned frames = 0;

    // What parse() found: go on, stop with status 0 (help, version printed by the caller),
    // or stop with status 2 and `error` (then the usage).
    enum class Outcome { Run, Exit, Fail };
    struct Result {
        Outcome outcome = Outcome::Run;
        std::string error;
    };
    // `args` without the program name; the parsed line lands in `out`.
    static Result parse(const std::vector<std::string>& args, CommandLine& out);

    // --replay: takes the options of the recording's "# options:" line (`fileText` is the
    // file) for what the command line leaves open (seed, language, size), and its --offline,
    // --no-host-overlays and --demo-ads; nothing else of the line is taken (the file may come from
    // anyone). Fails when the file has no such line or it does not parse.
    static Result applyRecordedOptions(const std::string& fileText, CommandLine& c);

    // Every option with one line of explanation.
    static std::string usage();
    static std::string versionLine();
};

// Whether a window can open: a display is named and SDL is not told to draw offscreen.
// `env` reads an environment variable (null or empty when unset).
bool hasDisplay(const std::function<const char*(const char*)>& env);
