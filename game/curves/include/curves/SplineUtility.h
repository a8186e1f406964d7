#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "curves/CurveLog.h"
#include "engine/math/Vector3.h"

// Evaluation, sampling, error measurement and listing of a time-ordered list of intervals, each
// beginning where the previous one ends. Generic over the interval type; the value type follows it.
struct SplineUtility {
    // A time on an interval's begin time belongs to that interval; times past the end clamp to it;
    // times before the first interval are read at time 0, where all point-built splines begin.
    template <class Interval>
    static auto Evaluate(const std::vector<Interval>& intervals, float t) {
        if (intervals.empty())
            throw std::invalid_argument("SplineUtility.Evaluate: intervals is empty");
        for (size_t i = 0; i < intervals.size(); ++i) {
            if (intervals[i].BeginT() > t)
                return i == 0 ? intervals[0].Evaluate(0.0f) : intervals[i - 1].Evaluate(t);
        }
        const Interval& last = intervals.back();
        return last.Evaluate(t > last.EndT() ? last.EndT() : t);
    }

    // Samples at 0, stepT, 2 × stepT, ... (accumulated) up to the last end time.
    template <class Interval, class T>
    static void Evaluate(const std::vector<Interval>& intervals, std::vector<T>& outputPoints, float stepT) {
        if (stepT <= 0.0f)
            throw std::invalid_argument("stepT must > 0.");
        outputPoints.clear();
        if (intervals.empty())
            return;
        float end = intervals.back().EndT();
        size_t cursor = 0;
        for (float s = 0.0f; s <= end; s += stepT) {
            while (cursor + 1 < intervals.size() && intervals[cursor].EndT() < s)
                ++cursor;
            outputPoints.push_back(intervals[cursor].Evaluate(s));
        }
    }

    // Largest deviation from points[i] at time i, for beginIndex < i < endIndex; 0 when none.
    template <class Interval, class T>
    static float EvaluateMaxError(const Interval& interval, const std::vector<T>& points, int beginIndex,
                                  int endIndex) {
        float maxError = 0.0f;
        for (int i = beginIndex + 1; i < endIndex; ++i) {
            float error = Deviation(interval.Evaluate(static_cast<float>(i)), points.at(i));
            if (error > maxError)
                maxError = error;
        }
        return maxError;
    }

    // One log message, one line per interval: its index, "\t " and its text form.
    template <class Interval>
    static void Dump(const std::vector<Interval>& intervals) {
        CurveLog::Message(DumpText(intervals));
    }

    template <class Interval>
    static std::string DumpText(const std::vector<Interval>& intervals) {
        std::string text;
        for (size_t i = 0; i < intervals.size(); ++i)
            text += std::to_string(i) + "\t " + intervals[i].ToString() + "\n";
        return text;
    }

private:
    static float Deviation(float a, float b) { return std::fabs(a - b); }
    static float Deviation(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude(); }
};
