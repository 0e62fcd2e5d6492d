// Texture stages: the record with its object-flag version gate and its bad input.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/shaders/nsb/NSBTextureStage.h"
#include "engine/shaders/nsb/tests/NSBStageTestSupport.h"

namespace {

using namespace nsb_test;

constexpr float kafMatrix[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.125f, -2.0f, 0, 1};

// FillStage
//   A stage with every field set, both groups holding one entry each.
void FillStage(NSBTextureStage& kStage) {
    kStage.SetName("Base");
    kStage.SetStage(2);
    kStage.SetTextureFlags(0x01000003);
    kStage.GetTextureStageGroup()->SetState(0, 3, true);
    kStage.GetSamplerStageGroup()->SetState(4, 0x7FFFFFFF, false, true);
    kStage.SetObjTextureFlags(0x0701);
    kStage.SetUseTextureTransformation(true);
    kStage.SetTextureTransformation(kafMatrix);
    kStage.SetTextureTransformFlags(0x10000000);
    kStage.SetGlobalName("ProjMatrix");
}

TEST(NSBTextureStageTest, ANewStageHasAnIdentityMatrixAndNothingElse) {
    NSBTextureStage kStage;
    const float* pfMatrix = kStage.GetTextureTransformation();
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        EXPECT_EQ(pfMatrix[ui], ui % 5 == 0 ? 1.0f : 0.0f) << ui;
    }
    EXPECT_EQ(kStage.GetName(), nullptr);
    EXPECT_EQ(kStage.GetGlobalName(), nullptr);
    EXPECT_EQ(kStage.PeekTextureStageGroup(), nullptr);
    EXPECT_EQ(kStage.PeekSamplerStageGroup(), nullptr);
    EXPECT_FALSE(kStage.GetUseTextureTransformation());
    NSBStateGroup* pkGroup = kStage.GetSamplerStageGroup();
    EXPECT_EQ(kStage.GetSamplerStageGroup(), pkGroup);
    kStage.SetName("x");
    kStage.SetName("");
    EXPECT_EQ(kStage.GetName(), nullptr);
}

TEST(NSBTextureStageTest, AStageWithMatrixAndFlagsReadsBackEqualInBothByteOrders) {
    NSBTextureStage kStage;
    FillStage(kStage);
    EXPECT_TRUE(kStage.IsGlobalTransform());
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "swapped" : "unswapped");
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
        NSBTextureStage kRead;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_STREQ(kRead.GetName(), "Base");
        EXPECT_EQ(kRead.GetStage(), 2u);
        EXPECT_EQ(kRead.GetTextureFlags(), 0x01000003u);
        EXPECT_TRUE(kRead.GetUseTextureTransformation());
        for (std::uint32_t ui = 0; ui < 16; ui++) {
            EXPECT_EQ(kRead.GetTextureTransformation()[ui], kafMatrix[ui]) << ui;
        }
        EXPECT_EQ(kRead.GetTextureTransformFlags(), 0x10000000u);
        EXPECT_STREQ(kRead.GetGlobalName(), "ProjMatrix");
        EXPECT_EQ(kRead.GetObjTextureFlags(), 0x0701u);
        ASSERT_NE(kRead.PeekTextureStageGroup(), nullptr);
        ASSERT_NE(kRead.PeekSamplerStageGroup(), nullptr);
        EXPECT_EQ(kRead.PeekTextureStageGroup()->FindState(0)->GetValue(), 3u);
        EXPECT_TRUE(kRead.PeekSamplerStageGroup()->FindState(4)->UsesMapValue());
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return kRead.SaveBinary(k); }), kBytes);
    }
}

TEST(NSBTextureStageTest, TheRecordEndsInTheObjectFlagsAsAWord) {
    NSBTextureStage kStage;
    kStage.SetObjTextureFlags(0xFFFE);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
    ASSERT_EQ(kBytes.size(), NSBTextureStage::MIN_RECORD_BYTES);
    EXPECT_EQ(U32At(kBytes, 96), 0xFFFEu);
    // In use 0, the identity's first value, and the empty global name before the flags.
    EXPECT_EQ(U32At(kBytes, 20), 0u);
    EXPECT_EQ(FloatAt(kBytes, 24), 1.0f);
    EXPECT_EQ(U32At(kBytes, 92), 0u);
}

TEST(NSBTextureStageTest, ObjectFlagsAreReadOnlyFromVersion0x00010009) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bObjFlags;
        std::uint16_t m_usExpected;
    };
    const Case akCases[] = {
        {0x00010001, false, 0},
        {0x00010008, false, 0},
        {0x00010009, true, 0x0302},
        {0x00010010, true, 0x0302},
    };
    for (const Case& kCase : akCases) {
        for (bool bSwap : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << kCase.m_uiVersion << " swap " << bSwap);
            ScopedReadVersion kVersion(kCase.m_uiVersion);
            Fields kFields(bSwap);
            PutStage(kFields, "S", 1, 0x7, kCase.m_bObjFlags, 0x0302);
            NSBTextureStage kStage;
            kStage.SetObjTextureFlags(0x1111);
            Reader kReader(kFields.Get(), bSwap);
            ASSERT_TRUE(kStage.LoadBinary(kReader.Stream()));
            EXPECT_EQ(kReader.Left(), 0u);
            EXPECT_EQ(kStage.GetObjTextureFlags(), kCase.m_usExpected);
            EXPECT_EQ(kStage.GetStage(), 1u);
            EXPECT_EQ(kStage.GetTextureFlags(), 0x7u);
            EXPECT_TRUE(kStage.GetUseTextureTransformation());
            EXPECT_EQ(kStage.GetTextureTransformation()[5], 2.0f);
            EXPECT_EQ(kStage.GetTextureTransformFlags(), 0x3u);
        }
    }
}

TEST(NSBTextureStageTest, ShortRecordsAndHugeLengthsFailCleanly) {
    NSBTextureStage kStage;
    FillStage(kStage);
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kStage.SaveBinary(k); });
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        NSBTextureStage kRead;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
    }
    // The name's length, the stage group's entry count and the global name's length (after
    // the name "Base", index, flags, two groups of one entry, in-use word, matrix and flags)
    // beyond what follows.
    const std::size_t auiLengths[] = {0, 20, 136};
    for (std::size_t uiAt : auiLengths) {
        Bytes kHuge = kBytes;
        for (std::size_t ui = 0; ui < 4; ui++) {
            kHuge.at(uiAt + ui) = ui == 3 ? 0x7F : 0xFF;
        }
        NSBTextureStage kRead;
        Reader kReader(kHuge);
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiAt;
    }
}

} // namespace
