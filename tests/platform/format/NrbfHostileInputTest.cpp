// Save bytes come from disk and from the cloud: the reader must turn every malformed stream into
// an error. Run under AddressSanitizer these tests also catch reads past the end and unbounded
// allocations, which a plain build would not notice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/format/NrbfReader.h"
#include "platform/format/NrbfWriter.h"
#include "tests/platform/format/NrbfStreamBuilder.h"

namespace engine {
namespace {

using test::Hex;
using test::NrbfStreamBuilder;
using Bytes = std::vector<std::uint8_t>;

// Returns a stream with its header and library 2 already written, so that a case can go straight
// to the part it breaks. Cases that damage the header or the library record begin with a bare
// builder instead. The move carries the builder into the return value while the temporary it was
// chained on still exists.
NrbfStreamBuilder Start() {
    return std::move(NrbfStreamBuilder().Header().Library(2, "L"));
}

struct Hostile {
    const char* label;
    Bytes bytes;
    // A fragment that the error has to contain; the wording around it is free to change.
    const char* errorMentions;
};

// The cases follow a stream from front to back: header, root record, length prefixes, member
// counts, ids, member types, member values and what comes after the root. Each is meant to fail at
// one particular check, so matching the reason shows that the stream got as far as that check and
// was not refused earlier for something else.
TEST(NrbfHostileInputTest, MalformedStreamsAreRejectedWithTheReason) {
    // Length prefixes carry 7 bits per byte, lowest first, and the high bit says that more follow:
    // 90 4E is 16 + 78 * 128 = 10000, with just 3 bytes behind it. FF FF FF FF 07 is exactly 2^31
    // - 1, so a fifth byte of 08 is already too large. A count of 3 does not fit into 5 bytes,
    // because each member needs at least a length byte for its name and a type byte, 6 in all.
    const Hostile cases[] = {
        {"empty", {}, "stream ends inside the stream header"},
        {"header only", NrbfStreamBuilder().Header().Bytes(), "stream ends"},
        {"header and MessageEnd", NrbfStreamBuilder().Header().End().Bytes(),
         "record type 11 where the root class record was expected"},
        {"not a header", Hex("05 01 00 00 00"), "not a header"},
        {"format version 2.0", NrbfStreamBuilder().Header(1, 2, 0).Bytes(), "version 2.0"},
        {"unknown record type", Start().Byte(0x7F).Bytes(), "record type 127"},
        {"root of an unsupported kind", Start().Byte(2).Int32(1).String("C").Int32(0).Bytes(),
         "record type 2"},
        {"root is a string", Start().ObjectString(1, "x").End().Bytes(), "record type 6"},
        {"string longer than the stream",
         NrbfStreamBuilder()
             .Header()
             .Byte(12)
             .Int32(2)
             .Raw(Hex("90 4E"))
             .Raw(Hex("41 42 43"))
             .Bytes(),
         "length 10000 of a library name exceeds the 3 bytes left"},
        {"length prefix runs off the end",
         NrbfStreamBuilder().Header().Byte(12).Int32(2).Raw(Hex("80 80")).Bytes(),
         "stream ends inside the length of a library name"},
        {"5-byte prefix with the high bit set",
         NrbfStreamBuilder().Header().Byte(12).Int32(2).Raw(Hex("80 80 80 80 80 01")).Bytes(),
         "invalid 5-byte length prefix"},
        {"5-byte prefix past 2^31 - 1",
         NrbfStreamBuilder().Header().Byte(12).Int32(2).Raw(Hex("FF FF FF FF 08")).Bytes(),
         "invalid 5-byte length prefix"},
        {"largest legal length, far too long",
         NrbfStreamBuilder().Header().Byte(12).Int32(2).Raw(Hex("FF FF FF FF 07")).Bytes(),
         "length 2147483647"},
        {"huge member count", Start().Byte(5).Int32(1).String("C").Int32(0x7FFFFFFF).Bytes(),
         "member count 2147483647 does not fit"},
        {"member count just past the bytes",
         Start().Byte(5).Int32(1).String("C").Int32(3).Raw(Hex("01 61 01 62 00")).Bytes(),
         "member count 3 does not fit"},
        {"negative member count", Start().Byte(5).Int32(1).String("C").Int32(-1).Bytes(),
         "negative member count"},
        {"class id is not the root id", Start().Class(4, "C", {}, {}, {}).End().Bytes(),
         "class object id 4 is not the root id 1"},
        {"unknown library", Start().Class(1, "C", {}, {}, {}, 99).End().Bytes(),
         "unknown library id 99"},
        {"library id twice", Start().Library(2, "again").Bytes(), "library id 2 defined twice"},
        {"unsupported binary type", Start().Class(1, "C", {"m"}, {3}, {}).Bytes(),
         "unsupported binary type 3 of member 'm'"},
        {"primitive type String", Start().Class(1, "C", {"m"}, {0}, {18}).Bytes(),
         "unsupported primitive type 18"},
        {"primitive type Null", Start().Class(1, "C", {"m"}, {0}, {17}).Bytes(),
         "unsupported primitive type 17"},
        {"primitive type 0", Start().Class(1, "C", {"m"}, {0}, {0}).Bytes(),
         "unsupported primitive type 0"},
        {"primitive type DateTime", Start().Class(1, "C", {"m"}, {0}, {13}).Bytes(),
         "unsupported primitive type 13"},
        {"primitive value cut short", Start().Class(1, "C", {"m"}, {0}, {9}).Int32(1).Bytes(),
         "stream ends inside the value of member 'm'"},
        {"reference to an unknown id",
         Start().Class(1, "C", {"s"}, {1}, {}).Reference(42).End().Bytes(),
         "reference to unknown object id 42"},
        {"reference to the class itself",
         Start().Class(1, "C", {"s"}, {1}, {}).Reference(1).End().Bytes(), "not a string"},
        {"string id used twice",
         Start()
             .Class(1, "C", {"a", "b"}, {1, 1}, {})
             .ObjectString(3, "x")
             .ObjectString(3, "y")
             .End()
             .Bytes(),
         "object id 3 defined twice"},
        {"string reuses the class id",
         Start().Class(1, "C", {"a"}, {1}, {}).ObjectString(1, "x").End().Bytes(),
         "object id 1 defined twice"},
        {"boxed primitive in a string member",
         Start().Class(1, "C", {"s"}, {1}, {}).Raw(Hex("08 08 01 00 00 00")).End().Bytes(),
         "unexpected record type 8"},
        {"boxed String primitive",
         Start().Class(1, "C", {"o"}, {2}, {}).Raw(Hex("08 12 00")).End().Bytes(),
         "unsupported primitive type 18"},
        {"class record as a member value",
         Start().Class(1, "C", {"o"}, {2}, {}).Class(3, "D", {}, {}, {}).End().Bytes(),
         "unexpected record type 5"},
        {"null run inside a class",
         Start().Class(1, "C", {"s"}, {1}, {}).Raw(Hex("0D 02")).End().Bytes(),
         "unexpected record type 13"},
        {"second class after the root",
         Start().Class(1, "C", {}, {}, {}).Class(2, "D", {}, {}, {}).End().Bytes(),
         "unsupported record type 5 after the root object"},
        {"no MessageEnd", Start().Class(1, "C", {}, {}, {}).Bytes(),
         "stream ends inside the records after the root object"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh string for each case keeps the message of one case from satisfying the next.
        std::string error;
        EXPECT_FALSE(NrbfReader::ReadSingleClassRecord(c.bytes, &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
}

TEST(NrbfHostileInputTest, ErrorNamesTheOffset) {
    const Bytes bytes = Start().Class(1, "C", {"s"}, {1}, {}).Reference(42).End().Bytes();
    std::string error;
    ASSERT_FALSE(NrbfReader::ReadSingleClassRecord(bytes, &error));
    // The closing record is 1 byte and the reference before it is 5, a type byte and a 4-byte id.
    // Six bytes from the end is therefore where the reference record starts, and the error has to
    // name that place although the id is judged later.
    const std::size_t referenceAt = bytes.size() - 6;
    EXPECT_NE(error.find("at offset " + std::to_string(referenceAt)), std::string::npos) << error;
}

TEST(NrbfHostileInputTest, ErrorPointerIsOptional) {
    // The second argument is left out, so the failing path runs with nowhere to put its message.
    EXPECT_FALSE(NrbfReader::ReadSingleClassRecord(Hex("00 01")));
}

// Valid streams covering every value path: bare primitives of each width, texts, nulls, boxed
// values and references both ways.
std::vector<Bytes> ValidStreams() {
    NrbfWriter writer("PlayerDataManager+SaveData", "Velbrook.Game");
    writer.AddInt32("money", 1500)
        .AddInt64("save_utc_ticks", 638400000000000000)
        .Add("flag", true)
        .Add("speed", 12.5f)
        .Add("distance", 0.25)
        .Add("small", std::int16_t{-3})
        .AddString("levelsFinishedStars", "3,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0")
        .AddString("absent", std::nullopt)
        .AddObject("boxed", std::uint64_t{7})
        .AddString("sig", std::string(64, 'f'));
    // Member b refers back to string 3, but c refers to string 4, which is defined only after the
    // last member value. A reader therefore cannot settle a reference when it meets it and has to
    // wait for the records after the root. The result is a and b as "one", c as "two" and n as -1.
    const Bytes withReferences = NrbfStreamBuilder()
                                     .Header()
                                     .Library(2, "L")
                                     .Class(1, "C", {"a", "b", "c", "n"}, {1, 1, 2, 0}, {8})
                                     .ObjectString(3, "one")
                                     .Reference(3)
                                     .Reference(4)
                                     .Int32(-1)
                                     .ObjectString(4, "two")
                                     .End()
                                     .Bytes();
    return {writer.ToBytes(), withReferences};
}

// What the reader accepts must stay accepted, unchanged, through a write and a second read.
void ExpectRejectedOrConsistent(const Bytes& bytes) {
    std::string error;
    const auto record = NrbfReader::ReadSingleClassRecord(bytes, &error);
    // Rejection is a good outcome here, provided that it comes with a reason.
    if (!record) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_TRUE(error.empty());
    // The input is not compared with the written bytes, since the same record can be laid out in
    // more than one way. Only the first and the second writing have to agree.
    const Bytes written = NrbfWriter::Write(*record);
    const auto reread = NrbfReader::ReadSingleClassRecord(written, &error);
    // A failed assertion returns from this helper and not from the calling test, so the caller's
    // loop goes on with its next stream.
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(NrbfWriter::Write(*reread), written);
}

TEST(NrbfHostileInputTest, EveryTruncationIsAnError) {
    for (const Bytes& valid : ValidStreams()) {
        // The complete stream has to be readable first; otherwise the cuts below could fail for an
        // unrelated reason and prove nothing.
        ASSERT_TRUE(NrbfReader::ReadSingleClassRecord(valid));
        // The sizes run from the empty stream to one byte short of the whole. Even that longest
        // cut has to fail, because it lacks the record that closes the stream.
        for (std::size_t size = 0; size < valid.size(); ++size) {
            SCOPED_TRACE(size);
            std::string error;
            const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(NrbfReader::ReadSingleClassRecord(cut, &error));
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(NrbfHostileInputTest, EveryDamagedByteIsRejectedOrReadConsistently) {
    for (const Bytes& valid : ValidStreams()) {
        for (std::size_t at = 0; at < valid.size(); ++at) {
            // The value -1 asks for all bits of the byte to be flipped, which always changes it.
            // The other values are written as they are and may equal the byte already there; the
            // stream is then still valid and has to pass the round trip.
            for (const int damage : {-1, 0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                Bytes bytes = valid;
                // Flipping promotes the byte to int, so 0x05 becomes a negative number; the cast
                // keeps the low 8 bits, 0xFA.
                bytes[at] = damage < 0 ? static_cast<std::uint8_t>(~bytes[at])
                                       : static_cast<std::uint8_t>(damage);
                SCOPED_TRACE("byte " + std::to_string(at) + " := " + std::to_string(bytes[at]));
                // A changed byte inside a text or a number can leave a readable stream, so
                // rejection cannot be demanded here as it is for truncations.
                ExpectRejectedOrConsistent(bytes);
            }
        }
    }
}

// A length or count field set to its largest values must fail fast without allocating.
TEST(NrbfHostileInputTest, HugeInt32FieldsAreRejected) {
    for (const Bytes& valid : ValidStreams()) {
        // The fields are not aligned, so the position moves by one byte and meets real counts and
        // lengths as well as spans across two fields. Adding 4 on the left avoids a subtraction
        // that would wrap around for a stream shorter than 4 bytes.
        for (std::size_t at = 0; at + 4 <= valid.size(); ++at) {
            // The bytes are little-endian: 2147483647, then -2147483648, then -1.
            for (const char* value : {"FF FF FF 7F", "00 00 00 80", "FF FF FF FF"}) {
                Bytes bytes = valid;
                const Bytes field = Hex(value);
                // The four bytes are overwritten in place, so the stream keeps its length and
                // everything after them keeps its offset.
                std::copy(field.begin(), field.end(),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at));
                SCOPED_TRACE("int32 at " + std::to_string(at) + " := " + value);
                ExpectRejectedOrConsistent(bytes);
            }
        }
    }
}

}  // namespace
}  // namespace engine
