/*
 * Keeps the gold tally in one function-local State that all the static methods share. record()
 * changes it, while logChange() only writes a line and leaves the numbers alone.
 */
#include "game/services/GoldLedger.h"

#include "engine/base/Log.h"

namespace {
struct State {
    std::deque<GoldChange> recent;
    long long total = 0;
    size_t count = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void GoldLedger::record(int delta, int balance, const std::string& reason) {
    State& s = state();
    s.total += delta;
    ++s.count;
    s.recent.push_back({delta, balance, reason});
    // The 257th entry pushes out the oldest; total and count still include the dropped one.
    if (s.recent.size() > kKept) s.recent.pop_front();
}

void GoldLedger::logChange(int delta, int balance, const std::string& reason) {
    eng::logInfo("gold %+d -> %d (%s)", delta, balance, reason.empty() ? "unnamed" : reason.c_str());
}

const std::deque<GoldChange>& GoldLedger::recent() { return state().recent; }
long long GoldLedger::total() { return state().total; }
size_t GoldLedger::count() { return state().count; }

void GoldLedger::clear() {
    State& s = state();
    s.recent.clear();
    s.total = 0;
    s.count = 0;
}
