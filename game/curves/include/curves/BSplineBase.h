#pragma once

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "curves/ISpline.h"
#include "curves/NumberText.h"

// A clamped B-spline of any degree whose control points are the samples themselves (padded at both
// ends) and whose knots come from the sample times. Evaluation visits only the order + 1 control
// points whose basis can be non-zero at t, computing each basis exactly as the Cox-de Boor recursion
// does, so its sums equal the full recursion over every point.
template <class T>
class BSplineBase : public ISpline<T> {
public:
    std::vector<T> points;
    int order = 0;
    std::vector<float> knots;

    float BeginTime() const override { return knots.empty() ? 0.0f : knots.front(); }
    float EndTime() const override { return knots.empty() ? 0.0f : knots.back(); }
    int IntervalCount() const override { return static_cast<int>(knots.size()); }

    T Evaluate(float t) const override { return EvaluateBySpan(Clamp(t)); }

    // Starts at the first knot and always ends exactly on the last.
    void Evaluate(std::vector<T>& outputPoints, float stepT) const override {
        if (stepT <= 0.0f)
            throw std::invalid_argument("stepT must > 0.");
        outputPoints.clear();
        for (float s = BeginTime(); s < EndTime(); s += stepT)
            outputPoints.push_back(Evaluate(s));
        outputPoints.push_back(Evaluate(EndTime()));
    }

    // The plain sum over every control point; the reference the span evaluation must match.
    T EvaluateByRecursion(float t) const {
        t = Clamp(t);
        T sum{};
        for (int j = 0; j < static_cast<int>(points.size()); ++j)
            sum += points[j] * CalcBasis(j, order, t);
        return sum;
    }

    float CalcBasis(int j, float t) const { return CalcBasis(j, order, t); }

    float CalcBasis(int j, int p, float t) const {
        const std::vector<float>& k = knots;
        if (t < k[j] || t > k[j + p + 1])
            return 0.0f;
        if (p == 0)
            return SpanIndicator(j, t);
        return LeftTerm(j, p, t, CalcBasis(j, p - 1, t)) + RightTerm(j, p, t, CalcBasis(j + 1, p - 1, t));
    }

    void DumpKnots(std::string& sb) const {
        sb += "Knots:\n";
        for (size_t i = 0; i < knots.size(); ++i)
            sb += std::to_string(i) + " " + NumberText::General(knots[i]) + "\n";
    }

protected:
    BSplineBase(const std::vector<T>& samples, const std::vector<float>& times, int degree, bool loop) {
        Construct(samples, times, degree, loop);
    }

    // "Points:" with one "\t<index> <value>" line each, then the knots.
    template <class FormatValue>
    std::string DumpText(FormatValue formatValue) const {
        std::string sb = "Points:\n";
        for (size_t i = 0; i < points.size(); ++i)
            sb += "\t" + std::to_string(i) + " " + formatValue(points[i]) + "\n";
        DumpKnots(sb);
        return sb;
    }

private:
    static constexpr int kMaxSpanOrder = 30;
    int lastSpan_ = 0;  // the span that owns t == EndTime()

    void Construct(const std::vector<T>& samples, const std::vector<float>& times, int degree, bool loop) {
        const int N = static_cast<int>(samples.size());
        if (N < 1)
            throw std::invalid_argument("BSplineBase: needs at least one sample");
        if (static_cast<int>(times.size()) < N) {
            throw std::invalid_argument("BSplineBase: " + std::to_string(N) + " samples but only " +
                                        std::to_string(times.size()) + " times");
        }
        if (degree < 0)
            throw std::invalid_argument("BSplineBase: order " + std::to_string(degree) + " is negative");
        const int k = N == 1 ? 0 : degree;
        const int n = std::max(0, k - 1);
        if (loop && N < k) {
            throw std::invalid_argument("BSplineBase: a looped curve of order " + std::to_string(k) +
                                        " needs at least that many samples, got " + std::to_string(N));
        }
        order = k;
        points.assign(N + 2 * n, T{});
        for (int i = 0; i < N; ++i)
            points[n + i] = samples[i];
        for (int i = 0; i < n; ++i) {
            points[i] = loop ? samples[N - k + i] : samples[0];
            points[n + N + i] = loop ? samples[i] : samples[N - 1];
        }
        BuildKnots(times, N, n, k);
        lastSpan_ = FindLastSpan();
    }

    void BuildKnots(const std::vector<float>& times, int N, int n, int k) {
        const int c = k % 2 == 1 ? n + (k + 1) / 2 : n + k / 2 + 1;
        knots.assign(N + 2 * n + k + 1, 0.0f);
        const int count = static_cast<int>(knots.size());
        for (int i = 0; i < c; ++i) {
            knots[i] = times[0];
            knots[count - 1 - i] = times[N - 1];
        }
        if (k % 2 == 1) {
            for (int i = 0; i < N; ++i)
                knots[c + i] = times[i];
        } else {
            for (int i = 0; i + 1 < N; ++i)
                knots[c + i] = (times[i] + times[i + 1]) * 0.5f;
        }
    }

    // The last span of non-zero length; with every knot equal (a single sample) the last span, so
    // that the constant curve keeps its value instead of collapsing to zero.
    int FindLastSpan() const {
        for (int j = static_cast<int>(knots.size()) - 2; j >= 0; --j) {
            if (knots[j] < knots[j + 1])
                return j;
        }
        return static_cast<int>(knots.size()) - 2;
    }

    float Clamp(float t) const { return std::clamp(t, BeginTime(), std::max(BeginTime(), EndTime())); }

    float SpanIndicator(int j, float t) const {
        if (knots[j] <= t && t < knots[j + 1])
            return 1.0f;
        return t == knots.back() && j == lastSpan_ ? 1.0f : 0.0f;
    }

    float LeftTerm(int j, int p, float t, float lower) const {
        float width = knots[j + p] - knots[j];
        return width == 0.0f ? 0.0f : (t - knots[j]) * lower / width;
    }

    float RightTerm(int j, int p, float t, float lower) const {
        float width = knots[j + p + 1] - knots[j + 1];
        return width == 0.0f ? 0.0f : (knots[j + p + 1] - t) * lower / width;
    }

    int ActiveSpan(float t) const {
        if (t == knots.back())
            return lastSpan_;
        auto above = std::upper_bound(knots.begin(), knots.end(), t);
        return static_cast<int>(above - knots.begin()) - 1;
    }

    // Builds the bases of degree 0 .. order over the window [span - order, span], bottom up; a basis
    // right of the span is zero at every degree below, which is what the recursion finds there too.
    T EvaluateBySpan(float t) const {
        const int span = ActiveSpan(t);
        const int first = span - order;
        if (order > kMaxSpanOrder || first < 0 || span >= static_cast<int>(points.size())) {
            return EvaluateByRecursion(t);
        }
        std::array<float, kMaxSpanOrder + 2> basis;  // each level is written before it is read
        for (int i = 0; i <= order; ++i)
            basis[i] = WithinSupport(first + i, 0, t) ? SpanIndicator(first + i, t) : 0.0f;
        for (int p = 1; p <= order; ++p) {
            for (int i = 0; i <= order; ++i) {
                int j = first + i;
                float upper = i < order ? basis[i + 1] : 0.0f;
                basis[i] =
                    WithinSupport(j, p, t) ? LeftTerm(j, p, t, basis[i]) + RightTerm(j, p, t, upper) : 0.0f;
            }
        }
        T sum{};
        for (int i = 0; i <= order; ++i)
            sum += points[first + i] * basis[i];
        return sum;
    }

    bool WithinSupport(int j, int p, float t) const { return !(t < knots[j] || t > knots[j + p + 1]); }
};
