#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// One parameter of an analytics event: a name and a text, signed 64-bit integer or double
/// value.
struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    AnalyticsParameter(std::string name_, std::string value_)
        : name(std::move(name_)), value(std::move(value_)) {}
    AnalyticsParameter(std::string name_, const char* value_)
        : name(std::move(name_)), value(std::string(value_)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) AnalyticsParameter(std::string name_, I value_)
        : name(std::move(name_)), value(static_cast<std::int64_t>(value_)) {}
    AnalyticsParameter(std::string name_, double value_) : name(std::move(name_)), value(value_) {}
    /// Flags are sent as 0/1 integers or "yes"/"no" texts by the caller, never as doubles.
    AnalyticsParameter(std::string name_, bool value_) = delete;

    std::string name;
    Value value;

    bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace engine
