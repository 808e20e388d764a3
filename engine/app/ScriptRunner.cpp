/*
 * Plays script text line by line: each line is split into words, its first word is looked up in
 * the command table, and the command found does the work through the runner's helpers. run() stops
 * at the first failure, while runStream() answers each line and goes on; both go through
 * runLine(), as do commands that generate lines of their own. Frames advance only in stepFrame(),
 * which the time helpers call. Log lines reach logContains() through a sink installed for the
 * runner's lifetime and guarded by a mutex.
 */
#include "engine/app/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/ScriptRunnerCommands.h"
#include "engine/app/ScriptRunnerDump.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
// The game ended itself (the quit dialog's Exit): the run ends there, as the program does.
bool gameEnded(int number, const std::string& name) {
    if (!Director::getInstance()->isEndRequested()) return false;
    logInfo("script:%d: the game has ended; the rest of %s is not played", number, name.c_str());
    return true;
}


// Splits on blanks; "double quotes" keep blanks and \" or \\ inside them; a '#' that starts
// a word outside quotes starts a comment.
bool splitWords(const std::string& text, std::vector<std::string>& words, std::string& error) {
    // A quote counts only at the start of a word: "a b" is one word, while x"a b" is split at the
    // blank into two, quotes kept. A word may follow a closing quote without a blank between them.
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) { ++i; continue; }
        if (text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the loop.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                word += text[i];
            }
            if (i >= text.size()) {
                error = "unterminated quote";
                return false;
            }
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        // A pair of quotes with nothing inside arrives here as an empty word and still counts as
        // an argument.
        words.push_back(std::move(word));
    }
    return true;
}

bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtof stops at the first character it can't use, so the end pointer must reach the end of
    // the text: "12px" is refused, and so are "inf" and "nan" by the finite test.
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

Node* findInPreOrder(Node* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren())
        if (Node* found = findInPreOrder(child, name)) return found;
    return nullptr;
}

}  // namespace

// Collects log lines (worker threads log too) and passes them on to the sink it replaced.
struct ScriptRunner::LogCapture {
    std::mutex mutex;
    std::vector<std::string> lines;
    LogSink previous;

    LogCapture() {
        // Held while installing: a line logged meanwhile waits until `previous` is known.
        std::lock_guard<std::mutex> lock(mutex);
        previous = setLogSink([this](const std::string& line) {
            LogSink next;
            {
                // The lock covers only the list and the copy of `previous`; the earlier sink is
                // called after it is released, so a slow sink does not hold up other threads that
                // log.
                std::lock_guard<std::mutex> hold(mutex);
                lines.push_back(line);
                next = previous;
            }
            if (next) next(line);
        });
    }
    // The sink holds a pointer to this object, so it must be replaced before the object goes.
    ~LogCapture() { setLogSink(previous); }
};

std::string ScriptRunner::Line::textFrom(size_t first) const {
    std::string text;
    for (size_t i = first; i < args.size(); ++i) text += (i > first ? " " : "") + args[i];
    return text;
}

// The capture is built before the body runs, so lines logged while commands are registered are
// already collected.
ScriptRunner::ScriptRunner() : log_(std::make_unique<LogCapture>()) {
    registerBuiltinScriptCommands(*this);
    // Added first, so readers added later are asked only about nodes that this one declines.
    addTextReader(readEngineNodeText);
}

// Defined here because unique_ptr needs the complete LogCapture to delete it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::registerCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void ScriptRunner::addTextReader(NodeReader reader) { textReaders_.push_back(std::move(reader)); }

bool ScriptRunner::runFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->readFile(path, bytes)) {
        error_ = "script: can't read " + path;
        logLine(error_);
        return false;
    }
    return run(std::string(bytes.begin(), bytes.end()), path);
}

bool ScriptRunner::run(const std::string& script, const std::string& name) {
    error_.clear();
    std::istringstream in(script);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::string error;
        // A request to quit fails the script, unlike the game's own end below, which counts as
        // success.
        if (Application::isQuitRequested()) {
            error_ = "script:" + std::to_string(number) + ": stopped: the game was asked to quit";
            logLine(error_ + " (" + name + ")");
            return false;
        }
        if (gameEnded(number, name)) return true;
        if (runLine(text, number, error)) continue;
        error_ = "script:" + std::to_string(number) + ": " + error;
        logLine(error_ + " (" + name + ")");
        return false;
    }
    return true;
}

bool ScriptRunner::runStream(std::istream& in, std::ostream& answers) {
    error_.clear();
    bool allPassed = true;
    std::string text;
    // The quit test comes before getline, so no further line is waited for once a quit was asked.
    for (int number = 1; !Application::isQuitRequested() && std::getline(in, text); ++number) {
        std::string error;
        if (gameEnded(number, "standard input")) break;
        if (runLine(text, number, error)) {
            answers << "ok" << std::endl;
            continue;
        }
        allPassed = false;
        // Later failures overwrite this, so getError() gives the last one of the stream.
        error_ = "script:" + std::to_string(number) + ": " + error;
        logLine(error_ + " (standard input)");
        answers << error_ << std::endl;
    }
    return allPassed;
}

std::ostream& ScriptRunner::standardOutput() const { return stdout_ ? *stdout_ : std::cout; }

bool ScriptRunner::runLine(const std::string& text, int number, std::string& error) {
    Line line;
    line.number = number;
    if (!splitWords(text, line.args, error)) return false;
    // Blank and comment lines pass without reaching the observer.
    if (line.args.empty()) return true;
    auto it = commands_.find(line.args[0]);
    if (it == commands_.end()) {
        error = "unknown command '" + line.args[0] + "'";
        return false;
    }
    // A copy: a command may register or replace commands while it runs.
    Command command = it->second;
    if (lineObserver_) lineObserver_(line);
    return command(*this, line, error);
}

// Generated text has no line in a script, so it is numbered 0.
bool ScriptRunner::runCommand(const std::string& text, std::string& error) { return runLine(text, 0, error); }

Node* ScriptRunner::findNode(const std::string& name) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? findInPreOrder(scene, name) : nullptr;
}

bool ScriptRunner::resolvePoint(const std::string& target, Vec2& point, std::string& error) const {
    // A comma alone does not make a point: "Door 1,2" fails the number test and is then looked up
    // as a node name.
    size_t comma = target.find(',');
    if (comma != std::string::npos && parseFloat(target.substr(0, comma), point.x) &&
        parseFloat(target.substr(comma + 1), point.y))
        return true;
    Node* node = findNode(target);
    if (!node && comma != std::string::npos) {
        error = "'" + target + "' is not a design point x,y (two numbers) nor a node name";
        return false;
    }
    if (!node) {
        error = "no node named '" + target + "' in the running scene";
        return false;
    }
    const Size& size = node->getContentSize();
    point = node->convertToWorldSpace({size.width / 2, size.height / 2});
    return true;
}

void ScriptRunner::touch(EventTouch::Phase phase, const Vec2& point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, point);
}

void ScriptRunner::stepFrame() {
    // Once the game has ended no frame runs, so a recording of the run replays to the same frame.
    if (Director::getInstance()->isEndRequested()) return;
    if (stepper_) stepper_(kFrameSeconds);
    else Director::getInstance()->mainLoop(kFrameSeconds, drawEveryFrame_);
}

void ScriptRunner::stepSeconds(float seconds) {
    // Rounds to the nearest frame: 0.02 s is 1.2 frames and steps one, while 0.008 s is 0.48 and
    // steps none.
    long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames && !Application::isQuitRequested(); ++i) stepFrame();
}

std::string ScriptRunner::outputPath(const std::string& file) const {
    if (FileUtils::isAbsolutePath(file) || outputFolder_.empty()) return file;
    return outputFolder_.back() == '/' ? outputFolder_ + file : outputFolder_ + "/" + file;
}

bool ScriptRunner::readText(const Node* node, std::string& text) const {
    // The first reader that knows the node wins, in the order they were added.
    for (const auto& reader : textReaders_)
        if (reader(node, text)) return true;
    return false;
}

std::string ScriptRunner::dumpScene(bool compact) const {
    return dumpSceneJson(
        Director::getInstance()->getRunningScene(),
        [this](const Node* node, std::string& text) { return readText(node, text); }, compact);
}

bool ScriptRunner::logContains(const std::string& text) const {
    // Worker threads may be adding lines meanwhile. The search covers all lines since
    // construction, not just those of the current run.
    std::lock_guard<std::mutex> lock(log_->mutex);
    for (const auto& line : log_->lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
