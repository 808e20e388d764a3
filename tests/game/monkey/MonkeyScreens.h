#pragma once

#include <functional>
#include <string>
#include <vector>

class MonkeyFixture;

// A screen or dialog the monkey plays on: its name and how a player gets there from the
// title. open() returns false (with the reason) when the screen did not come up.
struct MonkeyScreen {
    std::string name;
    std::function<bool(MonkeyFixture&, std::string& why)> open;
};

const std::vector<MonkeyScreen>& monkeyScreens();
