/*
 * Checks the helpers for paths: even spacing of points, a priority queue of fixed capacity, and
 * the nearest point on a line. The spacing tests also use LogCapture, because Equalize reports an
 * overlong path through the log while still returning the points it has. The queue tests fix its
 * order, its behaviour at the bounds and what enumeration does to it. The geometry tests compare
 * the unclamped line with the clamped segment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpectVector.h"
#include "LogCapture.h"
#include "curves/GeometryUtil.h"
#include "curves/PathPointEqualizer.h"
#include "curves/PriorityQueue.h"

using engine::Vector2;
using engine::Vector3;
using Pelto::GeometryUtil;

namespace {

TEST(PathPointEqualizerTest, WorkedExamples) {
    // The unreached end point (10, 0, 0) is not appended, in contrast to LineUtil::Resample.
    ExpectNearPoints(PathPointEqualizer::Equalize({{0, 0, 0}, {10, 0, 0}}, 3),
                     {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
    // The first segment has 0.5 left after the sample at 1.5, so the next one lies 1 up the second
    // segment.
    ExpectNearPoints(PathPointEqualizer::Equalize({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 1.5f),
                     {{0, 0, 0}, {1.5f, 0, 0}, {2, 1, 0}});
    EXPECT_TRUE(PathPointEqualizer::Equalize({{1, 1, 1}}, 1).empty());
}

TEST(PathPointEqualizerTest, EndingExactlyOnTheLastPointAddsNothing) {
    ExpectNearPoints(PathPointEqualizer::Equalize({{0, 0, 0}, {2, 0, 0}}, 1), {{0, 0, 0}, {1, 0, 0}});
}

TEST(PathPointEqualizerTest, NonPositiveStepStopsAtTheLimitAndLogs) {
    LogCapture log;
    std::vector<Vector3> out = PathPointEqualizer::Equalize({{0, 0, 0}, {1, 0, 0}}, 0);
    // The start point is followed by 10000 points that do not advance before the limit ends the
    // loop.
    EXPECT_EQ(out.size(), 10001u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].kind, CurveLog::Kind::Exception);
    EXPECT_EQ(log.entries[0].text, "TooLongPath(0) 0/2\t 0\t 0  --  0 1");
}

TEST(PathPointEqualizerTest, ManyEmptySegmentsStopAtAChangeOfSegment) {
    LogCapture log;
    // All points coincide, so each pass moves on to the next segment without adding a point. The
    // list is long enough for the limit to be reached first, at segment 10000.
    std::vector<Vector3> points(10003, Vector3());
    std::vector<Vector3> out = PathPointEqualizer::Equalize(points, 1);
    EXPECT_EQ(out.size(), 1u);
    ASSERT_EQ(log.entries.size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this compares the
    // beginning of the text.
    EXPECT_EQ(log.entries[0].text.rfind("TooLongPath(1) 10000/10003\t 0\t 1  --  1 0", 0), 0u)
        << log.entries[0].text;
}

TEST(PriorityQueueTest, OrdersByOwnComparisonOrItsReverse) {
    // Type 0 pops the smallest element first, type 1 the largest.
    struct Case {
        int type;
        std::vector<int> popped;
    };
    for (const Case& c : {Case{0, {1, 2, 3}}, Case{1, {3, 2, 1}}}) {
        PriorityQueue<int> queue(3, c.type);
        for (int x : {3, 1, 2})
            queue.Push(x);
        std::vector<int> popped;
        while (queue.Count() > 0)
            popped.push_back(queue.Pop());
        EXPECT_EQ(popped, c.popped);
    }
}

TEST(PriorityQueueTest, ComparerDecides) {
    PriorityQueue<std::string> queue(4, [](const std::string& x, const std::string& y) {
        // A negative result puts x first, so shorter strings come out earlier. The casts matter:
        // subtracting unsigned sizes such as 1 - 3 would wrap around.
        return static_cast<int>(x.size()) - static_cast<int>(y.size());
    });
    for (const char* s : {"ccc", "a", "dddd", "bb"})
        queue.Push(s);
    EXPECT_EQ(queue.Peek(), "a");
    EXPECT_TRUE(queue.Contains("bb"));
    EXPECT_FALSE(queue.Contains("zz"));
    EXPECT_EQ(queue.ToArray(), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));
}

class FilledQueue : public ::testing::Test {
protected:
    void SetUp() override {
        for (int x : {5, 3, 8, 1, 9, 2, 7})
            queue.Push(x);
    }
    PriorityQueue<int> queue{10, 0};
};

TEST_F(FilledQueue, ToArrayIsInPopOrderAndLeavesTheQueue) {
    EXPECT_EQ(queue.ToArray(), (std::vector<int>{1, 2, 3, 5, 7, 8, 9}));
    EXPECT_EQ(queue.Count(), 7);
    EXPECT_EQ(queue.Pop(), 1);
    EXPECT_EQ(queue.Pop(), 2);
}

TEST_F(FilledQueue, EnumerationHoldsOnlyTheVisitedElements) {
    // The enumerator works on the queue itself, not on a copy: during the walk Count() covers the
    // elements visited so far, and it is back at 7 once the walk has finished.
    auto walk = queue.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), 1);
    EXPECT_EQ(queue.Count(), 1);
    int visited = 1;
    while (walk.MoveNext())
        ++visited;
    EXPECT_EQ(visited, 7);
    EXPECT_EQ(queue.Count(), 7);
}

TEST_F(FilledQueue, ClearEmptiesAndBoundsAreErrors) {
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_THROW(queue.Pop(), std::out_of_range);
    PriorityQueue<int> tiny(1, 0);
    // Peek on an empty queue does not throw but yields the default value, whereas Pop throws;
    // Count() is what tells whether an element is there.
    EXPECT_EQ(tiny.Peek(), 0);
    tiny.Push(4);
    // The capacity given at construction is a hard limit; a further Push throws instead of growing
    // the queue.
    EXPECT_THROW(tiny.Push(5), std::out_of_range);
}

TEST(PriorityQueueTest, PeekAfterTheLastPopShowsThatElement) {
    PriorityQueue<std::string> queue(2, 0);
    queue.Push("last");
    EXPECT_EQ(queue.Pop(), "last");
    // The popped element stays readable through Peek although the queue is now empty.
    EXPECT_EQ(queue.Peek(), "last");
}

TEST_F(FilledQueue, EqualElementsAllCome) {
    PriorityQueue<int> equal(5, 0);
    for (int x : {2, 2, 1, 2, 1})
        equal.Push(x);
    EXPECT_EQ(equal.ToArray(), (std::vector<int>{1, 1, 2, 2, 2}));
}

TEST(GeometryUtilTest, NearestOnLineAndSegment) {
    // The time is the projection divided by the squared length: (3, 1) · (2, 0) / 4 = 1.5. The
    // segment version below cuts it to 1.
    EXPECT_FLOAT_EQ(GeometryUtil::GetNearestTimeInLine(Vector2(0, 0), Vector2(2, 0), Vector2(3, 1)), 1.5f);
    EXPECT_FLOAT_EQ(GeometryUtil::GetNearestTimeInLineSegment(Vector2(0, 0), Vector2(2, 0), Vector2(3, 1)),
                    1);
    Vector2 nearest = GeometryUtil::GetNearestInLineSegment(Vector2(0, 0), Vector2(2, 0), Vector2(3, 1));
    EXPECT_FLOAT_EQ(nearest.x, 2);
    EXPECT_FLOAT_EQ(nearest.y, 0);
    EXPECT_FLOAT_EQ(
        GeometryUtil::GetNearestTimeInLineSegment(Vector3(1, 1, 1), Vector3(0, 0, 4), Vector3(5, 5, -3)), 0);
    // The second argument is a direction, not an end point: (4, 4, 1) · (0, 0, 4) / 16 = 0.25,
    // which leads from (1, 1, 1) to (1, 1, 2).
    ExpectNearVector(
        GeometryUtil::GetNearestInLineSegment(Vector3(1, 1, 1), Vector3(0, 0, 4), Vector3(5, 5, 2)),
        {1, 1, 2});
    EXPECT_FLOAT_EQ(GeometryUtil::GetNearestTimeInLine(Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(7, -1, 3)),
                    -0.5f);
    // A zero direction has no length to divide by, so it is rejected.
    EXPECT_THROW(GeometryUtil::GetNearestTimeInLine(Vector3(), Vector3(), Vector3(1, 0, 0)),
                 std::invalid_argument);
}

}  // namespace
