/*
 * Writes a run out as a replayable script. start() opens the file, writes the header and the
 * stored settings, and only then hooks the recorder to the event dispatcher and scheduler, so
 * input lines land after the state they depend on. follow() adds the state-changing commands of a
 * running script through the same recorder, and every word from outside passes through
 * scriptWord().
 */
#include "RunRecording.h"

#include <climits>
#include <cstdlib>
#include <set>

#include "engine/app/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/host/CommandLine.h"
#include "game/services/LocaLanguage.h"

namespace {

// Script commands that change the game without being input: a replay needs them too.
const std::set<std::string> kStateCommands = {"set-setting", "treat-variant",  "gate",       "kit-banner",
                                              "kit-fullscreen", "kit-refresh", "resize"};

// What `set-setting` stores for a text: booleans and integers are parsed, the rest is kept.
bool settingRoundTrips(const std::string& value) {
    // A script line ends at the line break.
    if (value.find_first_of("\n\r") != std::string::npos) return false;
    // These texts come back unchanged, and so does anything strtoll can't read to its end, such as
    // "12abc".
    if (value.empty() || value == "true" || value == "false") return true;
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (*end != '\0') return true;
    // A whole number must fit an int and print back identically: "42" passes, while "007" would
    // return as "7" and 3000000000 is out of range.
    return n >= INT_MIN && n <= INT_MAX && std::to_string(n) == value;
}

}  // namespace

std::string RunRecording::scriptWord(const std::string& text) {
    // A '#' matters only as the first character; an empty text needs quotes to remain a word at
    // all.
    const bool plain = !text.empty() && text[0] != '#' && text.find_first_of(" \t\"\\\n\r") == std::string::npos;
    if (plain) return text;
    std::string word = "\"";
    for (char c : text) {
        // Turns say "hi" into "say \"hi\"". Line breaks are not escaped, so
        // writeStartingProgress() filters them out beforehand.
        if (c == '"' || c == '\\') word += '\\';
        word += c;
    }
    return word + "\"";
}

std::string RunRecording::replayOptions(const CommandLine& cmd, int width, int height, const std::string& lang) {
    // Seed 7 in Chinese at 640x960 gives "--seed 7 --lang zh --size 640x960". The flags below are
    // added only where the run differs from the plain case.
    std::string options = "--seed " + std::to_string(cmd.launch.seed.value_or(0)) + " --lang " + lang + " --size " +
                          std::to_string(width) + "x" + std::to_string(height);
    if (cmd.launch.offline) options += " --offline";
    if (!cmd.overlays) options += " --no-host-overlays";
    if (cmd.demoAds) options += " --demo-ads";
    return options;
}

bool RunRecording::start(const CommandLine& cmd, const eng::Application& app, std::string& error) {
    if (!recorder_.open(cmd.record, error)) return false;
    // A window is replayed headless in its frame; a headless run in its whole target.
    eng::Size size = app.frameLayout().frame.size;
    if (app.isHeadless() && cmd.app.width > 0) size = {float(cmd.app.width), float(cmd.app.height)};
    // Any language type other than "Chinese" is recorded as "en".
    const std::string lang = LocaLanguage::getInstance()->getLanguageType() == "Chinese" ? "zh" : "en";
    recorder_.writeHeader(
        {"Input recorded by " + CommandLine::versionLine() + (app.isHeadless() ? ", headless." : ", in a window."),
         "Replay it with: mirabel --replay THIS_FILE --screenshot end.png",
         "(or headless from a fresh data folder with --script THIS_FILE and the options below)"},
        replayOptions(cmd, int(size.width), int(size.height), lang));
    writeStartingProgress();
    recorder_.attach(eng::Director::getInstance()->getEventDispatcher());
    recorder_.keepUpWith(eng::Director::getInstance()->getScheduler());
    return true;
}

void RunRecording::writeStartingProgress() {
    recorder_.writeLine("# The progress this run started from.");
    for (const auto& [key, value] : eng::UserDefault::getInstance()->getValues()) {
        // A setting that would come back altered is replaced by a remark, so the replay starts
        // without it.
        if (settingRoundTrips(value) && key.find_first_of("\n\r") == std::string::npos)
            recorder_.writeLine("set-setting " + scriptWord(key) + " " + scriptWord(value));
        else
            recorder_.writeLine("# a setting whose value a script cannot give back is left out");
    }
}

void RunRecording::follow(eng::ScriptRunner& runner) {
    // The observer keeps a pointer to this recording, which must outlive the runner's use of it.
    runner.setLineObserver([this](const eng::ScriptRunner::Line& line) {
        if (line.args.empty() || !kStateCommands.count(line.args[0])) return;
        std::string text;
        // The words arrive already split, so they are quoted again here; joined bare, "a b" would
        // be read back as two arguments.
        for (const std::string& word : line.args) text += (text.empty() ? "" : " ") + scriptWord(word);
        recorder_.writeLine(text);
    });
}
