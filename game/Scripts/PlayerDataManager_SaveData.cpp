/*
 * Converts between the live fields, the SaveData record and the bytes of a save file, and signs
 * the record. On the way out, tables become comma-separated text, the fields are copied, the
 * signature is computed last, and the members are written in the order of one list. On the way in,
 * the same list drives the reading, and the text is split back into tables of fixed size. Reading
 * does not verify the signature; the caller does that through IsSaveSignatureValidVersioned.
 */
#include "game/Scripts/PlayerDataManager.h"

#include <charconv>
#include <variant>

#include "platform/format/NrbfReader.h"
#include "platform/format/NrbfWriter.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/Sha256.h"

namespace velbrook {

namespace {

using SaveData = PlayerDataManager::SaveData;

// The record's members in stored order, with where each lives in SaveData. Writing and reading
// both walk this list, so the two cannot drift apart.
struct MemberSlot {
    std::string_view name;
    // The alternative held here decides which type is written and which one is demanded when
    // reading.
    std::variant<std::int32_t SaveData::*, std::int64_t SaveData::*,
                 std::optional<std::string> SaveData::*>
        field;
};

// The names are the lookup keys in existing files, so renaming one makes its stored value count as
// missing. A new member also needs a line in BuildSaveData. Adding it to ComputeSaveSignatureV1 as
// well changes the hash of every record, and saves signed before then fail the check and lose
// their money.
const MemberSlot kMembers[] = {
    {"money", &SaveData::money},
    {"currentVehicle", &SaveData::currentVehicle},
    {"levelsFinished", &SaveData::levelsFinished},
    {"levelsFinishedTrailer", &SaveData::levelsFinishedTrailer},
    {"levelsFinishedTruck", &SaveData::levelsFinishedTruck},
    {"levelsFinishedBus", &SaveData::levelsFinishedBus},
    {"carefulDriverCount", &SaveData::carefulDriverCount},
    {"levelsFinishedStars", &SaveData::levelsFinishedStars},
    {"levelsFinishedStarsTrailer", &SaveData::levelsFinishedStarsTrailer},
    {"levelsFinishedStarsTruck", &SaveData::levelsFinishedStarsTruck},
    {"unlocksData", &SaveData::unlocksData},
    {"gameSettingsData", &SaveData::gameSettingsData},
    {"vehiclesCustomizationData", &SaveData::vehiclesCustomizationData},
    {"levelsFinishedSurvival", &SaveData::levelsFinishedSurvival},
    {"levelsFinishedKorvan", &SaveData::levelsFinishedKorvan},
    {"save_version", &SaveData::save_version},
    {"save_utc_ticks", &SaveData::save_utc_ticks},
    {"sig_v", &SaveData::sig_v},
    {"sig", &SaveData::sig},
};

// Merges several lambdas into one callable, so std::visit picks the body by the member pointer's
// type. A type added to the variant without a matching lambda fails to compile.
template <class... Fs>
struct Overload : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overload(Fs...) -> Overload<Fs...>;

void AppendDecimal(std::string& out, std::int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Lets a signature match whether its hex letters are stored in upper or lower case. Only A to Z
// are folded, independent of the locale.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Not a plain read: it also refreshes the cached text members and the customization table. The
// save time is taken from _currentSaveUtcTicks as it stands, so a caller that wants the current
// time sets it first.
PlayerDataManager::SaveData PlayerDataManager::BuildSaveData() {
    _levelsFinishedStarsString = CreateStringFromTable(_levelsFinishedStarsDataTable);
    _levelsFinishedTrailerStarsString = CreateStringFromTable(_levelsFinishedTrailerStarsDataTable);
    _levelsFinishedTruckStarsString = CreateStringFromTable(_levelsFinishedTruckStarsDataTable);
    unlocksDataString = CreateStringFromTable(unlocksDataTable);
    gameSettingsDataString = CreateStringFromTable(gameSettingsDataTable);
    // Copies the structs into the table first; in the other order the text below would carry the
    // customization from before the latest changes.
    VehicleCustomizationStructUpdate(false);
    vehicleCustomizationDataString = CreateStringFromTable(vehicleCustomizationDataTable);

    SaveData data;
    data.money = _money;
    data.currentVehicle = _currentVehicle;
    data.levelsFinished = _levelsFinished;
    data.levelsFinishedTrailer = _levelsFinishedTrailer;
    data.levelsFinishedTruck = _levelsFinishedTruck;
    data.levelsFinishedBus = _levelsFinishedBus;
    data.carefulDriverCount = _carefulDriverCount;
    data.levelsFinishedStars = _levelsFinishedStarsString;
    data.levelsFinishedStarsTrailer = _levelsFinishedTrailerStarsString;
    data.levelsFinishedStarsTruck = _levelsFinishedTruckStarsString;
    data.unlocksData = unlocksDataString;
    data.gameSettingsData = gameSettingsDataString;
    data.vehiclesCustomizationData = vehicleCustomizationDataString;
    data.levelsFinishedSurvival = _levelsFinishedSurvival;
    data.levelsFinishedKorvan = _levelsFinishedKorvan;
    data.save_version = CURRENT_SAVE_VERSION;
    data.save_utc_ticks = _currentSaveUtcTicks;
    data.sig_v = SAVE_SIGNATURE_VERSION;
    data.sig = std::string();
    // Has to be the last step, since the hash covers the values set above. A signed member changed
    // after this line would make the record fail its check on load.
    data.sig = ComputeSaveSignatureV1(data);
    return data;
}

// Joins the cells with commas and no trailing one: {3, 0, 12} becomes "3,0,12", and an empty table
// gives an empty text.
std::string PlayerDataManager::CreateStringFromTable(const std::vector<std::int32_t>& _table) {
    std::string text;
    // Two characters per cell fit one digit and a comma; longer numbers just make the string grow.
    text.reserve(_table.size() * 2);
    for (std::size_t i = 0; i < _table.size(); ++i) {
        if (i > 0) text += ',';
        AppendDecimal(text, _table[i]);
    }
    return text;
}

// The table keeps its size, whatever the text holds. With four cells, "3,x" gives 3, 0, 0, 0: the
// unreadable part counts as 0 and the cells beyond the text are cleared. With two cells, "1,2,3"
// gives 1, 2 and the rest is ignored. An absent text changes nothing.
void PlayerDataManager::CreateTableFromString(const std::optional<std::string>& _string,
                                              std::vector<std::int32_t>& _table) {
    if (!_string) return;
    const std::string_view text = *_string;
    std::size_t start = 0;
    bool partsLeft = true;
    for (std::int32_t& cell : _table) {
        if (!partsLeft) {
            cell = 0;
            continue;
        }
        const std::size_t comma = text.find(',', start);
        // After a trailing comma, start equals the text's length, which substr still accepts and
        // answers with an empty part.
        const std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        cell = engine::NumberFormat::TryParseInt(part).value_or(0);
        if (comma == std::string_view::npos)
            partsLeft = false;
        else
            start = comma + 1;
    }
}

// Copies in either direction: from the table into the structs when _load is true, back into the
// table otherwise. Both containers are reached through at(), so one that is too short throws
// instead of being overrun.
void PlayerDataManager::VehicleCustomizationStructUpdate(bool _load) {
    for (int i = 0; i < CUSTOMIZATION_RECORD_COUNT; ++i) {
        VehicleCustomizationData& record = vehicleCustomizations.at(i);
        // This order is the layout within the saved table. Swapping two entries would load
        // existing saves with those two values exchanged.
        std::int32_t* fields[] = {&record._color_0, &record._color_1, &record._wheels,
                                  &record._plates,  &record._sensors, &record._other};
        // Record i starts at cell i * CUSTOMIZATION_STRIDE and uses six cells from there, so the
        // stride must be at least 6 or neighbouring records would overlap.
        const int first = i * CUSTOMIZATION_STRIDE;
        for (int k = 0; k < 6; ++k) {
            std::int32_t& cell = vehicleCustomizationDataTable.at(first + k);
            if (_load)
                *fields[k] = cell;
            else
                cell = *fields[k];
        }
    }
}

// Builds one text from the values and hashes it. The order and the "|" after each value are part
// of the signature: money 120 and vehicle 3 begin it with "120|3|", whereas without separators 12
// and 03 could not be told from 1 and 203. The sig member stays out, being the result.
std::string PlayerDataManager::ComputeSaveSignatureV1(const SaveData& data) {
    std::string raw;
    raw.reserve(4096);
    auto number = [&raw](std::int64_t value) {
        AppendDecimal(raw, value);
        raw += '|';
    };
    auto text = [&raw](const std::optional<std::string>& value) {
        // An absent text and an empty one add the same lone separator, so the signature does not
        // depend on which of the two a record holds.
        if (value) raw += *value;
        raw += '|';
    };
    number(data.money);
    number(data.currentVehicle);
    number(data.levelsFinished);
    number(data.levelsFinishedTrailer);
    number(data.levelsFinishedTruck);
    number(data.levelsFinishedBus);
    number(data.carefulDriverCount);
    text(data.levelsFinishedStars);
    text(data.levelsFinishedStarsTrailer);
    text(data.levelsFinishedStarsTruck);
    text(data.unlocksData);
    text(data.gameSettingsData);
    text(data.vehiclesCustomizationData);
    number(data.levelsFinishedSurvival);
    number(data.levelsFinishedKorvan);
    // The record's own version number is hashed, not the current constant, so a save with an older
    // number is still checked against the value it was signed with.
    number(data.save_version);
    raw += SAVE_SECRET();
    return ComputeHash(raw);
}

std::string PlayerDataManager::ComputeHash(std::string_view raw) {
    return engine::Sha256::HashHex(raw);
}

// An unsigned record returns false just like a mismatch. ValidateAndRepairLoadedSaveData therefore
// tests for a missing signature itself before calling this.
bool PlayerDataManager::IsSaveSignatureValidVersioned(const SaveData& data) {
    if (data.sig_v <= 0 || !data.sig || data.sig->empty()) return false;
    return EqualsIgnoringAsciiCase(ComputeSaveSignatureV1(data), *data.sig);
}

PlayerDataManager::SaveBytes PlayerDataManager::SerializeSaveDataToBytes(const SaveData& data) {
    engine::NrbfWriter writer{std::string(SAVE_CLASS_NAME), SAVE_LIBRARY_NAME()};
    for (const MemberSlot& slot : kMembers) {
        std::visit(Overload{
                       [&](std::int32_t SaveData::*f) {
                           writer.AddInt32(std::string(slot.name), data.*f);
                       },
                       [&](std::int64_t SaveData::*f) {
                           writer.AddInt64(std::string(slot.name), data.*f);
                       },
                       [&](std::optional<std::string> SaveData::*f) {
                           writer.AddString(std::string(slot.name), data.*f);
                       },
                   },
                   slot.field);
    }
    return writer.ToBytes();
}

// Throws SaveFormatError when the bytes are not a single class record, the class name differs or a
// member has the wrong type. The record being filled is local, so a throw midway hands nothing
// half-read to the caller. Ranges are left to ValidateAndRepairLoadedSaveData.
PlayerDataManager::SaveData PlayerDataManager::DeserializeSaveDataFromBytes(
    std::span<const std::uint8_t> bytes) {
    std::string error;
    const std::optional<engine::NrbfClassRecord> record =
        engine::NrbfReader::ReadSingleClassRecord(bytes, &error);
    if (!record) throw SaveFormatError(error);
    if (record->className != SAVE_CLASS_NAME)
        throw SaveFormatError("The root object is a '" + record->className + "', not a '" +
                              std::string(SAVE_CLASS_NAME) + "'.");

    // Members are matched by name: missing ones keep their zero or absent value, unknown ones
    // are skipped.
    SaveData data;
    for (const MemberSlot& slot : kMembers) {
        const engine::NrbfMember* member = record->FindMember(slot.name);
        if (!member) continue;
        // Builds the exception without throwing it, so each branch below shows its own throw.
        auto wrongType = [&](std::string_view expected) {
            return SaveFormatError("Member '" + std::string(slot.name) + "' is not " +
                                   std::string(expected) + ".");
        };
        std::visit(Overload{
                       [&](std::int32_t SaveData::*f) {
                           // The stored type must match exactly: an Int64 stored under "money" is
                           // rejected, not narrowed.
                           const auto* v = std::get_if<std::int32_t>(&member->value);
                           if (!v) throw wrongType("an Int32");
                           data.*f = *v;
                       },
                       [&](std::int64_t SaveData::*f) {
                           const auto* v = std::get_if<std::int64_t>(&member->value);
                           if (!v) throw wrongType("an Int64");
                           data.*f = *v;
                       },
                       [&](std::optional<std::string> SaveData::*f) {
                           // Text has two accepted forms, a string or a stored null, and the null
                           // is kept as an absent value.
                           if (const auto* v = std::get_if<std::string>(&member->value))
                               data.*f = *v;
                           else if (std::holds_alternative<engine::NrbfNull>(member->value))
                               data.*f = std::nullopt;
                           else
                               throw wrongType("a string");
                       },
                   },
                   slot.field);
    }
    return data;
}

}  // namespace velbrook
