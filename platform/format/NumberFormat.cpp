/*
 * Turns numbers into text and text into int with no use of the locale. The floating-point
 * formatters first hand NaN and the infinities to NonFiniteText, because the code after it expects
 * digits, then clamp the requested precision and let std::to_chars round into a stack buffer.
 * FormatF1 and FormatFloat only widen to double and delegate. The integer formatters go through
 * Magnitude and add the sign themselves. No state is kept between calls.
 */
#include "platform/format/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

// Both stack buffers below are sized for this limit, so raise them together with it.
constexpr int kMaxDecimals = 99;

// NaN and the infinities in the invariant culture; nothing for finite values.
std::optional<std::string> NonFiniteText(double value) {
    // This test is needed because NaN fails each ordered comparison and would otherwise be taken
    // for a finite value.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

// Magnitude of a signed value as unsigned, LLONG_MIN included.
unsigned long long Magnitude(long long value) {
    // Negating LLONG_MIN as a signed value would overflow; unsigned subtraction wraps to
    // 9223372036854775808, the right magnitude.
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                     : static_cast<unsigned long long>(value);
}

bool IsWhiteSpace(char c) {
    // The range from '\t' to '\r' holds the five control characters 9 to 13. Unlike std::isspace,
    // this does not depend on the locale and accepts negative char values.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string NumberFormat::FormatN0(long long value) {
    const std::string digits = std::to_string(Magnitude(value));
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (six left) and i = 4 (three left). The i > 0 test stops 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

std::string NumberFormat::FormatFixed(double value, int decimals) {
    if (auto text = NonFiniteText(value)) return *text;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // The exact binary value rounded to nearest, ties to even: .NET Core 3.0+ "F" formatting.
    char buffer[512];  // 309 integer digits of DBL_MAX, sign, point and 99 decimals fit.
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string NumberFormat::FormatF1(float value) {
    // Widening is exact, so rounding sees the float's true value: 0.25f is a real tie and gives
    // "0.2".
    return FormatFixed(static_cast<double>(value), 1);
}

std::string NumberFormat::FormatTwoDigits(int value) {
    std::string digits = std::to_string(Magnitude(value));
    // Only digits are counted here because the sign is added afterwards: -5 becomes "05", then
    // "-05".
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}

int NumberFormat::RoundHalfToEven(float value) {
    // Converting NaN to int is undefined, and the range checks below would let it through.
    if (std::isnan(value)) return 0;
    // Done by hand so the floating-point environment's rounding mode cannot change it.
    const double v = value;
    const double floor = std::floor(v);
    // Since floor rounds downwards, the fraction is not negative even for negative input: -2.5 has
    // floor -3 and fraction 0.5, and as -3 is odd it goes up to -2.
    const double fraction = v - floor;
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0);
    const double rounded = up ? floor + 1.0 : floor;
    // These checks must precede the cast, which is undefined out of range. They also catch the
    // infinities, whose fraction is NaN, so that up stays false.
    if (rounded >= 2147483648.0) return INT_MAX;
    if (rounded < -2147483648.0) return INT_MIN;
    return static_cast<int>(rounded);
}

std::string NumberFormat::FormatGeneral(double value, int significantDigits) {
    if (auto text = NonFiniteText(value)) return *text;
    // Negative zero needs signbit, because the value < 0 test further down is false for it.
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    significantDigits = std::clamp(significantDigits, 1, kMaxDecimals);

    // Scientific form rounded to the wanted digits, "-d.ddde+xx", then laid out again.
    char buffer[160];
    // The precision counts digits after the point, hence one less. Rounding comes before the
    // exponent is read, so a carry is seen: 9999999.6 with seven digits becomes 1.000000e+07 and
    // ends as "1E+07".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    const char* exponentBegin = scientific.data() + e + 1;
    // std::from_chars accepts a minus sign but not a plus sign.
    if (*exponentBegin == '+') ++exponentBegin;
    std::from_chars(exponentBegin, scientific.data() + scientific.size(), exponent);

    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        // Dropping the sign and the point leaves just the significant digits; the exponent alone
        // now says where the point belongs.
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent > -5 && exponent < significantDigits) {
        if (exponent >= 0) {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            // Trailing zeros were stripped above, so those of the integer part are put back: 1200
            // has digits "12" and exponent 3, which needs two zeros.
            if (digits.size() <= integerDigits) {
                text += digits;
                text.append(integerDigits - digits.size(), '0');
            } else {
                text += digits.substr(0, integerDigits);
                text += '.';
                text += digits.substr(integerDigits);
            }
        } else {
            text += "0.";
            // Exponent -3 puts two zeros after the point: digits "125" give "0.00125".
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        }
        return text;
    }

    text += digits[0];
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exponentDigits.size() < 2) text += '0';
    text += exponentDigits;
    return text;
}

std::string NumberFormat::FormatFloat(float value) {
    // Seven digits hide the tail that widening exposes: 0.1f is about 0.10000000149 as a double
    // but prints as "0.1".
    return FormatGeneral(static_cast<double>(value), 7);
}

std::optional<int> NumberFormat::TryParseInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsWhiteSpace(text[i])) ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t digitsBegin = i;
    constexpr std::uint64_t kLimit = 2147483648ULL;  // |INT_MIN|
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Accumulation stops once the limit is passed, so a long run of digits cannot wrap around
        // to a small value.
        if (!overflow) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
            overflow = magnitude > kLimit;
        }
    }
    // Without a digit, as in "" or "+", there is no number, which must not be confused with 0.
    if (i == digitsBegin) return std::nullopt;

    while (i < n && IsWhiteSpace(text[i])) ++i;
    while (i < n && text[i] == '\0') ++i;
    if (i != n || overflow) return std::nullopt;
    if (negative) {
        // 2147483648 does not fit in an int, so INT_MIN cannot be made by negating a cast.
        return magnitude == kLimit ? INT_MIN : -static_cast<int>(magnitude);
    }
    // The shared limit admits 2147483648 for the negative side; as a positive number it is one too
    // many.
    if (magnitude >= kLimit) return std::nullopt;
    return static_cast<int>(magnitude);
}

}  // namespace engine
