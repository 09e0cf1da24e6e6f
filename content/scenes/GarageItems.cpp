/*
 * Reads the garage's price lists from a JSON file into one list of rows per category. Rows loads
 * the file on first use through Load, which reads it with a size limit and passes the text to
 * Parse; Parse has ItemOf check each row. Failures are logged rather than thrown, and the table
 * keeps one list for each category whatever happens, so Rows can index it without a check.
 */
#include "content/scenes/GarageItems.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "content/common/DataFields.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Core.h"
#include "platform/services/ContentFolder.h"

namespace velbrook::content {

namespace {

using Table = std::vector<std::vector<GarageItems::Entry>>;

/// A row: a price of 0 or more and whether it must be bought. Anything else would sell an item
/// for coins added to the balance or hand it out free.
GarageItems::Item ItemOf(const nlohmann::json& e) {
    if (!e.is_object()) throw DataFields::Error("not an object");
    // A misspelt field is refused by name instead of being silently ignored.
    const std::string unknown = DataFields::UnknownKey(e, {"price", "purchase"});
    if (!unknown.empty()) throw DataFields::Error("unknown field '" + unknown + "'");
    GarageItems::Item item;
    item.price = DataFields::Number(e, "price");
    if (item.price < 0.0f) throw DataFields::Error("'price' must not be negative");
    // Checked separately so that the false passed to Flag can't stand in for a missing field.
    if (!DataFields::Find(e, "purchase")) throw DataFields::Error("'purchase' is missing");
    item.purchase = DataFields::Flag(e, "purchase", false);
    return item;
}

}  // namespace

const char* GarageItems::Name(Category c) {
    // In the order of Category, which indexes this array; the names are also the file's keys and
    // appear in log lines.
    static constexpr const char* names[CATEGORY_COUNT] = {"vehicles", "paints", "wheels", "plates", "sensors"};
    return names[c];
}

Table GarageItems::Parse(std::string_view text, std::string_view origin) {
    Table out(CATEGORY_COUNT);
    const std::string file(origin);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error(file + " is not a JSON object; the garage has no rows.");
        return out;
    }
    for (int c = 0; c < CATEGORY_COUNT; ++c) {
        const std::string name = Name(static_cast<Category>(c));
        const nlohmann::json* rows = DataFields::Find(data, name);
        if (!rows || !rows->is_array()) {
            engine::Log::Error(file + ": '" + name + "' must be a list; the garage has no " + name + ".");
            // Just this category stays empty; the others are still read.
            continue;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            try {
                out[static_cast<size_t>(c)].emplace_back(ItemOf((*rows)[i]));
            } catch (const DataFields::Error& e) {
                engine::Log::Error(file + ", " + name + " entry " + std::to_string(i) + ": " + e.what() +
                                   "; left out.");
                // An empty entry holds the bad row's place, so later rows keep their index: if row
                // 1 of three is bad, row 2 is still found at 2. ItemOf throws before anything is
                // appended, so no row is added twice.
                out[static_cast<size_t>(c)].emplace_back(std::nullopt);
            }
        }
    }
    return out;
}

Table GarageItems::Load(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    auto none = [&](const std::string& why) {
        engine::Log::Error(name + " " + why + "; the garage has no rows.");
        return Table(CATEGORY_COUNT);
    };
    engine::ReadRefusal refusal;
    const std::optional<std::string> text = engine::ReadFileBounded(file, MAX_FILE_BYTES, &refusal);
    // An oversized file is reported with the reader's own reason, any other refusal with a general
    // one.
    if (!text) return none(refusal.kind == engine::ReadRefusal::Kind::TooLarge ? refusal.reason : "can't be read");
    return Parse(*text, name);
}

const std::vector<GarageItems::Entry>& GarageItems::Rows(Category c) {
    // Loaded once, on the first call for any category, and kept until the program ends. A failed
    // load is kept too, so it is logged once and not retried.
    static const auto all = Load(engine::ContentFolder::DataFile("garage_items.json"));
    return all[static_cast<size_t>(c)];
}

}  // namespace velbrook::content
