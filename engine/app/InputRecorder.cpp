/*
 * Writes the input the game receives as a text script of touches, back keys, tilts and the waits
 * between them. Dispatcher callbacks go through writeLine(), which first writes the frames passed
 * since written_, the frame the script has reached, as wait lines. Call open() before attach() and
 * keepUpWith(), because it begins with finish(), which detaches both.
 */
#include "engine/app/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace eng {
namespace {

constexpr unsigned kFramesPerSecond = 60;
// The longest wait a script takes is an hour of game time.
constexpr unsigned kMaxWaitFrames = 3600 * kFramesPerSecond;

// Nine significant digits bring a float back exactly when the script reads it.
std::string point(const Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g,%.9g", p.x, p.y);
    return text;
}

// The verbs are indexed by phase, so their order must match the enum; the assertion pins the two
// ends.
const char* touchVerb(EventTouch::Phase phase) {
    static constexpr const char* kVerbs[] = {"press", "move", "release", "cancel"};
    static_assert(int(EventTouch::Phase::BEGAN) == 0 && int(EventTouch::Phase::CANCELLED) == 3);
    return kVerbs[int(phase)];
}

}  // namespace

InputRecorder::InputRecorder(FrameCounter frames) : frames_(std::move(frames)) {
    if (!frames_) frames_ = [] { return Director::getInstance()->getTotalFrames(); };
}

InputRecorder::~InputRecorder() { finish(); }

bool InputRecorder::open(const std::string& path, std::string& error) {
    finish();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "can't write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Waits count from the moment of opening, so frames played earlier don't appear in the script.
    written_ = frames_();
    otherFingerNoted_ = false;
    return true;
}

void InputRecorder::writeHeader(const std::vector<std::string>& comments, const std::string& options) {
    for (const std::string& c : comments) put("# " + c);
    put("# options: " + options);
}

void InputRecorder::writeLine(const std::string& line) {
    catchUp();
    put(line);
}

void InputRecorder::attach(EventDispatcher* dispatcher) {
    detach();
    dispatcher_ = dispatcher;
    if (dispatcher_) dispatcher_->setInputObserver(this);
}

void InputRecorder::detach() {
    // Another observer may have taken the place since attach(); it is left there.
    if (dispatcher_ && dispatcher_->getInputObserver() == this) dispatcher_->setInputObserver(nullptr);
    dispatcher_ = nullptr;
    if (scheduler_) scheduler_->unscheduleUpdate(this);
    scheduler_ = nullptr;
}

void InputRecorder::keepUpWith(Scheduler* scheduler) {
    if (scheduler_) scheduler_->unscheduleUpdate(this);
    scheduler_ = scheduler;
    if (!scheduler_) return;
    scheduler_->scheduleUpdate(
        [this](float) {
            // Writes long waits while nothing happens: with written_ at 100, frame 160 adds "wait
            // 1.000000". A run cut short thus loses only about the last second of idling.
            if (frames_() >= written_ + kFramesPerSecond) catchUp();
        },
        this, 0, false);
}

void InputRecorder::finish() {
    detach();
    if (!file_) return;
    // Records the idle frames after the last input, so the script lasts as long as the session.
    catchUp();
    std::fclose(file_);
    file_ = nullptr;
}

void InputRecorder::touchCameIn(EventTouch::Phase phase, int id, const Vec2& p) {
    if (!file_) return;
    if (id != 0) {
        if (otherFingerNoted_) return;
        otherFingerNoted_ = true;
        writeLine("# touches of a second finger came in; only the first finger is recorded");
        return;
    }
    writeLine(std::string(touchVerb(phase)) + " " + point(p));
}

// Only the release of the back key is written, one line per press; other keys leave no trace.
void InputRecorder::keyCameIn(KeyCode code, bool pressed) {
    if (file_ && code == KeyCode::KEY_BACK && !pressed) writeLine("back");
}

void InputRecorder::tiltCameIn(double x, double y, double z) {
    if (!file_) return;
    char text[96];
    // Seventeen significant digits bring a double back exactly.
    std::snprintf(text, sizeof text, "tilt %.17g %.17g %.17g", x, y, z);
    writeLine(text);
}

// Splits a wait into pieces a script accepts: 90 frames give "wait 1.500000", and 216060 give
// "wait 3600.000000" and "wait 1.000000". Zero frames give no line.
std::vector<std::string> InputRecorder::waitLines(unsigned frames) {
    std::vector<std::string> lines;
    while (frames > 0) {
        const unsigned chunk = frames < kMaxWaitFrames ? frames : kMaxWaitFrames;
        frames -= chunk;
        // Six decimals: the script rounds seconds to the nearest frame, and the error here
        // stays far below half a frame.
        char text[48];
        std::snprintf(text, sizeof text, "wait %.6f", double(chunk) / kFramesPerSecond);
        lines.emplace_back(text);
    }
    return lines;
}

void InputRecorder::catchUp() {
    const unsigned now = frames_();
    // Inputs within one frame get no wait between them.
    if (now <= written_) return;
    for (const std::string& line : waitLines(now - written_)) put(line);
    written_ = now;
}

void InputRecorder::put(const std::string& line) {
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // Flushed line by line, so that what was recorded survives if the program dies.
    std::fflush(file_);
}

}  // namespace eng
