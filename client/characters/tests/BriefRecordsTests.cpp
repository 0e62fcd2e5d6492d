/*
 * Checks the wire form of player, mob and door records: fixed-size little-endian layouts that are
 * built, read into structs and written back. Builders supply the bytes, and two template helpers
 * take a test's table of offsets and expected values through Read and Write, so the tables serve
 * as an independent copy of the layout. Further tests cover the helpers that work on a read
 * record, namely bounded text copies, name comparison, house data and state bits, with outputs
 * prefilled so that a stray or missing write shows. The last two check the length rules for lists
 * and single records, together with the trace text that goes with a refusal.
 */
#include "client/characters/BriefRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// The little-endian value of width bytes at offset.
std::uint32_t LoadAt(const BriefBytes& aucBytes, std::size_t uiOffset, std::size_t uiWidth) {
    // Starts at the highest address, which holds the most significant byte, and shifts each later
    // byte in below it. With bytes 34 12 and width 2 the value goes 0x12, then 0x1234. The width
    // may be at most 4, and the caller must keep offset plus width inside the buffer because the
    // index is not checked.
    std::uint32_t uiValue = 0;
    for (std::size_t i = uiWidth; i > 0; i--) {
        uiValue = (uiValue << 8) | aucBytes[uiOffset + i - 1];
    }
    return uiValue;
}

// One number of a record: where the wire table puts it, the value the builder gave it, and
// what the reader made of it.
template <class Record>
struct FieldCase {
    const char* pcName;
    std::size_t uiOffset;
    std::size_t uiWidth;
    std::uint32_t uiValue;
    // Lambdas without captures convert to this plain function pointer. Each one widens its member
    // to 32 bits, so fields of one, two and four bytes fit in one table.
    std::uint32_t (*pfnGet)(const Record&);
};

// A run of bytes of a record: where the table puts it and the reader's copy of it.
template <class Record>
struct BlockCase {
    const char* pcName;
    std::size_t uiOffset;
    std::size_t uiSize;
    // Returns the address of the array inside the record passed in, so the pointer is good only
    // while that record lives.
    const void* (*pfnGet)(const Record&);
};

// Checks every field of the table at its offset in the built bytes and in the record read from
// them, then that Write gives the same bytes back.
template <class Record, std::size_t N, std::size_t M>
void ExpectRoundTrip(const BriefBytes& aucBytes, const FieldCase<Record> (&akFields)[N],
                     const BlockCase<Record> (&akBlocks)[M]) {
    // Has to come first: LoadAt and memcmp below index the buffer by the table's offsets without a
    // bounds check. A failed ASSERT leaves only this helper, and the calling test goes on with its
    // next statement.
    ASSERT_EQ(aucBytes.size(), Record::kSize);
    Record kRecord;
    ASSERT_TRUE(Record::Read(aucBytes.data(), aucBytes.size(), kRecord));
    // Adds up the widths of both tables, so a field left out of them fails the test even when each
    // listed one matches. For the player record that is 32 bytes of numbers and 125 bytes of
    // blocks, 157 together.
    std::size_t uiCovered = 0;
    for (const FieldCase<Record>& kCase : akFields) {
        SCOPED_TRACE(kCase.pcName);
        // The first check ties the builder to the table and the second ties the reader to it. The
        // labels "built" and "read" tell which side is wrong when an offset or value disagrees.
        EXPECT_EQ(LoadAt(aucBytes, kCase.uiOffset, kCase.uiWidth), kCase.uiValue) << "built";
        EXPECT_EQ(kCase.pfnGet(kRecord), kCase.uiValue) << "read";
        uiCovered += kCase.uiWidth;
    }
    for (const BlockCase<Record>& kCase : akBlocks) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_EQ(
            std::memcmp(kCase.pfnGet(kRecord), aucBytes.data() + kCase.uiOffset, kCase.uiSize), 0);
        uiCovered += kCase.uiSize;
    }
    EXPECT_EQ(uiCovered, Record::kSize) << "every byte of the record belongs to one field";
    // Filled with 0xEE rather than zero, so that a byte Write skips does not pass for a field that
    // happens to be zero.
    BriefBytes aucWritten(Record::kSize, 0xEE);
    kRecord.Write(aucWritten.data());
    EXPECT_EQ(aucWritten, aucBytes);
}

// Read refuses a null buffer and one byte too few, leaving the record as it was, and takes the
// first record of a longer buffer.
template <class Record>
void ExpectShortReadsRefused(const BriefBytes& aucBytes) {
    Record kRecord;
    // A marker that differs from the handle 0x1234 used in the built records, so a refused Read
    // that had already stored the handle would show up.
    kRecord.usHandle = 0x5A5A;
    // The full size is passed with the null pointer, so the refusal has to come from the pointer
    // and not from the length.
    EXPECT_FALSE(Record::Read(nullptr, Record::kSize, kRecord));
    EXPECT_FALSE(Record::Read(aucBytes.data(), Record::kSize - 1, kRecord));
    EXPECT_FALSE(Record::Read(aucBytes.data(), 0, kRecord));
    EXPECT_EQ(kRecord.usHandle, 0x5A5A) << "a refused read leaves the record untouched";
    BriefBytes aucLonger = aucBytes;
    // One extra byte after a complete record. Read must accept the longer buffer, and the Write
    // comparison below shows that the extra byte did not get into the record. This is what lets a
    // reader step through records lying one after another.
    aucLonger.push_back(0x77);
    ASSERT_TRUE(Record::Read(aucLonger.data(), aucLonger.size(), kRecord));
    BriefBytes aucWritten(Record::kSize);
    kRecord.Write(aucWritten.data());
    EXPECT_EQ(aucWritten, aucBytes);
}

// Sixteen characters fill the name field exactly, so the field has no terminator. The array itself
// is 17 bytes long because of the literal's own zero.
constexpr char kSixteen[] = "SixteenCharName!";

} // namespace

TEST(BriefRecords, PlayerRecordReadsEveryFieldAtItsOffsetAndWritesItBack) {
    // The bytes run from 0xA0 to 0xCA, all different, so a copy shifted by even one byte would not
    // match.
    std::uint8_t aucLook[43];
    for (std::size_t i = 0; i < sizeof(aucLook); i++) {
        aucLook[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    PlayerBriefBuilder kBuilder;
    kBuilder.Handle(0x1234)
        .Name(kSixteen)
        .Position(0x89ABCDEF, 0x01020304)
        .Direction(0x2D)
        .State(6)
        .Appearance(0x81, 0x11, 0x12, 0x13)
        .Class(9)
        .EquipLook(aucLook)
        .RidingId(0x4142)
        .MetamorphMobId(0x5152)
        .Action(0x61, 0x6263)
        .Title(10, 3, 0x7172)
        .AbState(0)
        .AbState(7)
        .AbState(8)
        .AbState(492)
        .GuildId(0xC1C2C3C4)
        .PlayerKind(4)
        .Academy(0xD1)
        .MiniPet(0xD2)
        .Spare(0xD3);
    using P = PlayerBriefInfo;
    // The offsets and values are written as literals instead of being taken from the record or the
    // builder, so a change to the layout on one side only makes the test fail. Multi-byte values
    // have unequal bytes, which exposes a swapped byte order.
    const FieldCase<P> akFields[] = {
        {"handle", 0, 2, 0x1234, [](const P& k) -> std::uint32_t { return k.usHandle; }},
        {"x", 18, 4, 0x89ABCDEF, [](const P& k) -> std::uint32_t { return k.uiX; }},
        {"y", 22, 4, 0x01020304, [](const P& k) -> std::uint32_t { return k.uiY; }},
        {"direction", 26, 1, 0x2D, [](const P& k) -> std::uint32_t { return k.ucDirection; }},
        {"state", 27, 1, 6, [](const P& k) -> std::uint32_t { return k.ucState; }},
        {"class", 28, 1, 9, [](const P& k) -> std::uint32_t { return k.ucClassId; }},
        {"riding id", 76, 2, 0x4142, [](const P& k) -> std::uint32_t { return k.usRidingId; }},
        {"metamorph", 78, 2, 0x5152,
         [](const P& k) -> std::uint32_t { return k.usMetamorphMobId; }},
        {"action", 80, 1, 0x61, [](const P& k) -> std::uint32_t { return k.ucActionIndex; }},
        {"elapsed", 81, 2, 0x6263, [](const P& k) -> std::uint32_t { return k.usActionElapsedMs; }},
        {"title kind", 83, 1, 10, [](const P& k) -> std::uint32_t { return k.ucTitleKind; }},
        {"title level", 84, 1, 3, [](const P& k) -> std::uint32_t { return k.ucTitleLevel; }},
        {"title id", 85, 2, 0x7172, [](const P& k) -> std::uint32_t { return k.usSpecialTitleId; }},
        {"guild", 149, 4, 0xC1C2C3C4, [](const P& k) -> std::uint32_t { return k.uiGuildId; }},
        {"player kind", 153, 1, 4, [](const P& k) -> std::uint32_t { return k.ucPlayerKind; }},
        {"academy", 154, 1, 0xD1, [](const P& k) -> std::uint32_t { return k.ucAcademy; }},
        {"mini pet", 155, 1, 0xD2, [](const P& k) -> std::uint32_t { return k.ucMiniPet; }},
        {"spare", 156, 1, 0xD3, [](const P& k) -> std::uint32_t { return k.ucSpare; }},
    };
    // Blocks carry no expected value: the helper compares the record's copy only with the built
    // bytes. What the builder put into them is checked against literals after the round trip.
    const BlockCase<P> akBlocks[] = {
        {"name", 2, 16, [](const P& k) -> const void* { return k.acName; }},
        {"appearance", 29, 4, [](const P& k) -> const void* { return k.aucAppearance; }},
        {"equip look", 33, 43, [](const P& k) -> const void* { return k.aucEquipLook; }},
        {"states", 87, 62, [](const P& k) -> const void* { return k.aucAbStates; }},
    };
    ExpectRoundTrip(kBuilder.Bytes(), akFields, akBlocks);

    const BriefBytes& aucBytes = kBuilder.Bytes();
    // The class is stored twice, as the plain value 9 in byte 28 and packed into the first
    // appearance byte. 0x81 uses only bits 0 and 7, so it does not collide with 9 << 2 = 0x24, and
    // the byte becomes 0xA5.
    EXPECT_EQ(aucBytes[29], 0x81 | (9 << 2)) << "the class goes into bits 2-6 of byte 29";
    EXPECT_EQ(std::memcmp(aucBytes.data() + 2, kSixteen, 16), 0);
    // State n is bit n % 8 of byte n / 8 in the set, which starts at byte 87. States 0 and 7 give
    // 0x81 in the first byte and state 8 gives 0x01 in the second. State 492 is 61 * 8 + 4, hence
    // 0x10 in the last byte, just before the guild id at 149.
    EXPECT_EQ(aucBytes[87], 0x81);
    EXPECT_EQ(aucBytes[88], 0x01);
    EXPECT_EQ(aucBytes[87 + 61], 0x10);
    ExpectShortReadsRefused<PlayerBriefInfo>(aucBytes);
}

TEST(BriefRecords, MobRecordReadsEveryFieldAtItsOffsetAndWritesItBack) {
    MobBriefBuilder kBuilder;
    kBuilder.Handle(0x1234)
        .Mode(3)
        .MobId(0x2122)
        .Position(0x89ABCDEF, 0x01020304)
        .Direction(0x2D)
        .TailKind(1)
        .MapName("Gate01")
        .Tail(61, 0x99);
    using M = MobBriefInfo;
    // The numbers take up the first 15 bytes and the tail the other 62, which makes 77. The tail
    // is compared as raw bytes here, whatever the tail kind says about its meaning.
    const FieldCase<M> akFields[] = {
        {"handle", 0, 2, 0x1234, [](const M& k) -> std::uint32_t { return k.usHandle; }},
        {"mode", 2, 1, 3, [](const M& k) -> std::uint32_t { return k.ucMode; }},
        {"mob id", 3, 2, 0x2122, [](const M& k) -> std::uint32_t { return k.usMobId; }},
        {"x", 5, 4, 0x89ABCDEF, [](const M& k) -> std::uint32_t { return k.uiX; }},
        {"y", 9, 4, 0x01020304, [](const M& k) -> std::uint32_t { return k.uiY; }},
        {"direction", 13, 1, 0x2D, [](const M& k) -> std::uint32_t { return k.ucDirection; }},
        {"tail kind", 14, 1, 1, [](const M& k) -> std::uint32_t { return k.ucTailKind; }},
    };
    const BlockCase<M> akBlocks[] = {
        {"tail", 15, 62, [](const M& k) -> const void* { return k.aucTail; }},
    };
    ExpectRoundTrip(kBuilder.Bytes(), akFields, akBlocks);
    // The short name is followed by zeros up to the end of its 12 bytes, 15 to 26 of the record.
    EXPECT_EQ(std::memcmp(kBuilder.Bytes().data() + 15, "Gate01\0\0\0\0\0\0", 12), 0);
    // Index 61 is the last one in the tail: 15 + 61 = 76, the final byte of the 77.
    EXPECT_EQ(kBuilder.Bytes()[76], 0x99);
    ExpectShortReadsRefused<MobBriefInfo>(kBuilder.Bytes());
}

TEST(BriefRecords, DoorRecordReadsEveryFieldAtItsOffsetAndWritesItBack) {
    DoorBriefBuilder kBuilder;
    kBuilder.Handle(0x1234)
        .MobId(0x2122)
        .Position(0x89ABCDEF, 0x01020304)
        .Direction(0x2D)
        .Mode(2)
        .Name("Door_ThirtyTwoCharactersLongName")
        .Scale(0x0BB8);
    using D = DoorBriefInfo;
    // The scale sits behind the 32-byte name, at 14 + 32 = 46, and ends the record at 48.
    const FieldCase<D> akFields[] = {
        {"handle", 0, 2, 0x1234, [](const D& k) -> std::uint32_t { return k.usHandle; }},
        {"mob id", 2, 2, 0x2122, [](const D& k) -> std::uint32_t { return k.usMobId; }},
        {"x", 4, 4, 0x89ABCDEF, [](const D& k) -> std::uint32_t { return k.uiX; }},
        {"y", 8, 4, 0x01020304, [](const D& k) -> std::uint32_t { return k.uiY; }},
        {"direction", 12, 1, 0x2D, [](const D& k) -> std::uint32_t { return k.ucDirection; }},
        {"mode", 13, 1, 2, [](const D& k) -> std::uint32_t { return k.ucMode; }},
        {"scale", 46, 2, 0x0BB8, [](const D& k) -> std::uint32_t { return k.usScale; }},
    };
    const BlockCase<D> akBlocks[] = {
        {"name", 14, 32, [](const D& k) -> const void* { return k.acName; }},
    };
    ExpectRoundTrip(kBuilder.Bytes(), akFields, akBlocks);
    ExpectShortReadsRefused<DoorBriefInfo>(kBuilder.Bytes());

    // All 32 name bytes used: the copy stops at the field's end, before the scale.
    DoorBriefInfo kDoor;
    ASSERT_TRUE(DoorBriefInfo::Read(kBuilder.Bytes().data(), kBuilder.Bytes().size(), kDoor));
    // One byte more than the field, since a name that fills all 32 bytes still needs room for its
    // terminator. The 'z' fill means GetName has to write that zero itself.
    char acName[DoorBriefInfo::kNameSize + 1];
    std::memset(acName, 'z', sizeof(acName));
    kDoor.GetName(acName);
    EXPECT_STREQ(acName, "Door_ThirtyTwoCharactersLongName");
    DoorBriefBuilder kShort;
    kShort.Name("Gate");
    // Reads into the same record and copies into the same buffer, both still holding the long
    // name, so "Gate" comes out right only if the old text is replaced and cut off.
    ASSERT_TRUE(DoorBriefInfo::Read(kShort.Bytes().data(), kShort.Bytes().size(), kDoor));
    kDoor.GetName(acName);
    EXPECT_STREQ(acName, "Gate");
}

TEST(BriefRecords, FreshBuildersReadAsNoActionNoMetamorphAndNoEquipment) {
    PlayerBriefInfo kPlayer;
    // Gives both fields a known start, so the checks below do not rest on what a newly made record
    // happens to hold.
    kPlayer.usMetamorphMobId = 0;
    kPlayer.ucActionIndex = 0;
    // The temporary builder lives until the end of this call and no longer. The record is used
    // after that, so it must hold copies and not pointers into the buffer.
    ASSERT_TRUE(PlayerBriefInfo::Read(PlayerBriefBuilder().Bytes().data(), PlayerBriefInfo::kSize,
                                      kPlayer));
    EXPECT_EQ(kPlayer.usMetamorphMobId, PlayerBriefInfo::kNoMetamorph);
    EXPECT_EQ(kPlayer.ucActionIndex, PlayerBriefInfo::kNoAction);
    // Equipment ids are 16-bit values in the look block. The ones at offsets 0 and 38 read 0xFFFF
    // when nothing is worn, while byte 40, just after them, starts as zero.
    EXPECT_EQ(LittleEndian::LoadU16(kPlayer.aucEquipLook), 0xFFFF);
    EXPECT_EQ(LittleEndian::LoadU16(kPlayer.aucEquipLook + 38), 0xFFFF);
    EXPECT_EQ(kPlayer.aucEquipLook[40], 0);
    EXPECT_EQ(kPlayer.ucClassId, 0);
    EXPECT_EQ(kPlayer.aucAppearance[0], 0);
}

TEST(BriefRecords, HouseStatesReadTheModelTitleFlagAndTitleOverTheLook) {
    const std::string kThirty = "A house title of thirty bytes!";
    ASSERT_EQ(kThirty.size(), PlayerBriefInfo::kHouseTitleSize);
    // States 4 and 5 count as houses and 6 does not. The getters do not look at the state: the
    // last row still expects its model, flag and title back, so a caller has to ask IsHouseState
    // before giving these bytes that meaning.
    const struct {
        std::uint8_t ucState;
        std::uint8_t ucFlag;
        std::string kTitle;
        bool bHouse;
    } akCases[] = {
        {4, 0, "", true},
        {5, 1, "Rose Cottage", true},
        {5, 7, kThirty, true},
        {6, 1, "Not a house", false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.kTitle);
        PlayerBriefBuilder kBuilder;
        kBuilder.State(kCase.ucState).HouseModel(42).HouseTitle(kCase.ucFlag, kCase.kTitle);
        // The look block starts at byte 33, so id offset 38 is byte 71. The title starts at 33 + 9
        // = 42 and its 30 bytes also end at 71. The low byte of 0x3334 is 0x34, the character '4'.
        // This must come after HouseTitle, which would otherwise overwrite it.
        kBuilder.EquipId(38, 0x3334); // bytes 71-72: 71 is the title's last byte
        PlayerBriefInfo kRecord;
        ASSERT_TRUE(
            PlayerBriefInfo::Read(kBuilder.Bytes().data(), PlayerBriefInfo::kSize, kRecord));
        EXPECT_EQ(kRecord.IsHouseState(), kCase.bHouse);
        EXPECT_EQ(kRecord.GetHouseModelId(), 42);
        EXPECT_EQ(kRecord.GetHouseTitleFlag(), kCase.ucFlag);
        // The title bytes are a view into the record's own look block, not a copy, so they go away
        // with the record.
        EXPECT_EQ(kRecord.GetHouseTitleBytes(), kRecord.aucEquipLook + 9);
        char acTitle[PlayerBriefInfo::kHouseTitleSize + 1];
        std::memset(acTitle, 'z', sizeof(acTitle));
        kRecord.GetHouseTitle(acTitle);
        // The id put '4' into the title's last byte (71); a shorter title ends before it.
        const std::string kExpected =
            kCase.kTitle.size() == 30 ? kCase.kTitle.substr(0, 29) + "4" : kCase.kTitle;
        EXPECT_EQ(std::string(acTitle), kExpected);
    }
}

TEST(BriefRecords, SixteenCharacterNamesAreCopiedBoundedAndTerminated) {
    PlayerBriefBuilder kBuilder;
    kBuilder.Name(kSixteen).X(0x44434241); // "ABCD" right after the name
    PlayerBriefInfo kRecord;
    ASSERT_TRUE(PlayerBriefInfo::Read(kBuilder.Bytes().data(), PlayerBriefInfo::kSize, kRecord));
    // The output size includes the terminator. 17 is the smallest size that holds a full name, 8
    // leaves room for the seven letters of "Sixteen", and 1 gives an empty string.
    const struct {
        const char* pcName;
        std::size_t uiOutSize;
        const char* pcExpected;
    } akCases[] = {
        {kSixteen, 32, kSixteen}, {kSixteen, 17, kSixteen}, {kSixteen, 8, "Sixteen"},
        {kSixteen, 1, ""},        {"Aria", 32, "Aria"},     {"", 32, ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcName) + " into " + std::to_string(kCase.uiOutSize));
        // The sixteen-character rows use the name as it was read from the record. The others clear
        // the field first and copy only the text, so the rest of the field is zero.
        char acName[16];
        std::memcpy(acName, kRecord.acName, sizeof(acName));
        if (std::strcmp(kCase.pcName, kSixteen) != 0) {
            std::memset(acName, 0, sizeof(acName));
            std::memcpy(acName, kCase.pcName, std::strlen(kCase.pcName));
        }
        // The largest output size in the table is 32, and the extra byte lets the check at index
        // uiOutSize stay inside the array for that row too.
        char acOut[33];
        std::memset(acOut, 'z', sizeof(acOut));
        CopyName16(acName, acOut, kCase.uiOutSize);
        EXPECT_STREQ(acOut, kCase.pcExpected);
        EXPECT_EQ(acOut[kCase.uiOutSize], 'z') << "nothing is written past the output";
    }
    // A size of 0 has no room even for the terminator, so nothing may be written. The null output
    // after it has no result to compare; the call just has to return.
    char acUntouched = 'z';
    CopyName16(kRecord.acName, &acUntouched, 0);
    EXPECT_EQ(acUntouched, 'z');
    CopyName16(kRecord.acName, nullptr, 17);
}

TEST(BriefRecords, Name16EqualsComparesTheNameAsATerminatedText) {
    // The second row agrees in all 16 bytes and then goes on, so the comparison must also see that
    // the text ends there. The rows with "Ari" and "Arian" cover a text that stops early or runs
    // on, and the lower-case row shows that case counts.
    const struct {
        const char* pcName;
        const char* pcText;
        bool bEqual;
    } akCases[] = {
        {kSixteen, kSixteen, true},
        {kSixteen, "SixteenCharName!x", false},
        {kSixteen, "SixteenCharName", false},
        {kSixteen, "sixteenCharName!", false},
        {"Aria", "Aria", true},
        {"Aria", "Ari", false},
        {"Aria", "Arian", false},
        {"", "", true},
        {"", "A", false},
        {"Aria", nullptr, false},
    };
    for (const auto& kCase : akCases) {
        // A null text is replaced in the trace because building a std::string from a null pointer
        // is undefined. Name16Equals itself still gets the null and must answer false.
        SCOPED_TRACE(std::string(kCase.pcName) + " / " +
                     (kCase.pcText != nullptr ? kCase.pcText : "(null)"));
        // Zeroed first, so shorter names are padded. The sixteen-character name overwrites all of
        // it and leaves no terminator.
        char acName[16] = {};
        std::memcpy(acName, kCase.pcName, std::strlen(kCase.pcName));
        EXPECT_EQ(Name16Equals(acName, kCase.pcText), kCase.bEqual);
    }
}

TEST(BriefRecords, AbStateBitsBelow493AreReadAndVisitedInOrder) {
    PlayerBriefBuilder kBuilder;
    // Set out of order on purpose, since the visit below must come out ascending. 493 to 495 fit
    // in the set's 62 bytes but lie past the last valid state, 492.
    for (const std::uint32_t uiState : {492u, 7u, 0u, 493u, 494u, 495u}) {
        kBuilder.AbState(uiState);
    }
    PlayerBriefInfo kRecord;
    ASSERT_TRUE(PlayerBriefInfo::Read(kBuilder.Bytes().data(), PlayerBriefInfo::kSize, kRecord));
    ASSERT_EQ(kRecord.aucAbStates[61], 0xF0) << "bits 492-495 are all in the set's last byte";
    // 493 and 495 are set in the bytes and must still read as false. 496 would be the first bit of
    // a 63rd byte, and 0xFFFFFFFF lies far outside, so the range check must come before the byte
    // is looked up.
    const struct {
        std::uint32_t uiState;
        bool bSet;
    } akCases[] = {
        {0, true},   {1, false},   {7, true},    {8, false},   {491, false},
        {492, true}, {493, false}, {495, false}, {496, false}, {0xFFFFFFFF, false},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(IsAbStateBitSet(kRecord.aucAbStates, kCase.uiState), kCase.bSet) << kCase.uiState;
    }
    // Byte 1 was zero, so this adds state 8 alone, and the visit gets a state from a second byte
    // to put in order.
    kRecord.aucAbStates[1] = 0x01;
    EXPECT_TRUE(IsAbStateBitSet(kRecord.aucAbStates, 8));

    std::vector<std::uint32_t> auiVisited;
    ForEachAbStateBit(kRecord.aucAbStates, [&](std::uint32_t i) { auiVisited.push_back(i); });
    // Ascending by number, not in the order the builder set them, and without 493 to 495 although
    // their bits are on.
    EXPECT_EQ(auiVisited, (std::vector<std::uint32_t>{0, 7, 8, 492}));

    const std::uint8_t aucNone[kAbStateSetSize] = {};
    auiVisited.clear();
    ForEachAbStateBit(aucNone, [&](std::uint32_t i) { auiVisited.push_back(i); });
    EXPECT_TRUE(auiVisited.empty());

    MobBriefBuilder kMob;
    kMob.AbState(0).AbState(7).AbState(492);
    MobBriefInfo kMobRecord;
    ASSERT_TRUE(MobBriefInfo::Read(kMob.Bytes().data(), MobBriefInfo::kSize, kMobRecord));
    // The visitor appends, so the list has to be emptied before each new walk.
    auiVisited.clear();
    ForEachAbStateBit(kMobRecord.GetAbStates(), [&](std::uint32_t i) { auiVisited.push_back(i); });
    EXPECT_EQ(auiVisited, (std::vector<std::uint32_t>{0, 7, 492}));
}

TEST(BriefRecords, MobMapNamesOfTailKindOneAreBoundedAndTerminated) {
    const struct {
        const char* pcName;
        const char* pcExpected;
    } akCases[] = {
        {"TwelveChars!", "TwelveChars!"},
        {"TwelveChars!AndMore", "TwelveChars!"},
        {"Gate01", "Gate01"},
        {"", ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        MobBriefBuilder kBuilder;
        // Tail comes after MapName, so the 'X' is in place whatever MapName wrote there. Index 12
        // is record byte 15 + 12 = 27, directly behind the name. For the twelve-character names a
        // copy without a bound would pick it up.
        kBuilder.TailKind(MobBriefInfo::kTailMapName).MapName(kCase.pcName).Tail(12, 'X');
        MobBriefInfo kRecord;
        ASSERT_TRUE(MobBriefInfo::Read(kBuilder.Bytes().data(), MobBriefInfo::kSize, kRecord));
        EXPECT_EQ(kRecord.ucTailKind, MobBriefInfo::kTailMapName);
        char acName[MobBriefInfo::kMapNameSize + 1];
        std::memset(acName, 'z', sizeof(acName));
        kRecord.GetMapName(acName);
        EXPECT_STREQ(acName, kCase.pcExpected) << "byte 27 is not part of the name";
    }
}

TEST(BriefRecords, ListsOfAnyOtherLengthThanTheirCountAreRefusedWithATraceLine) {
    const BriefBytes aucPlayer = PlayerBriefBuilder().Handle(1).Name("Aria").Bytes();
    const BriefBytes aucMob = MobBriefBuilder().Handle(2).MobId(10).Bytes();
    const BriefBytes aucDoor = DoorBriefBuilder().Handle(3).MobId(20).Bytes();
    // A list is one count byte followed by the records: 1 + 3 * 157 = 472 for the players and 1 +
    // 2 * 77 = 155 for the mobs. The short and long variants below miss these sizes by a single
    // byte.
    const BriefBytes aucPlayers = BriefList({aucPlayer, aucPlayer, aucPlayer});
    const BriefBytes aucMobs = BriefList({aucMob, aucMob});
    BriefBytes aucPlayersShort = aucPlayers;
    aucPlayersShort.pop_back();
    BriefBytes aucPlayersLong = aucPlayers;
    aucPlayersLong.push_back(0);
    BriefBytes aucMobsShort = aucMobs;
    aucMobsShort.pop_back();
    BriefBytes aucEmptyLong = BriefList({});
    aucEmptyLong.push_back(0);

    // The needed length follows from the count byte and the kind asked for, not from the records
    // present. A count of 3 over two mobs needs 1 + 3 * 77 = 232, and two mobs taken as players
    // need 1 + 2 * 157 = 315. An empty list is still one byte long, so a length of 0 is refused.
    const struct {
        const char* pcCase;
        BriefKind eKind;
        BriefBytes aucBody;
        bool bNull;
        bool bAccepted;
        std::uint8_t ucCount;
        const char* pcTrace; // what the trace line says
    } akCases[] = {
        {"three players", BriefKind::Player, aucPlayers, false, true, 3, ""},
        {"two mobs", BriefKind::Mob, aucMobs, false, true, 2, ""},
        {"one door", BriefKind::Door, BriefList({aucDoor}), false, true, 1, ""},
        {"empty list", BriefKind::Player, BriefList({}), false, true, 0, ""},
        {"players one short", BriefKind::Player, aucPlayersShort, false, false, 0,
         "PlayerBriefInfo list of 3 records has 471 bytes, not 472"},
        {"players one long", BriefKind::Player, aucPlayersLong, false, false, 0,
         "PlayerBriefInfo list of 3 records has 473 bytes, not 472"},
        {"mobs one short", BriefKind::Mob, aucMobsShort, false, false, 0,
         "MobBriefInfo list of 2 records has 154 bytes, not 155"},
        {"count above the records", BriefKind::Mob, BriefList(3, {aucMob, aucMob}), false, false, 0,
         "MobBriefInfo list of 3 records has 155 bytes, not 232"},
        {"empty list one long", BriefKind::Door, aucEmptyLong, false, false, 0,
         "DoorBriefInfo list of 0 records has 2 bytes, not 1"},
        {"mobs read as players", BriefKind::Player, aucMobs, false, false, 0,
         "PlayerBriefInfo list of 2 records has 155 bytes, not 315"},
        {"length 0", BriefKind::Player, BriefBytes{}, false, false, 0,
         "PlayerBriefInfo list without its count byte"},
        {"null body", BriefKind::Mob, aucMobs, true, false, 0,
         "MobBriefInfo list without its count byte"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Made anew for each row, so the text checked belongs to this row's call alone.
        DebugOutputCapture kCapture;
        // Set to a value that no accepted row expects. A refused list must leave it alone, so
        // callers may use the count only after a true result.
        std::uint8_t ucCount = 0xEE;
        const bool bAccepted =
            CheckBriefList(kCase.eKind, kCase.bNull ? nullptr : kCase.aucBody.data(),
                           kCase.aucBody.size(), ucCount);
        EXPECT_EQ(bAccepted, kCase.bAccepted);
        EXPECT_EQ(ucCount, kCase.bAccepted ? kCase.ucCount : 0xEE);
        if (kCase.bAccepted) {
            // An accepted list must trace nothing at all, not merely lack the refusal text.
            EXPECT_EQ(kCapture.Text(), "");
        } else {
            EXPECT_NE(kCapture.Text().find(kCase.pcTrace), std::string::npos) << kCapture.Text();
            EXPECT_NE(kCapture.Text().find("dropped"), std::string::npos) << kCapture.Text();
        }
    }
}

TEST(BriefRecords, SingleRecordsOfAnyOtherLengthAreRefusedWithATraceLine) {
    const BriefBytes aucDoor = DoorBriefBuilder().Handle(3).Bytes();
    const BriefBytes aucMob = MobBriefBuilder().Handle(2).Bytes();
    // A single record must have its exact length, unlike Read, which also takes a longer buffer.
    // The mob row of 48 bytes has the right length for a door and is refused, so the kind decides.
    // A null pointer is reported as 0 bytes whatever length came with it.
    const struct {
        BriefKind eKind;
        // Refers to the two buffers above, which outlive the table. The loop makes its own copy
        // before changing the length.
        const BriefBytes& aucRecord;
        std::size_t uiLength;
        bool bNull;
        bool bAccepted;
        const char* pcTrace;
    } akCases[] = {
        {BriefKind::Door, aucDoor, 48, false, true, ""},
        {BriefKind::Door, aucDoor, 47, false, false, "DoorBriefInfo record has 47 bytes, not 48"},
        {BriefKind::Door, aucDoor, 0, false, false, "DoorBriefInfo record has 0 bytes, not 48"},
        {BriefKind::Door, aucDoor, 48, true, false, "DoorBriefInfo record has 0 bytes, not 48"},
        {BriefKind::Mob, aucMob, 77, false, true, ""},
        {BriefKind::Mob, aucMob, 48, false, false, "MobBriefInfo record has 48 bytes, not 77"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiLength));
        DebugOutputCapture kCapture;
        BriefBytes aucBody = kCase.aucRecord;
        aucBody.resize(kCase.uiLength);
        EXPECT_EQ(
            CheckBriefRecord(kCase.eKind, kCase.bNull ? nullptr : aucBody.data(), aucBody.size()),
            kCase.bAccepted);
        if (kCase.bAccepted) {
            EXPECT_EQ(kCapture.Text(), "");
        } else {
            EXPECT_NE(kCapture.Text().find(kCase.pcTrace), std::string::npos) << kCapture.Text();
        }
    }
    // A player record longer than its 157 bytes is refused too.
    DebugOutputCapture kCapture;
    BriefBytes aucPlayer = PlayerBriefBuilder().Bytes();
    aucPlayer.push_back(0);
    // Read would accept this buffer, since it only asks for at least 157 bytes; the check for a
    // single record wants no bytes left over.
    EXPECT_FALSE(CheckBriefRecord(BriefKind::Player, aucPlayer.data(), aucPlayer.size()));
    EXPECT_NE(kCapture.Text().find("PlayerBriefInfo record has 158 bytes, not 157"),
              std::string::npos)
        << kCapture.Text();
}
