// Rows of the result screen over a treated patient: balloons with stickers placed, the
// photo's shutter and flash, the sticker board's fly-in and the rate dialog.

#include "bench/frames/FrameRow.h"
#include "bench/frames/Rig.h"
#include "engine/app/Application.h"
#include "game/result/UIRateUs.h"
#include "game/result/UIResult.h"
#include "game/result/UISign.h"
#include "game/treatment/UIEyes.h"

namespace frames {
namespace {

// A treated patient with the result over it and five stickers on the picture.
UIResult* openResult(eng::Application& app) {
    UIEyes* scene = openTreatment(app, 0, 0);
    if (!scene) return nullptr;
    scene->createResult();
    app.step(kDt);
    UIResult* result = find<UIResult>();
    if (!result) return nullptr;
    for (int i = 0; i < 5; ++i) {
        result->setSignIndex(1 + 9 * i);
        tap(eng::Vec2{130.0f + 95.0f * static_cast<float>(i), 500.0f + 60.0f * static_cast<float>(i % 2)});
    }
    return result->stickerCount() > 0 ? result : nullptr;
}

// The result settled (balloons gone), then a button of its bar pressed and its squash over.
bool pressOnResult(eng::Application& app, const char* button) {
    if (!openResult(app)) return false;
    step(app, 6);
    eng::Node* node = named(button);
    tap(node);
    step(app, 0.65f);
    return node != nullptr;
}

}  // namespace

std::vector<Row> resultRows() {
    return {
        {"result", "balloons rising, five stickers", [](eng::Application& app) { return openResult(app) != nullptr; }},
        {"result", "photo: shutter and flash", [](eng::Application& app) { return pressOnResult(app, "Button_Photo"); },
         {}, 90},
        {"sticker board", "fly-in",
         [](eng::Application& app) { return pressOnResult(app, "Button_Sign") && find<UISign>() != nullptr; }, {}, 60},
        {"sticker board", "at rest",
         [](eng::Application& app) {
             bool open = pressOnResult(app, "Button_Sign") && find<UISign>() != nullptr;
             step(app, 1.5f);
             return open;
         }},
        {"rate dialog", "fly-in over the result",
         [](eng::Application& app) {
             if (!openResult(app)) return false;
             UIRateUs* dialog = UIRateUs::create(nullptr);
             if (!dialog) return false;
             dialog->createInAnimate({320, 568});
             find<UIEyes>()->addChild(dialog, 11);
             return true;
         },
         {}, 60},
    };
}

}  // namespace frames
