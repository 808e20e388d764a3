/*
 * Exercises the small helper functions without a game fixture: random draws, text splitting, UTF-8
 * handling, angles, JSON reading and seeding. The random tests set the generator's seed
 * themselves, so their counts are the same on each run and the tolerances cannot fail by chance.
 * Two tests change state shared by the process, the log sink and the launch options, and put it
 * back at the end.
 */
#include "game/services/ToolHelper.h"

#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/app/AppDelegate.h"
#include "game/services/LaunchOptions.h"

using Pieces = std::vector<std::string>;

TEST(ToolHelper, RandomIntCoversItsBoundsEvenly) {
    srand48(1234);
    std::map<unsigned, int> seen;
    for (int i = 0; i < 7000; ++i) ++seen[ToolHelper::getRandom_int(1, 7)];
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.begin()->first, 1u);
    EXPECT_EQ(seen.rbegin()->first, 7u);
    // 7000 draws over 7 values give about 1000 each; both bounds are included.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 1000, 150) << value;
}

TEST(ToolHelper, RandomDrawNext2To31StaysInRange) {
    // lrand48 values within 64 of 2^31 round up to 1.0f once scaled; the result must not
    // become high + 1.
    for (long seed = 0; seed < 20000; ++seed) {
        srand48(seed);
        ASSERT_LE(ToolHelper::getRandom_int(0, 2), 2u);
    }
}

TEST(AppRandom, BoundsOfIntAndBool) {
    srand48(99);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(AppDelegate::getRandomInt(5, 5), 5);
        EXPECT_FALSE(AppDelegate::getRandomBool(0));
        // 0 must never give true, while 101 must do so on each draw.
        EXPECT_TRUE(AppDelegate::getRandomBool(101));
    }
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) ++counts[AppDelegate::getRandomInt(0, 2)];
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);
}

TEST(ToolHelper, SplitDropsTheTextAfterTheLastSeparator) {
    Pieces out;
    ToolHelper::splitString("a,b,,c", ',', out);
    // A piece is stored when its separator is met, so an empty piece between two commas is kept,
    // but "c" has no comma after it and is dropped. A list needs a closing separator to keep its
    // last item.
    EXPECT_EQ(out, (Pieces{"a", "b", ""}));
    out.clear();
    ToolHelper::splitString("abc", ',', out);
    EXPECT_TRUE(out.empty());
}

TEST(ToolHelper, Utf8CountsCharactersNotBytes) {
    const std::string twoChinese = "\xE4\xBD\xA0\xE5\xA5\xBD";  // two 3-byte characters
    EXPECT_EQ(ToolHelper::parseUTF_8(twoChinese).size(), 2u);
    EXPECT_EQ(ToolHelper::parseUTF_8("a\xC3\xA9z"), (Pieces{"a", "\xC3\xA9", "z"}));
    // The second number is an end position that is not included, not a length: 1 to 2 gives the
    // second character, and 2 to 1 gives nothing. An end past the text, such as 10, is cut to its
    // length.
    EXPECT_EQ(ToolHelper::subUTF_8(twoChinese, 1, 2), "\xE5\xA5\xBD");
    EXPECT_EQ(ToolHelper::subUTF_8(twoChinese, 0, 10), twoChinese);
    EXPECT_EQ(ToolHelper::subUTF_8("abc", 2, 1), "");
    // A truncated multi-byte character at the end does not read past the text.
    EXPECT_EQ(ToolHelper::parseUTF_8("a\xE4\xBD"), (Pieces{"a", "\xE4\xBD"}));
}

TEST(ToolHelper, AnglesAndCirclePoints) {
    EXPECT_NEAR(ToolHelper::calc_Angle(0, 0, 1, 0), 0, 1e-4);
    // The function divides by 3.1415, so straight up gives about -90.0027; the tolerance is tight
    // enough to tell that from -90.
    EXPECT_NEAR(ToolHelper::calc_Angle(0, 0, 0, 1), -90 * 3.14159265 / 3.1415, 1e-3);
    eng::Vec2 p = ToolHelper::getCirclePoint({10, 10}, {5, 3}, 90);
    // At 90 degrees the whole x radius is added, 10 + 5 = 15, and nothing of the y radius.
    EXPECT_NEAR(p.x, 15, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);
    EXPECT_EQ(ToolHelper::radianToAngle(1.0f), 57);
    // One radian is about 57.3 degrees; the fraction is not rounded down, which would give -58
    // here.
    EXPECT_EQ(ToolHelper::radianToAngle(-1.0f), -57);
}

TEST(ToolHelper, ReadJsonFileLogsAMissingPath) {
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    rapidjson::Document doc;
    // Gives the document a known type, so the last check can show that a failed read left it
    // alone.
    doc.SetObject();
    EXPECT_FALSE(ToolHelper::readJsonFile("Config/does-not-exist.json", doc));
    // The sink refers to the local list, so the previous one has to be back before the list goes
    // away.
    eng::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Json file is not find [Config/does-not-exist.json]");
    EXPECT_TRUE(doc.IsObject());
}

// --seed: the same seed gives the same draws, run after run.
TEST(ToolHelper, SeedFromTheCommandLineMakesDrawsRepeatable) {
    auto draws = [] {
        // Seeding again inside the lambda restarts the sequence on each call; otherwise the second
        // call would simply go on drawing.
        ToolHelper::initSrand();
        std::vector<unsigned> out;
        for (int i = 0; i < 8; ++i) out.push_back(ToolHelper::getRandom_int(0, 1000000));
        return out;
    };
    launchOptions().seed = 42;
    const auto first = draws();
    EXPECT_EQ(draws(), first);
    launchOptions().seed = 43;
    EXPECT_NE(draws(), first);
    // The options outlive this test, so the seed is cleared to keep it from reaching others.
    launchOptions().seed.reset();
}
