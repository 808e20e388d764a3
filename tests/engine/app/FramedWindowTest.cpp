#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/media/Image.h"
#include "engine/scene/DesignSizeWatch.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

using namespace eng;

// A landscape target shows the game in a centred portrait frame with the backdrop beside it.
TEST(FramedWindow, GameDrawsInThePortraitFrameAndTheBackdropFillsTheRest) {
    Director::reset();
    ApplicationConfig config;
    config.headless = true;
    config.width = 1280;
    config.height = 720;
    // The range is height over width. At full height the widest allowed frame is 720 / 1.5 = 480,
    // and (1280 - 480) / 2 = 400 is left on each side.
    config.frameShape = {1.5f, 1.775f};
    auto app = std::make_unique<Application>(config);
    const Color4B base{38, 34, 72, 255};
    app->setBackdrop(Image(), base, {255, 255, 255, 255});
    ASSERT_TRUE(app->init());
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(250, 10, 10, 255)));
    d->runWithScene(scene);
    app->step(1.0f / 60);

    EXPECT_EQ(d->getFrameSize(), Size(480, 720));
    // Fixed width puts 640 design units on 480 pixels, a scale of 0.75, so 720 pixels of height
    // show 960 units.
    EXPECT_EQ(d->getVisibleSize(), Size(640, 960));
    EXPECT_EQ(app->frameLayout().frame, Rect(400, 0, 480, 720));

    const auto path =
        std::filesystem::temp_directory_path() / ("mirabel-framed-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(app->savePicture(path.string(), false));
    Image window;
    ASSERT_TRUE(window.initWithFile(path.string()));
    ASSERT_EQ(window.width(), 1280);
    // Pixels are packed as 0xRRGGBBAA; the shift drops alpha. The backdrop 38, 34, 72 then reads
    // 0x262248.
    auto rgb = [](uint32_t rgba) { return rgba >> 8; };
    EXPECT_EQ(rgb(window.pixelAt(100, 360)), 0x262248u) << "pillar box shows the backdrop";
    EXPECT_EQ(rgb(window.pixelAt(1200, 700)), 0x262248u);
    EXPECT_EQ(rgb(window.pixelAt(640, 360)), 0xfa0a0au) << "the game fills its frame";
    // Columns 401 and 398 lie on either side of the frame's left edge at 400.
    EXPECT_EQ(rgb(window.pixelAt(401, 1)), 0xfa0a0au);
    EXPECT_EQ(rgb(window.pixelAt(398, 1)), 0x262248u);

    // The game's own pictures are the frame alone.
    ASSERT_TRUE(app->savePicture(path.string(), true));
    Image frame;
    ASSERT_TRUE(frame.initWithFile(path.string()));
    EXPECT_EQ(frame.width(), 480);
    EXPECT_EQ(frame.height(), 720);
    EXPECT_EQ(rgb(frame.pixelAt(0, 0)), 0xfa0a0au);
    std::filesystem::remove(path);
    app.reset();
    Director::reset();
}

// A window resized to a landscape shape (as a maximise or F11 does) gives the game a frame of
// another shape: the design area changes with it, and whoever watches the design size hears
// of it once, with the sizes before and after.
TEST(FramedWindow, AResizedWindowTellsTheDesignSizeWatchers) {
    Director::reset();
    ApplicationConfig config;
    config.width = 559;
    config.height = 993;
    config.frameShape = {1.5f, 1.775f};
    auto app = std::make_unique<Application>(config);
    ASSERT_TRUE(app->init());
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    std::vector<std::pair<Size, Size>> told;
    {
        DesignSizeWatch watch;
        watch.start([&told](const Size& before, const Size& after) { told.push_back({before, after}); });
        const float tallDesign = d->getVisibleSize().height;
        ASSERT_TRUE(app->setFrameSize(1600, 900));
        EXPECT_EQ(app->frameLayout().frame, Rect(500, 0, 600, 900));
        EXPECT_EQ(d->getVisibleSize(), Size(640, 960));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, Size(640, tallDesign));
        EXPECT_EQ(told[0].second, Size(640, 960));
        app->step(1.0f / 60);  // the same frame again: nobody is told twice
        EXPECT_EQ(told.size(), 1u);
    }
    // A watch that went out of scope hears nothing more.
    ASSERT_TRUE(app->setFrameSize(559, 993));
    EXPECT_EQ(told.size(), 1u);
    app.reset();
    Director::reset();
}
