/*
 * Feeds the same texts to the strtod-based reader and to std::from_chars, once as float and once
 * as double, and compares the outcomes. A last test checks that a failed read does not touch the
 * caller's variable.
 */
#include "engine/runtime/FromChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The browser build reads floats through FloatFromCharsByStrtod; it must agree with the
// standard from_chars the desktop uses on what is read, where it stops and what it reports.
template <typename T>
void ExpectSameAsStandard(const std::string& text) {
    // Both start at a value no text contains, so a reader that reports success without storing
    // anything is caught.
    T ours = T(-7), theirs = T(-7);
    auto mine = engine::FloatFromCharsByStrtod(text.data(), text.data() + text.size(), ours);
    auto standard = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(mine.ec, standard.ec) << '"' << text << '"';
    // Offsets show how much was consumed: "1.5abc" stops at 3, "1e+" at 1 and "+1" at 0.
    EXPECT_EQ(mine.ptr - text.data(), standard.ptr - text.data()) << '"' << text << '"';
    if (standard.ec == std::errc()) {
        // NaN never equals itself, so it needs its own check.
        if (std::isnan(theirs))
            EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
        else
            EXPECT_EQ(ours, theirs) << '"' << text << '"';
    }
}

// Several entries are texts strtod alone treats differently: it skips leading blanks, accepts a
// plus sign and reads "0x1p3" as 8, where from_chars stops after the "0".
const std::vector<std::string> kTexts = {
    "1.5",    "-2",     "0",      "-0",  ".5",        "5.",  "1e3",    "1E-3", "2.5e+2", "123456789.125",
    "1.5abc", "1,5",    "+1",     " 1",  "\t1",       "",    "-",      "abc",  "0x1p3",  "-0x10",
    "1e999",  "-1e999", "1e-999", "inf", "-Infinity", "nan", "NaN(1)", "1e",   "1e+",    "3.4028235e38",
};

TEST(FloatFromCharsByStrtod, ReadsFloatsAsTheStandardDoes) {
    for (const std::string& text : kTexts)
        ExpectSameAsStandard<float>(text);
}

TEST(FloatFromCharsByStrtod, ReadsDoublesAsTheStandardDoes) {
    for (const std::string& text : kTexts)
        ExpectSameAsStandard<double>(text);
}

TEST(FloatFromCharsByStrtod, LeavesTheValueAloneOnFailure) {
    float value = 4.0f;
    std::string text = "x1";
    engine::FloatFromCharsByStrtod(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(value, 4.0f);
}

}  // namespace
