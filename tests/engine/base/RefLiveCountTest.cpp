#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace {

class Counted : public eng::Ref {};

// Each thread keeps its own count: objects that change threads, and threads that end while
// their objects live on, must still add up to what exists.
TEST(RefLiveCount, AddsUpAcrossThreadsThatEndAndObjectsThatChangeThreads) {
    const size_t before = eng::Ref::liveCount();
    std::vector<Counted*> madeThere;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) madeThere.push_back(new Counted);
    }).join();
    EXPECT_EQ(eng::Ref::liveCount(), before + 3);

    auto* madeHere = new Counted;
    EXPECT_EQ(eng::Ref::liveCount(), before + 4);
    std::thread([&] {
        madeHere->release();
        madeThere.back()->release();
        madeThere.pop_back();
    }).join();
    EXPECT_EQ(eng::Ref::liveCount(), before + 2);

    for (Counted* c : madeThere) c->release();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

// A running thread's objects are counted while it runs, not only once it ends.
TEST(RefLiveCount, SeesAThreadThatIsStillRunning) {
    const size_t before = eng::Ref::liveCount();
    std::promise<void> made, checked;
    std::thread worker([&] {
        auto* mine = new Counted;
        made.set_value();
        checked.get_future().wait();
        mine->release();
    });
    made.get_future().wait();
    EXPECT_EQ(eng::Ref::liveCount(), before + 1);
    checked.set_value();
    worker.join();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

}  // namespace
