#pragma once

#include <string>
#include <string_view>

#include "platform/services/Settings.h"

namespace velbrook {

/// One achievement of the catalogue. Its platform identifier is the setting of the same name,
/// read when it is used (the settings file may load after static start-up); the name itself
/// when the setting is absent.
class AchievementId {
public:
    constexpr explicit AchievementId(std::string_view name) : _name(name) {}
    std::string_view name() const { return _name; }
    std::string id() const { return engine::Settings::GetString(_name, _name); }
    operator std::string() const { return id(); }

private:
    std::string_view _name;
};

/// The achievements the game reports to the platform's game services.
struct AchievementIds {
    static constexpr AchievementId achievement_car_champion{"achievement_car_champion"};
    static constexpr AchievementId achievement_trailer_champion{"achievement_trailer_champion"};
    static constexpr AchievementId achievement_truck_champion{"achievement_truck_champion"};
    static constexpr AchievementId achievement_bus_champion{"achievement_bus_champion"};
    static constexpr AchievementId achievement_parked_in_reverse{"achievement_parked_in_reverse"};
    static constexpr AchievementId achievement_careful_driver{"achievement_careful_driver"};
    static constexpr AchievementId achievement_smooth_operator{"achievement_smooth_operator"};
    static constexpr AchievementId achievement_flawless_maneuverer{
        "achievement_flawless_maneuverer"};
    static constexpr AchievementId achievement_complete_car_collection{
        "achievement_complete_car_collection"};
    static constexpr AchievementId achievement_garage_connoisseur{"achievement_garage_connoisseur"};
    static constexpr AchievementId achievement_full_progress{"achievement_full_progress"};
};

}  // namespace velbrook
