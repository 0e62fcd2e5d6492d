/*
 * Exercises extra vertex data kept as raw byte blocks and described by stream records: stream
 * lookup, block removal, the saved group layout, load limits, type names, debug lines and
 * equality. Most tests start from TwoBlockData, which builds a fresh object on each call, so a
 * test may change its copy freely; the sizes and offsets they expect come from there. Saving and
 * loading go through SingleObjectStream, which handles the object's own fields without a file
 * around them, and the results are compared with bytes put together by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using AGD = NiAdditionalGeometryData;

class NiAdditionalGeometryDataTest : public GeometryTest {};

// Two vertices; block 0 of 2 × 36 bytes holds three interleaved float3 streams (offsets 0, 12,
// 24, stride 36); block 1 is an empty slot; block 2 holds a ushort2 stream.
NiRefPtr<AGD> TwoBlockData() {
    NiRefPtr<AGD> spData = new AGD;
    spData->SetVertexCount(2);
    // The counts are set before anything is filled, because the calls below address block slots
    // and stream records by index.
    spData->SetDataStreamCount(4);
    spData->SetDataBlockCount(3);
    std::vector<std::uint8_t> kBytes(72);
    for (std::size_t ui = 0; ui < kBytes.size(); ui++) {
        // Each byte holds its own position, so a byte that moves during a save shows up as a wrong
        // value.
        kBytes[ui] = static_cast<std::uint8_t>(ui);
    }
    spData->SetDataBlock(0, 72, kBytes.data());
    // Four little-endian shorts, 1 to 4: two for each of the two vertices.
    const std::uint8_t aucShorts[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    spData->SetDataBlock(2, 8, aucShorts);
    // The numbers are unit size, total size, stride, block index and offset in the block. Each
    // interleaved stream's total runs from its offset to the block's end: 72 - 0 = 72, 72 - 12 =
    // 60 and 72 - 24 = 48.
    spData->SetDataStream(0, AGD::AGD_NITYPE_FLOAT3, 12, 72, 36, 0, 0, false,
                          AGD::DataStream::AGD_MUTABLE);
    spData->SetDataStream(1, AGD::AGD_NITYPE_FLOAT3, 12, 60, 36, 0, 12, true,
                          AGD::DataStream::AGD_STATIC);
    spData->SetDataStream(2, AGD::AGD_NITYPE_FLOAT3, 12, 48, 36, 0, 24, false,
                          AGD::DataStream::AGD_VOLATILE);
    // This stream refers to block 2 and so passes over the empty slot. Its stride equals its unit
    // size, so the two vertices fill 2 × 4 = 8 bytes without gaps.
    spData->SetDataStream(3, AGD::AGD_NITYPE_USHORT2, 4, 8, 4, 2, 0, false,
                          AGD::DataStream::AGD_MUTABLE);
    return spData;
}

TEST_F(NiAdditionalGeometryDataTest, StreamInfoRefusesWhatCannotBeRead) {
    NiRefPtr<AGD> spData = TwoBlockData();
    std::uint8_t* pucData = nullptr;
    std::uint32_t uiType = 0;
    std::uint16_t usVertices = 0;
    std::uint32_t uiTotal = 0;
    std::uint32_t uiUnit = 0;
    std::uint32_t uiStride = 0;
    ASSERT_TRUE(
        spData->GetDataStreamInfo(1, pucData, uiType, usVertices, uiTotal, uiUnit, uiStride));
    // The result points into the block itself, at the stream's offset, and is no copy.
    EXPECT_EQ(pucData, spData->GetDataBlock(0)->m_pucDataBlock.get() + 12);
    EXPECT_EQ(uiType, AGD::AGD_NITYPE_FLOAT3);
    EXPECT_EQ(usVertices, 2);
    EXPECT_EQ(uiTotal, 60u);
    EXPECT_EQ(uiUnit, 12u);
    EXPECT_EQ(uiStride, 36u);

    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiType;
        std::uint32_t m_uiBlock;
        std::uint32_t m_uiOffset;
        std::uint32_t m_uiTotal;
        std::uint32_t m_uiStride;
        bool m_bExpected;
    };
    // Block 0 has 72 bytes and there are two vertices. The sound row ends at 8 + 36 + 4 = 48. The
    // total size fails at 40 + 40 = 80. In the last row 40 + 8 = 48 fits, but the second vertex
    // would start at 40 + 36 = 76, so the stride has to be checked apart from the total size.
    const Case akCases[] = {
        {"sound", AGD::AGD_NITYPE_FLOAT1, 0, 8, 40, 36, true},
        {"empty stream on a present block", AGD::AGD_NITYPE_INVALID, 0, 0, 72, 36, false},
        {"empty slot", AGD::AGD_NITYPE_FLOAT1, 1, 0, 8, 4, false},
        {"block past the slots", AGD::AGD_NITYPE_FLOAT1, 7, 0, 8, 4, false},
        {"offset past the block", AGD::AGD_NITYPE_FLOAT1, 0, 73, 0, 0, false},
        {"total size past the block", AGD::AGD_NITYPE_FLOAT1, 0, 40, 40, 4, false},
        {"last vertex past the block", AGD::AGD_NITYPE_FLOAT1, 0, 40, 8, 36, false},
    };
    for (const Case& kCase : akCases) {
        // Setting the record succeeds for every row, even those that cannot be read; the refusal
        // comes only when the stream is looked up.
        ASSERT_TRUE(spData->SetDataStream(0, kCase.m_uiType, 4, kCase.m_uiTotal, kCase.m_uiStride,
                                          kCase.m_uiBlock, kCase.m_uiOffset, false, 2));
        // Cleared for each row, so that a pointer left by the sound row cannot pass for one set by
        // a later row.
        pucData = nullptr;
        EXPECT_EQ(
            spData->GetDataStreamInfo(0, pucData, uiType, usVertices, uiTotal, uiUnit, uiStride),
            kCase.m_bExpected)
            << kCase.m_pcName;
        EXPECT_EQ(pucData != nullptr, kCase.m_bExpected) << kCase.m_pcName;
    }
    // Four streams have indices 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(
        spData->GetDataStreamInfo(4, pucData, uiType, usVertices, uiTotal, uiUnit, uiStride));
}

TEST_F(NiAdditionalGeometryDataTest, RemovingABlockCanEmptyItsStreams) {
    NiRefPtr<AGD> spData = TwoBlockData();
    // Removal reports false when there is nothing to remove: slot 1 is empty and slot 3 is past
    // the end.
    EXPECT_FALSE(spData->RemoveDataBlock(1, true));
    EXPECT_FALSE(spData->RemoveDataBlock(3, true));
    EXPECT_TRUE(spData->RemoveDataBlock(2, false));
    EXPECT_EQ(spData->GetDataBlock(2), nullptr);
    // With false as the second argument the stream keeps its record although its block is gone.
    EXPECT_EQ(spData->GetDataStream(3)->m_uiType, AGD::AGD_NITYPE_USHORT2);

    EXPECT_TRUE(spData->RemoveDataBlock(0, true));
    // Streams 0 to 2 all lie in block 0, so one removal has to empty all three records.
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const AGD::DataStream* pkStream = spData->GetDataStream(ui);
        EXPECT_EQ(pkStream->m_uiType, AGD::AGD_NITYPE_INVALID);
        EXPECT_EQ(pkStream->m_uiTotalSize, 0u);
        EXPECT_EQ(pkStream->m_uiBlockOffset, 0u);
    }
    // Emptying a record clears its type, sizes and offset but leaves the keep flag and the
    // consistency as they were.
    EXPECT_TRUE(spData->GetDataStream(1)->GetKeep());
    EXPECT_EQ(spData->GetDataStream(2)->GetConsistency(), AGD::DataStream::AGD_VOLATILE);
    // A removed block leaves an empty slot behind; the slots do not move up, so block indices held
    // by other streams still fit.
    EXPECT_EQ(spData->GetDataBlockCount(), 3u);
}

TEST_F(NiAdditionalGeometryDataTest, SavedBlocksCutInterleavedStreamsIntoGroups) {
    NiRefPtr<AGD> spData = TwoBlockData();
    SingleObjectStream kStream;
    const std::vector<std::uint8_t> kSaved = kStream.Save(spData);

    ByteBuilder kExpected;
    kExpected.U16(2).U32(4);
    // Each row is type, unit size, total size, stride, block index, offset and flag byte. The flag
    // byte is 2 for mutable without keep, 1 for static with keep and 4 for volatile without keep.
    const std::uint32_t auiStreams[4][7] = {{3, 12, 72, 36, 0, 0, 2},
                                            {3, 12, 60, 36, 0, 12, 1},
                                            {3, 12, 48, 36, 0, 24, 4},
                                            {18, 4, 8, 4, 2, 0, 2}};
    for (const auto& auiStream : auiStreams) {
        // Six 32-bit numbers and one byte make a record of 25 bytes.
        for (std::uint32_t ui = 0; ui < 6; ui++) {
            kExpected.U32(auiStream[ui]);
        }
        kExpected.U8(static_cast<std::uint8_t>(auiStream[6]));
    }
    kExpected.U32(3);
    // Block 0: one group at offset 0 with the nine float components of all three streams.
    kExpected.U8(1).U32(72).U32(1).U32(0).U32(9);
    // Component sizes in bytes come before the data: 9 × 4 = 36, which is the stride the three
    // streams share.
    for (int i = 0; i < 9; i++) {
        kExpected.U32(4);
    }
    // The group covers the whole stride, so the block's 72 bytes follow in their order in memory.
    for (std::uint32_t ui = 0; ui < 72; ui += 4) {
        kExpected.U8(static_cast<std::uint8_t>(ui)).U8(static_cast<std::uint8_t>(ui + 1));
        kExpected.U8(static_cast<std::uint8_t>(ui + 2)).U8(static_cast<std::uint8_t>(ui + 3));
    }
    // Block 1: an empty slot is a single zero.
    kExpected.U8(0);
    // Block 2: one group of two shorts per vertex.
    kExpected.U8(1).U32(8).U32(1).U32(0).U32(2).U32(2).U32(2);
    // The component sizes of 2 mean the data is written as 16-bit values, vertex by vertex.
    kExpected.U16(1).U16(2).U16(3).U16(4);
    EXPECT_EQ(kSaved, BytesOf(kExpected));

    // Read back: the same data, the empty slot empty.
    NiRefPtr<AGD> spLoaded = new AGD;
    ByteBuilder kBytes;
    kBytes.Bytes(kSaved.data(), kSaved.size());
    // Loading uses a stream of its own, so nothing left from saving can help it.
    SingleObjectStream kLoad;
    ASSERT_TRUE(kLoad.Load(spLoaded, kBytes));
    EXPECT_TRUE(spLoaded->IsEqual(spData));
    EXPECT_EQ(spLoaded->GetDataBlock(1), nullptr);
}

// Groups are formed by position in the block and not by stream number: the stream that starts
// lowest opens a group, and one that starts beyond that opener's stride needs another.
TEST_F(NiAdditionalGeometryDataTest, AStreamPastTheOpenersRegionOpensAGroup) {
    NiRefPtr<AGD> spData = new AGD;
    spData->SetVertexCount(1);
    spData->SetDataStreamCount(2);
    spData->SetDataBlockCount(1);
    // No source bytes are given; the expected groups below hold zeros for both streams.
    spData->SetDataBlock(0, 16, nullptr);
    // The float is stream 0 but lies at offset 8, behind stream 1 at offset 0, so the save has to
    // sort. Writing in stream order would put offset 8 first.
    spData->SetDataStream(0, AGD::AGD_NITYPE_FLOAT1, 4, 4, 4, 0, 8, false, 2);
    spData->SetDataStream(1, AGD::AGD_NITYPE_UBYTE4, 4, 4, 4, 0, 0, false, 2);
    SingleObjectStream kStream;
    const std::vector<std::uint8_t> kSaved = kStream.Save(spData);
    // After the vertex count, two stream records, block count, has-block and size: the groups
    // at offsets 0 (the bytes, sorted first) and 8 (the float, past 0 + 4).
    const std::size_t uiGroups = 2 + 4 + 2 * 25 + 4 + 1 + 4;
    ByteBuilder kExpected;
    // The group count and all group offsets come first; only then follows each group's component
    // count, component sizes and data.
    kExpected.U32(2).U32(0).U32(8).U32(4).U32(1).U32(1).U32(1).U32(1);
    kExpected.U8(0).U8(0).U8(0).U8(0).U32(1).U32(4).U32(0);
    const std::vector<std::uint8_t> kTail(kSaved.begin() + static_cast<std::ptrdiff_t>(uiGroups),
                                          kSaved.end());
    EXPECT_EQ(kTail, BytesOf(kExpected));
}

TEST_F(NiAdditionalGeometryDataTest, BlocksTheFormatCannotHoldFailTheirLoad) {
    // Builds the bytes of an object with two vertices, no streams and one present block, whose
    // groups all share the same offset and components. Every count is written as given, so a row
    // can claim sizes that do not fit together.
    auto fnBlock = [](std::uint32_t uiSize, std::uint32_t uiGroups, std::uint32_t uiOffset,
                      std::uint32_t uiComponents, std::uint32_t uiComponentSize) {
        ByteBuilder kBytes;
        kBytes.U16(2).U32(0).U32(1).U8(1).U32(uiSize).U32(uiGroups);
        for (std::uint32_t ui = 0; ui < uiGroups; ui++) {
            kBytes.U32(uiOffset);
        }
        for (std::uint32_t ui = 0; ui < uiGroups; ui++) {
            kBytes.U32(uiComponents);
            for (std::uint32_t uj = 0; uj < uiComponents; uj++) {
                kBytes.U32(uiComponentSize);
            }
            // The factor 2 is the vertex count: four components of 4 bytes give 2 × 4 × 4 = 32
            // data bytes per group.
            for (std::uint32_t uj = 0; uj < 2 * uiComponents * uiComponentSize; uj++) {
                kBytes.U8(0);
            }
        }
        return kBytes;
    };
    struct Case {
        const char* m_pcName;
        ByteBuilder m_kBytes;
        bool m_bExpected;
    };
    // Up to 25 groups, and up to 25 components in a group, are accepted; 26 of either fails.
    // Groups may overlap, as the 25 at offset 0 do. A group at 40 with 32 bytes would end at 72 in
    // a block of 64. The offset 65 fails even without components. The last three rows claim far
    // more than the input holds, and the load has to fail on them too.
    const Case akCases[] = {
        {"sound", fnBlock(64, 2, 0, 4, 4), true},
        {"25 groups", fnBlock(2 * 25, 25, 0, 25, 1), true},
        {"26 groups", fnBlock(2 * 26, 26, 0, 1, 1), false},
        {"26 components", fnBlock(2 * 26, 1, 0, 26, 1), false},
        {"group past the block", fnBlock(64, 1, 40, 4, 4), false},
        {"offset past the block", fnBlock(64, 1, 65, 0, 4), false},
        {"block larger than the input", fnBlock(1u << 30, 1, 0, 1, 4), false},
        {"stream count past the input", ByteBuilder().U16(0).U32(1000).U32(0), false},
        {"block count past the input", ByteBuilder().U16(0).U32(0).U32(1000), false},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<AGD> spData = new AGD;
        // The result is the stream's failure mark, so each row gets a new stream and no earlier
        // failure carries over.
        SingleObjectStream kStream;
        EXPECT_EQ(kStream.Load(spData, kCase.m_kBytes), kCase.m_bExpected) << kCase.m_pcName;
    }
}

TEST_F(NiAdditionalGeometryDataTest, ComponentSizesAndNamesFollowTheTypeTable) {
    struct Case {
        std::uint32_t m_uiType;
        std::vector<std::uint32_t> m_kSizes;
        const char* m_pcName;
    };
    // The rows sample the type families. Number 33 is the count of types: it has a name but no
    // components. From 34 on the fallback name is expected.
    const Case akCases[] = {
        {0, {}, "AGD_NITYPE_INVALID"},
        {1, {4}, "AGD_NITYPE_FLOAT1"},
        {4, {4, 4, 4, 4}, "AGD_NITYPE_FLOAT4"},
        {7, {4, 4, 4}, "AGD_NITYPE_LONG3"},
        {10, {4, 4}, "AGD_NITYPE_ULONG2"},
        {13, {2}, "AGD_NITYPE_SHORT1"},
        {20, {2, 2, 2, 2}, "AGD_NITYPE_USHORT4"},
        {22, {1, 1}, "AGD_NITYPE_BYTE2"},
        {27, {1, 1, 1}, "AGD_NITYPE_UBYTE3"},
        {32, {1, 1, 1, 1}, "AGD_NITYPE_BLEND4"},
        {33, {}, "AGD_NITYPE_COUNT"},
        {34, {}, "UNKNOWN!!!"},
    };
    for (const Case& kCase : akCases) {
        // A new array for each row keeps the sizes of an earlier type out of the comparison.
        NiSimpleArray<std::uint32_t> kSizes;
        AGD::GetComponentSizes(kCase.m_uiType, kSizes);
        std::vector<std::uint32_t> kGot;
        for (std::uint32_t ui = 0; ui < kSizes.GetSize(); ui++) {
            kGot.push_back(kSizes.GetAt(ui));
        }
        EXPECT_EQ(kGot, kCase.m_kSizes) << kCase.m_uiType;
        EXPECT_STREQ(AGD::GetTypeName(kCase.m_uiType), kCase.m_pcName);
    }
}

TEST_F(NiAdditionalGeometryDataTest, DebugStringsDescribeStreamsAndSlots) {
    NiRefPtr<AGD> spData = TwoBlockData();
    NiDebugStringArray kStrings;
    spData->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.push_back(kStrings.GetAt(ui));
    }
    ASSERT_EQ(kLines.size(), 3u + 4 * 9 + 1 + 3 * 3);
    EXPECT_EQ(kLines[0], "--- NiAdditionalGeometryData ---");
    EXPECT_EQ(kLines[1], "m_usVertexCount = 2");
    EXPECT_EQ(kLines[2], "m_uiDataStreamCount = 4");
    const std::vector<std::string> kStream1(kLines.begin() + 12, kLines.begin() + 21);
    EXPECT_EQ(kStream1, (std::vector<std::string>{
                            "    DataStream Index = 1", "        m_uiType = AGD_NITYPE_FLOAT3",
                            "        m_uiUnitSize = 12", "        m_uiTotalSize = 60",
                            "        m_uiStride = 36", "        m_uiBlockIndex = 0",
                            "        m_uiBlockOffset = 12", "        Keep = true",
                            "        Consistency = STATIC"}));
    EXPECT_EQ(kLines[29], "        Consistency = VOLATILE");
    EXPECT_EQ(kLines[38], "        Consistency = MUTABLE");
    EXPECT_EQ(kLines[39], "m_aDataBlocks.GetSize() = 3");
    EXPECT_EQ(kLines[40], "    DataBlock Index = 0");
    EXPECT_EQ(kLines[41], "        m_uiDataBlockSize = 72");
    EXPECT_EQ(kLines[42], "        m_pucDataBlock = " +
                              PointerText(spData->GetDataBlock(0)->m_pucDataBlock.get()));
    // Slot 1 is empty but still gets its three lines, 43 to 45, with size 0 and a null pointer.
    EXPECT_EQ(kLines[44], "        m_uiDataBlockSize = 0");
    EXPECT_EQ(kLines[45], "        m_pucDataBlock = NULL");
}

TEST_F(NiAdditionalGeometryDataTest, EqualityComparesRecordsAndBytes) {
    NiRefPtr<AGD> spData = TwoBlockData();
    // A second call builds separate blocks, so equality here has to come from the contents and not
    // from shared memory.
    NiRefPtr<AGD> spSame = TwoBlockData();
    EXPECT_TRUE(spData->IsEqual(spSame));
    // Only the very last byte changes, from 71 to 0, so a comparison that stops early would miss
    // it.
    spSame->GetDataBlock(0)->m_pucDataBlock[71] = 0;
    EXPECT_FALSE(spData->IsEqual(spSame));
    spSame = TwoBlockData();
    spSame->GetDataStream(2)->SetKeep(true);
    EXPECT_FALSE(spData->IsEqual(spSame));
    spSame = TwoBlockData();
    // The streams are left alone, so the missing block is the only difference.
    spSame->RemoveDataBlock(2, false);
    EXPECT_FALSE(spData->IsEqual(spSame));
    EXPECT_FALSE(spData->IsEqual(nullptr));
}

} // namespace
