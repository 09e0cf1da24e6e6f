/*
 * Turns a JSON document into a table of texts and answers lookups from it. A load first empties
 * the table, builds the new one in local containers and moves them into the members once the whole
 * document has passed, so a refused document leaves English alone and no texts. A successful load
 * and a real change of language raise the revision before the bound labels are told to re-read.
 */
#include "platform/services/LocalizationTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"
#include "platform/services/ContentFolder.h"
#include "platform/ui/LocalizedText.h"

namespace engine {

LocalizationTable::LocalizationTable() {
    Clear();
    // The result can be ignored: after a failed load GetText still answers, giving back each key
    // as its own text.
    Load(DefaultFile());
    // Bound labels of this engine read their texts from here from now on. Not told to re-read
    // now: the table is not registered with the engine until this constructor returns.
    LocalizedText::SetProvider([](const std::string& key) { return Get().GetText(key); });
    // Set last, so the load above cannot make labels call Get() while this service is still being
    // built.
    constructed_ = true;
}

void LocalizationTable::NotifyBindings() {
    if (constructed_) LocalizedText::OnLanguageChanged();
}

LocalizationTable& LocalizationTable::Get() {
    return Engine::Get().GetService<LocalizationTable>();
}

std::filesystem::path LocalizationTable::DefaultFile() {
    return ContentFolder::DataFile("localization.json");
}

void LocalizationTable::Clear() {
    // Keeps the rule that current_ is always one of languages_, and that English is always among
    // them.
    languages_.assign(1, std::string(kFallbackLanguage));
    current_ = std::string(kFallbackLanguage);
    texts_.clear();
    ++revision_;
}

bool LocalizationTable::Load(const std::filesystem::path& file) {
    ReadRefusal refusal;
    const std::optional<std::string> text = ReadFileBounded(file, kMaxFileBytes, &refusal);
    if (!text) {
        Clear();
        if (refusal.kind == ReadRefusal::Kind::CantRead)
            Log::Warning("Localization: cannot read '" + file.string() + "'.");
        else
            Log::Warning("Localization: '" + file.string() + "' " + refusal.reason + ".");
        return false;
    }
    return LoadFromString(*text, file.string());
}

bool LocalizationTable::LoadFromString(std::string_view json, std::string_view origin) {
    Clear();
    // With exceptions turned off, malformed text gives a discarded value, which the object check
    // below refuses.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    auto fail = [&](std::string_view why) {
        Clear();
        Log::Warning("Localization: " + std::string(origin) + ": " + std::string(why) + ".");
        return false;
    };
    if (!parsed.is_object()) return fail("not a JSON object");
    const auto languages = parsed.find("languages");
    if (languages == parsed.end() || !languages->is_array() || languages->empty())
        return fail("no \"languages\" list");
    std::vector<std::string> names;
    for (const auto& name : *languages) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty())
            return fail("a language name is not a text");
        if (std::find(names.begin(), names.end(), name.get<std::string>()) != names.end())
            return fail("language '" + name.get<std::string>() + "' is listed twice");
        names.push_back(name.get<std::string>());
    }
    // Done before the texts are read, so English columns are accepted even when the list leaves
    // English out: ["French"] becomes ["English", "French"].
    if (std::find(names.begin(), names.end(), kFallbackLanguage) == names.end())
        names.insert(names.begin(), std::string(kFallbackLanguage));

    decltype(texts_) texts;
    if (const auto entries = parsed.find("texts"); entries != parsed.end()) {
        if (!entries->is_object()) return fail("\"texts\" is not an object");
        for (const auto& [key, columns] : entries->items()) {
            if (!columns.is_object()) return fail("the texts of '" + key + "' are not an object");
            // The row is made even if no column fills it; HasKey is then true while GetText
            // returns the key.
            auto& row = texts[key];
            for (const auto& [language, value] : columns.items()) {
                if (!value.is_string())
                    return fail("text '" + key + "' in " + language + " is not a text");
                // An unknown column costs only its own text, unlike the faults above, which refuse
                // the whole table.
                if (std::find(names.begin(), names.end(), language) == names.end()) {
                    Log::Warning("Localization: " + std::string(origin) + ": '" + key +
                                 "' has a text in unknown language '" + language + "'.");
                    continue;
                }
                row.emplace(language, value.get<std::string>());
            }
        }
    }
    // Nothing from here on can refuse the document. The language goes back to English, so a caller
    // wanting another one sets it again after a reload.
    languages_ = std::move(names);
    texts_ = std::move(texts);
    current_ = std::string(kFallbackLanguage);
    ++revision_;
    NotifyBindings();
    return true;
}

bool LocalizationTable::HasLanguage(std::string_view language) const {
    return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

bool LocalizationTable::SetCurrentLanguage(std::string_view language) {
    if (!HasLanguage(language)) {
        Log::Warning("Localization: unknown language '" + std::string(language) + "'; keeping " +
                     current_ + ".");
        return false;
    }
    // Choosing the language already in use succeeds without a new revision or a re-read of the
    // labels.
    if (current_ != language) {
        current_ = std::string(language);
        ++revision_;
        NotifyBindings();
    }
    return true;
}

bool LocalizationTable::HasKey(std::string_view key) const {
    return texts_.contains(key);
}

std::vector<std::string> LocalizationTable::Keys() const {
    // The keys come out sorted, as the map holds them, not in the file's order.
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& entry : texts_) keys.push_back(entry.first);
    return keys;
}

std::string LocalizationTable::GetText(std::string_view key) const {
    return GetText(key, current_);
}

std::string LocalizationTable::GetText(std::string_view key, std::string_view language) const {
    const auto row = texts_.find(key);
    if (row == texts_.end()) return std::string(key);
    // An empty text counts as missing: with "" in French and "Play" in English, a French lookup
    // gives "Play". A language the table lacks takes the same path.
    for (std::string_view column : {language, kFallbackLanguage}) {
        const auto text = row->second.find(column);
        if (text != row->second.end() && !text->second.empty()) return text->second;
    }
    return std::string(key);
}

}  // namespace engine
