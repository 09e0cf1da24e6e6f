// The save record: table texts, the flat customisation table, the signature and the bytes.
#include <random>

#include "platform/format/NrbfWriter.h"
#include "platform/format/Sha256.h"
#include "platform/services/Settings.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace player_test {
namespace {

using SaveRecordTest = PlayerFixture;

// Turns readable hex into bytes. Anything that is not a hex digit is skipped, so spaces can group
// the text freely. A half-read byte waits in high across such gaps, and a lone last digit is
// dropped. For "1A", high becomes 1 and the next digit gives 1 << 4 | 10 = 26.
Bytes Hex(std::string_view text) {
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        int nibble = c >= '0' && c <= '9'   ? c - '0'
                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                            : -1;
        if (nibble < 0) continue;
        if (high < 0) {
            high = nibble;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | nibble));
            high = -1;
        }
    }
    return bytes;
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void AppendString(Bytes& out, std::string_view text) {
    engine::NrbfWriter::AppendLengthPrefixedString(out, text);
}

TEST_F(SaveRecordTest, TableTextJoinsTheCellsWithCommas) {
    std::vector<std::int32_t> settings(30, 0);
    settings[2] = 3;
    settings[4] = 5;
    settings[5] = 5;
    // Six cells are written out and the loop adds 24 more, which makes the 30 of the vector.
    std::string expected = "0,0,3,0,5,5";
    for (int i = 0; i < 24; ++i) expected += ",0";
    EXPECT_EQ(Access::TableText(settings), expected);
    // The smallest int32 is written as a subtraction because 2147483648 does not fit in an int32
    // literal.
    EXPECT_EQ(Access::TableText({1, -2, 2147483647, -2147483647 - 1}),
              "1,-2,2147483647,-2147483648");
    EXPECT_EQ(Access::TableText({}), "");
}

TEST_F(SaveRecordTest, TableFromTextFillsPartsInOrderAndZeroesTheRest) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::vector<std::int32_t> expected;
    };
    // An absent text leaves the table as it was, while an empty one zeroes it. A bad part costs
    // only its own cell: "4,x,6" still puts 6 in the third. Numbers out of range or with a
    // fraction become 0; they are neither clamped nor cut, so 1.5 does not read as 1.
    const Case cases[] = {
        {"absent", std::nullopt, {9, 9, 9, 9, 9}},
        {"empty", "", {0, 0, 0, 0, 0}},
        {"a part that is no number", "4,x,6", {4, 0, 6, 0, 0}},
        {"more parts than cells", "1,2,3,4,5,6,7", {1, 2, 3, 4, 5}},
        {"white space and signs", " 7 ,+8,-9", {7, 8, -9, 0, 0}},
        {"empty parts", "1,,3,", {1, 0, 3, 0, 0}},
        {"beyond int32", "2147483648,-2147483648,1.5", {0, -2147483647 - 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from nines tells a cell that was set to zero from one that was never touched.
        std::vector<std::int32_t> table{9, 9, 9, 9, 9};
        Access::FillTable(c.text, table);
        EXPECT_EQ(table, c.expected) << c.what;
    }
}

TEST_F(SaveRecordTest, FlatCustomizationTableOverlapsEachRecordWithTheNext) {
    // Each value names its source: 100 * i + k is field k of vehicle i, so 2905 is the fifth field
    // of vehicle 29.
    PlayerDataManager& r = Record();
    for (int i = 0; i < 30; ++i)
        r.vehicleCustomizations[i] = {100 * i + 1, 100 * i + 2, 100 * i + 3,
                                      100 * i + 4, 100 * i + 5, 100 * i + 6};
    // The last record starts at cell 29 * 5 = 145 and its six fields end at 150. These marks lie
    // beyond that and must survive the write.
    r.vehicleCustomizationDataTable[151] = 77;
    r.vehicleCustomizationDataTable[179] = 78;

    // With false the records are written into the table, and with true further down they are read
    // back from it. Records start five cells apart but are six fields long, so record i's sixth
    // field shares cell 5 * i + 5 with the first field of record i + 1.
    Access::CustomizationUpdate(r, false);
    const auto& table = r.vehicleCustomizationDataTable;
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[4], 5);
    EXPECT_EQ(table[5], 101);  // record 0's spare, then overwritten by record 1's paint
    EXPECT_EQ(table[149], 2905);
    EXPECT_EQ(table[150], 2906);  // only the last record keeps its spare
    EXPECT_EQ(table[151], 77);
    EXPECT_EQ(table[179], 78);

    // The round trip is lossy by design of the layout: vehicle 0 reads 101 as its _other, which is
    // vehicle 1's first colour. Vehicle 29 has no successor and gets its own 2906 back.
    Access::CustomizationUpdate(r, true);
    for (int i = 0; i < 30; ++i) {
        const auto& c = r.vehicleCustomizations[i];
        SCOPED_TRACE("vehicle " + std::to_string(i));
        EXPECT_EQ(c._color_0, 100 * i + 1);
        EXPECT_EQ(c._color_1, 100 * i + 2);
        EXPECT_EQ(c._wheels, 100 * i + 3);
        EXPECT_EQ(c._plates, 100 * i + 4);
        EXPECT_EQ(c._sensors, 100 * i + 5);
        EXPECT_EQ(c._other, i < 29 ? 100 * (i + 1) + 1 : 2906);
    }
}

// Pins the exact text that is hashed. Changing the order, the separator or the set of members
// would make signatures in existing saves fail.
TEST_F(SaveRecordTest, SignatureIsTheHashOfTheCoveredMembersAndTheSalt) {
    SaveData d;
    d.money = 1;
    d.currentVehicle = 2;
    d.levelsFinished = 3;
    d.levelsFinishedTrailer = 4;
    d.levelsFinishedTruck = 5;
    d.levelsFinishedBus = 6;
    d.carefulDriverCount = -7;
    d.levelsFinishedStars = "a";
    d.levelsFinishedStarsTrailer = "b";
    // An absent text still keeps its place in the hashed string as an empty field, seen as "b||d"
    // below.
    d.levelsFinishedStarsTruck = std::nullopt;
    d.unlocksData = "d";
    d.gameSettingsData = "e";
    d.vehiclesCustomizationData = "f";
    d.levelsFinishedSurvival = 8;
    d.levelsFinishedKorvan = 9;
    d.save_version = 1;
    // The value 123 must not turn up in the hashed text, since the time stamp is not covered.
    d.save_utc_ticks = 123;
    d.sig_v = 1;
    const std::string raw =
        "1|2|3|4|5|6|-7|a|b||d|e|f|8|9|1|" + std::string(PlayerDataManager::SAVE_SECRET_DEFAULT);
    EXPECT_EQ(Access::Signature(d), engine::Sha256::HashHex(raw));
    // A configured salt must have this same length to be used, so the default has to meet the rule
    // as well.
    EXPECT_EQ(PlayerDataManager::SAVE_SECRET_DEFAULT.size(), 32u);
}

TEST_F(SaveRecordTest, SignatureCoversTheProgressButNotTheTimeStampOrItsOwnFields) {
    struct Case {
        const char* what;
        void (*change)(SaveData&);
        bool valid;
    };
    // Each change is made after signing, and the record is not signed again. An absent text hashes
    // like an empty one, so the customisation case relies on SignedRecord filling that text. The
    // last rows show that a correct hash is not enough: sig_v 0 is refused, while sig_v 2 is
    // checked by the version 1 rule.
    const Case cases[] = {
        {"unchanged", [](SaveData&) {}, true},
        {"money + 1", [](SaveData& d) { d.money += 1; }, false},
        {"one unlock cell", [](SaveData& d) { d.unlocksData = "2,2,0,2"; }, false},
        {"settings text", [](SaveData& d) { d.gameSettingsData->push_back('0'); }, false},
        {"challenge counter", [](SaveData& d) { d.levelsFinishedKorvan += 1; }, false},
        {"save version", [](SaveData& d) { d.save_version = 2; }, false},
        {"absent customisation text", [](SaveData& d) { d.vehiclesCustomizationData.reset(); },
         false},
        {"time stamp", [](SaveData& d) { d.save_utc_ticks += 10'000'000; }, true},
        {"sig_v 2 checks as version 1", [](SaveData& d) { d.sig_v = 2; }, true},
        {"upper-case signature",
         [](SaveData& d) {
             // toupper is undefined for negative char values, hence the step through unsigned
             // char.
             for (char& ch : *d.sig)
                 ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         },
         true},
        {"sig_v 0 with a correct signature", [](SaveData& d) { d.sig_v = 0; }, false},
        {"empty signature", [](SaveData& d) { d.sig = ""; }, false},
        {"absent signature", [](SaveData& d) { d.sig.reset(); }, false},
        {"signature one digit short", [](SaveData& d) { d.sig->pop_back(); }, false},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps one change from leaking into the next.
        SaveData d = SignedRecord();
        c.change(d);
        EXPECT_EQ(Access::SignatureValid(d), c.valid) << c.what;
    }
}

TEST_F(SaveRecordTest, AnotherSaltInvalidatesSignaturesMadeWithTheFirst) {
    const SaveData d = SignedRecord();
    // The new salt is 32 characters long as well. A shorter one would fall back to the default and
    // the old signature would still pass.
    engine::Settings::SetString("save_signature_salt", "0123456789abcdef0123456789ABCDEF");
    EXPECT_FALSE(Access::SignatureValid(d));
    // Signing the same data again under the new salt passes, so the salt alone caused the failure
    // above.
    EXPECT_TRUE(Access::SignatureValid(Resign(d)));
}

TEST_F(SaveRecordTest, ASaltThatIsNot32CharactersFallsBackToTheDefault) {
    const SaveData d = SignedRecord();
    engine::Settings::SetString("save_signature_salt", "too short");
    // The signature was made before the setting changed. It can only still match if the
    // nine-character salt was ignored and the earlier one used.
    EXPECT_TRUE(Access::SignatureValid(d));
    EXPECT_EQ(WarningCount("save_signature_salt"), 1);
}

// The salt and library name exist twice, in the settings and as constants in the code. Both copies
// must change together, or a record signed with the configured salt fails once the fallback is in
// use.
TEST_F(SaveRecordTest, ShippedSettingsCarryTheDefaultSaltAndLibraryName) {
    EXPECT_EQ(engine::Settings::GetString("save_signature_salt", ""),
              PlayerDataManager::SAVE_SECRET_DEFAULT);
    EXPECT_EQ(engine::Settings::GetString("save_library_name", ""),
              PlayerDataManager::SAVE_LIBRARY_NAME_DEFAULT);
}

TEST_F(SaveRecordTest, BuiltRecordCarriesTheLiveFieldsAndTheLastTimeStamp) {
    PlayerDataManager& r = Record();
    r.SetCurrentMoney(true, 250);
    r.SetLevelsFinishedBus(4);
    r.ChangeGameSettings(13, 1);
    // Written straight into the table, so the text in the built record has to come from the table
    // itself.
    r._levelsFinishedTruckStarsDataTable[99] = 3;
    const SaveData d = Access::Build(r);
    EXPECT_EQ(d.money, 250);
    EXPECT_EQ(d.levelsFinishedBus, 4);
    EXPECT_EQ(d.save_version, 1);
    EXPECT_EQ(d.sig_v, 1);
    EXPECT_EQ(d.save_utc_ticks, now);  // stamped by the first launch's save, not by building
    EXPECT_EQ(d.gameSettingsData, Access::TableText(r.gameSettingsDataTable));
    // Comparing the comma too proves that the last cell is exactly 3; a 13 there would end in
    // "13". It also shows that index 99 is the last cell.
    EXPECT_EQ(d.levelsFinishedStarsTruck->substr(d.levelsFinishedStarsTruck->size() - 2), ",3");
    EXPECT_EQ(r.gameSettingsDataString, *d.gameSettingsData);
    EXPECT_TRUE(Access::SignatureValid(d));
    // SHA-256 yields 32 bytes, written as two hex digits each. New signatures are lower case,
    // although the check accepts upper case too.
    EXPECT_EQ(d.sig->size(), 64u);
    EXPECT_EQ(d.sig->find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(SaveRecordTest, DefaultRecordBytesStartWithTheHeaderAndClassRecord) {
    // The expected bytes are put together by hand instead of by the writer, so a mistake in the
    // encoder cannot hide in the expectation.
    const Bytes bytes = Access::Encode(Access::Build(Record()));

    Bytes expected = Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00  0C 02 00 00 00");
    AppendString(expected, PlayerDataManager::SAVE_LIBRARY_NAME_DEFAULT);
    // The closing 1A is the length of the class name, 26 characters, which is why the name follows
    // as plain bytes without AppendString.
    Append(expected, Hex("05 01 00 00 00 1A"));
    Append(expected, Bytes{'P', 'l', 'a', 'y', 'e', 'r', 'D', 'a', 't', 'a', 'M', 'a', 'n',
                           'a', 'g', 'e', 'r', '+', 'S', 'a', 'v', 'e', 'D', 'a', 't', 'a'});
    // Hex 13 is 19, the number of member names below. A new member changes this count, the name
    // list and the type bytes together.
    Append(expected, Hex("13 00 00 00"));
    for (const char* name :
         {"money", "currentVehicle", "levelsFinished", "levelsFinishedTrailer",
          "levelsFinishedTruck", "levelsFinishedBus", "carefulDriverCount", "levelsFinishedStars",
          "levelsFinishedStarsTrailer", "levelsFinishedStarsTruck", "unlocksData",
          "gameSettingsData", "vehiclesCustomizationData", "levelsFinishedSurvival",
          "levelsFinishedKorvan", "save_version", "save_utc_ticks", "sig_v", "sig"})
        AppendString(expected, name);
    // One byte per member in name order, 0 for a number and 1 for a text: seven numbers, six
    // texts, five numbers and the signature text.
    Append(expected, Hex("00 00 00 00 00 00 00 01 01 01 01 01 01 00 00 00 00 00 01"));
    // Only the twelve numbers have an entry here. The eleventh, save_utc_ticks, is 09 for 64 bits
    // and the others are 08 for 32 bits.
    Append(expected, Hex("08 08 08 08 08 08 08 08 08 08 09 08"));
    Append(expected, Hex("02 00 00 00"));
    // The seven primitive members (zero), then the first text, object id 3.
    Append(expected, Bytes(28, 0));
    Append(expected, Hex("06 03 00 00 00"));

    // Must stop the test when it fails, because the range below would otherwise run past the end
    // of bytes.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(bytes.back(), 0x0B);
}

TEST_F(SaveRecordTest, RecordsSurviveEncodingUnchanged) {
    SaveData absentTexts = SignedRecord(-5, 2147483647);
    absentTexts.levelsFinishedStars.reset();
    absentTexts.sig.reset();
    absentTexts.save_utc_ticks = -1;
    SaveData unicode = SignedRecord();
    // The length prefix holds seven bits per byte, so a text needs more than 127 bytes to reach
    // the second one.
    unicode.gameSettingsData = "Ünïcödé 日本語 " + std::string(300, 'x');  // two-byte length prefix

    for (const SaveData& d : {Access::Build(Record()), SignedRecord(), absentTexts, unicode}) {
        const SaveData back = Access::Decode(Access::Encode(d));
        EXPECT_EQ(back, d);
        // Compared with the original instead of expected to be true: one record has lost its
        // signature and another had its settings text changed after signing, so both are invalid
        // before and after.
        EXPECT_EQ(Access::SignatureValid(back), Access::SignatureValid(d));
    }
    EXPECT_TRUE(Access::SignatureValid(Access::Decode(Access::Encode(Access::Build(Record())))));
}

// ---- reading streams the writer does not make ----

class RecordStream {
public:
    // Builds a stream member by member in the order of the calls, so tests can leave out, reorder
    // or mistype members. Names, types and values are collected apart because the stream stores
    // them in separate runs, which ToBytes joins at the end.
    explicit RecordStream(std::string className = "PlayerDataManager+SaveData")
        : className_(std::move(className)) {}
    RecordStream& Int32(std::string name, std::int32_t v) {
        return Member(std::move(name), 0, 8, Le(v, 4));
    }
    RecordStream& Int64(std::string name, std::int64_t v) {
        return Member(std::move(name), 0, 9, Le(v, 8));
    }
    // Each text takes the next object id, so the first one added is 3, the second 4 and so on.
    // Reference relies on this numbering.
    RecordStream& Text(std::string name, std::string_view text) {
        Bytes value{6};
        Append(value, Le(nextId_++, 4));
        AppendString(value, text);
        return Member(std::move(name), 1, 0, value);
    }
    RecordStream& Null(std::string name) { return Member(std::move(name), 1, 0, {10}); }
    // The id is not checked here, which lets a test point at an object that does not exist.
    RecordStream& Reference(std::string name, std::int32_t id) {
        Bytes value{9};
        Append(value, Le(id, 4));
        return Member(std::move(name), 1, 0, value);
    }
    Bytes ToBytes() const {
        Bytes out = Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00  0C 02 00 00 00");
        AppendString(out, "Lib");
        Append(out, Hex("05 01 00 00 00"));
        AppendString(out, className_);
        // The count comes from the collected names, so it fits however many members were added.
        Append(out, Le(static_cast<std::int64_t>(names_.size()), 4));
        for (const auto& n : names_) AppendString(out, n);
        Append(out, binaryTypes_);
        Append(out, primitiveTypes_);
        Append(out, Hex("02 00 00 00"));
        Append(out, values_);
        out.push_back(11);
        return out;
    }

private:
    // Lowest byte first. The shift works on the unsigned value, so negative numbers give their
    // two's complement bytes: -1 in four bytes is FF FF FF FF.
    static Bytes Le(std::int64_t v, int size) {
        Bytes b;
        for (int i = 0; i < size; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return b;
    }
    RecordStream& Member(std::string name, std::uint8_t binaryType, std::uint8_t primitive,
                         const Bytes& value) {
        names_.push_back(std::move(name));
        binaryTypes_.push_back(binaryType);
        // Texts, nulls and references have no primitive type, so this list can be shorter than the
        // names. An entry for them would shift the types of the numbers that follow.
        if (binaryType == 0) primitiveTypes_.push_back(primitive);
        Append(values_, value);
        return *this;
    }
    std::string className_;
    std::vector<std::string> names_;
    Bytes binaryTypes_, primitiveTypes_, values_;
    // Ids 1 and 2 are taken by the record itself and its library.
    std::int32_t nextId_ = 3;
};

TEST_F(SaveRecordTest, ReaderMatchesMembersByNameAndSkipsUnknownOnes) {
    // The members are in another order than the writer's, with unknown ones in between. A skipped
    // member must use up exactly its own bytes, or save_utc_ticks and the later ones would read
    // wrongly.
    const Bytes bytes = RecordStream()
                            .Text("unlocksData", "2,1")
                            .Int32("extraNumber", 42)
                            .Int32("money", 900)
                            .Text("extraText", "ignored")
                            .Int64("save_utc_ticks", 5)
                            .Reference("gameSettingsData", 3)
                            .Null("levelsFinishedStars")
                            .Int32("levelsFinishedKorvan", 12)
                            .ToBytes();
    const SaveData d = Access::Decode(bytes);
    EXPECT_EQ(d.money, 900);
    EXPECT_EQ(d.unlocksData, "2,1");
    EXPECT_EQ(d.gameSettingsData, "2,1");  // a reference to the string written earlier
    // A null member stays absent and does not turn into an empty text.
    EXPECT_FALSE(d.levelsFinishedStars.has_value());
    EXPECT_EQ(d.levelsFinishedKorvan, 12);
    EXPECT_EQ(d.save_utc_ticks, 5);
    // Members of an earlier format that the stream lacks read as zero or absent: unsigned.
    EXPECT_EQ(d.sig_v, 0);
    EXPECT_FALSE(d.sig.has_value());
    EXPECT_EQ(d.save_version, 0);
    EXPECT_FALSE(Access::SignatureValid(d));
}

TEST_F(SaveRecordTest, ReaderRejectsOtherClassesAndMembersOfAnotherType) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each stream has one fault. Types must match exactly: an Int32 is not widened for an Int64
    // member. Id 40 points at nothing because texts are numbered from 3.
    const Case cases[] = {
        {"root of another class",
         RecordStream("PlayerDataManager+Other").Int32("money", 1).ToBytes()},
        {"text member holding an Int32", RecordStream().Int32("unlocksData", 5).ToBytes()},
        {"Int32 member holding a text", RecordStream().Text("money", "5").ToBytes()},
        {"Int64 member holding an Int32", RecordStream().Int32("save_utc_ticks", 5).ToBytes()},
        {"Int32 member holding an Int64", RecordStream().Int64("sig_v", 1).ToBytes()},
        {"Int32 member that is null", RecordStream().Null("money").ToBytes()},
        {"reference to nothing", RecordStream().Reference("sig", 40).ToBytes()},
        {"not a stream", Hex("DE AD BE EF")},
        {"empty", {}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Access::Decode(c.bytes), PlayerDataManager::SaveFormatError) << c.what;
}

TEST_F(SaveRecordTest, ReaderFailsCleanlyOnEveryTruncationAndOnDamagedBytes) {
    const Bytes good = Access::Encode(SignedRecord());
    // The loop ends one byte short of the full stream, so even losing only the end marker has to
    // be an error.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Access::Decode(cut), PlayerDataManager::SaveFormatError) << n << " bytes";
    }
    // Damaged copies either still decode or fail with the save error, never anything else.
    std::mt19937 rng(7);
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated. Each
    // round overwrites one to four bytes.
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f)
            damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        // A successful decode is accepted without a look at the result, since the damage may only
        // have changed a value. An exception of another type escapes and fails the test.
        try {
            (void)Access::Decode(damaged);
        } catch (const PlayerDataManager::SaveFormatError&) {
        }
    }
}

}  // namespace
}  // namespace player_test
