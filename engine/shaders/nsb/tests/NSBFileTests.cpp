// The conventions every binary shader record follows: strings, bounded lengths and counts, the
// current version, and optional sub-blocks with their presence words.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace {

using namespace nsb_test;

// The read version is state shared by the loaders, so a test that lowers it must put it back. The
// inner braces end the life of kOld, and the last check shows that its destruction brings the
// newest version back for whatever runs next.
TEST(NSBFileTest, TheCurrentVersionStartsAtTheNewestAndWritersWriteIt) {
    EXPECT_EQ(NSBGetReadVersion(), 0x00010010u);
    EXPECT_EQ(NSB_VERSION, 0x00010010u);
    {
        ScopedReadVersion kOld(0x00010005);
        EXPECT_EQ(NSBGetReadVersion(), 0x00010005u);
    }
    EXPECT_EQ(NSBGetReadVersion(), 0x00010010u);
}

// A null pointer and "" are both written as a lone zero length, so the bytes cannot tell them
// apart and both read back as a null pointer. The length word counts the characters without a
// terminator and follows the stream's byte order, while the characters stay as they are.
TEST(NSBFileTest, StringsEmptyAndMissingAreLengthZeroAndReadBackAsNone) {
    struct Case {
        const char* m_pcText;
        Bytes m_kLittle;
        Bytes m_kBig;
    };
    const Case akCases[] = {
        {nullptr, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"Glow", {4, 0, 0, 0, 'G', 'l', 'o', 'w'}, {0, 0, 0, 4, 'G', 'l', 'o', 'w'}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText ? kCase.m_pcText : "(none)");
        for (bool bSwap : {false, true}) {
            const Bytes kBytes =
                Written(bSwap, [&](NiMemStream& k) { return NSBWriteString(k, kCase.m_pcText); });
            EXPECT_EQ(kBytes, bSwap ? kCase.m_kBig : kCase.m_kLittle);

            Reader kReader(kBytes, bSwap);
            // The slot starts with old text and the size with 99, so the checks can tell a slot
            // that was cleared from one that was never touched. A zero length drops the old text
            // but leaves the size as it was.
            auto spText = std::make_unique<char[]>(4);
            std::strcpy(spText.get(), "old");
            std::uint32_t uiSize = 99;
            ASSERT_TRUE(NSBReadString(kReader.Stream(), spText, &uiSize));
            EXPECT_EQ(kReader.Left(), 0u);
            if (kCase.m_pcText && kCase.m_pcText[0]) {
                ASSERT_NE(spText, nullptr);
                EXPECT_STREQ(spText.get(), kCase.m_pcText);
                // The size handed back includes the terminator: "Glow" is stored with length 4 and
                // gives 5.
                EXPECT_EQ(uiSize, std::strlen(kCase.m_pcText) + 1);
            } else {
                EXPECT_EQ(spText, nullptr);
                EXPECT_EQ(uiSize, 99u);
            }
        }
    }
}

// A failed read must change neither the text nor the size, so a caller keeps what it had. The
// second record claims 5 characters with 3 left; the third ends inside the length word.
TEST(NSBFileTest, LengthsBeyondTheBytesLeftFailAndLeaveTheTextAlone) {
    const Bytes akCases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, // the length + 1 that once wrapped to 0
        {5, 0, 0, 0, 'a', 'b', 'c'},        // two characters short
        {3, 0},                             // the length itself is short
    };
    for (const Bytes& kBytes : akCases) {
        Reader kReader(kBytes);
        auto spText = std::make_unique<char[]>(4);
        std::strcpy(spText.get(), "old");
        std::uint32_t uiSize = 4;
        EXPECT_FALSE(NSBReadString(kReader.Stream(), spText, &uiSize));
        ASSERT_NE(spText, nullptr);
        EXPECT_STREQ(spText.get(), "old");
        EXPECT_EQ(uiSize, 4u);
    }
}

// The last argument of NSBReadCount is the least number of bytes one element takes, here 16. Three
// elements need 48 bytes, so 48 fit and 47 do not. 0x10000000 times 16 is 2^32, which would wrap
// to 0 in 32 bits and seem to fit; the case holds the check to a form that does not wrap.
TEST(NSBFileTest, CountsAreBoundedByTheBytesLeft) {
    struct Case {
        std::uint32_t m_uiCount;
        std::size_t m_uiBytesAfter;
        bool m_bFits;
    };
    const Case akCases[] = {
        {0, 0, true},
        {3, 48, true},
        {3, 47, false},
        {0x10000000, 64, false},
        {0xFFFFFFFF, 64, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiCount);
        ByteBuilder kBuilder;
        kBuilder.U32(kCase.m_uiCount);
        const Bytes kPadding(kCase.m_uiBytesAfter, 0);
        kBuilder.Bytes(kPadding.data(), kPadding.size());
        Reader kReader(BytesOf(kBuilder));
        std::uint32_t uiCount = 0;
        EXPECT_EQ(NSBReadCount(kReader.Stream(), uiCount, 16), kCase.m_bFits);
        // The count is handed out even when it is refused, so callers must go by the return value
        // before they size anything from it.
        EXPECT_EQ(uiCount, kCase.m_uiCount);
    }
}

// A state group record of one entry: save flag, the state, the value, no attribute name.
Bytes OneStateGroup(std::uint32_t uiState, std::uint32_t uiValue) {
    ByteBuilder kBuilder;
    // Five words, 20 bytes in all; the last is the zero length of the missing attribute name.
    kBuilder.U32(1).U32(NSBStateGroup::SAVE).U32(uiState).U32(uiValue).U32(0);
    return BytesOf(kBuilder);
}

// A constant map record: vertex program, one constant entry "c0" of 4 bytes, empty lists.
Bytes OneConstantMap() {
    ByteBuilder kBuilder;
    kBuilder.U32(NSBConstantMap::NSBCM_PROGRAM_VERTEX).U32(1);
    // After the name, the words stand in the order of the AddEntry arguments used in the saving
    // test below. The fifth of them, 0, is the length of the string passed there as nullptr.
    kBuilder.SizedText("c0").U32(0x10000004).U32(0).U32(0).U32(1).U32(0).U32(4).U32(4);
    kBuilder.U32(4).Float(2.5f);
    kBuilder.U32(0).U32(0);
    return BytesOf(kBuilder);
}

// A zero word stands alone with no record behind it, which is why a reader must stop right after
// it and have no bytes left.
Bytes WithPresence(std::uint32_t uiWord, const Bytes& kRecord) {
    ByteBuilder kBuilder;
    kBuilder.U32(uiWord);
    if (uiWord != 0) {
        kBuilder.Bytes(kRecord.data(), kRecord.size());
    }
    return BytesOf(kBuilder);
}

TEST(NSBFileTest, AnyNonzeroPresenceWordReadsTheSubBlockAndZeroLeavesTheSlot) {
    for (std::uint32_t uiWord : {0u, 1u, 2u}) {
        SCOPED_TRACE(uiWord);
        auto spGroup = std::make_unique<NSBStateGroup>();
        // State 99 marks the group that was in the slot before. With a nonzero word the count must
        // be 1 afterwards, so the loaded group takes the place of the old one and is not merged
        // into it. The word 2 shows that the test is for nonzero, not for 1.
        spGroup->SetState(99, 1, false);
        const NSBStateGroup* pkMarker = spGroup.get();
        Reader kGroupReader(WithPresence(uiWord, OneStateGroup(5, 7)));
        ASSERT_TRUE(NSBLoadOptionalStateGroup(kGroupReader.Stream(), spGroup));
        EXPECT_EQ(kGroupReader.Left(), 0u);
        ASSERT_NE(spGroup, nullptr);
        if (uiWord == 0) {
            EXPECT_EQ(spGroup.get(), pkMarker);
        } else {
            ASSERT_EQ(spGroup->GetStateCount(), 1u);
            ASSERT_NE(spGroup->FindState(5), nullptr);
            EXPECT_EQ(spGroup->FindState(5)->GetValue(), 7u);
            EXPECT_TRUE(spGroup->FindState(5)->IsSaved());
        }

        NSBConstantMapPtr spMap = new NSBConstantMap;
        const NSBConstantMap* pkMapMarker = spMap;
        Reader kMapReader(WithPresence(uiWord, OneConstantMap()));
        ASSERT_TRUE(NSBLoadOptionalConstantMap(kMapReader.Stream(), spMap));
        EXPECT_EQ(kMapReader.Left(), 0u);
        ASSERT_NE(spMap, nullptr);
        if (uiWord == 0) {
            EXPECT_EQ(spMap, pkMapMarker);
        } else {
            EXPECT_EQ(spMap->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_VERTEX);
            ASSERT_NE(spMap->GetEntry("c0"), nullptr);
            EXPECT_EQ(*static_cast<const float*>(spMap->GetEntry("c0")->GetDataSource()), 2.5f);
        }
    }
}

// A cut of 0 leaves the presence word with nothing behind it. The loops stop before the full size,
// since the whole record would load. Each slot starts filled, so a null slot afterwards shows that
// the failure cleared it.
TEST(NSBFileTest, AFailingSubBlockClearsTheSlotAndFailsItsOwner) {
    const Bytes kGroup = OneStateGroup(5, 7);
    const Bytes kMap = OneConstantMap();
    // Every cut of the record inside the sub-block fails, and no cut leaves a sub-block.
    for (std::size_t uiCut = 0; uiCut < kGroup.size(); uiCut++) {
        auto spGroup = std::make_unique<NSBStateGroup>();
        Reader kReader(WithPresence(1, Prefix(kGroup, uiCut)));
        EXPECT_FALSE(NSBLoadOptionalStateGroup(kReader.Stream(), spGroup)) << uiCut;
        EXPECT_EQ(spGroup, nullptr) << uiCut;
    }
    for (std::size_t uiCut = 0; uiCut < kMap.size(); uiCut++) {
        NSBConstantMapPtr spMap = new NSBConstantMap;
        Reader kReader(WithPresence(1, Prefix(kMap, uiCut)));
        EXPECT_FALSE(NSBLoadOptionalConstantMap(kReader.Stream(), spMap)) << uiCut;
        EXPECT_EQ(spMap, nullptr) << uiCut;
    }
    // Without its presence word nothing can be read either.
    std::unique_ptr<NSBStateGroup> spNone;
    // Two bytes are too few for the presence word itself.
    Reader kEmpty(Bytes{1, 0});
    EXPECT_FALSE(NSBLoadOptionalStateGroup(kEmpty.Stream(), spNone));
}

// The expected bytes come from the same hand-built records that the loading tests read, so writer
// and reader are held to one layout. A null sub-block is written as a zero word and nothing more.
TEST(NSBFileTest, SavingWritesThePresenceWordAndTheRecordInTheStreamsOrder) {
    NSBStateGroup kGroup;
    kGroup.SetState(5, 7, true);
    NSBConstantMapPtr spMap = new NSBConstantMap;
    spMap->SetProgramType(NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    const float fValue = 2.5f;
    ASSERT_TRUE(spMap->AddEntry("c0", 0x10000004, 0, 0, 1, nullptr, 4, 4, &fValue, true));

    EXPECT_EQ(Written(false, [](NiMemStream& k) { return NSBSaveOptionalStateGroup(k, nullptr); }),
              (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Written(false, [](NiMemStream& k) { return NSBSaveOptionalConstantMap(k, nullptr); }),
              (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Written(false, [&](NiMemStream& k) { return NSBSaveOptionalStateGroup(k, &kGroup); }),
              WithPresence(1, OneStateGroup(5, 7)));
    EXPECT_EQ(Written(false, [&](NiMemStream& k) { return NSBSaveOptionalConstantMap(k, spMap); }),
              WithPresence(1, OneConstantMap()));

    // Swapped, every u32 and float turns around and the characters stay.
    const Bytes kBig =
        Written(true, [&](NiMemStream& k) { return NSBSaveOptionalConstantMap(k, spMap); });
    // The presence word 1, the program type 2 and the entry count 1, each with its high byte
    // first.
    EXPECT_EQ(Prefix(kBig, 12), (Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1}));
    // The name's length takes bytes 12 to 15 and its two characters bytes 16 and 17.
    EXPECT_EQ(Bytes(kBig.begin() + 12, kBig.begin() + 18), (Bytes{0, 0, 0, 2, 'c', '0'}));
    // The slot starts null here, so the load has to make the map itself.
    NSBConstantMapPtr spRead;
    Reader kReader(kBig, true);
    ASSERT_TRUE(NSBLoadOptionalConstantMap(kReader.Stream(), spRead));
    ASSERT_NE(spRead, nullptr);
    ASSERT_NE(spRead->GetEntry("c0"), nullptr);
    EXPECT_EQ(*static_cast<const float*>(spRead->GetEntry("c0")->GetDataSource()), 2.5f);
}

} // namespace
