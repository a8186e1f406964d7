// Our curve numerics side by side with independent references: GSL's cubic and tridiagonal
// solvers, and the plain Cox-de Boor recursion for B-spline evaluation. After the usual table it
// prints, for each pair, how many times longer ours takes than the reference (below 1 is faster).
#include <benchmark/benchmark.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_poly.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "curves/BSpline3d.h"
#include "curves/Equations.h"
#include "curves/LinearEquation.h"

using engine::Vector3;

namespace {

// Coefficients from the highest power down: a goes with x cubed and d is the constant.
struct Cubic {
    float a, b, c, d;
};

// Builds each cubic from three random real roots, multiplying out (x - r0)(x - r1)(x - r2). Roots
// 1, 2 and 3 give 1, -6, 11, -6. The fixed seed and the static list give both solvers the same
// 1024 cubics on every run.
const std::vector<Cubic>& Cubics() {
    static const std::vector<Cubic> cubics = [] {
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> root(-10, 10);
        std::vector<Cubic> list;
        for (int i = 0; i < 1024; ++i) {
            double r0 = root(rng), r1 = root(rng), r2 = root(rng);
            list.push_back({1.0f, static_cast<float>(-(r0 + r1 + r2)),
                            static_cast<float>(r0 * r1 + r0 * r2 + r1 * r2),
                            static_cast<float>(-r0 * r1 * r2)});
        }
        return list;
    }();
    return cubics;
}

void SolveCubicD(benchmark::State& state) {
    for (auto _ : state) {
        for (const Cubic& q : Cubics()) {
            float x0, x1, x2;
            benchmark::DoNotOptimize(Pelto::Equations::SolveCubicD(x0, x1, x2, q.a, q.b, q.c, q.d, 1e-4f));
            benchmark::DoNotOptimize(x0 + x1 + x2);
        }
    }
    // Counts cubics rather than passes over the list, so the reported rate is per equation solved.
    state.SetItemsProcessed(state.iterations() * Cubics().size());
}

// GSL takes the cubic with a leading coefficient of 1, so the other three are divided by a first.
// Since a is a double, these divisions are done in double; they are part of the timed work.
void GslSolveCubic(benchmark::State& state) {
    for (auto _ : state) {
        for (const Cubic& q : Cubics()) {
            double a = q.a, x0, x1, x2;
            benchmark::DoNotOptimize(gsl_poly_solve_cubic(q.b / a, q.c / a, q.d / a, &x0, &x1, &x2));
            benchmark::DoNotOptimize(x0 + x1 + x2);
        }
    }
    state.SetItemsProcessed(state.iterations() * Cubics().size());
}

// One system in two layouts: a and b hold floats for our solver, with three entries of a per row,
// and the double vectors hold the same values as separate diagonals for GSL.
struct Tridiagonal {
    std::vector<float> a, b;
    std::vector<double> diag, super, sub, rhs;
};

// Makes a random system of n rows, seeded by n so that both benchmarks of a size solve the same
// one. For n = 64, a has 192 entries, diag 64, and super and sub 63 each.
Tridiagonal DominantSystem(int n) {
    std::mt19937 rng(n);
    std::uniform_real_distribution<float> off(-1, 1), rhs(-10, 10);
    Tridiagonal s;
    s.a.assign(3 * n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float sub = i > 0 ? off(rng) : 0.0f, super = i + 1 < n ? off(rng) : 0.0f;
        // The diagonal exceeds the sum of its neighbours' magnitudes by 1, which keeps elimination
        // without pivoting stable. With sub 0.5 and super -0.25 it is 1.75.
        float d = std::abs(sub) + std::abs(super) + 1.0f;
        s.a[3 * i] = sub;
        s.a[3 * i + 1] = d;
        s.a[3 * i + 2] = super;
        s.b.push_back(rhs(rng));
        s.diag.push_back(d);
        s.rhs.push_back(s.b.back());
        // The first row has no left neighbour and the last no right one. Our layout keeps a zero
        // there, while GSL requires these vectors to be one shorter than the diagonal.
        if (i > 0)
            s.sub.push_back(sub);
        if (i + 1 < n)
            s.super.push_back(super);
    }
    return s;
}

// The solution vector is allocated once, ahead of the loop, as in the GSL counterpart.
void SolveTridiagonal(benchmark::State& state) {
    Tridiagonal s = DominantSystem(static_cast<int>(state.range(0)));
    std::vector<float> x(s.b.size());
    for (auto _ : state) {
        LinearEquation::SolveTridiagonal(s.a, s.b, x);
        benchmark::DoNotOptimize(x.data());
    }
}

void GslSolveTridiag(benchmark::State& state) {
    Tridiagonal s = DominantSystem(static_cast<int>(state.range(0)));
    // Views point into the vectors of s without copying, so s must outlive them and must not be
    // resized. They need no freeing, unlike x.
    gsl_vector_view diag = gsl_vector_view_array(s.diag.data(), s.diag.size());
    gsl_vector_view super = gsl_vector_view_array(s.super.data(), s.super.size());
    gsl_vector_view sub = gsl_vector_view_array(s.sub.data(), s.sub.size());
    gsl_vector_view rhs = gsl_vector_view_array(s.rhs.data(), s.rhs.size());
    gsl_vector* x = gsl_vector_alloc(s.diag.size());
    for (auto _ : state) {
        // GSL expects the diagonal, then the one above it, then the one below; swapping the last
        // two would solve the transposed matrix.
        gsl_linalg_solve_tridiag(&diag.vector, &super.vector, &sub.vector, &rhs.vector, x);
        benchmark::DoNotOptimize(x->data);
    }
    gsl_vector_free(x);
}

// Built once from a fixed seed, with points at times 0 to 63, and shared by both B-spline
// benchmarks so that they evaluate the same curve.
const BSpline3d& CubicCurveOf64Points() {
    static const BSpline3d curve = [] {
        std::mt19937 rng(64);
        std::uniform_real_distribution<float> value(-10, 10);
        std::vector<Vector3> points(64);
        std::vector<float> times(64);
        for (int i = 0; i < 64; ++i) {
            points[i] = {value(rng), value(rng), value(rng)};
            times[i] = static_cast<float>(i);
        }
        return BSpline3d(points, times, 3, false);
    }();
    return curve;
}

// Spreads the evaluations over the curve in steps of 63/256, about 0.246, or roughly four to each
// unit of time. The last falls at about 62.75, just inside the end time 63.
constexpr int kEvaluations = 256;

void BSplineEvaluate(benchmark::State& state) {
    const BSpline3d& curve = CubicCurveOf64Points();
    for (auto _ : state) {
        for (int i = 0; i < kEvaluations; ++i)
            benchmark::DoNotOptimize(curve.Evaluate(i * (63.0f / kEvaluations)));
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

// Uses the same curve and times as BSplineEvaluate, so the ratio of the two reflects the method
// alone.
void BSplineRecursion(benchmark::State& state) {
    const BSpline3d& curve = CubicCurveOf64Points();
    for (auto _ : state) {
        for (int i = 0; i < kEvaluations; ++i) {
            benchmark::DoNotOptimize(curve.EvaluateByRecursion(i * (63.0f / kEvaluations)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

BENCHMARK(SolveCubicD);
BENCHMARK(GslSolveCubic);
// The sizes become part of the run names, as in "SolveTridiagonal/64", which main uses to look up
// the results.
BENCHMARK(SolveTridiagonal)->Arg(64)->Arg(1024);
BENCHMARK(GslSolveTridiag)->Arg(64)->Arg(1024);
BENCHMARK(BSplineEvaluate);
BENCHMARK(BSplineRecursion);

// Keeps the console table and remembers each run's time per iteration for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregates such as a mean over repetitions are left out of the map; when a name is run
    // repeatedly, its last run stays. The base class call is what prints the table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

// Prints nothing when either name is absent, as happens when a filter on the command line leaves a
// benchmark out. A time of 50 against 200 prints 0.250.
void PrintRatio(const RatioReporter& reporter, const std::string& ours, const std::string& reference) {
    auto a = reporter.nanoseconds.find(ours), b = reporter.nanoseconds.find(reference);
    if (a == reporter.nanoseconds.end() || b == reporter.nanoseconds.end())
        return;
    std::printf("  %-28s / %-28s = %6.3f\n", ours.c_str(), reference.c_str(), a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so whatever is left over is an unknown
    // argument and ends the program with status 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // The ratios can only be printed after this call, which fills the reporter's map as the runs
    // finish.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime ratios, ours / reference:\n");
    PrintRatio(reporter, "SolveCubicD", "GslSolveCubic");
    PrintRatio(reporter, "SolveTridiagonal/64", "GslSolveTridiag/64");
    PrintRatio(reporter, "SolveTridiagonal/1024", "GslSolveTridiag/1024");
    PrintRatio(reporter, "BSplineEvaluate", "BSplineRecursion");
    benchmark::Shutdown();
    return 0;
}
