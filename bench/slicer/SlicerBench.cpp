/*
 * Measures how fast MeshSlicer cuts a sphere and a torus by a slightly tilted, off-centre plane at
 * several mesh resolutions. Each benchmark builds its mesh once and hands it to Cut, which slices
 * that same source on every iteration.
 */
#include <benchmark/benchmark.h>

#include "TestMeshes.h"
#include "engine/slicer/MeshSlicer.h"

using engine::MeshGeometry;
using engine::MeshSlicer;
using engine::Plane;

namespace {

// One cut through the middle, the breaker's unit of work; the counter gives source triangles
// sliced per second.
void Cut(benchmark::State& state, const MeshGeometry& mesh, Plane plane) {
    // The mesh already exists here, so building it is not timed. DoNotOptimize keeps the unused
    // result from letting the call be dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(MeshSlicer::Slice(mesh, plane));
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(mesh.triangleCount()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SliceSphere(benchmark::State& state) {
    // The argument sets both resolutions: 64 passes 64 and 32, so four times the argument gives
    // sixteen times their product.
    int columns = static_cast<int>(state.range(0));
    Cut(state, testmesh::UvSphere(1, columns, columns / 2), Plane({0.3f, 1, -0.2f}, {0.05f, 0.1f, 0}));
}
BENCHMARK(BM_SliceSphere)->Arg(16)->Arg(64)->Arg(256);

void BM_SliceTorusThroughItsHole(benchmark::State& state) {
    int around = static_cast<int>(state.range(0));
    Cut(state, testmesh::Torus(1, 0.4f, around, around / 2), Plane({0.1f, 1, 0}, {0, 0.05f, 0}));
}
BENCHMARK(BM_SliceTorusThroughItsHole)->Arg(32)->Arg(128);

}  // namespace
