#include "game/frame/ScreenFactory.h"
#include "game/frame/GameManager.h"
#include "game/screens/UIHead.h"
#include "game/screens/UILogo.h"
#include "game/screens/UISelRole.h"
#include "game/treatment/UIEyes.h"

namespace {
template <class Screen>
BaseLayer* make(void* data) { return Screen::create(data); }

ScreenRows rows() {
    ScreenRows table;
    table[EXECUTE_LOGO] = {&make<UILogo>, &UILogo::preloadResources};
    table[EXECUTE_HEAD] = {&make<UIHead>, &UIHead::preloadResources};
    table[EXECUTE_SELROLE] = {&make<UISelRole>, &UISelRole::preloadResources};
    table[EXECUTE_EYES] = {&make<UIEyes>, nullptr};
    return table;
}

// Installed before main: this file is linked whole into everything that links the game
// (game/CMakeLists.txt), so the frame knows its screens in every program and test without
// a start-up call, and without a call up from the frame to the screens.
[[maybe_unused]] const bool kInstalled = (installScreenRows(rows()), true);
}  // namespace
