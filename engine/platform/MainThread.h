#pragma once

namespace eng {

class Scheduler;

// The scheduler whose performFunctionInMainThread() carries results of worker threads to
// the main thread: the director's unless one was set. Call it on the main thread and hand
// the pointer to the worker.
Scheduler* mainThreadScheduler();
// Tests that run without a director pass their own scheduler; null goes back to the director's.
void setMainThreadScheduler(Scheduler* scheduler);

}  // namespace eng
