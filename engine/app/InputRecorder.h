#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/event/InputObserver.h"

namespace eng {

class EventDispatcher;
class Scheduler;

// Writes the player's input as an automation script as it comes in: each touch, back key
// and tilt at the frame it came in, with waits between frames, so that playing the file
// back feeds the game the same input at the same frames. Every line is flushed as it is
// written: a run that crashes still leaves its input up to the crash.
// Only the first finger (id 0, the mouse) is written; other fingers are left out with one
// comment line, since scripts speak for one finger. Keys other than back are not written
// (the game hears no other); back is written when it is released, where the game acts.
class InputRecorder : public InputObserver {
public:
    // Frames run so far; by default the director's count.
    using FrameCounter = std::function<unsigned()>;

    explicit InputRecorder(FrameCounter frames = {});
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or truncates) the file. False with `error` when it cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // Comment lines ("# " is added), then "# options: <options>".
    void writeHeader(const std::vector<std::string>& comments, const std::string& options);
    // A script line of its own at the current frame (progress to start from, a note).
    void writeLine(const std::string& line);
    // Starts and stops hearing the dispatcher's input (and its accelerometer's).
    void attach(EventDispatcher* dispatcher);
    void detach();
    // Also writes the wait to the frame now once a second of frames, input or not, so that a
    // file cut short by a crash still plays up to about its last second.
    void keepUpWith(Scheduler* scheduler);
    // Writes the wait to the frame now and closes the file; later input is not written.
    void finish();

    void touchCameIn(EventTouch::Phase phase, int id, const Vec2& point) override;
    void keyCameIn(KeyCode code, bool pressed) override;
    void tiltCameIn(double x, double y, double z) override;

    // "wait <seconds>" lines that step exactly `frames` frames of 1/60 s when played.
    static std::vector<std::string> waitLines(unsigned frames);

private:
    void catchUp();
    void put(const std::string& line);

    FrameCounter frames_;
    std::FILE* file_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    unsigned written_ = 0;
    bool otherFingerNoted_ = false;
};

}  // namespace eng
