/*
 * Checks the property-list reader on three fronts: the typed values it builds from well-formed
 * text, the geometry strings such as "{{1,2},{3,4}}", and malformed or mutated input. Parsing
 * yields a PlistValue tree, which the tests walk by key and read through typed getters. Those
 * getters take a fallback, so a missing or unsuitable value can be told from a stored one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/base/PlistReader.h"

using namespace eng;

TEST(PlistReader, ReadsEveryValueKind) {
    PlistValue root = PlistReader::parse(R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>name</key><string>Start</string>
  <key>speed</key><real>12.5</real>
  <key>count</key><integer>40</integer>
  <key>numberText</key><string>-3.25</string>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>nested</key><dict><key>inner</key><real>1e2</real></dict>
  <key>orphan</key>
</dict></plist>)");
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["name"].asString(), "Start");
    EXPECT_DOUBLE_EQ(root["speed"].asReal(), 12.5);
    EXPECT_EQ(root["count"].asInt(), 40);
    EXPECT_DOUBLE_EQ(root["numberText"].asReal(), -3.25) << "writers store numbers as strings too";
    EXPECT_TRUE(root["on"].asBool());
    // The fallback is true on purpose: getting false back proves that the stored value was read.
    EXPECT_FALSE(root["off"].asBool(true));
    ASSERT_EQ(root["list"].size(), 3u);
    EXPECT_EQ(root["list"].items()[1].asString(), "two");
    EXPECT_TRUE(root["list"].items()[2].isDict());
    EXPECT_DOUBLE_EQ(root["nested"]["inner"].asReal(), 100);
    EXPECT_TRUE(root["orphan"].isNone()) << "a key without a value is dropped";
    // Looking up a key in a missing value yields another empty value, so chained lookups need no
    // check at each level. The fallback 7 comes through from the end of the chain.
    EXPECT_EQ(root["missing"]["deeper"].asInt(7), 7);
    // Text that is not a number reads as the fallback, not as 0.
    EXPECT_EQ(root["name"].asInt(-1), -1);
}

TEST(PlistReader, GeometryStrings) {
    struct Case {
        const char* text;
        bool rectOk;
        Rect rect;
    };
    // The refused rows cover too few and too many numbers, letters, and values a float cannot
    // hold: 1e40 is beyond its range, and nan is turned down although common number parsers accept
    // it.
    const Case cases[] = {
        {"{{1,2},{3,4}}", true, {1, 2, 3, 4}},
        {"{{ -1.5 , 2 }, { 30, 40.25 }}", true, {-1.5f, 2, 30, 40.25f}},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4,5}}", false, {}},
        {"{{a,b},{c,d}}", false, {}},
        {"{{1e40,0},{1,1}}", false, {}},
        {"{{nan,0},{1,1}}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r;
        EXPECT_EQ(PlistReader::parseRect(c.text, r), c.rectOk);
        // The rect is compared only on success, so nothing is promised here about its contents
        // after a refusal.
        if (c.rectOk) {
            EXPECT_EQ(r, c.rect);
        }
    }
    Vec2 p;
    EXPECT_TRUE(PlistReader::parsePoint("{3,-4}", p));
    EXPECT_EQ(p, Vec2(3, -4));
    EXPECT_FALSE(PlistReader::parsePoint("{3}", p));
    Size s;
    EXPECT_TRUE(PlistReader::parseSize("{8,16}", s));
    EXPECT_EQ(s, Size(8, 16));
}

TEST(PlistReader, HostileInputNeverCrashes) {
    const std::string samples[] = {
        "",
        "<plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><integer>99999999999999999999999999</integer></plist>",
        "<plist><real>inf</real></plist>",
        "<dict><key>x</key><integer>1</integer></dict>",
        std::string(5000, '<'),
        "<plist>" + std::string(300, 'x') + "</plist>",
    };
    // No result is checked. The point is that parsing returns and that a key lookup works whatever
    // kind of root comes back.
    for (const std::string& s : samples) {
        PlistValue v = PlistReader::parse(s);
        (void)v["x"].asInt();
    }
    std::string deep = "<plist>";
    for (int i = 0; i < 90; ++i) deep += "<array>";
    for (int i = 0; i < 90; ++i) deep += "</array>";
    deep += "</plist>";
    EXPECT_TRUE(PlistReader::parse(deep).isArray()) << "deep nesting is cut off, not recursed without bound";
    // 99999999999 does not fit a 32-bit int, so the result must be 5 and not a wrapped number.
    EXPECT_EQ(PlistReader::parse("<plist><integer>99999999999</integer></plist>").asInt(5), 5)
        << "out-of-range integers read as the fallback";

    // Random mutations of a valid sheet index.
    const std::string valid =
        "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
        "<string>{{0,0},{8,8}}</string></dict></dict></dict></plist>";
    // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string m = valid;
        // Overwrites up to three bytes, since positions may repeat, with values from 0 to 127.
        // That range includes the zero byte and markup characters, while the length stays the
        // same.
        for (int k = 0; k < 3; ++k) m[rng() % m.size()] = char(rng() % 128);
        PlistValue v = PlistReader::parse(m);
        Rect r;
        // A mutation may break any level of this path, so each lookup has to cope with a missing
        // or differently typed value, and parseRect with whatever text results.
        PlistReader::parseRect(v["frames"]["a.png"]["frame"].asString(), r);
    }
}
