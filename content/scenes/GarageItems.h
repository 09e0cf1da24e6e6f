#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook::content {

/// Prices and purchase flags of the garage's rows, from "garage_items.json".
class GarageItems {
public:
    GarageItems() = delete;

    struct Item {
        float price = 0.0f;     ///< coins, 0 or more
        bool purchase = false;  ///< bought with coins once unlocked; otherwise owned at once
    };
    /// A row's entry; empty where the file's entry was refused, so later rows keep their ids.
    using Entry = std::optional<Item>;
    enum Category { VEHICLES, PAINTS, WHEELS, PLATES, SENSORS, CATEGORY_COUNT };

    /// The most the file may hold; anything larger is refused whole.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 256 * 1024;

    static const char* Name(Category c);
    /// The rows of a category in row order, as loaded once from the content's data folder.
    static const std::vector<Entry>& Rows(Category c);
    /// Reads and parses a file; one that can't be read, is too large or isn't an object is
    /// one error and gives no rows.
    static std::vector<std::vector<Entry>> Load(const std::filesystem::path& file);
    /// Parses the file's text; each entry that isn't valid is one error naming it and is left
    /// empty. `origin` names the file in the errors.
    static std::vector<std::vector<Entry>> Parse(std::string_view text, std::string_view origin);
};

}  // namespace velbrook::content
