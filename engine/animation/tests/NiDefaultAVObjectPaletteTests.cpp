/*
 * Checks a palette that maps names to scene objects: lookup, forgetting, cloning, saving and
 * comparison. Each test builds a palette over the fixture's four-node tree. The palette answers
 * from its table first and searches below its scene root just for names the table lacks, so
 * GetCount shows what was remembered. The cloning and saving tests send tree and palette through
 * one shared run, because the palette's links can only follow objects that were copied or saved in
 * that same run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

// A root "Root" with children "Arm" and "Leg"; "Arm" holds "Hand".
class PaletteTest : public CoreLibraryTest {
protected:
    // The base set-up runs before any node is created, and TearDown mirrors it by releasing the
    // tree before the base is torn down.
    void SetUp() override {
        CoreLibraryTest::SetUp();
        m_spRoot = new NiNode;
        m_spRoot->SetName("Root");
        m_pkArm = AddChild(m_spRoot, "Arm");
        m_pkLeg = AddChild(m_spRoot, "Leg");
        m_pkHand = AddChild(m_pkArm, "Hand");
    }
    void TearDown() override {
        m_spRoot = nullptr;
        CoreLibraryTest::TearDown();
    }

    // The returned pointer is borrowed: the parent's reference keeps the child alive, so it is
    // valid only while the tree holds it.
    static NiNode* AddChild(NiNode* pkParent, const char* pcName) {
        NiNode* pkChild = new NiNode;
        pkChild->SetName(pcName);
        pkParent->AttachChild(pkChild);
        return pkChild;
    }

    NiRefPtr<NiNode> m_spRoot;
    NiNode* m_pkArm = nullptr;
    NiNode* m_pkLeg = nullptr;
    NiNode* m_pkHand = nullptr;
};

TEST_F(PaletteTest, LookupSearchesTheTreeOnceAndRemembers) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    // A null name gives null and leaves no entry behind, as the count of 1 after the next lookup
    // shows.
    EXPECT_EQ(spPalette->GetAVObject(nullptr), nullptr);
    EXPECT_EQ(spPalette->GetAVObject("Hand"), m_pkHand);
    EXPECT_EQ(spPalette->GetCount(), 1u);

    // Renamed in the tree, the object is still found under the remembered name: no search.
    m_pkHand->SetName("Fist");
    EXPECT_EQ(spPalette->GetAVObject("Hand"), m_pkHand);
    // A failed search is not remembered, so the count stays at 1.
    EXPECT_EQ(spPalette->GetAVObject("Missing"), nullptr);
    EXPECT_EQ(spPalette->GetCount(), 1u);
}

TEST_F(PaletteTest, SettingNullForgetsTheNameAndTheTreeIsSearchedAgain) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    // The entry's name need not match the object's own: "Hand" now yields the leg, and the table
    // wins over the real "Hand" in the tree.
    spPalette->SetAVObject("Hand", m_pkLeg);
    EXPECT_EQ(spPalette->GetAVObject("Hand"), m_pkLeg);

    spPalette->SetAVObject("Hand", nullptr);
    EXPECT_EQ(spPalette->GetCount(), 0u);
    spPalette->SetAVObject("Absent", nullptr);
    EXPECT_EQ(spPalette->GetAVObject("Hand"), m_pkHand);

    // Without a scene root only the table answers.
    spPalette->SetScene(nullptr);
    EXPECT_EQ(spPalette->GetScene(), nullptr);
    // "Arm" is still in the tree but was never looked up, so the table cannot supply it.
    EXPECT_EQ(spPalette->GetAVObject("Arm"), nullptr);
}

TEST_F(PaletteTest, CloneNamesTheClonedObjectsOnly) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    // These lookups fill the table with two entries, of which just "Hand" lies inside the arm's
    // subtree.
    ASSERT_EQ(spPalette->GetAVObject("Hand"), m_pkHand);
    ASSERT_EQ(spPalette->GetAVObject("Leg"), m_pkLeg);

    // The arm's subtree and the palette are cloned in one run; the leg and root are not.
    NiCloneContext kCloning;
    // Both clones must share one context: through it the palette's copy finds the counterpart of
    // each object it names.
    NiRefPtr<NiObject> spArmClone = m_pkArm->CloneWithContext(kCloning);
    NiRefPtr<NiObject> spPaletteClone = spPalette->CloneWithContext(kCloning);
    auto* pkClone = NiDynamicCast<NiDefaultAVObjectPalette>(static_cast<NiObject*>(spPaletteClone));
    ASSERT_NE(pkClone, nullptr);

    // The root has no clone in this run, so the copy gets no scene. That is also why "Leg" yields
    // null below: its entry was dropped and there is no tree to search.
    EXPECT_EQ(pkClone->GetScene(), nullptr);
    EXPECT_EQ(pkClone->GetCount(), 1u);
    NiAVObject* pkClonedHand = pkClone->GetAVObject("Hand");
    ASSERT_NE(pkClonedHand, nullptr);
    EXPECT_NE(pkClonedHand, m_pkHand);
    EXPECT_EQ(pkClonedHand->GetParent(), static_cast<NiObject*>(spArmClone));
    EXPECT_EQ(pkClone->GetAVObject("Leg"), nullptr);
}

TEST_F(PaletteTest, CloneOfTheWholeTreeTakesTheClonedRoot) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    // Clones keep their names in this run.
    const std::uint32_t uiNaming = NiObjectNET::ms_uiCloneNaming;
    // The context takes the naming mode when it is constructed, so the global can be restored
    // before the cloning starts. Without kept names the search for "Leg" below would not match.
    NiObjectNET::ms_uiCloneNaming = 1;
    NiCloneContext kCloning;
    NiObjectNET::ms_uiCloneNaming = uiNaming;
    NiRefPtr<NiObject> spRootClone = m_spRoot->CloneWithContext(kCloning);
    NiRefPtr<NiObject> spPaletteClone = spPalette->CloneWithContext(kCloning);
    auto* pkClone = NiDynamicCast<NiDefaultAVObjectPalette>(static_cast<NiObject*>(spPaletteClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetScene(), static_cast<NiObject*>(spRootClone));
    // Unknown names are searched in the cloned tree.
    auto* pkRootClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spRootClone));
    ASSERT_NE(pkRootClone, nullptr);
    // "Leg" was attached after "Arm", hence index 1.
    NiAVObject* pkLegClone = pkRootClone->GetAt(1);
    ASSERT_NE(pkLegClone, nullptr);
    EXPECT_NE(pkLegClone, m_pkLeg);
    EXPECT_EQ(pkClone->GetAVObject("Leg"), pkLegClone);
}

// Saves the tree and the palette as two top-level objects of one file.
std::vector<std::uint8_t> SaveTreeAndPalette(NiObject* pkRoot, NiObject* pkPalette) {
    NiObjectStream kStream;
    // The insertion order fixes the load order: the root comes back as object 0 and the palette as
    // object 1.
    kStream.InsertObject(pkRoot);
    kStream.InsertObject(pkPalette);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        // An empty result stands for a failed save; callers assert on it before loading.
        return {};
    }
    return std::vector<std::uint8_t>(spBuffer.get(), spBuffer.get() + uiSize);
}

TEST_F(PaletteTest, SaveAndLoadKeepEveryPair) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    spPalette->GetAVObject("Hand");
    spPalette->GetAVObject("Leg");
    spPalette->SetAVObject("Alias", m_pkArm);
    // An object outside the file is saved as the null link and skipped by the load.
    NiRefPtr<NiNode> spStray = new NiNode;
    spPalette->SetAVObject("Stray", spStray);

    const std::vector<std::uint8_t> kBytes = SaveTreeAndPalette(m_spRoot, spPalette);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes));
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    auto* pkLoaded = NiDynamicCast<NiDefaultAVObjectPalette>(kStream.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkLoaded, nullptr);

    EXPECT_EQ(pkLoaded->GetScene(), pkRoot);
    // Four pairs were saved, and "Stray" with its null link is dropped, leaving "Hand", "Leg" and
    // "Alias".
    EXPECT_EQ(pkLoaded->GetCount(), 3u);
    NiAVObject* pkAlias = pkLoaded->GetAVObject("Alias");
    ASSERT_NE(pkAlias, nullptr);
    EXPECT_STREQ(pkAlias->GetName(), "Arm");
    EXPECT_STREQ(pkLoaded->GetAVObject("Hand")->GetName(), "Hand");

    // The original still holds four entries; "Stray" has to go before it can equal the loaded
    // palette's three.
    spPalette->SetAVObject("Stray", nullptr);
    EXPECT_TRUE(spPalette->IsEqual(pkLoaded));
}

TEST_F(PaletteTest, EqualityComparesNamesNotObjects) {
    NiDefaultAVObjectPalettePtr spMine = new NiDefaultAVObjectPalette(m_spRoot);
    NiDefaultAVObjectPalettePtr spOther = new NiDefaultAVObjectPalette(m_spRoot);
    spMine->SetAVObject("Hand", m_pkLeg);
    spOther->SetAVObject("Hand", m_pkArm);
    EXPECT_TRUE(spMine->IsEqual(spOther));

    // Equal counts but a name the other cannot find.
    spMine->SetAVObject("Nowhere", m_pkLeg);
    // Both palettes now hold two entries, and "Nowhere" is neither in the other's table nor in the
    // tree it searches.
    spOther->SetAVObject("Leg", m_pkLeg);
    EXPECT_FALSE(spMine->IsEqual(spOther));

    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_FALSE(spMine->IsEqual(spNode));
}

TEST_F(PaletteTest, ADamagedEntryCountFailsTheLoad) {
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    spPalette->GetAVObject("Hand");
    std::vector<std::uint8_t> kBytes = SaveTreeAndPalette(m_spRoot, spPalette);
    ASSERT_FALSE(kBytes.empty());

    // The palette's entry count sits right after its scene link; find the count 1 followed by
    // the name "Hand" and make it huge.
    const std::vector<std::uint8_t> kPattern = {1, 0, 0, 0, 4, 0, 0, 0, 'H', 'a', 'n', 'd'};
    // The pattern is the count 1 and the text length 4, both 32-bit with the low byte first,
    // followed by the four letters.
    auto it = std::search(kBytes.begin(), kBytes.end(), kPattern.begin(), kPattern.end());
    ASSERT_NE(it, kBytes.end());
    // The four bytes now read 0x7FFFFFFF, or 2147483647 entries, far more than the buffer can
    // hold, so the load has to report failure.
    it[0] = 0xFF;
    it[1] = 0xFF;
    it[2] = 0xFF;
    it[3] = 0x7F;
    NiObjectStream kStream;
    EXPECT_FALSE(LoadFromBytes(kStream, kBytes));
}

} // namespace
