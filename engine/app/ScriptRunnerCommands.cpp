/*
 * Supplies the built-in script commands as a table of rules, each with its argument limits, usage
 * text and handler. Registration wraps each rule in a function that checks the argument count
 * first and only then calls the handler, so handlers index their arguments without testing for
 * them. `expect` repeats the pattern with a second table keyed by its second word. Handlers act
 * through the runner and the director, and on failure return false with a message to which the
 * runner adds the line number. `monkey` and `repeat` feed lines back into the runner.
 */
#include "engine/app/ScriptRunnerCommands.h"

#include "engine/app/Application.h"
#include "engine/app/MonkeyInput.h"
#include "engine/app/ScriptRunnerDump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "engine/base/Log.h"
#include "engine/event/Accelerometer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

using Line = ScriptRunner::Line;
using Phase = EventTouch::Phase;
using Handler = bool (*)(ScriptRunner&, const Line&, std::string&);

// Accepts the text only if strtod uses all of it and the value is finite. `out` is written even on
// failure, so it means nothing unless this returns true.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// An hour of game time is more than any scene needs; a longer wait or drag is a typo, and
// would step frames for days.
constexpr double kMaxGameSeconds = 3600.0;
// As the command line's --size.
constexpr int kMaxFrameSide = 16384;

// Argument `index` of the line as a duration in game seconds.
bool seconds(const Line& line, size_t index, float& out, std::string& error) {
    const std::string& text = line.args[index];
    double value = 0;
    // Negative times are refused here along with text that is no number; zero is allowed.
    if (!number(text, value) || value < 0) {
        error = "'" + text + "' is not a number of seconds";
        return false;
    }
    if (value > kMaxGameSeconds) {
        error = line.args[0] + " of " + text + " s is longer than the limit of 3600 s of game time";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

std::string parentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    // "shots/a.png" gives "shots"; "a.png" and "/a.png" both give an empty string, which the
    // caller takes as no folder to create.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool writeFileFolder(const std::string& path, std::string& error) {
    std::string folder = parentFolder(path);
    if (folder.empty() || FileUtils::getInstance()->isDirectoryExist(folder) ||
        FileUtils::getInstance()->createDirectory(folder))
        return true;
    error = "can't create the folder of " + path;
    return false;
}

// Node and ancestors all visible: what a player could see.
bool shownOnScreen(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// --- touches and keys ------------------------------------------------------------------

bool touchAt(ScriptRunner& r, const Line& line, std::string& error, std::initializer_list<Phase> phases) {
    // The point is resolved once, before the first touch, so a node that moves or goes away on
    // BEGAN still gets its ENDED at the same place.
    Vec2 point;
    if (!r.resolvePoint(line.args[1], point, error)) return false;
    for (Phase phase : phases) r.touch(phase, point);
    return true;
}

bool tap(ScriptRunner& r, const Line& line, std::string& error) {
    // Both phases go out with no frame between them, so the scene does not update while the finger
    // is down; `press`, `wait` and `release` make a longer hold.
    return touchAt(r, line, error, {Phase::BEGAN, Phase::ENDED});
}
bool press(ScriptRunner& r, const Line& line, std::string& error) { return touchAt(r, line, error, {Phase::BEGAN}); }
bool move(ScriptRunner& r, const Line& line, std::string& error) { return touchAt(r, line, error, {Phase::MOVED}); }
bool release(ScriptRunner& r, const Line& line, std::string& error) {
    return touchAt(r, line, error, {Phase::ENDED});
}
// The system took the touch away (the window lost focus in the middle of a drag).
bool cancel(ScriptRunner& r, const Line& line, std::string& error) {
    return touchAt(r, line, error, {Phase::CANCELLED});
}

bool drag(ScriptRunner& r, const Line& line, std::string& error) {
    Vec2 from, to;
    float duration = 0.5f;
    // Both ends are fixed before the finger goes down; a target that moves during the drag is not
    // followed.
    if (!r.resolvePoint(line.args[1], from, error) || !r.resolvePoint(line.args[2], to, error)) return false;
    if (line.args.size() > 3 && !seconds(line, 3, duration, error)) return false;
    // At least one frame, so a drag of 0 s still sends a MOVED and the division below has no zero
    // divisor.
    long frames = std::max(1L, std::lround(duration / ScriptRunner::kFrameSeconds));
    r.touch(Phase::BEGAN, from);
    // A drag of 0.05 s takes 3 frames and moves to 1/3, 2/3 and the whole of the way, so the last
    // MOVED and the ENDED are at the same point. Each frame runs before its move, which lets the
    // scene see the BEGAN first.
    for (long i = 1; i <= frames; ++i) {
        r.stepFrame();
        // The game ended under the finger: no more input, as the program would be gone.
        if (Director::getInstance()->isEndRequested()) return true;
        r.touch(Phase::MOVED, from + (to - from) * (float(i) / float(frames)));
    }
    r.touch(Phase::ENDED, to);
    return true;
}

bool back(ScriptRunner&, const Line&, std::string&) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Sends the press and the release together, so handlers of either one hear it.
    events->dispatchKey(KeyCode::KEY_BACK, true);
    events->dispatchKey(KeyCode::KEY_BACK, false);
    return true;
}

bool tilt(ScriptRunner&, const Line& line, std::string& error) {
    // An omitted z stays 0. The rule allows at most three values, which keeps the index inside the
    // array.
    double g[3] = {0, 0, 0};
    for (size_t i = 1; i < line.args.size(); ++i) {
        if (number(line.args[i], g[i - 1])) continue;
        error = "'" + line.args[i] + "' is not a tilt in g";
        return false;
    }
    // Set only after every value has been read, so a bad one leaves the tilt as it was.
    Accelerometer::getInstance()->setAcceleration(g[0], g[1], g[2]);
    return true;
}

// --- the monkey -------------------------------------------------------------------------

// More events than this in one line is a typo; an hour of play is about 10,000.
constexpr unsigned long kMaxMonkeyEvents = 1000000;

bool wholeNumber(const std::string& text, unsigned long long limit, unsigned long long& out) {
    // strtoull would accept leading blanks and a sign, and turn "-1" into a huge number, so
    // anything but digits is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull reports overflow only through errno and does not clear it on success, so an older
    // error must be wiped first.
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && out <= limit;
}

// Seeded random input aimed at what takes touches in the running scene, one event at a
// time, each followed by a frame so that the scene answers before the next one aims.
bool monkey(ScriptRunner& r, const Line& line, std::string& error) {
    unsigned long long seed = 0, count = 0;
    if (!wholeNumber(line.args[1], ~0ull, seed)) {
        error = "'" + line.args[1] + "' is not a seed (a whole number of 0 or more)";
        return false;
    }
    if (!wholeNumber(line.args[2], kMaxMonkeyEvents, count)) {
        error = "'" + line.args[2] + "' is not a number of events (0 to 1000000)";
        return false;
    }
    Director* director = Director::getInstance();
    // Taken once: a change of the visible area during the run does not move the region for random
    // points, while the targets are gathered afresh for each event.
    const Rect area{director->getVisibleOrigin(), director->getVisibleSize()};
    MonkeyInput input(seed, area);
    for (unsigned long long i = 0; i < count; ++i) {
        // Leaves the loop as a success. The caller's own check decides what a quit or an ended
        // game means for the rest of the script.
        if (Application::isQuitRequested() || director->isEndRequested()) break;
        const std::string event = input.next(touchTargets(director->getRunningScene()));
        // Goes through the same path as a written line, so a line observer hears each generated
        // event as well as the `monkey` line itself.
        if (!r.runCommand(event, error)) {
            error = "monkey event " + std::to_string(i + 1) + " (" + event + "): " + error;
            return false;
        }
        // Drags and waits have already stepped frames of their own; this one comes on top.
        r.stepFrame();
    }
    return true;
}

// --- time, pictures, dumps, log ----------------------------------------------------------

bool wait(ScriptRunner& r, const Line& line, std::string& error) {
    float duration = 0;
    if (!seconds(line, 1, duration, error)) return false;
    r.stepSeconds(duration);
    return true;
}

// The frame (a headless target in pixels, or the window in screen units) takes a new size,
// as when the player resizes or maximises the window; the screens follow its shape.
bool resize(ScriptRunner&, const Line& line, std::string& error) {
    const std::string& text = line.args[1];
    int width = 0, height = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "800x600" converts two items and passes, "800x600px"
    // converts three and "800" only one, and both are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width < 1 || height < 1 ||
        width > kMaxFrameSide || height > kMaxFrameSide) {
        error = "'" + text + "' is not a frame size WxH (1 to " + std::to_string(kMaxFrameSide) + " each)";
        return false;
    }
    Application* app = Application::current();
    if (!app || !app->setFrameSize(width, height)) {
        error = "can't resize the frame to " + text;
        return false;
    }
    return true;
}

bool screenshot(ScriptRunner& r, const Line& line, std::string& error) {
    // A running application reads the frame before presenting it, which a window needs.
    if (Application* app = Application::current()) {
        std::string path = r.outputPath(line.args[1]);
        if (!writeFileFolder(path, error)) return false;
        if (app->screenshot(path)) return true;
        error = "can't write " + path;
        return false;
    }
    Director* director = Director::getInstance();
    RenderDevice* device = director->getRenderDevice();
    if (!device) {
        error = "screenshot needs a render device (window or headless backend)";
        return false;
    }
    // Stepped frames may have gone undrawn, so the scene is drawn now for the pixels to match the
    // current state.
    director->drawScene();
    Image image;
    std::string path = r.outputPath(line.args[1]);
    if (!device->readPixels(image)) {
        error = "the render device can't read back pixels";
        return false;
    }
    if (!writeFileFolder(path, error)) return false;
    if (!image.saveToPNG(path)) {
        error = "can't write " + path;
        return false;
    }
    return true;
}

bool dump(ScriptRunner& r, const Line& line, std::string& error) {
    if (line.args[1] == "-") {
        // Flushed at once, so a program reading the output through a pipe gets the dump without
        // waiting for the buffer to fill.
        r.standardOutput() << r.dumpScene(true) << std::flush;
        return true;
    }
    std::string path = r.outputPath(line.args[1]);
    // The folder comes first because the write is tried only once it exists.
    if (writeFileFolder(path, error) && FileUtils::getInstance()->writeStringToFile(r.dumpScene(), path)) return true;
    // A failed folder has already left its own message, which is kept.
    if (error.empty()) error = "can't write " + path;
    return false;
}

bool logText(ScriptRunner&, const Line& line, std::string&) {
    logLine(line.textFrom(1));
    return true;
}

// --- expectations ----------------------------------------------------------------------

bool expectNode(ScriptRunner& r, const Line& line, std::string& error) {
    const std::string& what = line.args[1];
    const std::string& name = line.args[2];
    Node* node = r.findNode(name);
    // Handled before the null test below, since this is the one kind that passes when the node is
    // not found.
    if (what == "missing") {
        if (node) error = "expected no node named '" + name + "', but there is one";
        return !node;
    }
    if (!node) {
        error = "expected node '" + name + "' to " + (what == "exists" ? "exist" : "be " + what) +
                ", but there is no such node";
        return false;
    }
    // For "hidden" the left side is false, so it matches when the node is not shown. A visible
    // node under a hidden ancestor therefore counts as hidden.
    if (what == "exists" || (what == "visible") == shownOnScreen(node)) return true;
    error = "expected node '" + name + "' to be " + what + ", but it is " + (what == "visible" ? "hidden" : "visible");
    return false;
}

bool expectText(ScriptRunner& r, const Line& line, std::string& error) {
    const std::string& name = line.args[2];
    // Unquoted words are joined again by single spaces, so text with several blanks in a row needs
    // quotes. With no words the expected text is empty.
    std::string expected = line.textFrom(3), actual;
    Node* node = r.findNode(name);
    if (!node) {
        error = "expected node '" + name + "' to have text '" + expected + "', but there is no such node";
        return false;
    }
    // A node that shows no text shows the empty text.
    if (!r.readText(node, actual) && !expected.empty()) {
        error = "expected node '" + name + "' to have text '" + expected + "', but it shows no text";
        return false;
    }
    if (actual == expected) return true;
    error = "expected node '" + name + "' to have text '" + expected + "', but it has '" + actual + "'";
    return false;
}

bool sameSetting(const std::string& stored, const std::string& expected) {
    double a = 0, b = 0;
    // Numbers are compared by value, so "0.5" matches "0.50". The tolerance is 0.000001 for
    // expected values up to 1 in size and grows with larger ones: for 1000 it is 0.001. If either
    // side is not a number, the strings must be equal.
    if (number(stored, a) && number(expected, b)) return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    return stored == expected;
}

bool expectSetting(ScriptRunner&, const Line& line, std::string& error) {
    const std::string& key = line.args[2];
    std::string expected = line.textFrom(3);
    UserDefault* store = UserDefault::getInstance();
    // Asked first, so a key that was never stored gets its own message instead of being compared
    // through a default value.
    if (!store->hasKey(key)) {
        error = "expected setting '" + key + "' to be '" + expected + "', but it is not set";
        return false;
    }
    std::string stored = store->getStringForKey(key);
    if (sameSetting(stored, expected)) return true;
    error = "expected setting '" + key + "' to be '" + expected + "', but it is '" + stored + "'";
    return false;
}

bool expectLog(ScriptRunner& r, const Line& line, std::string& error) {
    std::string text = line.textFrom(2);
    if (r.logContains(text)) return true;
    error = "expected a log line containing '" + text + "'";
    return false;
}

// One row of a command or expectation table. `run` relies on the count having been checked against
// the limits, so a minimum set too low lets its handler read past the arguments.
struct Rule {
    const char* name;
    size_t minArgs, maxArgs;  // after the command (and the kind, for expect)
    const char* usage;
    Handler run;
};

// Stands for no practical limit; a line with more words than this is still refused with the usage
// text.
constexpr size_t kMany = 1000;

bool expectFrame(ScriptRunner& r, const Line& line, std::string& error) {
    const std::string& name = line.args[2];
    const std::string& expected = line.args[3];
    Node* node = r.findNode(name);
    std::string actual;
    if (!node) {
        error = "expected node '" + name + "' to show frame '" + expected + "', but there is no such node";
        return false;
    }
    // False covers both a node that is no sprite and one whose frame has no name to read.
    if (!readSpriteFrameName(node, actual)) {
        error = "expected node '" + name + "' to show frame '" + expected + "', but it shows no named frame";
        return false;
    }
    if (actual == expected) return true;
    error = "expected node '" + name + "' to show frame '" + expected + "', but it shows '" + actual + "'";
    return false;
}

// The first four kinds share one handler, which reads the kind again from the line; a new kind
// added with it needs its own case there.
const Rule kExpectations[] = {
    {"exists", 1, 1, "expect exists <name>", expectNode},
    {"visible", 1, 1, "expect visible <name>", expectNode},
    {"hidden", 1, 1, "expect hidden <name>", expectNode},
    {"missing", 1, 1, "expect missing <name>", expectNode},
    {"text", 1, kMany, "expect text <name> [text]", expectText},
    {"frame", 2, 2, "expect frame <name> <frame>", expectFrame},
    {"setting", 2, kMany, "expect setting <key> <value>", expectSetting},
    {"log", 1, kMany, "expect log <text>", expectLog},
};

bool checkCount(const Rule& rule, size_t given, std::string& error) {
    if (given >= rule.minArgs && given <= rule.maxArgs) return true;
    error = std::string("usage: ") + rule.usage;
    return false;
}

bool expect(ScriptRunner& r, const Line& line, std::string& error) {
    for (const Rule& rule : kExpectations) {
        if (line.args[1] != rule.name) continue;
        // Leaves out "expect" and the kind: `expect text title` has three words and gives 1,
        // enough for `text`. The subtraction can't wrap, because the command's own rule demands at
        // least the kind.
        return checkCount(rule, line.args.size() - 2, error) && rule.run(r, line, error);
    }
    error = "unknown expectation '" + line.args[1] + "'";
    return false;
}

// More rounds than any play needs: a larger count is a typo.
constexpr int kMaxRepeats = 10000;

// repeat <n> <line>...: each quoted line in turn, n times; the first failure stops it.
bool repeat(ScriptRunner& r, const Line& line, std::string& error) {
    double count = 0;
    // The count is read as a double, so "1e3" is accepted as 1000, while 2.5 fails the comparison
    // with its floor.
    if (!number(line.args[1], count) || count < 1 || count > kMaxRepeats || count != std::floor(count)) {
        error = "'" + line.args[1] + "' is not a count from 1 to " + std::to_string(kMaxRepeats);
        return false;
    }
    for (int round = 1; round <= static_cast<int>(count); ++round)
        for (size_t i = 2; i < line.args.size(); ++i) {
            // Tested before each inner line, with the same outcomes as in a script: a quit is a
            // failure, the game's own end a success.
            if (Application::isQuitRequested()) {
                error = "stopped: the game was asked to quit";
                return false;
            }
            if (Director::getInstance()->isEndRequested()) return true;
            std::string inner;
            // Inner lines keep the number of the `repeat` line. They report into a string of their
            // own, so the message can name the round and the line; a nested `repeat` adds its part
            // in the same way.
            if (r.runLine(line.args[i], line.number, inner)) continue;
            error = "round " + std::to_string(round) + " of " + line.args[1] + ", '" + line.args[i] + "': " + inner;
            return false;
        }
    return true;
}

// Limits count the words after the command, so `drag A B` gives 2 and the seconds are optional.
// For `expect` the row only ensures a kind is present; the table above then checks that kind's own
// count.
const Rule kCommands[] = {
    {"tap", 1, 1, "tap <name|x,y>", tap},
    {"press", 1, 1, "press <name|x,y>", press},
    {"move", 1, 1, "move <name|x,y>", move},
    {"release", 1, 1, "release <name|x,y>", release},
    {"cancel", 1, 1, "cancel <name|x,y>", cancel},
    {"drag", 2, 3, "drag <from> <to> [seconds]", drag},
    {"back", 0, 0, "back", back},
    {"tilt", 2, 3, "tilt <x> <y> [z]", tilt},
    {"wait", 1, 1, "wait <seconds>", wait},
    {"monkey", 2, 2, "monkey <seed> <events>", monkey},
    {"resize", 1, 1, "resize <width>x<height>", resize},
    {"screenshot", 1, 1, "screenshot <file.png>", screenshot},
    {"dump", 1, 1, "dump <file.json>", dump},
    {"log", 1, kMany, "log <text>", logText},
    {"expect", 1, kMany, "expect exists|visible|hidden|missing|text|frame|setting|log ...", expect},
    {"repeat", 2, kMany, "repeat <count> <line> [line...]", repeat},
};

}  // namespace

void registerBuiltinScriptCommands(ScriptRunner& runner) {
    for (const Rule& rule : kCommands) {
        // The reference is to a row of the static table, not to a copy made by the loop, so it
        // stays valid for as long as the runner keeps the command.
        runner.registerCommand(rule.name, [&rule](ScriptRunner& r, const Line& line, std::string& error) {
            // The line has at least the command word, since the runner skips empty lines, so the
            // subtraction can't wrap.
            return checkCount(rule, line.args.size() - 1, error) && rule.run(r, line, error);
        });
    }
}

}  // namespace eng
