/*
 * Takes the recommended games through their whole course: a JSON feed is merged into the list,
 * pictures are fetched, the index is reloaded by a second run, and a ready game appears in the
 * corner view and the quit dialog. A game carries two flags: state says its pictures are ready,
 * listed says a feed has named it in this run. Most steps are asynchronous, so settle pumps frames
 * until a condition holds. The dialog tests also check that the back key listener is switched off
 * while the dialog is open and on again however it goes away.
 */
#include <filesystem>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitPictures.h"
#include "game/kit/ZenoQuitRecommend.h"
#include "game/kit/ZenoRecommendControl.h"
#include "game/kit/ZenoRecommendView.h"
#include "support/TestHttpServer.h"

namespace {
namespace fs = std::filesystem;

std::string app(const std::string& id, const std::string& icon = "", const std::string& rect = "") {
    std::string i = icon.empty() ? "http://h/" + id + ".png" : icon;
    std::string r = rect.empty() ? "http://h/" + id + "_r.png" : rect;
    return "{\"id\":\"" + id + "\",\"name\":\"N" + id + "\",\"icon\":\"" + i + "\",\"icon346x200\":\"" + r +
           "\",\"url\":\"market://details?id=" + id + "\"}";
}
// Joins the entries as they are, without checking them, which lets tests slip malformed ones into
// the list.
std::string feed(const std::vector<std::string>& apps) {
    std::string s = "{\"apps\":[";
    for (size_t i = 0; i < apps.size(); ++i) s += (i ? "," : "") + apps[i];
    return s + "]}";
}

class ZenoRecommendTest : public KitSceneFixture {
protected:
    ZenoRecommendControl* rc() { return ZenoRecommendControl::getInstance(); }
    // Gives the picture loader a short moment in each round before the condition is tested, since
    // its work finishes outside the pumped frames.
    bool settle(std::function<bool()> done, double seconds = 5.0) {
        return pumpUntil([&] {
            KitPictureLoader::getInstance().waitIdle(0.01);
            return done();
        }, seconds);
    }
    testsupport::TestHttpServer server;
};

TEST_F(ZenoRecommendTest, FeedMergeKeepsListedGamesAndPrunesUnlistedOnes) {
    rc()->initRecommendInfos("me");
    std::vector<std::string> old;
    for (int i = 0; i < 5; ++i) old.push_back(app("old" + std::to_string(i)));
    rc()->parseRecomdInfo(feed(old).c_str());
    for (auto& g : rc()->getRecomInfos()) {
        g->listed = false;  // as loaded in a later run
        g->state = true;
        // Each old game gets a real file, so the test can see that pruning a game also deletes its
        // picture.
        g->tri_img_file = g->id + ".png";
        writeAll(dataPath(g->tri_img_file), "x");
    }
    std::vector<std::string> fresh;
    for (int i = 0; i < 25; ++i) fresh.push_back(app("new" + std::to_string(i)));
    // A bare number and an object without an id are valid JSON but not games; both are skipped,
    // which leaves 25 of the 27 entries.
    fresh.push_back("17");
    fresh.push_back("{\"name\":\"no id\"}");
    rc()->parseRecomdInfo(feed(fresh).c_str());
    ASSERT_EQ(rc()->getRecomInfos().size(), 25u);
    for (auto& g : rc()->getRecomInfos()) EXPECT_EQ(g->id.rfind("new", 0), 0u) << g->id;
    EXPECT_FALSE(fs::exists(dataPath("old0.png")));

    // A changed picture URL sends a ready game back to not ready; its file names stay.
    ZenoRecommendStorageInfo* g = rc()->getRecomInfoByID("new3");
    g->state = true;
    g->tri_img_file = "kept.png";
    // The bare words make this whole text invalid JSON, so the same entry follows in a well-formed
    // feed. That feed names a single game, yet all 25 remain: the others were listed earlier in
    // this run, unlike the old games above.
    rc()->parseRecomdInfo(feed({app("new3", "http://h/other.png"), "not json"}).c_str());
    rc()->parseRecomdInfo(feed({app("new3", "http://h/other.png")}).c_str());
    EXPECT_FALSE(g->state);
    EXPECT_EQ(g->tri_img_url, "http://h/other.png");
    EXPECT_EQ(g->tri_img_file, "kept.png");
    EXPECT_EQ(g->name, "Nnew3");

    // Empty text, a wrong top-level type, a wrong type for apps, a cut-off feed and a broken
    // literal must all leave the list alone.
    for (const char* bad : {"", "[]", "{\"apps\":3}", "{\"apps\":[", "nul"}) rc()->parseRecomdInfo(bad);
    EXPECT_EQ(rc()->getRecomInfos().size(), 25u);
}

TEST_F(ZenoRecommendTest, PicturesArriveOneGameAtATimeAndTheOwnGameIsNeverShown) {
    setenv("MIRABEL_KIT_SERVER", server.url("").c_str(), 1);
    KitSettings::getInstance().reload();
    std::string png = pngBytes(120, 120, dataPath("scratch.png"));
    // Twice the 346x200 size of the dialog's picture, which is why the dialog is expected to scale
    // it by 346 / 692 = 0.5 and 200 / 400 = 0.5.
    std::string rect = pngBytes(692, 400, dataPath("scratch2.png"));
    for (const char* id : {"me", "other"}) {
        server.ok(std::string("/") + id + ".png", png);
        server.ok(std::string("/") + id + "_r.png", rect);
    }
    server.ok(ZenoRecommendControl::kFeedPath,
              feed({app("me", server.url("/me.png"), server.url("/me_r.png")),
                    app("other", server.url("/other.png"), server.url("/other_r.png"))}));
    rc()->initRecommendInfos("me");
    // The size is tested first because the list is empty until the feed has arrived, and indexing
    // it then would be invalid.
    ASSERT_TRUE(settle([&] { return rc()->getRecomInfos().size() == 2 && rc()->getRecomInfos()[0]->state; }));
    EXPECT_FALSE(rc()->getRecomInfos()[1]->state);  // the second waits for the next refresh
    EXPECT_EQ(server.hits("/other.png"), 0u);
    // Sixty-one one-second steps are enough to bring on the next refresh without waiting a real
    // minute.
    for (int i = 0; i < 61; ++i) rc()->onSecondUpdate(1.0f);
    ASSERT_TRUE(settle([&] { return rc()->getRecomInfos()[1]->state; }));

    // The index keeps both games ready for the next run.
    ZenoRecommendControl::reset();
    // Lets outstanding picture work finish before a new control object is set up.
    KitPictureLoader::getInstance().waitIdle(5.0);
    rc()->initRecommendInfos("me");
    ASSERT_EQ(rc()->getRecomInfos().size(), 2u);
    EXPECT_TRUE(rc()->getRecomInfos()[1]->state);
    // No frame is pumped between the new start and these checks, so the games come from the stored
    // index. They are ready, but no feed has named them yet.
    EXPECT_FALSE(rc()->getRecomInfos()[1]->listed);

    auto* scene = eng::Director::getInstance()->getRunningScene();
    rc()->showTriRecommend(scene, 999);
    ASSERT_TRUE(settle([&] {
        // The corner view is stepped by hand in every round until it has a picture to show.
        rc()->getCornerView()->onRecomLayerUpdate(1.0f);
        return rc()->getCornerView()->isShowingTriRecom();
    }));
    // Both games are ready and "me" comes first in the list, so this address proves that the own
    // game is skipped.
    EXPECT_EQ(rc()->getCornerView()->getCurRecomUrl(), "market://details?id=other");

    auto* keyboard = eng::EventListenerKeyboard::create();
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene);
    rc()->showQuitRecommendLayer(scene, 999, keyboard);
    auto* dialog = dynamic_cast<ZenoQuitRecommend*>(scene->getChildByName("ZenoQuitRecommend"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(settle([&] { return dialog->canOpen(); }));
    EXPECT_FLOAT_EQ(dialog->getPromotedPicture()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->getPromotedPicture()->getScaleY(), 0.5f);
    EXPECT_FALSE(keyboard->isEnabled());
    auto* d = eng::Director::getInstance()->getEventDispatcher();
    // A full key stroke, press and release, closes the dialog; its listener is the only one
    // enabled of the two.
    d->dispatchKey(eng::KeyCode::KEY_BACK, true);
    d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    wait(0.3f);
    EXPECT_EQ(scene->getChildByName("ZenoQuitRecommend"), nullptr);
    EXPECT_TRUE(keyboard->isEnabled());
}

TEST_F(ZenoRecommendTest, QuitDialogWithoutReadyGamesShowsTheDefaultLogo) {
    rc()->initRecommendInfos("me");
    auto* scene = eng::Director::getInstance()->getRunningScene();
    // A null listener is allowed: there is then no back key to switch off or restore.
    rc()->showQuitRecommendLayer(scene, 999, nullptr);
    auto* dialog = dynamic_cast<ZenoQuitRecommend*>(scene->getChildByName("ZenoQuitRecommend"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->canOpen());
    ASSERT_NE(dialog->getPromotedPicture(), nullptr);
    EXPECT_EQ(dialog->getPromotedPicture()->getContentSize(), eng::Size(346, 200));
    EXPECT_FLOAT_EQ(dialog->getPromotedPicture()->getScaleX(), 1.0f);
    dialog->onOpenRecommendGame();  // opens nothing and keeps the dialog
    EXPECT_EQ(scene->getChildByName("ZenoQuitRecommend"), dialog);
}
// A screen change under the open dialog (a Play pressed just before back) takes the dialog
// with it; the back key must still come back.
TEST_F(ZenoRecommendTest, QuitDialogTakenAwayWithItsScreenGivesTheBackKeyBack) {
    rc()->initRecommendInfos("me");
    auto* scene = eng::Director::getInstance()->getRunningScene();
    auto* screen = eng::Node::create();
    scene->addChild(screen);
    auto* keyboard = eng::EventListenerKeyboard::create();
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene);
    // The dialog hangs on the inner screen while the listener is bound to the scene, so the
    // listener survives when the screen goes.
    rc()->showQuitRecommendLayer(screen, 999, keyboard);
    ASSERT_NE(screen->getChildByName("ZenoQuitRecommend"), nullptr);
    EXPECT_FALSE(keyboard->isEnabled());
    // The dialog is never asked to close here. The listener is checked without pumping a frame, so
    // it must be restored during the removal itself.
    screen->removeFromParentAndCleanup(true);
    EXPECT_TRUE(keyboard->isEnabled());
}
}  // namespace
