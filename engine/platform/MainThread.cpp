/*
 * Hands out the Director's scheduler unless an override is set; setting null goes back to the
 * Director's.
 */
#include "engine/platform/MainThread.h"

#include "engine/scene/Director.h"

namespace eng {
namespace {
Scheduler* gOverride = nullptr;
}

Scheduler* mainThreadScheduler() { return gOverride ? gOverride : Director::getInstance()->getScheduler(); }

void setMainThreadScheduler(Scheduler* scheduler) { gOverride = scheduler; }

}  // namespace eng
