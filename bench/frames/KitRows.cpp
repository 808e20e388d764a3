// Rows of the kit's views over the title: the house banner, a full-screen house ad popping in,
// the corner promotion and the quit dialog. Their pictures are made here, as downloads would
// leave them in the writable folder.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "engine/media/Image.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/GameManager.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoAdsFullScreenView.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoQuitRecommend.h"
#include "game/kit/ZenoRecommendView.h"

namespace frames {
namespace {

// Puts each of the kit's views above the title screen and describes it as a Row. For the three
// promotional views, picture() first writes a striped PNG and waits for the loader, so that the
// view finds its image ready; the view then joins the running scene at this z and is given the
// file name. A row counts as reached when the view has its picture, or, for the quit dialog, when
// the dialog is found. Leaving takes the view away again, so that showings do not pile up.
constexpr int kKitZ = 999;

// A w x h picture of bright diagonal stripes, decoded and in the texture cache.
std::string picture(eng::Application& app, const char* name, int w, int h) {
    std::string full = eng::FileUtils::getInstance()->getWritablePath() + name;
    // Rows with a window enter many times; the file is made on the first entry and reused after
    // that.
    if (!eng::FileUtils::getInstance()->isFileExist(full)) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes a pixel, row by row: at w = 640, the pixel x = 2, y = 1 starts at
                // (640 + 2) * 4 = 2568. The casts come before the multiplication, so the product
                // is formed in size_t.
                uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                // x + y from 0 to 23 gives the first colour, 24 to 47 the second, and 48 the first
                // again, which makes diagonals.
                bool stripe = ((x + y) / 24) % 2 == 0;
                p[0] = stripe ? 255 : 72, p[1] = stripe ? 196 : 168, p[2] = stripe ? 64 : 232, p[3] = 255;
            }
        eng::Image image;
        image.initWithRGBA(w, h, std::move(rgba));
        image.saveToPNG(full);
    }
    // Each round lets the loader work, then steps the game before asking again, for 60 rounds at
    // most. Running out is not reported here: the rows notice through getPicture().
    for (int i = 0; i < 60 && !KitPictureLoader::getInstance().texture(name); ++i) {
        KitPictureLoader::getInstance().waitIdle(0.5);
        app.step(kDt);
    }
    return name;
}

eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }

// Searches afresh after each removal until no View is left, so a leftover from an earlier showing
// goes too.
template <class View>
void removeAll(eng::Application& app) {
    while (View* view = find<View>()) view->removeFromParent();
    app.step(kDt);
}

}  // namespace

// A window of 0 suits the views that simply stay up; the two that pop in are shown for 60 frames
// at a time.
std::vector<Row> kitRows() {
    return {
        {"kit banner", "house banner over the title",
         [](eng::Application& app) {
             openScreen(app, EXECUTE_HEAD);
             std::string file = picture(app, "bench_banner.png", 640, 100);
             ZenoAdsView* banner = ZenoAdsView::create();
             running()->addChild(banner, kKitZ);
             banner->refreshAdView("https://example.org/banner", file);
             // Called from here so that the check on getPicture() below need not wait for a frame.
             banner->onUpdateAdView(0);
             banner->setAdPosMode(kZenoAdsPosBottomCenter);
             return banner->getPicture() != nullptr;
         },
         {}, 0, removeAll<ZenoAdsView>},
        {"full-screen ad", "popping in over the title",
         [](eng::Application& app) {
             openScreen(app, EXECUTE_HEAD);
             std::string file = picture(app, "bench_full.png", 480, 800);
             ZenoAdsFullScreenView* view = ZenoAdsFullScreenView::create();
             running()->addChild(view, kKitZ);
             // No step follows, so the first timed frame is the start of the pop-in.
             view->showFullAd("https://example.org/full", file);
             return view->getPicture() != nullptr;
         },
         {}, 60, removeAll<ZenoAdsFullScreenView>},
        {"corner view", "promotion over the title",
         [](eng::Application& app) {
             openScreen(app, EXECUTE_HEAD);
             std::string file = picture(app, "bench_corner.png", 150, 150);
             ZenoRecommendView* corner = ZenoRecommendView::create();
             running()->addChild(corner, kKitZ);
             corner->refreshRecommendLayer("market://details?id=com.example.other", file);
             corner->onRecomLayerUpdate(0);
             return corner->getPicture() != nullptr;
         },
         {}, 0, removeAll<ZenoRecommendView>},
        {"quit dialog", "popping in over the title",
         [](eng::Application& app) {
             openScreen(app, EXECUTE_HEAD);
             AppDelegate* game = AppDelegate::getInstance();
             if (!game) return false;
             game->showQuitRecommendLayer(GameManager::getInstance()->getCurrentScreen(), kKitZ,
                                          GameManager::getInstance()->getKeyboard());
             return find<ZenoQuitRecommend>() != nullptr;
         },
         {}, 60,
         [](eng::Application& app) {
             // The dialog is closed through its own method, then the game steps on before the next
             // showing enters.
             if (auto* dialog = find<ZenoQuitRecommend>()) dialog->closeSceneLayer();
             step(app, 1);
         }},
    };
}

}  // namespace frames
