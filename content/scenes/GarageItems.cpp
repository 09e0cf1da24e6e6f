/*
 * Loads garage_items.json on the first call of Rows and keeps the result for the rest of the run,
 * so later edits of the file are not seen. Parse turns the text into one list per category, using
 * Name both as the JSON key and in log lines.
 */
#include "content/scenes/GarageItems.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/common/DataFields.h"
#include "platform/core/Core.h"
#include "platform/services/ContentFolder.h"

namespace velbrook::content {

const char* GarageItems::Name(Category c) {
    // Indexed by Category, so the two orders must match.
    static constexpr const char* names[CATEGORY_COUNT] = {"vehicles", "paints", "wheels", "plates", "sensors"};
    return names[c];
}

std::vector<std::vector<GarageItems::Item>> GarageItems::Parse(const std::string& text) {
    std::vector<std::vector<Item>> out(CATEGORY_COUNT);
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and ends in the error below.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (!data.is_object()) {
        engine::Log::Error("garage_items.json is not a JSON object; the garage has no rows.");
        return out;
    }
    for (int c = 0; c < CATEGORY_COUNT; ++c) {
        const nlohmann::json* rows = DataFields::Find(data, Name(static_cast<Category>(c)));
        // A category that is missing or not an array keeps its empty list, without a log line.
        if (!rows || !rows->is_array()) continue;
        for (size_t i = 0; i < rows->size(); ++i) {
            Item item;
            try {
                item.price = DataFields::Number((*rows)[i], "price");
                item.purchase = DataFields::Flag((*rows)[i], "purchase", false);
            } catch (const DataFields::Error& e) {
                engine::Log::Error(std::string("garage_items.json, ") + Name(static_cast<Category>(c)) + " row " +
                                   std::to_string(i) + ": " + e.what());
                // Clears a price that was read before the purchase flag failed. The row is still
                // added, so a bad row 2 leaves row 3 at index 3.
                item = {};
            }
            out[static_cast<size_t>(c)].push_back(item);
        }
    }
    return out;
}

const std::vector<GarageItems::Item>& GarageItems::Rows(Category c) {
    static const std::vector<std::vector<Item>> all = [] {
        std::ifstream in(engine::ContentFolder::DataFile("garage_items.json"), std::ios::binary);
        if (!in) {
            engine::Log::Error("Can't read garage_items.json; the garage has no rows.");
            return std::vector<std::vector<Item>>(CATEGORY_COUNT);
        }
        std::ostringstream text;
        text << in.rdbuf();
        return Parse(text.str());
    }();
    return all[static_cast<size_t>(c)];
}

}  // namespace velbrook::content
