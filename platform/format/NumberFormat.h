#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Number texts as the .NET invariant culture writes and reads them ("." decimal point,
/// "," group separator, "-" sign, "NaN", "Infinity", "-Infinity").
class NumberFormat {
public:
    /// "N0": thousands separators every three digits, "-1,234,567".
    static std::string FormatN0(long long value);

    /// "F<decimals>": exactly `decimals` digits after the point (0 gives no point); decimals
    /// are clamped to 0..99. Negative values that round to zero keep their sign ("-0.0").
    static std::string FormatFixed(double value, int decimals);
    /// "{0:F1}" of a float.
    static std::string FormatF1(float value);

    /// "{0:00}": at least two digits, the sign in front ("07", "123", "-05").
    static std::string FormatTwoDigits(int value);

    /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    /// Out-of-range values saturate; NaN gives 0.
    static int RoundHalfToEven(float value);

    /// General format with at most `significantDigits` significant digits (clamped to 1..99),
    /// as "G<n>": fixed notation while the decimal exponent is in -5 < e < n, otherwise
    /// "d.dddE+dd"; trailing zeros dropped.
    static std::string FormatGeneral(double value, int significantDigits);
    /// A float with seven significant digits: 1.25f -> "1.25", 1e-5f -> "1E-05",
    /// 12345678f -> "1.234568E+07".
    static std::string FormatFloat(float value);

    /// int.TryParse with the integer style: optional leading and trailing white space
    /// (tab, line feed, vertical tab, form feed, carriage return, space), an optional "+" or
    /// "-", ASCII digits only; trailing NUL characters are ignored. Overflow fails.
    static std::optional<int> TryParseInt(std::string_view text);
};

}  // namespace engine
