/*
 * Takes screenshots through the shell's key handler and checks where the files land, that a second
 * one does not overwrite the first, and that the flash node leaves the scene again. File names are
 * also tested alone, without a fixture.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "game/host/HostOverlays.h"
#include "game/host/ShellKeys.h"

namespace {
class Keys : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("XDG_PICTURES_DIR", dataPath("pictures").c_str(), 1);
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
    }
    void TearDown() override {
        ::unsetenv("XDG_PICTURES_DIR");
        GameFixture::TearDown();
    }
    eng::Node* flash() {
        return eng::Director::getInstance()->getRunningScene()->getChildByName(HostOverlays::kFlashName);
    }
};
}  // namespace

TEST_F(Keys, ScreenshotGoesToTheGalleryFolderWithAFlash) {
    const std::string first = ShellKeys::takeScreenshot(ctx().app());
    const std::string second = ShellKeys::takeScreenshot(ctx().app());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(dataPath("pictures")) / "Mirabel");
    EXPECT_GT(std::filesystem::file_size(first), 0u);
    EXPECT_NE(first, second) << "two presses in one second keep both pictures";
    EXPECT_TRUE(std::filesystem::exists(second));
    ASSERT_NE(flash(), nullptr);
    // The extra 0.05 s lets the frame that removes the flash run.
    wait(HostOverlays::kFlashSeconds + 0.05f);
    EXPECT_EQ(flash(), nullptr);
}

TEST(ShellKeyNames, ScreenshotNamesSortByTime) {
    // Text order has to follow time order, so a folder sorted by name is also sorted by age.
    EXPECT_LT(ShellKeys::screenshotName(1000000000), ShellKeys::screenshotName(1000000100));
    // Searching backwards from position 0 can match at the very start alone, so this is a "begins
    // with" test.
    EXPECT_EQ(ShellKeys::screenshotName(0).rfind("Mirabel-", 0), 0u);
}
