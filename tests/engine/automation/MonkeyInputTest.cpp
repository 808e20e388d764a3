/*
 * Checks the random input generator through the text lines it returns. A helper builds a fresh
 * generator for each call, so a stream starts from its seed and two calls can be compared whole;
 * the tests then take the first word of a line as its kind, parse tap points or count exact tap
 * lines.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/MonkeyInput.h"

using eng::MonkeyInput;

namespace {
std::vector<std::string> run(uint64_t seed, int n, const std::vector<eng::Vec2>& targets = {}) {
    MonkeyInput monkey(seed, eng::Rect(0, 0, 640, 1136));
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(monkey.next(targets));
    return lines;
}
std::string word(const std::string& line) { return line.substr(0, line.find(' ')); }
}  // namespace

TEST(MonkeyInput, SameSeedSameStreamOtherSeedOtherStream) {
    EXPECT_EQ(run(7, 500), run(7, 500));
    EXPECT_NE(run(7, 500), run(8, 500));
}

TEST(MonkeyInput, EveryKindComesAndPointsStayInTheArea) {
    std::set<std::string> kinds;
    for (const std::string& line : run(3, 2000)) {
        kinds.insert(word(line));
        if (word(line) != "tap") continue;
        float x = -1, y = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "tap %f,%f", &x, &y), 2) << line;
        EXPECT_TRUE(x >= 0 && x <= 640 && y >= 0 && y <= 1136) << line;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"tap", "drag", "back", "tilt", "wait"}));
}

TEST(MonkeyInput, MostTapsAimAtTheTargetsOffered) {
    int onTarget = 0, taps = 0;
    for (const std::string& line : run(11, 2000, {{100, 200}})) {
        if (word(line) != "tap") continue;
        ++taps;
        // Adds 1 for an exact text match, so the count relies on points being printed with one
        // decimal. The two checks below want more than half the taps here, yet some elsewhere.
        onTarget += line == "tap 100.0,200.0";
    }
    EXPECT_GT(onTarget, taps / 2);
    EXPECT_LT(onTarget, taps);
}

TEST(MonkeyInput, KindsWithNoWeightNeverCome) {
    // With just the first weight above zero, 200 draws must all be taps.
    MonkeyInput monkey(5, eng::Rect(0, 0, 640, 1136), MonkeyInput::Mix{1, 0, 0, 0, 0});
    for (int i = 0; i < 200; ++i) EXPECT_EQ(word(monkey.next()), "tap");
}
