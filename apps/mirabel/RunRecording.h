#pragma once

#include <string>

#include "engine/app/InputRecorder.h"
#include "engine/app/ScriptRunner.h"

namespace eng {
class Application;
}
struct CommandLine;

// `--record FILE`: the run's input as a script that replays it. Started right after the
// launch, the file opens with how to replay it (the options that decide the run) and the
// progress the run started from, then the input as it comes in, and ends with a wait to
// the frame the run ended on.
class RunRecording {
public:
    // False with `error` when the file cannot be written.
    bool start(const CommandLine& cmd, const eng::Application& app, std::string& error);
    // The script's lines that change the game other than by input go into the file too.
    void follow(eng::ScriptRunner& runner);
    void finish() { recorder_.finish(); }

    // The options a replay needs, as the header's "# options:" line gives them.
    static std::string replayOptions(const CommandLine& cmd, int width, int height, const std::string& lang);
    // A word the script reads back as `text` (quoted when it must be).
    static std::string scriptWord(const std::string& text);

private:
    void writeStartingProgress();

    eng::InputRecorder recorder_;
};
