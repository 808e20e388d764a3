#include "game/frame/ScreenFactory.h"

namespace {
ScreenRows& installed() {
    static ScreenRows rows;
    return rows;
}

std::array<ScreenFactory, 4> gOverrides;

bool known(int type) { return type >= 0 && type < static_cast<int>(installed().size()); }
}  // namespace

void installScreenRows(const ScreenRows& rows) { installed() = rows; }

ScreenFactory screenFactoryFor(int type) {
    if (!known(type)) return {};
    if (gOverrides[static_cast<size_t>(type)]) return gOverrides[static_cast<size_t>(type)];
    if (BaseLayer* (*create)(void*) = installed()[static_cast<size_t>(type)].create) return create;
    return {};
}

void preloadScreen(int type) {
    if (!known(type)) return;
    if (void (*preload)() = installed()[static_cast<size_t>(type)].preload) preload();
}

void overrideScreenFactory(int type, ScreenFactory factory) {
    if (!known(type)) return;
    gOverrides[static_cast<size_t>(type)] = std::move(factory);
}
