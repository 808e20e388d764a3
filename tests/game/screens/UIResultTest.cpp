/*
 * Plays the result screen: placing and undoing stickers, photographing the scene, choosing a
 * sticker on the board and leaving for the patients. Taps go through the fixture, while the
 * results are read from the node tree, the files on disk, the host calls and the log. A photo
 * passes through several stages, from the press and the bar's exit to the capture, a file written
 * on another thread and the copy to the gallery, so those tests alternate wait() with
 * waitForCaptures().
 */
#include <filesystem>
#include <fstream>

#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "game/result/UIRateUs.h"
#include "game/result/UIResult.h"
#include "game/result/UISign.h"
#include "game/screens/ResultFixture.h"
#include "game/screens/UISelRole.h"

namespace {
class Result : public ResultFixture {
protected:
    UIResult* open() {
        // A rated player is never invited, so the rate dialog stays out of these cases.
        TRUserData::setRateUsStutas(TRUserData::kRateUs, true);
        result = UIResult::create(nullptr);
        // Records the bar's notices in order: false when it leaves, true when it returns.
        result->addCallBackFuncToPhoto([this](bool shown) { barCalls.push_back(shown); });
        stage->addChild(result);
        return result;
    }
    // A point on the picture, clear of the buttons.
    eng::Vec2 spot(int i) const { return {200.0f + 90.0f * static_cast<float>(i), 600.0f}; }
    // Lists the pictures in the order the search meets the stickers, which the tests expect to be
    // the order of placing.
    std::vector<std::string> stickerFrames() {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, find("Panel_Draw"), "Result_Sign");
        std::vector<std::string> frames;
        for (eng::Node* n : found) frames.push_back(static_cast<eng::ui::ImageView*>(n)->getTextureName());
        return frames;
    }
    bool redoVisible() { return find("Button_Redo")->isVisible(); }
    // The photo is asked for 0.51 s after the press; its file is written off the main thread.
    void takePhoto() {
        tap("Button_Photo");
        wait(0.6f);
        // This blocks until the file is written; the short wait after it gives the main thread
        // time to take the answer.
        ctx().app().waitForCaptures();
        wait(0.1f);
    }

    // The stage holds the screen and this only points at it, so it must be cleared when a test
    // removes the screen.
    UIResult* result = nullptr;
    std::vector<bool> barCalls;
};
}  // namespace

TEST_F(Result, StickersArePlacedWhereTappedAndUndoneNewestFirst) {
    open();
    tapAt(spot(0));
    EXPECT_EQ(result->stickerCount(), 0u) << "no sticker chosen yet";
    EXPECT_FALSE(redoVisible());

    for (int i = 0; i < 3; ++i) {
        result->setSignIndex(10 + i);
        tapAt(spot(i));
    }
    EXPECT_EQ(stickerFrames(), (std::vector<std::string>{"tietu_10.png", "tietu_11.png", "tietu_12.png"}));
    eng::Node* first = find("Result_Sign");
    EXPECT_NEAR(first->getWorldPosition().x, spot(0).x, 0.5f);
    EXPECT_NEAR(first->getWorldPosition().y, spot(0).y, 0.5f);
    EXPECT_TRUE(redoVisible());

    tap("Button_Redo");
    tap("Button_Redo");
    // Two undos take away 12 and then 11, leaving the oldest. Undo stays on offer until the last
    // sticker is gone.
    EXPECT_EQ(stickerFrames(), std::vector<std::string>{"tietu_10.png"});
    EXPECT_TRUE(redoVisible());
    tap("Button_Redo");
    EXPECT_TRUE(stickerFrames().empty());
    EXPECT_FALSE(redoVisible());

    result->setSignIndex(3);
    tapAt(spot(1));
    EXPECT_TRUE(redoVisible()) << "a new sticker brings undo back";
}

TEST_F(Result, PhotoHidesTheBarSavesTheSceneAndBringsTheBarBack) {
    open();
    result->setSignIndex(1);
    tapAt(spot(1));
    wait(1.0f);
    eng::Node* tab = find("Sprite_Tab");
    float home = tab->getPositionY();

    tap("Button_Photo");
    // Checked with no wait: the notice must come from the press itself, not from the end of the
    // bar's movement.
    EXPECT_EQ(barCalls, std::vector<bool>{false}) << "what the scene moves away starts with the bar";
    wait(0.6f);
    ctx().app().waitForCaptures();
    wait(0.1f);
    std::string path = eng::FileUtils::getInstance()->getWritablePath() + "GamePic_0.png";
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(path));
    // The sticker is in the picture: its white rim below the place it was put (y from the top).
    eng::Vec2 at = spot(1);
    // Image rows count down from the top, scene heights up from the bottom: for the spot at (290,
    // 600) the pixel is x = 290, y = 1136 - 600 + 49 = 585.
    uint32_t rim = saved.pixelAt(static_cast<int>(at.x), static_cast<int>(1136 - at.y + 49));
    EXPECT_EQ(rim, 0xffffffffu);
    // The bar is still below its place once the file is written, so it had not come back before
    // the picture was taken.
    EXPECT_LT(tab->getPositionY(), home);

    wait(2.0f);
    EXPECT_EQ(hostCalls("saveImageToGallery"), 1);
    EXPECT_TRUE(std::filesystem::exists(dataPath("pictures") + "/Mirabel/GamePic_0.png"));
    EXPECT_NEAR(tab->getPositionY(), home, 0.01f);
    EXPECT_EQ(barCalls, (std::vector<bool>{false, true}));

    takePhoto();
    wait(2.0f);
    // The two photos used the numbers 0 and 1, so the counter now stands at the next one, 2.
    EXPECT_EQ(result->photoCounter(), 2);
    EXPECT_TRUE(std::filesystem::exists(eng::FileUtils::getInstance()->getWritablePath() + "GamePic_1.png"));
    // The number wraps at kKeptPhotos, so later photos reuse the earlier file names and the folder
    // stays bounded.
    EXPECT_EQ(UIResult::photoFileName(UIResult::kKeptPhotos + 3), "GamePic_3.png") << "names cycle";
}

TEST_F(Result, FailedCaptureSavesNothingAndTheBarComesBack) {
    open();
    // A plain file where the folder should be: nothing can be written below it.
    std::ofstream(dataPath("blocked")) << "x";
    // The path is changed before the press, so the capture is sent below a plain file and its
    // write fails.
    eng::FileUtils::getInstance()->setWritablePath(dataPath("blocked") + "/");
    float home = find("Sprite_Tab")->getPositionY();
    takePhoto();
    wait(2.0f);
    EXPECT_EQ(hostCalls("saveImageToGallery"), 0);
    EXPECT_TRUE(logged("capture to"));
    EXPECT_NEAR(find("Sprite_Tab")->getPositionY(), home, 0.01f);
    // A failure has to unlock the button as well, or the player could not try again.
    EXPECT_TRUE(static_cast<eng::ui::Widget*>(find("Button_Photo"))->isTouchEnabled());
}

TEST_F(Result, CaptureAnswerAfterTheScreenIsGoneIsDropped) {
    open();
    tap("Button_Photo");
    // Just past the 0.51 s at which the photo is asked for, so the request is out when the screen
    // is removed. The later wait lets the answer arrive with nobody left to take it.
    wait(0.55f);
    result->removeFromParent();
    result = nullptr;
    ctx().app().waitForCaptures();
    wait(2.0f);
    EXPECT_EQ(hostCalls("saveImageToGallery"), 0);
    EXPECT_TRUE(logged("dropped"));
}

TEST_F(Result, StickerButtonOpensTheBoardAndThePickedStickerIsPlaced) {
    open();
    tap("Button_Sign");
    wait(0.7f);
    ASSERT_EQ(count("Sprite_Kuang"), 1);
    // Sticker 2, free from the first run, in the top row.
    eng::Node* button = nullptr;
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, find("ScrollList"), "Button_Item");
    // The buttons share one name, so the tag, which is the sticker's number, tells them apart.
    for (eng::Node* n : found)
        if (n->getTag() == 2) button = n;
    ASSERT_NE(button, nullptr);
    tap(button);
    // Long enough for the pick to be handed over and the board to close; the next tap must reach
    // the picture.
    wait(1.5f);
    EXPECT_EQ(result->getSignIndex(), 2);
    EXPECT_EQ(count("Sprite_Kuang"), 0) << "the board closed";
    tapAt(spot(0));
    EXPECT_EQ(stickerFrames(), std::vector<std::string>{"tietu_2.png"});
}

TEST_F(Result, NextAndBackLeaveForThePatients) {
    for (bool next : {true, false}) {
        open();
        if (next) tap("Button_Next");
        else pressBack();
        wait(1.0f);
        EXPECT_NE(dynamic_cast<UISelRole*>(GameManager::getInstance()->getCurrentScreen()), nullptr) << next;
        // Going back to the title matters for the second pass: with the selection still current,
        // its check would pass even if the back key did nothing.
        GameManager::getInstance()->execute(EXECUTE_HEAD);
        stage = eng::Layer::create();
        GameManager::getInstance()->addChild(stage);
    }
}
