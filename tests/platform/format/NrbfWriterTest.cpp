/*
 * Pins the exact bytes NrbfWriter produces. One group of tests builds a full save record and
 * compares its prefix and value section with bytes spelled out here; the others use one small
 * record per rule, covering length prefixes, primitive codes, object members and mismatched types.
 * Expected streams come from hex text or NrbfStreamBuilder, whose string encoding is shared with
 * the writer, so the length prefix is also checked against literal bytes. Library id 2, class id 1
 * and string ids from 3 are fixed parts of the layout.
 */
#include "platform/format/NrbfWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/format/NrbfReader.h"
#include "tests/platform/format/NrbfStreamBuilder.h"

namespace engine {
namespace {

using test::Hex;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kClass = "PlayerDataManager+SaveData";
constexpr const char* kLibrary =
    "Velbrook.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Order matters: these names are written into the expected prefix as listed, and must match the
// order of the Add calls in SaveRecord. There are 19 of them, the 0x13 in ExpectedSavePrefix.
constexpr const char* kMemberNames[] = {"money",
                                        "currentVehicle",
                                        "levelsFinished",
                                        "levelsFinishedTrailer",
                                        "levelsFinishedTruck",
                                        "levelsFinishedBus",
                                        "carefulDriverCount",
                                        "levelsFinishedStars",
                                        "levelsFinishedStarsTrailer",
                                        "levelsFinishedStarsTruck",
                                        "unlocksData",
                                        "gameSettingsData",
                                        "vehiclesCustomizationData",
                                        "levelsFinishedSurvival",
                                        "levelsFinishedKorvan",
                                        "save_version",
                                        "save_utc_ticks",
                                        "sig_v",
                                        "sig"};

// Gives comma-separated zeros, so 3 cells make "0,0,0" and n cells take 2n - 1 characters. With
// 100 cells that is 199, already past the 127 that fits a one-byte length prefix. The result has
// at least one cell, even for a count of 0.
std::string ZeroTable(int cells) {
    std::string text = "0";
    for (int i = 1; i < cells; ++i) text += ",0";
    return text;
}

// Holds just the values the tests vary; the other members are constants in SaveRecord. An empty
// unlocks makes the writer put out a null in place of a string.
struct SaveValues {
    std::int32_t money = 0;
    std::int64_t ticks = 0;
    std::optional<std::string> unlocks = ZeroTable(300);
};

// The save record's members in their stored order.
NrbfWriter SaveRecord(const SaveValues& values = {}) {
    std::string settings = "0,0,3,0,5,5";
    // Six leading cells plus 24 zeros make 30. SaveRecordValueSection builds the same text on its
    // own, so a change here has to be made there too.
    for (int i = 0; i < 24; ++i) settings += ",0";
    NrbfWriter writer(kClass, kLibrary);
    // Int32 and Int64 members become primitives and the texts become String members. Adding,
    // removing or moving one shifts the names, both type lists and the string ids, so the expected
    // bytes have to change along with it.
    writer.AddInt32("money", values.money)
        .AddInt32("currentVehicle", 0)
        .AddInt32("levelsFinished", 0)
        .AddInt32("levelsFinishedTrailer", 0)
        .AddInt32("levelsFinishedTruck", 0)
        .AddInt32("levelsFinishedBus", 0)
        .AddInt32("carefulDriverCount", 0)
        .AddString("levelsFinishedStars", ZeroTable(250))
        .AddString("levelsFinishedStarsTrailer", ZeroTable(100))
        .AddString("levelsFinishedStarsTruck", ZeroTable(100))
        .AddString("unlocksData", values.unlocks)
        .AddString("gameSettingsData", settings)
        .AddString("vehiclesCustomizationData", ZeroTable(180))
        .AddInt32("levelsFinishedSurvival", 0)
        .AddInt32("levelsFinishedKorvan", 0)
        .AddInt32("save_version", 1)
        .AddInt64("save_utc_ticks", values.ticks)
        .AddInt32("sig_v", 1)
        .AddString("sig", std::string(64, 'a'));
    return writer;
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Header, library and class record of the save record, spelled out byte by byte.
Bytes ExpectedSavePrefix() {
    // Stream header: record type 00, root id 1, header id -1, major version 1, minor version 0,
    // with the integers little-endian.
    Bytes expected = Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");
    // Library record, type 0C, with id 2. The class record refers back to this id in its last four
    // bytes.
    Append(expected, Hex("0C 02 00 00 00"));
    NrbfWriter::AppendLengthPrefixedString(expected, kLibrary);
    // Class record, type 05, with object id 1. 1A is the length of the class name, 26 bytes, which
    // is why the name is appended below without a further prefix.
    Append(expected, Hex("05 01 00 00 00 1A"));
    const std::string className = kClass;
    expected.insert(expected.end(), className.begin(), className.end());
    Append(expected, Hex("13 00 00 00"));
    for (const char* name : kMemberNames) NrbfWriter::AppendLengthPrefixedString(expected, name);
    // One binary type per member: seven primitives, six strings, five primitives and one string,
    // 19 in total.
    Append(expected, Hex("00 00 00 00 00 00 00 01 01 01 01 01 01 00 00 00 00 00 01"));
    // Only primitives carry an info byte, so there are 12 here and not 19. Code 08 is Int32; the
    // single 09 is the Int64 save_utc_ticks.
    Append(expected, Hex("08 08 08 08 08 08 08 08 08 08 09 08"));
    Append(expected, Hex("02 00 00 00"));
    return expected;
}

// The size must not exceed the vector's length, or the end iterator would run past the buffer.
// Callers assert the length before they call.
Bytes Prefix(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

TEST(NrbfWriterTest, FreshSaveRecordStartsWithTheStoredPrefixAndEndsWithMessageEnd) {
    const Bytes expected = ExpectedSavePrefix();
    const Bytes bytes = SaveRecord().ToBytes();
    // A fatal check, because taking the prefix of a shorter vector would read out of range.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(Prefix(bytes, expected.size()), expected);
    EXPECT_EQ(bytes.back(), 0x0B);
}

// Integers are bare and little-endian; texts are BinaryObjectString records numbered from 3
// over the texts actually written; an absent text is a bare ObjectNull.
TEST(NrbfWriterTest, SaveRecordValueSection) {
    struct Case {
        const char* label;
        std::optional<std::string> unlocks;
        std::int32_t sigId;
    };
    // Ids 3, 4 and 5 go to the star tables. With unlocks present it takes 6, settings 7,
    // customization 8 and sig 9. Without it the later texts each move down by one, so sig gets 8.
    for (const Case& c :
         {Case{"all texts", "1,-2,3", 9}, Case{"unlocks absent", std::nullopt, 8}}) {
        SCOPED_TRACE(c.label);
        SaveValues values;
        // Every byte of these two numbers is different, so a swapped or shifted byte shows up in
        // the comparison.
        values.money = 0x11223344;
        values.ticks = 0x0102030405060708;
        values.unlocks = c.unlocks;
        const Bytes bytes = SaveRecord(values).ToBytes();

        std::string settings = "0,0,3,0,5,5";
        for (int i = 0; i < 24; ++i) settings += ",0";
        test::NrbfStreamBuilder section;
        // Money comes first, then six zero integers from currentVehicle to carefulDriverCount.
        section.Raw(Hex("44 33 22 11"))
            .Raw(Hex("00000000 00000000 00000000 00000000 00000000 00000000"));
        section.ObjectString(3, ZeroTable(250))
            .ObjectString(4, ZeroTable(100))
            .ObjectString(5, ZeroTable(100));
        std::int32_t next = 6;
        if (c.unlocks) {
            section.ObjectString(next++, *c.unlocks);
        } else {
            // A null takes one byte and uses no id, so next stays at 6 for the settings text.
            section.Null();
        }
        section.ObjectString(next++, settings);
        section.ObjectString(next++, ZeroTable(180));
        section
            .Raw(Hex("00000000 00000000 01000000"))  // survival, challenge, save_version
            .Raw(Hex("08 07 06 05 04 03 02 01"))     // save_utc_ticks
            .Raw(Hex("01000000"))                    // sig_v
            .ObjectString(c.sigId, std::string(64, 'a'))
            .End();
        // Guards the expectation itself: the running id must agree with the id stated in the table
        // before the writer's output is judged.
        ASSERT_EQ(next, c.sigId);

        // The prefix depends only on names and types, not on values, so its size marks where the
        // values start in both cases.
        const std::size_t prefix = ExpectedSavePrefix().size();
        ASSERT_GT(bytes.size(), prefix);
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(prefix), bytes.end()),
                  section.Bytes());
    }
}

// 7-bit groups, low group first, high bit = more follows.
TEST(NrbfWriterTest, LengthPrefixUsesSevenBitGroupsAtEveryBoundary) {
    struct Case {
        std::size_t length;
        const char* prefix;
    };
    // Lengths lie on both sides of the points where another group is needed: 128, 16384 and
    // 2097152. For 300, the low seven bits are 0x2C, which with the high bit set is AC, and 300 >>
    // 7 leaves 02.
    for (const Case& c : {Case{0, "00"}, Case{1, "01"}, Case{127, "7F"}, Case{128, "80 01"},
                          Case{300, "AC 02"}, Case{16383, "FF 7F"}, Case{16384, "80 80 01"},
                          Case{2097151, "FF FF 7F"}, Case{2097152, "80 80 80 01"}}) {
        SCOPED_TRACE(c.length);
        Bytes out;
        const std::string text(c.length, 'x');
        NrbfWriter::AppendLengthPrefixedString(out, text);
        const Bytes prefix = Hex(c.prefix);
        ASSERT_EQ(out.size(), prefix.size() + c.length);
        EXPECT_EQ(Prefix(out, prefix.size()), prefix);

        // And the reader takes the same text back, as a class name.
        const Bytes stream = NrbfWriter(text, "L").ToBytes();
        std::string error;
        const auto record = NrbfReader::ReadSingleClassRecord(stream, &error);
        ASSERT_TRUE(record) << error;
        EXPECT_EQ(record->className, text);
    }
}

TEST(NrbfWriterTest, LengthPrefixCountsUtf8BytesNotCharacters) {
    Bytes out;
    // Each é takes two bytes and the t one, so the prefix is 5 although the text has three
    // characters.
    NrbfWriter::AppendLengthPrefixedString(out, "\xC3\xA9t\xC3\xA9");  // "été"
    EXPECT_EQ(out, Hex("05 C3 A9 74 C3 A9"));
}

// Every primitive goes out with its own type code and width, little-endian.
TEST(NrbfWriterTest, PrimitiveMembersUseTheirTypeCodeAndWidth) {
    struct Case {
        NrbfValue value;
        std::uint8_t code;
        const char* bytes;
    };
    // Negative numbers show two's complement at full width, and the wider unsigned ones have
    // unequal bytes so that byte order is visible. -2.5 is 0xC004000000000000 as a double, hence
    // 04 C0 at the end. The codes have gaps, so they can't be derived from a row's position.
    const Case cases[] = {
        {true, 1, "01"},
        {std::uint8_t{0xAB}, 2, "AB"},
        {-2.5, 6, "00 00 00 00 00 00 04 C0"},
        {std::int16_t{-2}, 7, "FE FF"},
        {std::int32_t{-2}, 8, "FE FF FF FF"},
        {std::int64_t{-2}, 9, "FE FF FF FF FF FF FF FF"},
        {std::int8_t{-128}, 10, "80"},
        {1.0f, 11, "00 00 80 3F"},
        {std::uint16_t{0xBEEF}, 14, "EF BE"},
        {std::uint32_t{0xDEADBEEF}, 15, "EF BE AD DE"},
        {std::uint64_t{0x0102030405060708}, 16, "08 07 06 05 04 03 02 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        NrbfWriter writer("C", "L");
        writer.Add("m", c.value);
        test::NrbfStreamBuilder expected;
        // Binary type 0 marks the member as primitive and the code follows as its info byte; the
        // value itself is bare, with no record type in front.
        expected.Header()
            .Library(2, "L")
            .Class(1, "C", {"m"}, {0}, {c.code})
            .Raw(Hex(c.bytes))
            .End();
        EXPECT_EQ(writer.ToBytes(), expected.Bytes());
    }
}

TEST(NrbfWriterTest, ObjectMembersCarryTheirValueAsRecords) {
    NrbfWriter writer("C", "L");
    writer.AddObject("i", std::int32_t{7})
        .AddObject("s", std::string("hi"))
        .AddObject("n", NrbfNull{})
        .AddString("t", std::string("yo"));
    test::NrbfStreamBuilder expected;
    // Neither type 2 nor type 1 needs an info byte, so that list is empty. A boxed integer has to
    // name its type beside the value, while strings use one id sequence across Object and String
    // members: "hi" is 3, the null takes none, "yo" is 4.
    expected.Header()
        .Library(2, "L")
        .Class(1, "C", {"i", "s", "n", "t"}, {2, 2, 2, 1}, {})
        .Raw(Hex("08 08 07 00 00 00"))  // MemberPrimitiveTyped Int32 7
        .ObjectString(3, "hi")
        .Null()
        .ObjectString(4, "yo")
        .End();
    EXPECT_EQ(writer.ToBytes(), expected.Bytes());
}

// A record whose declared binary type disagrees with its value is written by its value,
// so the stream always matches what it claims.
TEST(NrbfWriterTest, WriteTakesTheBinaryTypeFromTheValueUnlessObject) {
    // Member a claims String but holds an integer, and b claims Primitive but holds text. The
    // output has types 0 and 1, with a single info byte 8 for a, since trusting the declared types
    // would make a reader misjudge the value bytes.
    NrbfClassRecord record{"C",
                           "L",
                           {{"a", NrbfBinaryType::String, std::int32_t{5}},
                            {"b", NrbfBinaryType::Primitive, std::string("x")}}};
    test::NrbfStreamBuilder expected;
    expected.Header()
        .Library(2, "L")
        .Class(1, "C", {"a", "b"}, {0, 1}, {8})
        .Int32(5)
        .ObjectString(3, "x")
        .End();
    EXPECT_EQ(NrbfWriter::Write(record), expected.Bytes());
}

TEST(NrbfWriterTest, ClassWithoutMembers) {
    test::NrbfStreamBuilder expected;
    // Empty names are still written as zero-length strings, and the library and class records stay
    // in place with a member count of 0.
    expected.Header().Library(2, "").Class(1, "", {}, {}, {}).End();
    EXPECT_EQ(NrbfWriter("", "").ToBytes(), expected.Bytes());
}

}  // namespace
}  // namespace engine
