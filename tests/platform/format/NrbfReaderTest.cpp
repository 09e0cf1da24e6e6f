/*
 * Checks that the NRBF reader turns a byte stream holding one class record back into the record it
 * describes. Streams come from two sources: NrbfWriter for round trips, and the hand-driven
 * NrbfStreamBuilder for shapes such as references, extra libraries or padded length prefixes.
 * Almost everything passes through MustRead, which insists on success and hands the decoded record
 * to the test. Tests then compare members by position, because the reader is expected to keep them
 * in stream order.
 */
#include "platform/format/NrbfReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/format/NrbfWriter.h"
#include "tests/platform/format/NrbfStreamBuilder.h"

namespace engine {
namespace {

using test::Hex;
using test::NrbfStreamBuilder;
using Bytes = std::vector<std::uint8_t>;

// Decodes a stream that has to be valid. Its checks are non-fatal, so a failed read is recorded
// and the calling test carries on with an empty record.
NrbfClassRecord MustRead(const Bytes& bytes) {
    // Seeded with text so that the later comparison with "" proves a successful read clears the
    // caller's error, rather than leaving whatever was there.
    std::string error = "stale";
    auto record = NrbfReader::ReadSingleClassRecord(bytes, &error);
    EXPECT_TRUE(record) << error;
    EXPECT_EQ(error, "");
    // The fallback avoids dereferencing an empty optional after a failed read. Tests that index
    // into members therefore assert the count first or use at().
    return record.value_or(NrbfClassRecord{});
}

TEST(NrbfReaderTest, ReadsBackEveryKindOfMemberTheWriterWrites) {
    // Integers sit at or near the limits of their types, so a wrong width or signedness changes
    // the value. Text covers multi-byte, empty and absent, which must stay three distinct
    // outcomes.
    NrbfWriter writer("Some.Namespace.Thing+Nested", "Lib, Version=1.0.0.0");
    writer.Add("flag", true)
        .Add("byte", std::uint8_t{250})
        .Add("sbyte", std::int8_t{-100})
        .Add("i16", std::int16_t{-30000})
        .Add("u16", std::uint16_t{60000})
        .AddInt32("i32", std::numeric_limits<std::int32_t>::min())
        .Add("u32", std::uint32_t{4000000000U})
        .AddInt64("i64", std::numeric_limits<std::int64_t>::min())
        .Add("u64", std::numeric_limits<std::uint64_t>::max())
        .Add("single", -0.1f)
        .Add("double", 1e300)
        .AddString("text", "t\xC3\xA9xt")
        .AddString("empty", "")
        .AddString("absent", std::nullopt)
        .AddObject("boxed", std::int64_t{42})
        .AddObject("boxedText", std::string("inside"))
        .AddObject("boxedNull", NrbfNull{});
    const Bytes bytes = writer.ToBytes();

    const NrbfClassRecord record = MustRead(bytes);
    EXPECT_EQ(record, writer.Record());
    // Encoding the decoded record again must give identical bytes, so nothing the writer needs may
    // be lost in reading, including whether a member was declared Object or String.
    EXPECT_EQ(NrbfWriter::Write(record), bytes);
}

TEST(NrbfReaderTest, FloatBitsSurviveExactly) {
    // A quiet NaN with payload bits set. NaN compares unequal to itself, so the check below goes
    // through the bit pattern, which also shows that the payload was not normalised away.
    const float nan = std::bit_cast<float>(0x7FC01234U);
    NrbfWriter writer("C", "L");
    writer.Add("nan", nan)
        .Add("negZero", -0.0)
        .Add("tiny", std::numeric_limits<float>::denorm_min());
    const NrbfClassRecord record = MustRead(writer.ToBytes());
    ASSERT_EQ(record.members.size(), 3u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(record.members[0].value)), 0x7FC01234U);
    // -0.0 == 0.0 holds in floating point, so only the sign bit can tell whether the minus
    // survived.
    EXPECT_TRUE(std::signbit(std::get<double>(record.members[1].value)));
    EXPECT_EQ(std::get<float>(record.members[2].value), std::numeric_limits<float>::denorm_min());
}

// References resolve to strings written before the member (the usual case) and after the root
// object, and an Object member may refer too.
TEST(NrbfReaderTest, MemberReferencesResolveToStringsOfTheStream) {
    NrbfStreamBuilder stream;
    // Binary type 1 declares a String member and 2 an Object member. The values follow in member
    // order: string 3 inline, a reference back to 3, a reference ahead to 20, then 3 again.
    // Reference 20 can't be resolved when it is met, since its string comes after the last member
    // value, so the reader has to settle it later.
    stream.Header()
        .Library(2, "L")
        .Class(1, "C", {"first", "again", "later", "boxed"}, {1, 1, 1, 2}, {})
        .ObjectString(3, "shared")
        .Reference(3)
        .Reference(20)
        .Reference(3)
        .ObjectString(20, "written after the root")
        .End();
    const NrbfClassRecord record = MustRead(stream.Bytes());
    ASSERT_EQ(record.members.size(), 4u);
    EXPECT_EQ(record.members[0].value, NrbfValue{std::string("shared")});
    EXPECT_EQ(record.members[1].value, NrbfValue{std::string("shared")});
    EXPECT_EQ(record.members[2].value, NrbfValue{std::string("written after the root")});
    EXPECT_EQ(record.members[3].value, NrbfValue{std::string("shared")});
    // Resolving a reference replaces the value only; the declared type must remain Object although
    // the value is now a plain string.
    EXPECT_EQ(record.members[3].binaryType, NrbfBinaryType::Object);
}

TEST(NrbfReaderTest, PicksTheLibraryTheClassNames) {
    NrbfStreamBuilder stream;
    // The class record ends with library id 7, so the lookup must go by id. Taking the first
    // library, or the builder's default id 2, would give "first".
    stream.Header().Library(2, "first").Library(7, "second").Class(1, "C", {}, {}, {}, 7).End();
    EXPECT_EQ(MustRead(stream.Bytes()).libraryName, "second");
}

// Accepted although the writer never makes them: what other writers may legally produce.
TEST(NrbfReaderTest, AcceptsOtherLegalShapes) {
    struct Case {
        const char* label;
        Bytes bytes;
        std::string className;
    };
    // The first case spells out the class record by hand because the builder's String emits the
    // shortest prefix. There, 81 80 80 80 00 is the length 1 in five groups: 81 gives 1 and says
    // more follows, each 80 adds zero, and 00 ends it. The next byte, 43, is "C". In the root id
    // case the header and the class record both carry 9, since the header names the root by id.
    const Case cases[] = {
        {"non-minimal length prefix",
         NrbfStreamBuilder()
             .Header()
             .Library(2, "L")
             .Byte(5)
             .Int32(1)
             .Raw(Hex("81 80 80 80 00"))
             .Raw(Hex("43"))
             .Int32(0)
             .Int32(2)
             .End()
             .Bytes(),
         "C"},
        {"bytes after MessageEnd",
         NrbfStreamBuilder()
             .Header()
             .Library(2, "L")
             .Class(1, "C", {}, {}, {})
             .End()
             .Raw(Hex("DE AD BE EF"))
             .Bytes(),
         "C"},
        {"root id other than 1",
         NrbfStreamBuilder().Header(9).Library(2, "L").Class(9, "C", {}, {}, {}).End().Bytes(),
         "C"},
        {"library after the root",
         NrbfStreamBuilder()
             .Header()
             .Library(2, "L")
             .Class(1, "C", {}, {}, {})
             .Library(3, "M")
             .End()
             .Bytes(),
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MustRead(c.bytes).className, c.className);
    }
}

TEST(NrbfReaderTest, NonZeroBooleanByteIsTrue) {
    // Member type 0 is a primitive and its info byte 1 means Boolean. The value byte 02 must
    // become plain true, not be rejected or compared against 1.
    NrbfStreamBuilder stream;
    stream.Header().Library(2, "L").Class(1, "C", {"b"}, {0}, {1}).Byte(0x02).End();
    EXPECT_EQ(MustRead(stream.Bytes()).members.at(0).value, NrbfValue{true});
}

TEST(NrbfReaderTest, FindMemberByName) {
    NrbfWriter writer("C", "L");
    // Duplicate names are legal in a record. The lookup returns the first match, so "b" gives 2
    // and not 3, and an unknown name gives a null pointer.
    writer.AddInt32("a", 1).AddInt32("b", 2).AddInt32("b", 3);
    const NrbfClassRecord record = MustRead(writer.ToBytes());
    ASSERT_NE(record.FindMember("b"), nullptr);
    EXPECT_EQ(record.FindMember("b")->value, NrbfValue{std::int32_t{2}});
    EXPECT_EQ(record.FindMember("c"), nullptr);
}

}  // namespace
}  // namespace engine
