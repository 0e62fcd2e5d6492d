/*
 * Checks how screen geometry data is loaded, saved, compared and printed, and how its element
 * records move in and out of a shared pool. Elements are described by plain field structs, which
 * helpers turn into file bytes for a stream to load; results are then checked value by value or
 * against the bytes of a new save. The pool is reached through static calls and outlives a single
 * data object, so the exact block and free counts hold only because the fixture replaces it first.
 * Loaded data keeps its records until its last reference goes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiScreenGeometry.h"
#include "engine/core/geometry/NiScreenGeometryData.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using ElementPool = NiScreenGeometryData::ElementPool;
using ScreenElement = NiScreenGeometryData::ScreenElement;

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);
constexpr std::uint32_t OLD_LAYOUT = NiStreamVersion(10, 0, 1, 14);

// Each test starts with a pool that has handed out nothing.
class NiScreenGeometryTest : public GeometryTest {
protected:
    void StartTestLibraries() override {
        GeometryTest::StartTestLibraries();
        // Destroy has to come before Create so that blocks and free records left by an earlier
        // test are dropped; the tests below compare exact counts from an empty pool.
        ElementPool::Destroy();
        ElementPool::Create();
    }
};

// One stored element; a vertex count of 0 is an empty slot.
struct ElementFields {
    std::uint16_t m_usVertices = 0;
    std::vector<NiPoint2> m_kPositions;
    std::vector<NiColorRGBA> m_kColors;
    std::uint16_t m_usSets = 0;
    std::vector<NiPoint2> m_kTextures;
};

// Builds values that reveal their own index: vertex i gets position (fBase + i, -(fBase + i)), and
// the colour's red repeats fBase + i. Texture coordinates are grouped by vertex, with the set
// number in y, so Element(2, 10, false, 2) yields (10,0), (10,1), (11,0), (11,1). A swapped order
// of sets and vertices would therefore show up in a comparison.
ElementFields Element(std::uint16_t usVertices, float fBase, bool bColors = true,
                      std::uint16_t usSets = 1) {
    ElementFields kElement;
    kElement.m_usVertices = usVertices;
    kElement.m_usSets = usSets;
    for (std::uint16_t us = 0; us < usVertices; us++) {
        const float f = fBase + us;
        kElement.m_kPositions.emplace_back(f, -f);
        if (bColors) {
            kElement.m_kColors.emplace_back(f, 0.0f, 0.0f, 1.0f);
        }
        for (std::uint16_t usSet = 0; usSet < usSets; usSet++) {
            kElement.m_kTextures.emplace_back(f, static_cast<float>(usSet));
        }
    }
    return kElement;
}

// Writes the slot count, then the slots in order. Empty slots count too, so indices survive a
// load.
void AppendElements(ByteBuilder& kBytes, const std::vector<ElementFields>& kElements) {
    kBytes.U32(static_cast<std::uint32_t>(kElements.size()));
    for (const ElementFields& kElement : kElements) {
        kBytes.U16(kElement.m_usVertices);
        // An empty slot is its zero vertex count and nothing more; flags or a set count written
        // here would be read as the start of the next slot.
        if (kElement.m_usVertices == 0) {
            continue;
        }
        // The flag comes from the array itself, so a test can clear an array and get matching
        // bytes. A non-empty array must hold one entry per vertex, because no separate length is
        // written.
        kBytes.U8(kElement.m_kPositions.empty() ? 0 : 1);
        for (const NiPoint2& kPoint : kElement.m_kPositions) {
            kBytes.Float(kPoint.x).Float(kPoint.y);
        }
        kBytes.U8(kElement.m_kColors.empty() ? 0 : 1);
        for (const NiColorRGBA& kColor : kElement.m_kColors) {
            kBytes.Float(kColor.r).Float(kColor.g).Float(kColor.b).Float(kColor.a);
        }
        // No presence flag precedes the coordinates: the reader has to expect vertices times sets
        // of them, for example 2 * 2 = 4 for the second filled element of TWO_AND_GAPS.
        kBytes.U16(kElement.m_usSets);
        for (const NiPoint2& kCoord : kElement.m_kTextures) {
            kBytes.Float(kCoord.x).Float(kCoord.y);
        }
    }
}

GeometryFields QuadFields() {
    GeometryFields kFields;
    kFields.m_kVertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    return kFields;
}

const std::vector<std::uint16_t> QUAD_LIST = {0, 1, 2, 0, 2, 3};

// A screen-geometry data object as a file of uiVersion stores it.
ByteBuilder ScreenDataBytes(std::uint32_t uiVersion, const std::vector<ElementFields>& kElements,
                            bool bPixelAccurate = true,
                            const std::vector<std::uint16_t>& kList = QUAD_LIST) {
    ByteBuilder kBytes;
    // The old layout puts the accuracy flag ahead of its own vertex count, triangle count and list
    // length. The newer one stores the triangles as ordinary triangle shape data and puts the flag
    // after them. Both end with the same element block.
    if (uiVersion < NiStreamVersion(10, 0, 1, 15)) {
        AppendGeometryData(kBytes, uiVersion, QuadFields());
        kBytes.U8(bPixelAccurate ? 1 : 0);
        // The 4 must match the vertices in QuadFields. The triangle count is a third of the list
        // length, so QUAD_LIST gives 2 triangles and 6 indices.
        kBytes.U16(4).U16(static_cast<std::uint16_t>(kList.size() / 3));
        kBytes.U16(static_cast<std::uint16_t>(kList.size()));
        for (std::uint16_t usIndex : kList) {
            kBytes.U16(usIndex);
        }
    } else {
        AppendTriShapeData(kBytes, uiVersion, QuadFields(), kList);
        kBytes.U8(bPixelAccurate ? 1 : 0);
    }
    AppendElements(kBytes, kElements);
    return kBytes;
}

// Returns null when the load fails. The half-filled object is then released on return, and the
// pool count checks after failed loads depend on that.
NiRefPtr<NiScreenGeometryData> LoadData(std::uint32_t uiVersion, const ByteBuilder& kBytes) {
    NiRefPtr<NiScreenGeometryData> spData = new NiScreenGeometryData;
    SingleObjectStream kStream(uiVersion);
    return kStream.Load(spData, kBytes) ? spData : nullptr;
}

// Slots 0 and 2 are filled, 1 and 3 empty. The gap in the middle shows whether indices are kept,
// and the one at the end whether trailing empty slots are kept. The second element also lacks
// colours and has two texture sets.
const std::vector<ElementFields> TWO_AND_GAPS = {Element(3, 0), {}, Element(2, 10, false, 2), {}};

TEST_F(NiScreenGeometryTest, BothLayoutsLoadTheTrianglesAndElements) {
    for (std::uint32_t uiVersion :
         {NiStreamVersion(4, 2, 2, 0), OLD_LAYOUT, NiStreamVersion(10, 0, 1, 15), V20}) {
        NiRefPtr<NiScreenGeometryData> spData =
            LoadData(uiVersion, ScreenDataBytes(uiVersion, TWO_AND_GAPS));
        ASSERT_TRUE(spData) << uiVersion;
        EXPECT_TRUE(spData->GetPixelAccurate());
        EXPECT_EQ(spData->GetVertexCount(), 4);
        EXPECT_EQ(spData->GetTriangleCount(), 2);
        // This must stop the test on a mismatch, since the next check reads six entries straight
        // from the list pointer.
        ASSERT_EQ(spData->GetTriListLength(), 6u);
        EXPECT_EQ(std::vector<std::uint16_t>(spData->GetTriList(), spData->GetTriList() + 6),
                  QUAD_LIST);
        EXPECT_EQ(spData->GetElementSlots(), 4u);
        EXPECT_EQ(spData->GetElementCount(), 2u);
        EXPECT_EQ(spData->GetElement(1), nullptr);
        EXPECT_EQ(spData->GetElement(3), nullptr);

        const ScreenElement* pkFirst = spData->GetElement(0);
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(pkFirst->GetVertexCount(), 3);
        EXPECT_EQ(pkFirst->GetTextureSetCount(), 1);
        EXPECT_EQ(pkFirst->GetPositions()[2], NiPoint2(2, -2));
        EXPECT_EQ(pkFirst->GetColors()[1], NiColorRGBA(1, 0, 0, 1));
        EXPECT_EQ(pkFirst->GetTextures()[2], NiPoint2(2, 0));

        const ScreenElement* pkSecond = spData->GetElement(2);
        ASSERT_NE(pkSecond, nullptr);
        EXPECT_EQ(pkSecond->GetColors(), nullptr);
        EXPECT_EQ(pkSecond->GetTextureSetCount(), 2);
        // Entry 3 is vertex 1, set 1: with two sets per vertex the index is 1 * 2 + 1, and the
        // vertex value is 10 + 1 = 11.
        EXPECT_EQ(pkSecond->GetTextures()[3], NiPoint2(11, 1));
    }
}

TEST_F(NiScreenGeometryTest, SavingWritesTheCurrentLayoutAndEmptySlotsAsZero) {
    for (std::uint32_t uiVersion : {OLD_LAYOUT, V20}) {
        NiRefPtr<NiScreenGeometryData> spData =
            LoadData(uiVersion, ScreenDataBytes(uiVersion, TWO_AND_GAPS));
        ASSERT_TRUE(spData);
        // Both inputs are saved as V20, so data read from the old layout must give exactly the
        // bytes that the new layout would have had.
        SingleObjectStream kSave(V20);
        EXPECT_EQ(kSave.Save(spData), BytesOf(ScreenDataBytes(V20, TWO_AND_GAPS))) << uiVersion;
    }
    // An element without positions says so.
    ElementFields kBare = Element(2, 0, false, 0);
    kBare.m_kPositions.clear();
    NiRefPtr<NiScreenGeometryData> spBare = LoadData(V20, ScreenDataBytes(V20, {kBare}));
    ASSERT_TRUE(spBare);
    EXPECT_EQ(spBare->GetElement(0)->GetPositions(), nullptr);
    SingleObjectStream kSave(V20);
    EXPECT_EQ(kSave.Save(spBare), BytesOf(ScreenDataBytes(V20, {kBare})));
}

TEST_F(NiScreenGeometryTest, ThePoolGrowsInDoublingBlocks) {
    ElementPool* pkPool = ElementPool::Get();
    ASSERT_NE(pkPool, nullptr);
    // Creating a pool allocates no block; the first one comes with the first record taken.
    EXPECT_EQ(pkPool->GetBlockCount(), 0u);

    std::vector<ElementFields> kNine;
    for (int i = 0; i < 9; i++) {
        kNine.push_back(Element(3, static_cast<float>(i)));
    }
    NiRefPtr<NiScreenGeometryData> spData = LoadData(V20, ScreenDataBytes(V20, kNine));
    ASSERT_TRUE(spData);
    // Nine records do not fit the first block of 8, so a block of 16 follows: 8 + 16 - 9 = 15 stay
    // free, and the next growth would be 32. Asking for the size of a block that does not exist
    // gives 0.
    EXPECT_EQ(pkPool->GetBlockCount(), 2u);
    EXPECT_EQ(pkPool->GetBlockSize(0), 8u);
    EXPECT_EQ(pkPool->GetBlockSize(1), 16u);
    EXPECT_EQ(pkPool->GetBlockSize(2), 0u);
    EXPECT_EQ(pkPool->GetGrowBy(), 32u);
    EXPECT_EQ(pkPool->GetFreeCount(), 15u);

    // Destroyed data gives its records back; the next load needs no new block.
    spData = nullptr;
    EXPECT_EQ(pkPool->GetFreeCount(), 24u);
    spData = LoadData(V20, ScreenDataBytes(V20, kNine));
    ASSERT_TRUE(spData);
    EXPECT_EQ(pkPool->GetBlockCount(), 2u);
    EXPECT_EQ(pkPool->GetFreeCount(), 15u);
}

TEST_F(NiScreenGeometryTest, ARecordGoesBackToThePoolOnce) {
    ElementPool* pkPool = ElementPool::Get();
    ScreenElement* pkFirst = pkPool->Take();
    ScreenElement* pkSecond = pkPool->Take();
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkFirst, pkSecond);
    // The first Take brings in a block of 8, and two records are out.
    EXPECT_EQ(pkPool->GetFreeCount(), 6u);
    pkPool->GiveBack(pkFirst);
    // A record given back twice must be counted once, and null is ignored, so the free count goes
    // from 6 to 7 and not further. Counting it twice would let two later owners receive the same
    // record.
    pkPool->GiveBack(pkFirst);
    pkPool->GiveBack(nullptr);
    EXPECT_EQ(pkPool->GetFreeCount(), 7u);
    pkPool->GiveBack(pkSecond);
    EXPECT_EQ(pkPool->GetFreeCount(), 8u);
}

TEST_F(NiScreenGeometryTest, DataOutlivingItsPoolLeavesTheNewPoolAlone) {
    NiRefPtr<NiScreenGeometryData> spData = LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS));
    ASSERT_TRUE(spData);
    // The pool goes (and with it the records) and a new one comes.
    ElementPool::Destroy();
    ElementPool::Create();
    // The data still refers to records of the destroyed pool. Releasing it must not add them to
    // the new pool, which has no blocks yet and so must still report 0 free.
    spData = nullptr;
    EXPECT_EQ(ElementPool::Get()->GetFreeCount(), 0u);

    // Without a pool nothing can be loaded into records.
    ElementPool::Destroy();
    EXPECT_FALSE(LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS)));
    // Data with no elements takes no record, so it loads even while there is no pool.
    EXPECT_TRUE(LoadData(V20, ScreenDataBytes(V20, {})));
    ElementPool::Create();
}

TEST_F(NiScreenGeometryTest, InputThatDoesNotFitIsRefused) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        ByteBuilder m_kBytes;
    };
    std::vector<Case> kCases;
    kCases.push_back({"list too short for the triangles", OLD_LAYOUT, {}});
    {
        // The reference points into the vector and is valid only until the next push_back, hence
        // the narrow scope around each hand-built case.
        ByteBuilder& kBytes = kCases.back().m_kBytes;
        AppendGeometryData(kBytes, OLD_LAYOUT, QuadFields());
        // Four vertices and two triangles, which need six indices, but the list length says five.
        kBytes.U8(0).U16(4).U16(2).U16(5);
        for (int i = 0; i < 5; i++) {
            kBytes.U16(0);
        }
        AppendElements(kBytes, {});
    }
    kCases.push_back({"more vertices than stored", OLD_LAYOUT, {}});
    {
        ByteBuilder& kBytes = kCases.back().m_kBytes;
        AppendGeometryData(kBytes, OLD_LAYOUT, QuadFields());
        // Five vertices are claimed while QuadFields stores four.
        kBytes.U8(0).U16(5).U16(0).U16(0);
        AppendElements(kBytes, {});
    }
    kCases.push_back({"list entry past the vertices", OLD_LAYOUT,
                      ScreenDataBytes(OLD_LAYOUT, {}, true, {0, 1, 4})});
    {
        ByteBuilder kHuge;
        AppendTriShapeData(kHuge, V20, QuadFields(), QUAD_LIST);
        // The input ends right after this count, so the load has to fail on a huge number of slots
        // with no bytes behind them.
        kHuge.U8(0).U32(0x40000000);
        kCases.push_back({"element count past the input", V20, kHuge});
    }
    for (const Case& kCase : kCases) {
        EXPECT_FALSE(LoadData(kCase.m_uiVersion, kCase.m_kBytes)) << kCase.m_pcName;
    }

    // Every cut inside the elements.
    const std::vector<std::uint8_t> kGood = BytesOf(ScreenDataBytes(V20, TWO_AND_GAPS));
    ByteBuilder kHead;
    AppendTriShapeData(kHead, V20, QuadFields(), QUAD_LIST);
    // Taking off the triangle data and the one accuracy byte leaves the element block: 4 bytes of
    // count, then 102 + 2 + 54 + 2 for the slots, 164 in all. The longest cut removes the count as
    // well, so even a missing element block must be refused.
    const std::size_t uiElements = kGood.size() - kHead.Size() - 1;
    for (std::size_t uiCut = 1; uiCut <= uiElements; uiCut++) {
        ByteBuilder kBytes;
        kBytes.Bytes(kGood.data(), kGood.size() - uiCut);
        EXPECT_FALSE(LoadData(V20, kBytes)) << "cut " << uiCut;
    }
    // Records taken before a failure went back with the data.
    EXPECT_EQ(ElementPool::Get()->GetFreeCount(), 8u);
}

TEST_F(NiScreenGeometryTest, EqualityComparesEveryStoredSlot) {
    struct Case {
        const char* m_pcName;
        std::vector<ElementFields> m_kElements;
        bool m_bPixelAccurate;
    };
    // Each variant differs from TWO_AND_GAPS in one respect. This one changes slot 2, so a
    // comparison that stopped at the empty slot 1 would miss it.
    std::vector<ElementFields> kMovedPosition = TWO_AND_GAPS;
    kMovedPosition[2].m_kPositions[1].x = 99;
    std::vector<ElementFields> kOtherColor = TWO_AND_GAPS;
    kOtherColor[0].m_kColors[0].g = 0.5f;
    std::vector<ElementFields> kOtherCoord = TWO_AND_GAPS;
    kOtherCoord[2].m_kTextures[0].y = 7;
    std::vector<ElementFields> kNoColors = TWO_AND_GAPS;
    kNoColors[0].m_kColors.clear();
    // The same two elements with the same non-empty count, but the first has moved to slot 1;
    // equality must go by slot and not by the sequence of filled ones.
    std::vector<ElementFields> kSwapped = {{}, Element(3, 0), Element(2, 10, false, 2), {}};
    std::vector<ElementFields> kFewerSlots = {Element(3, 0), {}, Element(2, 10, false, 2)};
    const Case akCases[] = {
        {"pixel accuracy", TWO_AND_GAPS, false},
        {"a position after an empty slot", kMovedPosition, true},
        {"a colour", kOtherColor, true},
        {"a texture coordinate", kOtherCoord, true},
        {"colours present in one only", kNoColors, true},
        {"an empty slot elsewhere", kSwapped, true},
        {"fewer slots", kFewerSlots, true},
    };
    NiRefPtr<NiScreenGeometryData> spData = LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS));
    ASSERT_TRUE(spData);
    // A separate load of the same bytes must compare equal first; otherwise the unequal results
    // below would prove nothing.
    ASSERT_TRUE(spData->IsEqual(LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS))));
    for (const Case& kCase : akCases) {
        NiRefPtr<NiScreenGeometryData> spOther =
            LoadData(V20, ScreenDataBytes(V20, kCase.m_kElements, kCase.m_bPixelAccurate));
        ASSERT_TRUE(spOther) << kCase.m_pcName;
        EXPECT_FALSE(spData->IsEqual(spOther)) << kCase.m_pcName;
        EXPECT_FALSE(spOther->IsEqual(spData)) << kCase.m_pcName;
    }
}

TEST_F(NiScreenGeometryTest, ShapeAndDataComeBackEqualFromAFile) {
    NiRefPtr<NiScreenGeometry> spShape =
        new NiScreenGeometry(LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS)));
    spShape->SetName("old screen shape");
    NiRefPtr<NiScreenGeometry> spLoaded = NiDynamicCast<NiScreenGeometry>(RoundTrip(spShape));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spShape));
    EXPECT_TRUE(spShape->IsEqual(spLoaded));
    EXPECT_TRUE(NiIsExactKindOf(NiScreenGeometryData::GetStaticTypeRecord(),
                                static_cast<NiGeometryData*>(spLoaded->GetModelData())));

    NiRefPtr<NiScreenGeometry> spClone = NiDynamicCast<NiScreenGeometry>(spShape->Clone());
    ASSERT_TRUE(spClone);
    // Cloning the shape shares the data object: this compares pointers, not contents.
    EXPECT_EQ(spClone->GetModelData(), spShape->GetModelData());
    // The class header is the very last line, so the shape prints no fields of its own after it.
    EXPECT_EQ(DebugLines(spClone).back(), "--- NiScreenGeometry ---");
    EXPECT_FALSE(DebugLinesAfter(spClone, "NiTriShape").empty());
}

TEST_F(NiScreenGeometryTest, DebugLinesShowAccuracyAndTheNonEmptyCount) {
    NiRefPtr<NiScreenGeometryData> spData = LoadData(V20, ScreenDataBytes(V20, TWO_AND_GAPS));
    ASSERT_TRUE(spData);
    // Counts filled elements, so the four slots of TWO_AND_GAPS print as 2.
    EXPECT_EQ(DebugLinesAfter(spData, "NiScreenGeometryData"),
              (std::vector<std::string>{"m_bPixelAccurate = true", "Num Elements = 2"}));
    EXPECT_FALSE(DebugLinesAfter(spData, "NiTriShapeData").empty());
    NiRefPtr<NiScreenGeometryData> spEmpty = new NiScreenGeometryData;
    EXPECT_EQ(DebugLinesAfter(spEmpty, "NiScreenGeometryData"),
              (std::vector<std::string>{"m_bPixelAccurate = false", "Num Elements = 0"}));
}

} // namespace
