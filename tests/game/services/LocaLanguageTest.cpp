/*
 * Feeds small JSON tables to the text loader and checks which rows can be looked up afterwards.
 * Each table is written to the test's data folder and loaded by path. A lookup that finds no row
 * returns its key, so the tests recognise a skipped row by getting the key back. The last test
 * checks how the device setting chooses the language.
 */
#include <fstream>

#include "game/services/LocaLanguage.h"
#include "game/GameFixture.h"

namespace {
class Localisation : public GameFixture {
protected:
    std::string writeFile(const std::string& name, const std::string& text) {
        std::string path = dataPath(name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    LocaLanguage* lang() { return LocaLanguage::getInstance(); }
};
}  // namespace

TEST_F(Localisation, RowZeroIsAHeaderAndTheFirstOfTwoKeysWins) {
    std::string path = writeFile("t.json", R"([["Button_Play","Play"],["Key","Value"],["Role1Girl","Lily"],)"
                                           R"(["Role1Girl","Other"],["Extra","x","ignored"]])");
    EXPECT_TRUE(lang()->LoadLocaText(path));
    EXPECT_EQ(lang()->getLocaText("Button_Play"), "Button_Play");
    EXPECT_EQ(lang()->getLocaText("Key"), "Value");
    EXPECT_EQ(lang()->getLocaText("Role1Girl"), "Lily");
    EXPECT_EQ(lang()->getLocaText("Extra"), "x");
    EXPECT_EQ(lang()->getLocaText("Unknown"), "Unknown");
}

TEST_F(Localisation, MissingAndMalformedTablesLeaveTheOldOne) {
    // A good table goes in first, so that a -> b can show after each failed load that the old rows
    // survived.
    ASSERT_TRUE(lang()->LoadLocaText(writeFile("good.json", R"([["k","v"],["a","b"]])")));
    // logs is true where the file exists but its content is unusable; broken.json is cut off,
    // while object.json is valid JSON of the wrong shape.
    struct Case { std::string path; bool logs; };
    const Case cases[] = {
        {dataPath("missing.json"), false},
        {writeFile("broken.json", R"([["k","v"],["a",)"), true},
        {writeFile("object.json", R"({"a":"b"})"), true},
    };
    // Either table missing or malformed: one line naming the file, since the game then shows raw keys.
    for (const Case& c : cases) {
        logLines.clear();
        EXPECT_FALSE(lang()->LoadLocaText(c.path)) << c.path;
        EXPECT_EQ(lang()->getLocaText("a"), "b") << c.path;
        EXPECT_EQ(logged("get json data err!"), c.logs) << c.path;
        ASSERT_EQ(logLines.size(), 1u) << c.path;
        EXPECT_NE(logLines[0].find(c.path), std::string::npos) << logLines[0];
        logLines.clear();
        EXPECT_FALSE(lang()->LoadLocalanguage(c.path)) << c.path;
        ASSERT_EQ(logLines.size(), 1u) << c.path;
        EXPECT_NE(logLines[0].find(c.path), std::string::npos) << logLines[0];
    }
}

TEST_F(Localisation, MalformedRowsAreSkipped) {
    // After the header come a string instead of a row, a row without a value and a row of numbers;
    // only the last row is usable.
    std::string path = writeFile("rows.json", R"([["h"],"text",["only-key"],[1,2],["ok","yes"]])");
    EXPECT_TRUE(lang()->LoadLocalanguage(path));
    EXPECT_EQ(lang()->getLocaLanguage("ok"), "yes");
    EXPECT_EQ(lang()->getLocaLanguage("only-key"), "only-key");
}

TEST_F(Localisation, LanguageComesFromTheDevice) {
    EXPECT_EQ(lang()->getLanguageType(), "English");
    struct Case { const char* lang; const char* name; };
    for (const Case& c : {Case{"zh_CN.UTF-8", "Chinese"}, Case{"fr_FR.UTF-8", "English"}, Case{"C", "English"}}) {
        // The language is held by the singleton, so each case starts from a fresh one before the
        // environment is read again.
        LocaLanguage::reset();
        ::setenv("LANGUAGE", c.lang, 1);
        lang()->initLanguage();
        EXPECT_EQ(lang()->getLanguageType(), c.name) << c.lang;
    }
    ::unsetenv("LANGUAGE");
}
