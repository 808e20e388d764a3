#pragma once

// One row of the frame table: a screen in one state, how to reach it and what keeps the
// moment going from frame to frame.

#include <functional>
#include <utility>
#include <vector>

namespace eng {
class Application;
}

namespace frames {

struct Row {
    using Enter = std::function<bool(eng::Application&)>;
    using Busy = std::function<void(int frame)>;
    using Leave = std::function<void(eng::Application&)>;
    Row(const char* screen, const char* state, Enter enter, Busy busy = {}, int window = 0, Leave leave = {})
        : screen(screen), state(state), enter(std::move(enter)), busy(std::move(busy)), window(window),
          leave(std::move(leave)) {}

    const char* screen;
    const char* state;
    // Shows the state from wherever the previous row left the game; false when it failed.
    Enter enter;
    // Runs before every timed frame, when set; `frame` counts from 0 in each showing.
    Busy busy;
    // A moment that passes (a fly-in, a pop-up): frames of one showing, after which `leave`
    // runs (when set) and the moment is entered again. 0: one showing lasts the whole row.
    int window = 0;
    Leave leave;
};

std::vector<Row> menuRows();
std::vector<Row> treatmentRows();
std::vector<Row> resultRows();
std::vector<Row> arcadeRows();
std::vector<Row> kitRows();

}  // namespace frames
