#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Event.h"

namespace eng {

class Node;

// Runs automation scripts against the director: one command per line, '#' starts a comment
// (docs/automation.md lists the commands). Game time moves only through the script's waits,
// in frames of 1/60 s. The first failing line stops the run with "script:<line>: ...".
// Log lines are collected from construction on, for `expect log`.
class ScriptRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct Line {
        int number = 0;
        // args[0] is the command; quotes are removed.
        std::vector<std::string> args;
        // args from `first` on, joined by single spaces.
        std::string textFrom(size_t first) const;
    };
    // A command returns false with `error` saying what went wrong; the runner adds the line.
    using Command = std::function<bool(ScriptRunner& runner, const Line& line, std::string& error)>;
    // Reads the text (or frame name) of the node kinds it knows; false for others.
    using NodeReader = std::function<bool(const Node* node, std::string& out)>;

    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Relative screenshot and dump paths are taken from here (default: the working folder).
    void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
    // Draw every stepped frame instead of only for screenshots.
    void setDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    // What one frame of dt seconds runs; by default Director::mainLoop(dt, drawEveryFrame).
    // An application loop passes its own step so that its per-frame services run too.
    void setFrameStepper(std::function<void(float dt)> stepper) { stepper_ = std::move(stepper); }
    // Adds or replaces a command.
    void registerCommand(const std::string& name, Command command);
    // Node kinds of the game or the UI layer whose text dumps and `expect text` should see.
    void addTextReader(NodeReader reader);
    // Hears each line just before its command runs (a recorder keeps the lines that change the game other than by input).
    void setLineObserver(std::function<void(const Line& line)> observer) { lineObserver_ = std::move(observer); }

    bool runFile(const std::string& path);
    // Runs each line as it arrives and answers it on `answers` with one line: "ok", or the
    // failure ("script:<line>: ..."). A failure does not stop the stream. True when every
    // line passed. Ends at the end of input or when the application is asked to quit.
    bool runStream(std::istream& in, std::ostream& answers);
    // name labels the script in the log. Both end early, with success, once the game has
    // ended itself (the director's end, as the quit dialog's Exit asks): the rest is not
    // played, as the program would not be there to play it.
    bool run(const std::string& script, const std::string& name = "script");
    // "script:<line>: ..." of the failure, empty after a successful run.
    const std::string& getError() const { return error_; }

    // --- what commands build on -------------------------------------------------------------
    // Runs one script line now, as the script would (a command that generates lines).
    bool runCommand(const std::string& text, std::string& error);
    // First node of that name in pre-order of the running scene, or null.
    Node* findNode(const std::string& name) const;
    // "x,y" is a design point; anything else names a node, whose centre in world space is taken.
    bool resolvePoint(const std::string& target, Vec2& point, std::string& error) const;
    void touch(EventTouch::Phase phase, const Vec2& point);
    // Steps whole frames of kFrameSeconds, as many as fit the time (rounded).
    void stepSeconds(float seconds);
    void stepFrame();
    std::string outputPath(const std::string& file) const;
    // Where `dump -` writes its line (default: standard output).
    void setStandardOutput(std::ostream* out) { stdout_ = out; }
    std::ostream& standardOutput() const;
    bool readText(const Node* node, std::string& text) const;
    // The running scene as JSON: type, name, tag, position, visible, opacity, frame, text, children.
    std::string dumpScene(bool compact = false) const;
    bool logContains(const std::string& text) const;
    // One line of script text, numbered as the line it came from (`repeat` runs its lines here).
    bool runLine(const std::string& text, int number, std::string& error);

private:
    struct LogCapture;

    std::map<std::string, Command> commands_;
    std::vector<NodeReader> textReaders_;
    std::function<void(float dt)> stepper_;
    std::function<void(const Line& line)> lineObserver_;
    std::unique_ptr<LogCapture> log_;
    std::string outputFolder_;
    std::string error_;
    std::ostream* stdout_ = nullptr;
    bool drawEveryFrame_ = false;
};

}  // namespace eng
