// Cross references of the treatment art in the built resource tree: every tool that a tool
// bar offers can be used (catalogue record, animation layout, help picture) and sits where
// the bar's pages expect it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/assets/ResourceRoot.h"

namespace {

namespace fs = std::filesystem;

// These strings are part of the bar file names, as in UIProp_Role1Girl_0.csb. With three variants
// per role the test reads 18 bars.
const char* const kRoles[] = {"Role1Girl", "Role2Primitive", "Role3Sor", "Role4Teacher", "Role5Atd", "Role6Alien"};

class TreatmentArt : public testing::Test {
protected:
    void SetUp() override {
        const char* root = assetTestResourceRoot();
        if (!root) GTEST_SKIP() << "no resource tree: set MIRABEL_RES_DIR";
        root_ = root;
        rapidjson::Document props;
        props.Parse(read("Config/Data_Prop.json").c_str());
        // A fatal failure here keeps the test body from running, so the test does not go on with
        // an empty catalogue.
        ASSERT_TRUE(props.IsArray());
        for (const auto& record : props.GetArray())
            animationOf_[record["EN_Name"].GetString()] = record["Animate_Name"].GetString();
    }

    // A missing file reads as an empty string, which does not parse to an object; the caller's
    // IsObject() check then reports the bar by name.
    std::string read(const std::string& rel) const {
        std::ifstream in(root_ / rel, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Looks through direct children only and returns null when there are none or no name matches.
    // The pointer leads into the caller's document and is valid as long as that document lives
    // unchanged.
    static const rapidjson::Value* child(const rapidjson::Value& node, const std::string& name) {
        if (!node.HasMember("children")) return nullptr;
        for (const auto& c : node["children"].GetArray())
            if (c.HasMember("name") && name == c["name"].GetString()) return &c;
        return nullptr;
    }

    fs::path root_;
    // Maps a tool's EN_Name to the file name of its animation layout. If two records share an
    // EN_Name, the later one wins.
    std::map<std::string, std::string> animationOf_;
};

TEST_F(TreatmentArt, EveryBarToolHasItsRecordAnimationHelpAndPlace) {
    for (const char* role : kRoles) {
        for (int variant = 0; variant < 3; ++variant) {
            std::string bar = "UIFile/UIProp/UIProp_" + std::string(role) + "_" + std::to_string(variant) + ".csb";
            rapidjson::Document doc;
            doc.Parse(read(bar).c_str());
            ASSERT_TRUE(doc.IsObject()) << bar;
            const rapidjson::Value* panel = child(doc, "Panel_Parent");
            ASSERT_NE(panel, nullptr) << bar;
            ASSERT_GT((*panel)["children"].Size(), 0u) << bar;
            for (const auto& icon : (*panel)["children"].GetArray()) {
                std::string name = icon["name"].GetString();
                // Adds the bar and the tool to the failures below, most of which have no text of
                // their own.
                SCOPED_TRACE(bar + ": " + name);
                // The full name, prefix included, is the key for the other lookups: dj_jdq needs
                // help_dj_jdq.png and a node A_dj_jdq.
                ASSERT_EQ(name.rfind("dj_", 0), 0u);
                EXPECT_TRUE(icon.HasMember("touchEnabled") && icon["touchEnabled"].GetBool());
                auto record = animationOf_.find(name);
                // Has to stop the test here, since the next line reads through the iterator.
                ASSERT_TRUE(record != animationOf_.end()) << "no catalogue record";
                EXPECT_TRUE(fs::is_regular_file(root_ / "UIFile/Animation" / record->second));
                EXPECT_TRUE(fs::is_regular_file(root_ / ("ImgRes/help/help_" + name + ".png")));
                // The picture is nested two levels down, icon, then Panel_Scale, then "A_" plus
                // the tool name, so it takes two calls of child().
                const rapidjson::Value* scale = child(icon, "Panel_Scale");
                ASSERT_NE(scale, nullptr);
                EXPECT_NE(child(*scale, "A_" + name), nullptr);
                // Page buttons judge a page by the icons strictly inside it.
                double x = icon["position"][0].GetDouble();
                // Two pages of 640 lie side by side. An icon at 320 or 960 is inside a page, while
                // one at 640 is on the border and belongs to neither. The cast drops the fraction,
                // so 640.5 is refused as well.
                EXPECT_NE(static_cast<int>(x) % 640, 0);
                EXPECT_TRUE(x > 0 && x < 1280);
            }
        }
    }
}

}  // namespace
