/*
 * Tests the palette's copying, comparison, change stamp, renderer notices, and saving and loading.
 * A test renderer records the notices, and renderer data that counts its destruction shows when a
 * palette lets it go. Array addresses are compared to tell a reused entry array from a new one.
 * Tests that watch the renderer create it before the action under test, and clear its record where
 * earlier constructions would otherwise be counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/render/tests/TestRenderer.h"

namespace {

using NiPaletteTest = ImageTest;

// Renderer data that counts its destruction.
class CountedPaletteData : public NiPalette::RendererData {
public:
    // The counter is borrowed, so it must outlive the palette that owns this data.
    explicit CountedPaletteData(int* piDestroyed) : m_piDestroyed(piDestroyed) {}
    ~CountedPaletteData() override { (*m_piDestroyed)++; }

private:
    int* m_piDestroyed;
};

// Makes entries that depend on position and seed, so that different seeds give different contents.
// Entry 15 of Entries(16, 3) is {18, 15, 3, 30}; larger sums and products wrap to a byte.
std::vector<NiPalette::PaletteEntry> Entries(std::uint32_t uiCount, std::uint8_t ucSeed) {
    std::vector<NiPalette::PaletteEntry> kEntries(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kEntries[ui] = {static_cast<std::uint8_t>(ui + ucSeed), static_cast<std::uint8_t>(ui),
                        static_cast<std::uint8_t>(ucSeed), static_cast<std::uint8_t>(ui * 2)};
    }
    return kEntries;
}

TEST_F(NiPaletteTest, ConstructorsCopyEntriesAndTellTheRenderer) {
    // Created ahead of the palettes so that it is there to record their construction.
    NiRefPtr<TestRenderer> spRenderer = new TestRenderer;
    const std::vector<NiPalette::PaletteEntry> kEntries = Entries(16, 3);

    NiRefPtr<NiPalette> spEmpty = new NiPalette;
    EXPECT_FALSE(spEmpty->GetHasAlpha());
    EXPECT_EQ(spEmpty->GetNumEntries(), 0u);
    EXPECT_EQ(spEmpty->GetEntries(), nullptr);
    EXPECT_TRUE(spRenderer->CallsOf("OnPaletteChanged").empty()) << "an empty palette is not news";

    NiRefPtr<NiPalette> spMade = new NiPalette(true, 16, kEntries.data());
    EXPECT_TRUE(spMade->GetHasAlpha());
    ASSERT_EQ(spMade->GetNumEntries(), 16u);
    // The entries are copied, so the caller's array may go once the constructor returns.
    EXPECT_NE(spMade->GetEntries(), kEntries.data());
    EXPECT_EQ(spMade->GetEntries()[15].m_ucRed, kEntries[15].m_ucRed);
    EXPECT_EQ(spMade->GetEntries()[15].m_ucAlpha, kEntries[15].m_ucAlpha);

    NiRefPtr<NiPalette> spCopy = new NiPalette(*spMade);
    EXPECT_TRUE(spCopy->IsEqual(spMade));
    EXPECT_NE(spCopy->GetEntries(), spMade->GetEntries());
    // A copy counts as newly constructed, and its stamp starts at 1.
    EXPECT_EQ(spCopy->GetChangeStamp(), 1u);
    // The notices arrive in order of construction, one for each palette with entries; the empty
    // one is absent.
    EXPECT_EQ(spRenderer->CallsOf("OnPaletteChanged"),
              (std::vector<const void*>{spMade.operator->(), spCopy.operator->()}));
}

TEST_F(NiPaletteTest, AssignmentCopiesEntriesDropsRendererDataAndMovesTheStamp) {
    int iDestroyed = 0;
    NiRefPtr<TestRenderer> spRenderer = new TestRenderer;
    const std::vector<NiPalette::PaletteEntry> kSixteen = Entries(16, 1);
    const std::vector<NiPalette::PaletteEntry> kFour = Entries(4, 9);
    NiRefPtr<NiPalette> spTarget = new NiPalette(false, 16, kSixteen.data());
    NiRefPtr<NiPalette> spSource = new NiPalette(true, 4, kFour.data());
    spTarget->SetRendererData(new CountedPaletteData(&iDestroyed));
    const std::uint32_t uiStamp = spTarget->GetChangeStamp();
    // Removes the notices of the two constructors, so that the check below sees only what
    // assignment does.
    spRenderer->m_kCalls.clear();

    *spTarget = *spSource;
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(spTarget->GetRendererData(), nullptr);
    EXPECT_TRUE(spTarget->IsEqual(spSource));
    EXPECT_TRUE(spTarget->GetHasAlpha());
    // Assignment sends no notice, as the check below confirms, so the stamp is the sign of change
    // that a renderer can compare.
    EXPECT_NE(spTarget->GetChangeStamp(), uiStamp) << "a renderer must see the change";
    EXPECT_TRUE(spRenderer->CallsOf("OnPaletteChanged").empty());

    // The same count reuses the array.
    const NiPalette::PaletteEntry* pkArray = spTarget->GetEntries();
    // Takes the first four of the sixteen entries. The target also holds four since the assignment
    // above, so its array can stay where it is.
    NiRefPtr<NiPalette> spOther = new NiPalette(true, 4, kSixteen.data());
    *spTarget = *spOther;
    EXPECT_EQ(spTarget->GetEntries(), pkArray);
    EXPECT_TRUE(spTarget->IsEqual(spOther));
}

TEST_F(NiPaletteTest, SelfAssignmentChangesNothing) {
    // Declared first: the palette destroys its renderer data when it goes.
    int iDestroyed = 0;
    const std::vector<NiPalette::PaletteEntry> kEntries = Entries(8, 2);
    NiRefPtr<NiPalette> spPalette = new NiPalette(true, 8, kEntries.data());
    CountedPaletteData* pkData = new CountedPaletteData(&iDestroyed);
    spPalette->SetRendererData(pkData);
    const std::uint32_t uiStamp = spPalette->GetChangeStamp();
    const NiPalette::PaletteEntry* pkArray = spPalette->GetEntries();

    // Names the same palette again, so the assignment below has its target as source. Treated like
    // other assignments, it would destroy the renderer data and move the stamp.
    NiPalette& kSelf = *spPalette;
    *spPalette = kSelf;
    EXPECT_EQ(spPalette->GetRendererData(), pkData);
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(spPalette->GetChangeStamp(), uiStamp);
    EXPECT_EQ(spPalette->GetEntries(), pkArray);
}

TEST_F(NiPaletteTest, ChangesMoveTheStamp) {
    const std::vector<NiPalette::PaletteEntry> kEntries = Entries(4, 2);
    const std::vector<NiPalette::PaletteEntry> kOthers = Entries(4, 7);
    NiRefPtr<NiPalette> spPalette = new NiPalette(false, 4, kEntries.data());
    std::uint32_t uiStamp = spPalette->GetChangeStamp();

    // SetEntries is passed no count, so the array must hold as many entries as the palette has,
    // four here.
    spPalette->SetEntries(kOthers.data());
    EXPECT_NE(spPalette->GetChangeStamp(), uiStamp);
    EXPECT_EQ(spPalette->GetEntries()[3].m_ucRed, kOthers[3].m_ucRed);
    uiStamp = spPalette->GetChangeStamp();

    // The palette was made without alpha, so this sets the value it already has and must not cause
    // needless renderer work.
    spPalette->SetHasAlpha(false);
    EXPECT_EQ(spPalette->GetChangeStamp(), uiStamp) << "no change";
    spPalette->SetHasAlpha(true);
    EXPECT_NE(spPalette->GetChangeStamp(), uiStamp);
}

TEST_F(NiPaletteTest, EqualityComparesFlagCountAndEveryEntry) {
    std::vector<NiPalette::PaletteEntry> kEntries = Entries(256, 5);
    NiRefPtr<NiPalette> spA = new NiPalette(true, 256, kEntries.data());
    // Flips one bit in the last entry only: its alpha is 510 cut to a byte, 254, and becomes 255.
    // A comparison that stopped early would miss it.
    kEntries[255].m_ucAlpha ^= 1;
    NiRefPtr<NiPalette> spLastDiffers = new NiPalette(true, 256, kEntries.data());
    // Built from the altered array, but its 255 entries end before the altered one, so it differs
    // from spA in count alone.
    NiRefPtr<NiPalette> spShorter = new NiPalette(true, 255, kEntries.data());
    NiRefPtr<NiPalette> spEmptyA = new NiPalette(false, 0, nullptr);
    NiRefPtr<NiPalette> spEmptyB = new NiPalette;
    // With no entries to compare, the alpha flag alone must make the difference.
    NiRefPtr<NiPalette> spEmptyAlpha = new NiPalette(true, 0, nullptr);

    EXPECT_FALSE(spA->IsEqual(spLastDiffers));
    EXPECT_FALSE(spA->IsEqual(spShorter));
    EXPECT_TRUE(spEmptyA->IsEqual(spEmptyB));
    EXPECT_FALSE(spEmptyA->IsEqual(spEmptyAlpha));
    EXPECT_FALSE(spA->IsEqual(nullptr));
}

TEST_F(NiPaletteTest, RoundTripKeepsFlagAndEntries) {
    NiRefPtr<NiPalette> spPalette = MakePalette(256, true);
    NiRefPtr<NiPalette> spEmpty = new NiPalette;
    // The empty palette checks that a count of zero with no entry array survives saving and
    // loading.
    for (NiPalette* pkPalette : {spPalette.operator->(), spEmpty.operator->()}) {
        NiRefPtr<NiObject> spLoaded = RoundTrip(pkPalette);
        ASSERT_TRUE(spLoaded);
        // Compared in both directions, so that neither side can accept the other on weaker terms.
        EXPECT_TRUE(pkPalette->IsEqual(spLoaded));
        EXPECT_TRUE(spLoaded->IsEqual(pkPalette));
    }
}

TEST_F(NiPaletteTest, LoadingTellsTheRendererAndMovesTheStamp) {
    NiRefPtr<TestRenderer> spRenderer = new TestRenderer;
    NiRefPtr<NiPalette> spPalette = MakePalette(16, false);
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spPalette);
    // Building the palette to be saved has already sent a notice, which must not be mistaken for
    // the one from loading.
    spRenderer->m_kCalls.clear();

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes));
    NiPalette* pkLoaded = NiDynamicCast<NiPalette>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(spRenderer->CallsOf("OnPaletteChanged"), (std::vector<const void*>{pkLoaded}));
    // The stream constructs the palette before filling it. A stamp still at 1 would hide that its
    // entries arrived afterwards.
    EXPECT_NE(pkLoaded->GetChangeStamp(), 1u) << "a constructor's stamp";
}

// The palette the stream creates when a test wants to see array reuse: it already holds
// s_uiPresetCount entries.
struct PresetPalette {
    // A loader's create function takes no arguments, so the count goes in and the array's address
    // comes out through these statics. Set the count before each load.
    static inline std::uint32_t s_uiPresetCount = 0;
    static inline const NiPalette::PaletteEntry* s_pkArray = nullptr;
    static NiObject* Create() {
        NiPalette* pkPalette = MakePalette(s_uiPresetCount);
        s_pkArray = pkPalette->GetEntries();
        return pkPalette;
    }
};

TEST_F(NiPaletteTest, LoadingReusesTheArrayOnlyForTheSameCount) {
    struct Case {
        std::uint32_t m_uiPreset;
        std::uint32_t m_uiLoaded;
        bool m_bReused;
    };
    // Equal counts keep the array. A smaller one would overflow and a larger one would not match
    // the loaded count, so both are replaced.
    const Case akCases[] = {{256, 256, true}, {16, 256, false}, {256, 16, false}};
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPalette> spStored = MakePalette(kCase.m_uiLoaded, true);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spStored);
        PresetPalette::s_uiPresetCount = kCase.m_uiPreset;
        NiLoaderRegistry::RegisterLoader("NiPalette", PresetPalette::Create);
        NiObjectStream kStream;
        const bool bLoaded = LoadFromBytes(kStream, kBytes);
        // The registry is shared by the whole process. The real loader goes back before the
        // assertion, which on failure leaves the function at once and would pass the preset loader
        // on to later tests.
        NiLoaderRegistry::RegisterLoader("NiPalette", NiPalette::CreateObject);
        ASSERT_TRUE(bLoaded);
        NiPalette* pkLoaded = NiDynamicCast<NiPalette>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLoaded);
        // The address noted at creation tells whether loading kept the array; the contents must
        // match the stored palette either way.
        EXPECT_EQ(pkLoaded->GetEntries() == PresetPalette::s_pkArray, kCase.m_bReused)
            << kCase.m_uiPreset << " -> " << kCase.m_uiLoaded;
        EXPECT_TRUE(pkLoaded->IsEqual(spStored));
    }
}

TEST_F(NiPaletteTest, AnEntryCountTheFileCannotHoldFailsTheLoad) {
    // The rest of the file is 16 bytes: two words and the top-level list.
    const std::uint32_t auiCounts[] = {5, 0x40000000, 0xFFFFFFFF};
    for (std::uint32_t uiCount : auiCounts) {
        ImageSceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiPalette"});
        kFile.BeginObject(0);
        // Writes the alpha flag, the count under test and two words of entry data.
        kFile.Bytes().U8(1).U32(uiCount).U32(0x01020304).U32(0x05060708);
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << uiCount;
        // A refused load must also leave an error code, so that callers can tell why it failed.
        EXPECT_NE(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE);
    }
}

TEST_F(NiPaletteTest, DebugStringsAddOnlyTheHeader) {
    NiRefPtr<NiPalette> spPalette = MakePalette(4);
    const std::vector<std::string> kLines = DebugLines(spPalette);
    // The total shows that the palette adds its header and no lines for its entries.
    ASSERT_EQ(kLines.size(), 4u);
    EXPECT_EQ(kLines[0], "--- NiObject ---");
    EXPECT_EQ(kLines[3], "--- NiPalette ---");
}

TEST_F(NiPaletteTest, ClonesShareThePalette) {
    NiRefPtr<NiPalette> spPalette = MakePalette(4);
    NiRefPtr<NiObject> spClone = spPalette->Clone();
    // Cloning returns the same object with one more reference, so a change made through the clone
    // also shows in the original.
    EXPECT_EQ(spClone, spPalette);
}

} // namespace
