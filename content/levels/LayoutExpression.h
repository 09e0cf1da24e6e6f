#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velbrook::content {

/// A number of a level layout: a constant plus layout parameters times factors, so that one
/// hand-made layout yields its levels' variations. Written as a JSON number or as a text such
/// as "$gap", "-$gap*0.5", "2*$shift+1.5" or "$bayX-$gap".
class LayoutExpression {
public:
    LayoutExpression() = default;
    explicit LayoutExpression(float constant) : constant_(constant) {}

    /// Parses `text` against the layout's parameter names (an index into `parameters` per
    /// name). Throws DataFields::Error with a readable reason.
    static LayoutExpression Parse(std::string_view text, const std::vector<std::string>& parameters);

    /// The value for the parameters' values of one level (in the order of the names).
    float Evaluate(std::span<const float> values) const;
    bool IsConstant() const { return terms_.empty(); }

private:
    float constant_ = 0.0f;
    std::vector<std::pair<int, float>> terms_;  // parameter index, factor
};

}  // namespace velbrook::content
