#pragma once

#include <string>
#include <vector>

namespace velbrook::content {

/// Prices and purchase flags of the garage's rows, from "garage_items.json".
class GarageItems {
public:
    GarageItems() = delete;

    struct Item {
        float price = 0.0f;
        bool purchase = false;  ///< bought with coins once unlocked; otherwise owned at once
    };
    enum Category { VEHICLES, PAINTS, WHEELS, PLATES, SENSORS, CATEGORY_COUNT };

    static const char* Name(Category c);
    /// The rows of a category in row order; empty (logged) when the file can't be read.
    static const std::vector<Item>& Rows(Category c);
    /// Parses the file's text; an entry that isn't valid is logged and read as free and owned.
    static std::vector<std::vector<Item>> Parse(const std::string& text);
};

}  // namespace velbrook::content
