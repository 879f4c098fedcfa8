/*
 * Tests that CCParseInt and CCParseFloat read the leading number of a string as atoi and atof do
 * in the C locale. Integers past the i32 range clamp to its limits, and null or non-numeric text
 * gives zero. NumericLocale switches to a comma-decimal locale to show that the results do not
 * change.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "toolkit/text/CCNumberText.h"

namespace
{
TEST(NumberText, IntegersAreReadLikeAtoiAndClampedToTheIntRange)
{
    struct Case
    {
        const char* text;
        i32 expected;
    } const cases[] = {
        {"42", 42},
        {"  -12dB", -12},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<i32>::max()},
        {"99999999999999999999999", std::numeric_limits<i32>::max()},
        {"-2147483648", std::numeric_limits<i32>::min()},
        {"-99999999999999999999999", std::numeric_limits<i32>::min()},
    };
    // Each failing case prints its own text, so a failing row can be told apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(CCParseInt(c.text), c.expected) << c.text;
    EXPECT_EQ(CCParseInt(nullptr), 0);
}

TEST(NumberText, FloatsAreReadLikeAtofInTheCLocale)
{
    EXPECT_DOUBLE_EQ(CCParseFloat("0.5"), 0.5);
    EXPECT_DOUBLE_EQ(CCParseFloat("  -2.25xyz"), -2.25);
    EXPECT_DOUBLE_EQ(CCParseFloat("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(CCParseFloat("junk"), 0.0);
    EXPECT_DOUBLE_EQ(CCParseFloat(nullptr), 0.0);
    // 1e999 overflows a double, so the float parse gives infinity rather than clamping the way the
    // integer parse does.
    EXPECT_TRUE(std::isinf(CCParseFloat("1e999")));
}

// Restores the numeric locale however the test ends.
class NumericLocale
{
public:
    // The current LC_NUMERIC name is copied into a std::string before the change, because the
    // pointer setlocale returns may be overwritten by the next setlocale call.
    explicit NumericLocale(const char* name) : saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        // active stays false when the named locale is not installed, and the test that uses it
        // then skips.
        active = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    bool active = false;

private:
    std::string saved;
};

TEST(NumberText, ACommaDecimalLocaleDoesNotChangeHowNumbersAreRead)
{
    NumericLocale locale("de_DE.UTF-8");
    if (!locale.active)
        GTEST_SKIP() << "no comma-decimal locale installed";
    // Confirms the locale really uses a comma, so the checks below show that the parser ignores
    // the locale.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_DOUBLE_EQ(CCParseFloat("0.5"), 0.5);
    // Parsing stops at the comma, so "0,5" reads as 0 and not as one half.
    EXPECT_DOUBLE_EQ(CCParseFloat("0,5"), 0.0);
    // The integer parse stops at the period, so "1.000" is 1 and is not read with thousands
    // grouping.
    EXPECT_EQ(CCParseInt("1.000"), 1);
}
}
