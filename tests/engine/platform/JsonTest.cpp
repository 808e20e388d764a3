/*
 * Checks how JSON text, and files found through the search paths, are parsed into a rapidjson
 * document, and which log lines a failure leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"
#include "engine/platform/TempDir.h"
#include "support/LogCapture.h"

using testsupport::LogCapture;

TEST(Json, TrivialAndNestedInputParse) {
    for (const char* text : {"{}", "[]", "0", "\"\"", "null", "{\"a\":[1,2,{\"b\":\"c\"}]}", " [ ] "}) {
        rapidjson::Document doc;
        EXPECT_TRUE(eng::json::parse(text, doc)) << text;
    }
    rapidjson::Document doc;
    ASSERT_TRUE(eng::json::parse("{\"n\":[[[[[[1]]]]]]}", doc));
    EXPECT_EQ(doc["n"][0][0][0][0][0][0].GetInt(), 1);
}

TEST(Json, DeepNestingAndBadInputFailWithTheLogLines) {
    LogCapture cap;
    const std::string deep(200000, '[');
    const std::string inputs[] = {deep, deep + std::string(200000, ']') + "x", "", "{\"a\":", "[1,,2]", "\xff"};
    for (const std::string& text : inputs) {
        rapidjson::Document doc;
        // The document starts as an object, so finding it null afterwards proves that the failed
        // parse reset it and did not merely leave it alone.
        doc.SetObject();
        // Lines from the previous input must go, or the count of two would fail from the second
        // input on.
        cap.lines.clear();
        EXPECT_FALSE(eng::json::parse(text, doc, "Config/x.json"));
        EXPECT_TRUE(doc.IsNull());
        ASSERT_EQ(cap.lines.size(), 2u);
        EXPECT_EQ(cap.lines[0], "get json data err!");
        EXPECT_NE(cap.lines[1].find("Config/x.json"), std::string::npos);
    }
    // Deep but closed nesting is fine: the iterative parser uses the heap, not the stack.
    rapidjson::Document doc;
    EXPECT_TRUE(eng::json::parse(std::string(100000, '[') + std::string(100000, ']'), doc));
}

TEST(Json, FilesComeThroughTheSearchPaths) {
    TempDir res;
    res.write("Config/Data.json", "{\"k\":5}");
    // FileUtils is shared by the whole process; resetting it here and again at the end keeps this
    // test's folder out of later tests.
    eng::FileUtils::reset();
    eng::FileUtils::getInstance()->setSearchPaths({res.path()});
    LogCapture cap;
    rapidjson::Document doc;
    ASSERT_TRUE(eng::json::parseFile("Config/Data.json", doc));
    EXPECT_EQ(doc["k"].GetInt(), 5);
    EXPECT_FALSE(eng::json::parseFile("Config/None.json", doc));
    // The successful parse logged nothing, so this single line belongs to the missing file.
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0], "Json file is not find [Config/None.json]");
    eng::FileUtils::reset();
}
