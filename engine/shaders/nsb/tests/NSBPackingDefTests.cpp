// Packing definitions: entries replaced in place by stream and register, the stream counts,
// the type and input names, and the record.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

using namespace nsb_test;
using PD = NSBPackingDef;

// GetNextEntry takes no position, so the definition itself remembers where the walk stands, and
// two walks over one definition must not overlap. Entries are copied in stored order; a definition
// without entries gives an empty vector.
std::vector<PD::NSBPDEntry> EntriesOf(PD& kDef) {
    std::vector<PD::NSBPDEntry> kEntries;
    for (const PD::NSBPDEntry* pkEntry = kDef.GetFirstEntry(); pkEntry;
         pkEntry = kDef.GetNextEntry()) {
        kEntries.push_back(*pkEntry);
    }
    return kEntries;
}

// Stream and register together form the key, and the later entry wins. It keeps the place of the
// one it replaces: the tangent takes index 0, where the normal was, and the colour stays at index
// 1.
TEST_F(ReportTest, ASecondEntryOnAStreamAndRegisterOverwritesTheFirstInPlace) {
    PD kDef("Skinned");
    ASSERT_TRUE(kDef.AddPackingEntry(0, 3, PD::NINORMAL, PD::PDT_FLOAT3, 0, 3, 0));
    ASSERT_TRUE(kDef.AddPackingEntry(0, 4, PD::NICOLOR, PD::PDT_UBYTECOLOR, 0, 10, 0));
    ASSERT_TRUE(Reports().empty());
    ASSERT_TRUE(kDef.AddPackingEntry(0, 3, PD::NITANGENT, PD::PDT_FLOAT4, 2, 6, 1));
    const std::vector<PD::NSBPDEntry> kExpected = {
        {0, 3, PD::NITANGENT, PD::PDT_FLOAT4, 2, 6, 1},
        {0, 4, PD::NICOLOR, PD::PDT_UBYTECOLOR, 0, 10, 0},
    };
    EXPECT_EQ(EntriesOf(kDef), kExpected);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* WARNING: NSBPackingDef::AddPackingEntry\n"
                                                   "    Skinned - overwriting stream 0, "
                                                   "register 3\n"}));
    // Stream 3 register 0 is another pair.
    ASSERT_TRUE(kDef.AddPackingEntry(3, 0, PD::NIPOSITION, PD::PDT_FLOAT3, 0, 0, 0));
    // Swapping the two numbers of the existing key (0, 3) gives a new key, so this entry is added
    // and two become three.
    EXPECT_EQ(kDef.GetEntryCount(), 3u);
    // Streams run from 0 to 63. The refused call must leave the entries as they were.
    EXPECT_FALSE(kDef.AddPackingEntry(64, 0, PD::NIPOSITION, PD::PDT_FLOAT3, 0, 0, 0));
    EXPECT_EQ(kDef.GetEntryCount(), 3u);
}

// The second output is the number of entries on the fullest stream, not the highest stream number.
// For {2, 63, 2, 63, 63} stream 2 holds two entries and stream 63 three, which gives 2 streams and
// a largest of 3.
TEST(NSBPackingDefTest, StreamInformationCountsStreamsAndTheLargestStream) {
    struct Case {
        std::vector<std::uint32_t> m_kStreams;
        std::uint32_t m_uiStreams;
        std::uint32_t m_uiLargest;
    };
    const Case akCases[] = {
        {{}, 0, 0},
        {{0, 0, 1}, 2, 2},
        {{5}, 1, 1},
        {{2, 63, 2, 63, 63}, 2, 3},
    };
    for (const Case& kCase : akCases) {
        PD kDef("Streams");
        // Each entry needs a fresh register, since a repeated pair would overwrite. With a
        // constant register, {0, 0, 1} would leave one entry on stream 0 and a largest of 1
        // instead of 2.
        std::uint32_t uiRegister = 0;
        for (std::uint32_t uiStream : kCase.m_kStreams) {
            ASSERT_TRUE(kDef.AddPackingEntry(uiStream, uiRegister++, PD::NIPOSITION, PD::PDT_FLOAT3,
                                             0, 0, 0));
        }
        // Starting from 99 shows that both outputs are written even without entries, where an
        // expected 0 could otherwise be a leftover.
        std::uint32_t uiStreams = 99;
        std::uint32_t uiLargest = 99;
        kDef.GetStreamInfo(uiStreams, uiLargest);
        EXPECT_EQ(uiStreams, kCase.m_uiStreams);
        EXPECT_EQ(uiLargest, kCase.m_uiLargest);
    }
}

TEST(NSBPackingDefTest, TypesAndInputsHaveTheirListingNames) {
    struct TypeCase {
        std::uint32_t m_uiType;
        const char* m_pcName;
    };
    // 19 is the last named type here. Numbers past it give a fixed text and not null.
    const TypeCase akTypes[] = {
        {0, "Float1"},       {3, "Float4"},
        {4, "UByteColor"},   {13, "NormShort4"},
        {14, "NormPacked3"}, {18, "PByte4"},
        {19, "Float2H"},     {20, "UNKNOWN"},
        {26, "UNKNOWN"},     {PD::PDT_INVALID, "UNKNOWN"},
    };
    for (const TypeCase& kCase : akTypes) {
        EXPECT_STREQ(PD::GetParameterTypeName(kCase.m_uiType), kCase.m_pcName) << kCase.m_uiType;
    }
    struct InputCase {
        std::uint32_t m_uiInput;
        const char* m_pcName;
    };
    // Bit 31 decides: with it set the input is extra data whatever the low bits are, so even
    // 0xFFFFFFFF is named ExtraData. Without it, 14 still has a name and 15 has none.
    const InputCase akInputs[] = {
        {0, "NiPosition"},         {2, "NiBlendIndices"},     {5, "NiTexCoord0"},
        {12, "NiTexCoord7"},       {14, "NiBinormal"},        {15, "UNKNOWN"},
        {0x80000000, "ExtraData"}, {0x80000003, "ExtraData"}, {0xFFFFFFFF, "ExtraData"},
    };
    for (const InputCase& kCase : akInputs) {
        EXPECT_STREQ(PD::GetParameterName(kCase.m_uiInput), kCase.m_pcName) << kCase.m_uiInput;
    }
}

TEST(NSBPackingDefTest, ThreeEntriesWriteAndReadBackEqualInBothByteOrders) {
    PD kDef("Lit");
    kDef.SetFixedFunction(true);
    ASSERT_TRUE(kDef.AddPackingEntry(0, 0, PD::NIPOSITION, PD::PDT_FLOAT3, 0, 0, 0));
    ASSERT_TRUE(kDef.AddPackingEntry(0, 3, PD::NINORMAL, PD::PDT_FLOAT3, 0, 3, 0));
    ASSERT_TRUE(kDef.AddPackingEntry(1, 7, PD::INPUT_EXTRADATA | 2, PD::PDT_FLOAT16_4, 4,
                                     PD::USAGE_NONE, 2));
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "big-endian" : "little-endian");
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return kDef.SaveBinary(k); });
        // A name length, the 3 characters of Lit, the fixed-function word, the entry count and
        // three entries of seven words: 4 + 3 + 4 + 4 + 84 = 99 bytes.
        ASSERT_EQ(kBytes.size(), 4u + 3 + 4 + 4 + 3 * 28);
        if (!bSwap) {
            EXPECT_EQ(U32At(kBytes, 7), 1u);
            EXPECT_EQ(U32At(kBytes, 11), 3u);
            // The entries start at byte 15 and two of them take 56 bytes, so byte 79 is the third
            // word of the third entry, its input.
            EXPECT_EQ(U32At(kBytes, 15 + 2 * 28 + 8), 0x80000002u);
        } else {
            EXPECT_EQ(Prefix(kBytes, 7), (Bytes{0, 0, 0, 3, 'L', 'i', 't'}));
        }
        PD kRead;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(kRead.LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_STREQ(kRead.GetName(), "Lit");
        EXPECT_TRUE(kRead.GetFixedFunction());
        EXPECT_EQ(EntriesOf(kRead), EntriesOf(kDef));
    }
}

TEST(NSBPackingDefTest, ShortRecordsHugeCountsAndStreamsPastTheLastFail) {
    PD kDef("P");
    ASSERT_TRUE(kDef.AddPackingEntry(0, 0, PD::NIPOSITION, PD::PDT_FLOAT3, 0, 0, 0));
    const Bytes kBytes = Written(false, [&](NiMemStream& k) { return kDef.SaveBinary(k); });
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        PD kRead;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(kRead.LoadBinary(kReader.Stream())) << uiCut;
    }
    ByteBuilder kHuge;
    // The count claims 0x20000000 entries, about 15 billion bytes at 28 each, while the seven
    // words behind it hold one. The load must fail without keeping that one.
    kHuge.SizedText("P").U32(0).U32(0x20000000).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    PD kRead;
    Reader kHugeReader(BytesOf(kHuge));
    EXPECT_FALSE(kRead.LoadBinary(kHugeReader.Stream()));
    EXPECT_EQ(kRead.GetEntryCount(), 0u);

    ByteBuilder kStream64;
    // The count matches the one entry that follows; its first word, stream 64, makes the load
    // fail. Loading thus keeps the same stream limit as AddPackingEntry.
    kStream64.SizedText("P").U32(0).U32(1).U32(64).U32(0).U32(0).U32(2).U32(0).U32(0).U32(0);
    Reader kStreamReader(BytesOf(kStream64));
    EXPECT_FALSE(kRead.LoadBinary(kStreamReader.Stream()));
}

TEST(NSBPackingDefTest, StorageTypesConvertToDirect3DDeclarationTypes) {
    struct Case {
        std::uint32_t m_uiType;
        std::uint32_t m_uiD3D;
    };
    // Storage types without a Direct3D 9 declaration type, such as three shorts, give 0xFFFFFFFF,
    // so a caller has to test for that value before using the result.
    const Case akCases[] = {
        {PD::PDT_FLOAT1, D3DDECLTYPE_FLOAT1},
        {PD::PDT_FLOAT4, D3DDECLTYPE_FLOAT4},
        {PD::PDT_UBYTECOLOR, D3DDECLTYPE_D3DCOLOR},
        {PD::PDT_UBYTE4, D3DDECLTYPE_UBYTE4},
        {PD::PDT_SHORT2, D3DDECLTYPE_SHORT2},
        {PD::PDT_SHORT4, D3DDECLTYPE_SHORT4},
        {PD::PDT_NORMSHORT2, D3DDECLTYPE_SHORT2N},
        {PD::PDT_NORMSHORT4, D3DDECLTYPE_SHORT4N},
        {PD::PDT_NORMUBYTE4, D3DDECLTYPE_UBYTE4N},
        {PD::PDT_NORMUSHORT2, D3DDECLTYPE_USHORT2N},
        {PD::PDT_NORMUSHORT4, D3DDECLTYPE_USHORT4N},
        {PD::PDT_UDEC3, D3DDECLTYPE_UDEC3},
        {PD::PDT_NORMDEC3, D3DDECLTYPE_DEC3N},
        {PD::PDT_FLOAT16_2, D3DDECLTYPE_FLOAT16_2},
        {PD::PDT_FLOAT16_4, D3DDECLTYPE_FLOAT16_4},
        {PD::PDT_SHORT1, 0xFFFFFFFF},
        {PD::PDT_SHORT3, 0xFFFFFFFF},
        {PD::PDT_NORMSHORT3, 0xFFFFFFFF},
        {PD::PDT_NORMPACKED3, 0xFFFFFFFF},
        {PD::PDT_PBYTE1, 0xFFFFFFFF},
        {PD::PDT_PBYTE4, 0xFFFFFFFF},
        {PD::PDT_FLOAT2H, 0xFFFFFFFF},
        {27, 0xFFFFFFFF},
        {PD::PDT_INVALID, 0xFFFFFFFF},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(PD::GetD3DDataType(kCase.m_uiType), kCase.m_uiD3D) << kCase.m_uiType;
    }
}

// The declaration test needs a suite name of its own, because googletest does not let TEST and
// TEST_F share one and NSBPackingDefTest is used with TEST.
class NSBPackingDefDeclarationTest : public ni_dx9_test::RendererTargetTest {};

// Entry indices count up separately on each stream, in the order of adding: streams 0, 0, 1 give
// indices 0, 1, 0.
TEST_F(NSBPackingDefDeclarationTest, EntriesOnStreams001GetEntryIndices010) {
    MakeRenderer();
    PD kDef("Decl");
    ASSERT_TRUE(kDef.AddPackingEntry(0, 0, PD::NIPOSITION, PD::PDT_FLOAT3, 0, 0, 0));
    ASSERT_TRUE(kDef.AddPackingEntry(0, 3, PD::NINORMAL, PD::PDT_NORMSHORT4, D3DDECLMETHOD_UV,
                                     D3DDECLUSAGE_NORMAL, 0));
    ASSERT_TRUE(
        kDef.AddPackingEntry(1, 7, PD::NITEXCOORD0 + 1, PD::PDT_FLOAT2, 0, PD::USAGE_NONE, 0));
    const NiD3DShaderDeclarationPtr spDecl = kDef.GetShaderDeclaration(m_spRenderer);
    ASSERT_NE(spDecl, nullptr);
    // The declaration is a grid with as many slots per stream as the fullest one needs: 2 by 2 for
    // three entries, which leaves slot 1 of stream 1 present but not in use.
    EXPECT_EQ(spDecl->GetStreamCount(), 2u);
    EXPECT_EQ(spDecl->GetEntriesPerStream(), 2u);

    struct Expected {
        std::uint32_t m_uiStream;
        std::uint32_t m_uiEntry;
        std::int32_t m_iParameter;
        std::uint32_t m_uiType;
        std::uint32_t m_uiMethod;
        std::uint32_t m_uiUsage;
        std::uint32_t m_uiUsageIndex;
    };
    // The parameter is the input number and not the register: the texture coordinate sits in
    // register 7 but gets parameter 6, one past NiTexCoord0 at 5.
    const Expected akExpected[] = {
        {0, 0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 1, 3, D3DDECLTYPE_SHORT4N, D3DDECLMETHOD_UV, D3DDECLUSAGE_NORMAL, 0},
        // No usage given: the input's own, the second texture coordinate.
        {1, 0, 6, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    };
    for (const Expected& kExpected : akExpected) {
        SCOPED_TRACE(kExpected.m_iParameter);
        const auto* pkEntry = spDecl->GetEntry(kExpected.m_uiStream, kExpected.m_uiEntry);
        ASSERT_NE(pkEntry, nullptr);
        EXPECT_EQ(pkEntry->m_iParameter, kExpected.m_iParameter);
        EXPECT_EQ(pkEntry->m_uiType, kExpected.m_uiType);
        EXPECT_EQ(pkEntry->m_uiMethod, kExpected.m_uiMethod);
        EXPECT_EQ(pkEntry->m_uiUsage, kExpected.m_uiUsage);
        EXPECT_EQ(pkEntry->m_uiUsageIndex, kExpected.m_uiUsageIndex);
    }
    EXPECT_FALSE(spDecl->GetEntry(1, 1)->IsInUse());
    EXPECT_EQ(kDef.GetShaderDeclaration(nullptr), nullptr);
}

} // namespace
