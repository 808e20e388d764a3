// Making and dropping reference-counted objects the way a screen does: a batch is created
// (autoreleased), then the pool drains and destroys it. Per-object times are the batch's time
// divided by its size. `--benchmark_repetitions=10` gives medians to compare builds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kBatch = 1000;

// The least a counted object can be: what remains is the allocation and the count itself.
class Bare : public eng::Ref {};

void bareNewDelete(benchmark::State& state) {
    Bare* batch[kBatch];
    for (auto _ : state) {
        for (Bare*& b : batch) b = new Bare;
        benchmark::DoNotOptimize(batch);
        for (Bare* b : batch) b->release();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(bareNewDelete);

template <class T>
void createAndDrain(benchmark::State& state) {
    eng::AutoreleasePool& pool = eng::AutoreleasePool::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(T::create());
        pool.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(createAndDrain<eng::Node>)->Name("nodeCreateAndDrain");
BENCHMARK(createAndDrain<eng::Sprite>)->Name("spriteCreateAndDrain");

// A tree is how nodes really go: children added to a parent, dropped with it.
void nodeTree(benchmark::State& state) {
    eng::AutoreleasePool& pool = eng::AutoreleasePool::getInstance();
    for (auto _ : state) {
        eng::Node* parent = eng::Node::create();
        for (int i = 0; i < kBatch; ++i) parent->addChild(eng::Node::create());
        pool.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(nodeTree);

}  // namespace

int main(int argc, char** argv) {
    // A drained batch frees a few hundred kilobytes at the top of the heap, which the
    // allocator hands back to the system by default; the next batch's page faults would then
    // be most of what is timed.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
