/*
 * Gives scene tests a small sprite sheet on disk that the engine finds by its relative name.
 * Set-up makes a folder, adds it to the search paths and writes a generated PNG with a matching
 * plist; tests can then write more sheets or files beside them. Tear-down takes these steps back
 * before the base fixture resets the director.
 */
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "SceneTestSupport.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"

// A scratch resource folder holding a 16 x 8 sprite sheet "ImgRes/Sheet.plist" + ".png":
// "full.png" is the left 8 x 8 square, "trim.png" a 4 x 6 piece trimmed out of an 8 x 8
// picture, "broken.png" an entry with an unreadable rect.
class SheetTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id and test name keep tests that run in parallel out of each other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("scene-sheet-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "ImgRes");
        eng::FileUtils::getInstance()->addSearchPath(root_.string(), true);
        writeSheet("ImgRes/Sheet", "Sheet.png");
    }
    void TearDown() override {
        // The search path goes before the folder, so no lookup is sent to a deleted place.
        eng::FileUtils::getInstance()->removeSearchPath(root_.string());
        std::filesystem::remove_all(root_);
        SceneTest::TearDown();
    }

    // The texture name only goes into the plist, while the PNG is named after base, so the two
    // must agree. A failed ASSERT leaves this helper but not its caller.
    void writeSheet(const std::string& base, const std::string& textureName) {
        std::vector<uint8_t> rgba(16 * 8 * 4, 255);
        // Left half opaque red, right half half-transparent green.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // Rows follow each other at 4 bytes a pixel: x = 8, y = 1 starts at (16 + 8) * 4 =
                // 96.
                uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
                p[0] = x < 8 ? 255 : 0;
                p[1] = x < 8 ? 0 : 255;
                p[2] = 0;
                p[3] = x < 8 ? 255 : 128;
            }
        eng::Image image;
        ASSERT_TRUE(image.initWithRGBA(16, 8, std::move(rgba)));
        ASSERT_TRUE(image.saveToPNG(path(base + ".png")));
        writeFile(base + ".plist", plistText(textureName));
    }

    // The trimmed entry is consistent: a 4 x 6 piece at (3,2) has its centre at (5,5), against
    // (4,4) for the 8 x 8 picture. That is 1 to the right and 1 down, hence the offset {1,-1} with
    // y pointing up.
    static std::string plistText(const std::string& textureName) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>full.png</key><dict>
      <key>frame</key><string>{{0,0},{8,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{8,8}}</string>
      <key>sourceSize</key><string>{8,8}</string>
    </dict>
    <key>trim.png</key><dict>
      <key>frame</key><string>{{8,1},{4,6}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{3,2},{4,6}}</string>
      <key>sourceSize</key><string>{8,8}</string>
    </dict>
    <key>broken.png</key><dict>
      <key>frame</key><string>{{8,1},{4</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>)" + textureName + R"(</string>
    <key>size</key><string>{16,8}</string>
  </dict>
</dict></plist>
)";
    }

    void writeFile(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(text, path(rel)));
    }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }

    std::filesystem::path root_;
};
