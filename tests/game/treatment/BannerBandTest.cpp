// While the treatment scene shows a banner (the host's strip or the kit's house banner),
// nothing that takes touches lies under it: every tool icon and page button of every patient's
// bars sits above the banner's band, in both frame shapes.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/GameSceneFixture.h"
#include "game/frame/BaseNode.h"
#include "game/host/HostOverlays.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/KitPictures.h"
#include "game/kit/ZenoAdsControl.h"
#include "game/kit/ZenoAdsView.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace {
// Runs once for each frame size. A case puts both banners up, measures their boxes, then opens six
// roles with three bars each and checks that no touchable node's box cuts a banner's.
class BannerBand : public GameSceneFixture, public ::testing::WithParamInterface<eng::Size> {
protected:
    // googletest constructs the fixture before it calls SetUp, so the shape is already in place
    // when the base fixture sets up.
    BannerBand() { frameSize = GetParam(); }
    // Takes the smaller coordinate and the absolute difference of two opposite corners, so a node
    // mirrored by a negative scale still gets positive sides: corners at x 300 and 200 give x 200
    // and width 100.
    static eng::Rect worldBox(eng::Node* n) {
        eng::Size s = n->getContentSize();
        eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The kit's banner with a picture of the slot's size, at the bottom centre over the scene.
    eng::Rect showKitBanner() {
        pngBytes(480, 80, dataPath("banner.png"));
        ZenoAdsControl* ads = ZenoAdsControl::getInstance();
        ads->initAdControl(nullptr, false);
        ads->setBannerViewParent(nullptr);
        ads->setBannerViewVisible(true);
        ads->setBannerViewPosMode(kZenoAdsPosBottomCenter);
        ZenoAdsView* view = ads->getBannerView();
        view->refreshAdView("http://h/c", "banner.png");
        // Each round gives the loader a moment, runs one frame and hands the view a whole second.
        // After 200 rounds without a picture the caller gets an empty box, which the test's height
        // check turns into a failure.
        for (int i = 0; i < 200 && !view->getPicture(); ++i) {
            KitPictureLoader::getInstance().waitIdle(0.02);
            wait(1.0f / 60.0f);
            view->onUpdateAdView(1.0f);
        }
        return view->getPicture() ? worldBox(view->getPicture()) : eng::Rect{};
    }
    // Every visible node on screen in the bar that takes touches: the icons and page buttons.
    std::vector<eng::Node*> touchables(UIEyes* scene) {
        std::vector<eng::Node*> out, found;
        BaseNode::searchAllChidren(found, scene, "Panel_Parent");
        // Other layouts may use the name Panel_Parent too, so a panel counts only if its parent's
        // name starts with "UIProp_". Icons wholly left or right of the frame belong to another
        // page and are skipped.
        for (eng::Node* panel : found)
            if (panel->getParent() && panel->getParent()->getName().rfind("UIProp_", 0) == 0)
                for (eng::Node* icon : panel->getChildren())
                    if (icon->isVisible() && worldBox(icon).getMaxX() > 0 && worldBox(icon).getMinX() < GetParam().width)
                        out.push_back(icon);
        for (const char* name : {"Button_Left", "Button_Right"}) {
            found.clear();
            BaseNode::searchAllChidren(found, scene, name);
            for (eng::Node* b : found)
                if (b->isVisible()) out.push_back(b);
        }
        return out;
    }
};

TEST_P(BannerBand, NoToolLiesUnderTheBanner) {
    eng::Rect kitBanner = showKitBanner();
    ASSERT_GT(kitBanner.size.height, 0.0f);
    HostOverlays::showBanner(true, 0);
    eng::Node* strip = eng::Director::getInstance()->getRunningScene()->getChildByName(HostOverlays::kBannerName);
    ASSERT_NE(strip, nullptr);
    // Boxes are stored, not nodes: both are measured once, before the first treatment scene opens,
    // and serve all 18 role and bar pairs.
    const eng::Rect banners[] = {kitBanner, worldBox(strip)};
    for (int role = 0; role < 6; ++role)
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE("role " + std::to_string(role) + " variant " + std::to_string(variant));
            // Role and variant have to be set before the screen is opened, because that is when
            // the scene is built from them.
            EyesData::getInstance()->setRoleResPath(role);
            UIEyes::setNextVariant(variant);
            GameManager::getInstance()->execute(EXECUTE_EYES);
            auto* scene = dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
            ASSERT_NE(scene, nullptr);
            wait(0.1f);
            std::vector<eng::Node*> nodes = touchables(scene);
            // Without a minimum, a search that found nothing would leave the loops below empty and
            // the case would pass.
            ASSERT_GE(nodes.size(), 4u);
            for (eng::Node* n : nodes)
                for (const eng::Rect& banner : banners)
                    EXPECT_FALSE(worldBox(n).intersectsRect(banner))
                        << n->getName() << " at y " << worldBox(n).getMinY() << " under a banner up to y " << banner.getMaxY();
        }
}

INSTANTIATE_TEST_SUITE_P(FrameShapes, BannerBand, ::testing::Values(eng::Size{640, 960}, eng::Size{640, 1136}));
}  // namespace
