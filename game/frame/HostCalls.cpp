/*
 * Tracks the one live HostCalls: construction sets the pointer, and destruction clears it only if
 * still its own.
 */
#include "game/frame/HostCalls.h"

namespace {
HostCalls* gInstance = nullptr;
}  // namespace

HostCalls::HostCalls() { gInstance = this; }

HostCalls::~HostCalls() {
    if (gInstance == this) gInstance = nullptr;
}

HostCalls* HostCalls::getInstance() { return gInstance; }
