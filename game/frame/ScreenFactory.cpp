/*
 * Turns a screen number into the function that creates the screen, looking at the replaceable
 * overrides before the fixed built-in table.
 */
#include "game/frame/ScreenFactory.h"

#include <array>

#include "game/screens/UIHead.h"
#include "game/screens/UISelRole.h"
#include "game/screens/UILogo.h"
#include "game/treatment/UIEyes.h"

namespace {
template <class Screen>
BaseLayer* make(void* data) { return Screen::create(data); }

// Indexed by ExecuteType.
const std::array<BaseLayer* (*)(void*), 4> kBuiltIn = {
    &make<UILogo>,
    &make<UIHead>,
    &make<UISelRole>,
    &make<UIEyes>,
};

// Same index as kBuiltIn, so both tables must grow together with ExecuteType.
std::array<ScreenFactory, 4> gOverrides;
}  // namespace

ScreenFactory screenFactoryFor(int type) {
    if (type < 0 || type >= static_cast<int>(kBuiltIn.size())) return {};
    // An override wins; a stored empty factory tests false here, which brings the built-in one
    // back.
    if (gOverrides[static_cast<size_t>(type)]) return gOverrides[static_cast<size_t>(type)];
    if (kBuiltIn[static_cast<size_t>(type)]) return kBuiltIn[static_cast<size_t>(type)];
    return {};
}

void overrideScreenFactory(int type, ScreenFactory factory) {
    if (type < 0 || type >= static_cast<int>(gOverrides.size())) return;
    gOverrides[static_cast<size_t>(type)] = std::move(factory);
}
