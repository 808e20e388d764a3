/*
 * Drives the promotion dialog from a list file on disk to the gold paid out. The fixture fakes the
 * two outside answers: which package is installed, and what happens to an opened link. A test
 * writes the list, opens the dialog, finds a button by the app and package in its name, and calls
 * the dialog's touch handler. Payment is remembered in the user data and not in the dialog, so
 * reopening it must not pay again.
 */
#include "engine/platform/Base64.h"
#include "engine/platform/Device.h"
#include "engine/platform/Inflate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include <filesystem>
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostBridge.h"
#include "game/kit/KitFixture.h"
#include "game/kit/KitPictures.h"
#include "game/kit/UIPromote.h"
#include "game/services/TRUserData.h"

namespace {
class UIPromoteTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        TRUserData::initUserData();
        // Takes the place of the host's own check. Exactly one package, the one held in the
        // member, counts as installed, and a test may change it at any time.
        HostBridge::getInstance().registerMethod(HostBridge::kHostClass, "isInstallApp", "(Ljava/lang/String;)Z",
                                                 [this](const std::vector<HostBridge::Value>& args) -> HostBridge::Value {
                                                     return std::get<std::string>(args[0]) == installed;
                                                 });
        eng::Device::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        eng::Device::setUrlOpener(nullptr);
        KitFixture::TearDown();
    }
    // The list file must be written before this call. The wait lets the opening animation finish
    // before buttons are used.
    UIPromote* open() {
        UIPromote* dialog = UIPromote::create(nullptr);
        dialog->createInAnimate({600, 1000});
        eng::Director::getInstance()->getRunningScene()->addChild(dialog);
        wait(1.0f);
        return dialog;
    }
    // The row's data is part of the button's name, so a wrong package makes the search fail. For
    // Alpha the name is Button_Get|Alpha|com.a|Alpha.
    eng::ui::Widget* getButton(UIPromote* d, const std::string& app, const std::string& package) {
        return dynamic_cast<eng::ui::Widget*>(
            eng::ui::Helper::seekNodeByName(d, "Button_Get|" + app + "|" + package + "|" + app));
    }
    // Calls the handler directly, past hit testing and the enabled flag. A second press therefore
    // reaches the payment code even when the button is already disabled.
    void press(UIPromote* d, eng::ui::Widget* b) { d->onTouchEvent(b, b->getName(), BaseLayer::TouchType::ENDED); }
    int gold() { return TRUserData::getPlayerGoldValue(TRUserData::kGold, 0); }

    AppDelegate app;
    std::string installed;
    std::vector<std::string> opened;
};

// Five rows with the same icon, of which the first two are expected to show. Nodes count from 0
// while IDs count from 1, so ID 3 would be Prite_Item_2.
std::string list(const std::string& icon) {
    auto row = [&](int id, const std::string& name, const std::string& android, int gems) {
        return "{\"ID\":" + std::to_string(id) + ",\"Icon\":\"" + icon + "\",\"Name_EN\":\"" + name +
               "\",\"GemNumber\":" + std::to_string(gems) + ",\"Android\":\"" + android + "\",\"WinPhone\":\"" + name + "\"}";
    };
    return "[" + row(1, "Alpha", "com.a", 30) + "," + row(2, "Beta", "com.b", 50) + "," + row(3, "Quillmoor", "com.q", 9) +
           "," + row(4, "Gamma", "null", 9) + "," + row(5, "Delta", "", 9) + "]";
}

TEST_F(UIPromoteTest, GemsArePaidOnceForAnInstalledAppAndNeverOtherwise) {
    std::filesystem::create_directories(dataPath("download"));
    std::string png = pngBytes(16, 16, dataPath("icon.png"));
    // An icon travels as a PNG that is deflated and then base64 encoded, so the test packs it in
    // that order.
    auto packed = eng::zlib::deflate(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    writeAll(dataPath("download/Promote_Data.json"), list(eng::base64::encode(packed.data(), packed.size())));
    installed = "com.a";
    int before = gold();

    UIPromote* d = open();
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(d, "Prite_Item_2"), nullptr);  // Quillmoor
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(d, "Prite_Item_3"), nullptr);  // "null" package
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(d, "Prite_Item_4"), nullptr);  // no package
    EXPECT_NE(eng::ui::Helper::seekNodeByName(d, "Prite_Item_1"), nullptr);
    // The template row must not be left among the real ones.
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(d, "Panel_Item"), nullptr);
    eng::ui::Widget* a = getButton(d, "Alpha", "com.a");
    eng::ui::Widget* b = getButton(d, "Beta", "com.b");
    ASSERT_TRUE(a && b);
    EXPECT_NE(eng::TextureCache::getInstance()->getTextureForKey("Alpha"), nullptr);

    // Beta is not installed, so the press opens its link and pays nothing.
    press(d, b);
    EXPECT_EQ(gold(), before);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("com.b"), std::string::npos);

    press(d, a);
    press(d, a);  // a double tap pays nothing more
    EXPECT_EQ(gold(), before + 30);
    EXPECT_FALSE(a->isTouchEnabled());
    // Closing and reopening builds new widgets, so the disabled, faded button below can come from
    // the saved state alone.
    d->backKeyPressed();
    wait(0.6f);

    UIPromote* again = open();
    eng::ui::Widget* a2 = getButton(again, "Alpha", "com.a");
    ASSERT_TRUE(a2);
    EXPECT_FALSE(a2->isTouchEnabled());
    EXPECT_EQ(a2->getOpacity(), 180);
    // The refusal sits in the payment method itself and does not rely on the button being
    // disabled.
    EXPECT_FALSE(UIPromote::payInstallReward("Alpha", 30));
    EXPECT_EQ(gold(), before + 30);
}

TEST_F(UIPromoteTest, BrokenIconsAndListsGiveEmptyRowsOrNoRows) {
    std::filesystem::create_directories(dataPath("download"));
    writeAll(dataPath("download/Promote_Data.json"), list("!!!not base64"));
    UIPromote* d = open();
    // A bad icon costs the picture but not the row, so the app can still be chosen.
    EXPECT_NE(getButton(d, "Alpha", "com.a"), nullptr);
    EXPECT_TRUE(logged("icon of Alpha refused"));
    d->removeFromParent();

    // With a list that does not parse, the dialog still opens, just without rows.
    writeAll(dataPath("download/Promote_Data.json"), "{ broken");
    UIPromote* empty = open();
    EXPECT_EQ(eng::ui::Helper::seekNodeByName(empty, "Prite_Item_0"), nullptr);
}
}  // namespace
