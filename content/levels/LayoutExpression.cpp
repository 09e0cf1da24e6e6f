/*
 * Turns a text such as "2*$shift+1.5" into a constant and a list of parameter index and factor
 * pairs, which Evaluate later combines with one level's values. Parse reads left to right through
 * a Cursor, and a problem ends it with a DataFields::Error that quotes the whole text. Names are
 * resolved while parsing, so evaluation needs the values in the same order as the names.
 */
#include "content/levels/LayoutExpression.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "content/common/DataFields.h"

namespace velbrook::content {

namespace {

// A reading position over text it doesn't own. The reading methods skip spaces first, so callers
// needn't care about spacing.
struct Cursor {
    std::string_view text;
    size_t at = 0;

    void SkipSpaces() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    bool Take(char c) {
        SkipSpaces();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipSpaces();
        return at >= text.size();
    }
    // A sign is not counted as the start of a number, because Parse has already taken the one in
    // front of the term. A leading point is, so ".5" works.
    bool NextIsNumber() {
        SkipSpaces();
        return at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.');
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw DataFields::Error("expression \"" + std::string(text) + "\": " + why);
    }
    float Number() {
        SkipSpaces();
        float value = 0.0f;
        const char* begin = text.data() + at;
        auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
        // The finite check matters because from_chars also accepts "inf" and "nan", which could
        // otherwise come in as the factor after a '*'.
        if (ec != std::errc() || end == begin || !std::isfinite(value)) Fail("a number was expected");
        at += static_cast<size_t>(end - begin);
        return value;
    }
    std::string_view Name() {
        SkipSpaces();
        size_t start = at;
        while (at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            ++at;
        if (at == start) Fail("a parameter name was expected after '$'");
        return text.substr(start, at - start);
    }
};

}  // namespace

LayoutExpression LayoutExpression::Parse(std::string_view text,
                                         const std::vector<std::string>& parameters) {
    LayoutExpression out;
    Cursor c{text};
    if (c.AtEnd()) c.Fail("it is empty");
    bool first = true;
    while (!c.AtEnd()) {
        float sign = 1.0f;
        // Just the first term may go without a sign; "$a $b" fails at the second.
        if (c.Take('+')) sign = 1.0f;
        else if (c.Take('-')) sign = -1.0f;
        else if (!first) c.Fail("'+' or '-' was expected");
        first = false;

        // A term: a number, or a parameter with an optional factor before or after it.
        float factor = 1.0f;
        bool leadingNumber = c.NextIsNumber();
        if (leadingNumber) {
            factor = c.Number();
            if (!c.Take('*')) {
                // A number without '*' adds to the constant, so "3+$gap-1" ends with a constant of
                // 2 and one term.
                out.constant_ += sign * factor;
                continue;
            }
        }
        if (!c.Take('$')) c.Fail(leadingNumber ? "a parameter was expected after '*'"
                                               : "a number or a $parameter was expected");
        std::string_view name = c.Name();
        int index = -1;
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i] == name) index = static_cast<int>(i);
        if (index < 0) c.Fail("the layout has no parameter '" + std::string(name) + "'");
        // Factors on both sides multiply: "2*$gap*0.5" gives 1. Number accepts a minus sign here,
        // so "$gap*-0.5" is valid too.
        if (c.Take('*')) factor *= c.Number();
        out.terms_.emplace_back(index, sign * factor);
    }
    return out;
}

// With values 4 and 1.5 for bayX and gap, "$bayX-$gap" yields 0 + 4 - 1.5 = 2.5. A term whose
// index lies outside the values adds nothing.
float LayoutExpression::Evaluate(std::span<const float> values) const {
    float v = constant_;
    for (const auto& [index, factor] : terms_)
        if (index >= 0 && static_cast<size_t>(index) < values.size())
            v += factor * values[static_cast<size_t>(index)];
    return v;
}

}  // namespace velbrook::content
