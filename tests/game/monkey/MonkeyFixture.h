#pragma once

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ScriptRunner.h"
#include "engine/base/Types.h"
#include "game/GameFixture.h"
#include "game/app/AppDelegate.h"

namespace eng {
class Node;
}
class BaseLayer;

// What the title holds when nothing else is open: the figures a run must come back to.
struct LiveCounts {
    size_t nodes = 0, textures = 0, listeners = 0;
    std::vector<std::string> textureKeys;
};

// The whole game launched in-process as the desktop program launches it (host shell with its
// overlays, kit, logo, title), driven by script lines on the virtual clock. The helpers are
// public so that the table of screens can open each one the way a player gets there.
class MonkeyFixture : public GameFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // Runs one script line and keeps it for the failure report; false when the line failed.
    bool play(const std::string& line);
    void settle(float seconds) { play("wait " + std::to_string(seconds)); }
    // Taps the first shown node of that name; false when there is none.
    bool tapNode(const std::string& name);
    // A drag from a node's centre to a point, over half a second, as a finger moves.
    bool dragNode(eng::Node* node, eng::Vec2 to);

    BaseLayer* screen() const;
    bool atTitle() const;
    // Presses back (a second apart) until the title is showing with nothing over it.
    int backToTitle(int presses);
    // Waits for pictures still decoding in the background first, so that the figures do not
    // depend on the worker's timing.
    LiveCounts counts();
    // The last lines played, one a line, to replay a fault as a script.
    std::string history() const;
    // The screen and what is open over it, for failure reports.
    std::string describe() const;

    eng::Node* find(const std::string& name) const;
    eng::Node* findShown(const std::string& name) const;

    // Every random draw of the game follows it, so a run replays exactly.
    virtual long launchSeed() const { return 1; }

    AppDelegate app;
    std::unique_ptr<eng::ScriptRunner> runner;
    int quits = 0;

private:
    std::deque<std::string> history_;
};
