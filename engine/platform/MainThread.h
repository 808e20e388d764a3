#pragma once

// The main-thread task queue lives in base (engine/base/MainThreadQueue.h) so that platform
// code posts results without knowing the scene's scheduler; the scheduler-level helpers
// (mainThreadScheduler, setMainThreadScheduler) are declared in engine/scene/Scheduler.h.
#include "engine/base/MainThreadQueue.h"
