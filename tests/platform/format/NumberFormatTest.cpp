/*
 * Fixes the text and rounding rules of NumberFormat with tables of input and expected output. It
 * covers grouped integers, fixed decimals, two-digit padding, general notation with a digit limit,
 * rounding to int, and strict int parsing. Formatting cases concentrate on exact halves, carries,
 * signs of zero and type limits, where a shortcut through a narrower type or decimal text would
 * give another answer. Parsing cases come as a pair of lists, one accepted and one refused.
 */
#include "platform/format/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(NumberFormatTest, N0GroupsThousands) {
    struct Case {
        long long value;
        const char* text;
    };
    // 999 and 1000 lie on either side of the first separator, and -999 shows that the sign doesn't
    // count as a digit. LLONG_MIN has no positive counterpart in long long, so its magnitude can't
    // be had by simple negation.
    for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{100000, "100,000"}, Case{1234567, "1,234,567"}, Case{-999, "-999"},
                          Case{-1000, "-1,000"}, Case{-1234567, "-1,234,567"},
                          Case{LLONG_MAX, "9,223,372,036,854,775,807"},
                          Case{LLONG_MIN, "-9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(NumberFormat::FormatN0(c.value), c.text) << c.value;
    }
}

// The exact binary value decides, and exact halves go to the even digit.
TEST(NumberFormatTest, FixedRoundsTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Values such as 1.25 and 0.25 are exact in binary and so are true ties: 1.25 goes down to 1.2
    // and 1.75 up to 1.8. 2.675 only looks like a tie; the stored double is slightly smaller and
    // gives 2.67. 9.96 carries into a new integer digit, and 1e21 is beyond the range of a 64-bit
    // integer.
    const Case cases[] = {
        {0.0, 1, "0.0"},
        {3.0, 1, "3.0"},
        {12345.678, 2, "12345.68"},  // no group separators
        {1.25, 1, "1.2"},            // exact half: even digit
        {1.75, 1, "1.8"},
        {0.25, 1, "0.2"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {1.35, 1, "1.4"},    // 1.3500000000000000888...
        {2.675, 2, "2.67"},  // 2.6749999999999998223...
        {1.005, 2, "1.00"},  // 1.00499999999999989...
        {0.05, 1, "0.1"},    // 0.05000000000000000277...
        {0.04, 1, "0.0"},
        {9.96, 1, "10.0"},
        {-1.25, 1, "-1.2"},
        {-2.75, 1, "-2.8"},
        {-0.04, 1, "-0.0"},  // the sign survives rounding to zero
        {1e21, 0, "1000000000000000000000"},
        {0.1, 20, "0.10000000000000000555"},
        {7.0, -3, "7"},  // negative decimals count as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::FormatFixed(c.value, c.decimals), c.text)
            << c.value << " F" << c.decimals;
    }
}

TEST(NumberFormatTest, FixedOfNonFiniteValues) {
    EXPECT_EQ(NumberFormat::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(NumberFormat::FormatFixed(std::numeric_limits<double>::infinity(), 1), "Infinity");
    EXPECT_EQ(NumberFormat::FormatFixed(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

TEST(NumberFormatTest, FixedCopesWithTheWidestValues) {
    // The largest double has 309 integer digits; with the point and 99 decimals that is 409
    // characters, so a small fixed buffer would not do.
    const std::string max = NumberFormat::FormatFixed(std::numeric_limits<double>::max(), 99);
    EXPECT_EQ(max.size(), 309u + 1 + 99);
    EXPECT_EQ(max.substr(0, 6), "179769");
    // A request for 500 decimals is capped at 99. With the minus sign the length is 1 + 309 + 1 +
    // 99 = 410.
    const std::string min = NumberFormat::FormatFixed(-std::numeric_limits<double>::max(), 500);
    EXPECT_EQ(min.size(), 1 + 309u + 1 + 99);
}

// F1 of a float rounds the float's own value, not a decimal look-alike.
TEST(NumberFormatTest, F1OfFloats) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.35f is stored a little below 0.35 and so gives 0.3, while 2.45f is stored a little above
    // and gives 2.5. Rounding the decimal text as typed would treat both as ties.
    for (const Case& c :
         {Case{0.1f, "0.1"}, Case{1.25f, "1.2"}, Case{0.35f, "0.3"}, Case{2.45f, "2.5"},
          Case{0.95f, "0.9"}, Case{12.04f, "12.0"}, Case{-0.05f, "-0.1"}, Case{100.0f, "100.0"}}) {
        EXPECT_EQ(NumberFormat::FormatF1(c.value), c.text) << c.value;
    }
}

TEST(NumberFormatTest, TwoDigits) {
    struct Case {
        int value;
        const char* text;
    };
    // Padding counts digits and not the sign, so -5 becomes "-05". Two digits is a minimum: 123
    // stays whole, and INT_MIN must work although its magnitude doesn't fit an int.
    for (const Case& c :
         {Case{0, "00"}, Case{5, "05"}, Case{10, "10"}, Case{59, "59"}, Case{123, "123"},
          Case{-5, "-05"}, Case{-10, "-10"}, Case{INT_MIN, "-2147483648"}}) {
        EXPECT_EQ(NumberFormat::FormatTwoDigits(c.value), c.text) << c.value;
    }
}

TEST(NumberFormatTest, RoundHalfToEven) {
    struct Case {
        float value;
        int rounded;
    };
    // Ties go to the even neighbour on both sides of zero, so 2.5 gives 2 and -3.5 gives -4. The
    // floats next to 2.5 must not be taken for ties. Near 4194304 floats are still half a unit
    // apart, so ties exist there, but adding 0.5 in float arithmetic could itself round.
    // 2147483520 is the largest float below 2^31; beyond the int range the result is clamped.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {0.0f, 0},
        {2.4999998f, 2},
        {2.5000002f, 3},
        {-0.4f, 0},
        {-0.6f, -1},
        {4194304.5f, 4194304},
        {4194305.5f, 4194306},
        {16777216.0f, 16777216},
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {2147483520.0f, 2147483520},
        {-2147483648.0f, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::RoundHalfToEven(c.value), c.rounded) << c.value;
    }
    // Converting NaN or an out-of-range float to int is undefined in C++, so these need results of
    // their own: 0 for NaN and the nearer limit for infinities.
    EXPECT_EQ(NumberFormat::RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(NumberFormat::RoundHalfToEven(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(NumberFormat::RoundHalfToEven(-std::numeric_limits<float>::infinity()), INT_MIN);
}

TEST(NumberFormatTest, FloatWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation holds for decimal exponents from -4 to 6: 0.0001 and 9999999 stay plain,
    // while 1e-5 and 10000000 switch to E form. Trailing zeros are dropped, and the exponent has a
    // sign and at least two digits. 12345678 is cut to seven digits with rounding, giving
    // 1.234568E+07.
    const Case cases[] = {
        {1.25f, "1.25"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {123.456f, "123.456"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {1e-5f, "1E-05"},
        {-1.5e-7f, "-1.5E-07"},
        {0.99999994f, "0.9999999"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::FormatFloat(c.value), c.text) << c.value;
    }
    EXPECT_EQ(NumberFormat::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberFormat::FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(NumberFormat::FormatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(NumberFormatTest, GeneralWithOtherPrecisions) {
    EXPECT_EQ(NumberFormat::FormatGeneral(123456.0, 3), "1.23E+05");
    // 999.5 has exponent 2 before rounding, which would mean plain notation. Rounded to three
    // digits it becomes 1000 with exponent 3, and that reaches the precision. The choice of
    // notation therefore has to follow the rounding.
    EXPECT_EQ(NumberFormat::FormatGeneral(999.5, 3), "1E+03");  // carry into a new digit
    EXPECT_EQ(NumberFormat::FormatGeneral(1e100, 15), "1E+100");
    EXPECT_EQ(NumberFormat::FormatGeneral(0.1, 17), "0.10000000000000001");
}

TEST(NumberFormatTest, TryParseIntAccepts) {
    struct Case {
        std::string text;
        int value;
    };
    // White space is allowed at both ends and NULs at the end, even after spaces. Leading zeros
    // must not count towards overflow, as the 24-character "12" shows. Strings with NULs are given
    // an explicit length, since construction from a bare literal would stop at the first one.
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {"+5", 5},
        {"-0", 0},
        {" 42 ", 42},
        {"\t\n\v\f\r-17\r\n", -17},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"000000000000000000000012", 12},
        {std::string("12\0", 3), 12},
        {std::string("12 \0\0", 5), 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::TryParseInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberFormatTest, TryParseIntRejects) {
    // The two numbers just outside the int range must fail, not wrap or clamp. NULs are refused
    // when they come first or have other text after them. Some literals are split on purpose:
    // joined, "\0" and "12" would read as one octal escape, and the "1" would be swallowed by the
    // hex escape before it.
    const std::string cases[] = {
        "",
        "   ",
        "+",
        "-",
        "2147483648",
        "-2147483649",
        "99999999999999999999999",
        "1 2",
        "- 1",
        "+-1",
        "1.0",
        "1e3",
        "0x10",
        "12a",
        "(12)",
        "1,000",
        "\xD9\xA1\xD9\xA2",  // Arabic-Indic digits
        "\xC2\xA0"
        "1",  // no-break space is not white space here
        std::string("12\0x", 4),
        std::string("\0"
                    "12",
                    3),
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(NumberFormat::TryParseInt(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace engine
