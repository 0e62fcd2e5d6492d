/*
 * Checks how a character's body, leg and shoe meshes are exchanged for clones of a set's meshes,
 * and how an upgrade effect's maps, scroll and light reach the named groups of a weapon. Armour
 * tests bind a freshly built body to a look, hand it a parts set, then compare mesh pointers,
 * bones, parents, model data and level-controller entries with those from before. Upgrade tests
 * fill the model part cache, from a written file or by direct insertion, and apply an effect by
 * its number. The cache is one shared instance, so tests that use it release its contents before
 * and after.
 */
#include "client/characters/CharArmour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

// The texturing property is found under property type 8, the same number the failure test removes.
// The result is null when the object has none, so callers that can't be sure check it; pkObject
// itself must not be null.
NiTexturingProperty* Texturing(NiAVObject* pkObject) {
    return NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(8));
}

// Null stands for three states alike: no texturing property, no base map, or a base map without a
// texture. A test that expects null therefore doesn't tell them apart.
NiTexture* BaseTexture(NiAVObject* pkObject) {
    NiTexturingProperty* pkTexturing = Texturing(pkObject);
    NiTexturingProperty::Map* pkMap = pkTexturing != nullptr ? pkTexturing->GetBaseMap() : nullptr;
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

// Each call makes a new texture object, so tests can tell textures apart by pointer alone. The 2
// by 2 pixels are never filled, since no test here looks at them.
NiRefPtr<NiSourceTexture> SmallTexture() {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1);
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// An empty kMissingBone is the default for sets that should fit the skeleton. The bind is checked
// with EXPECT because ASSERT can't be used in a function that returns a value; a failed bind is
// reported and the set is still returned.
CharBodyPartsPtr Set(bool bLevels, const std::string& kMissingBone = std::string()) {
    CharBodyPartsPtr spParts = new CharBodyParts;
    EXPECT_TRUE(spParts->Bind(BuildArmourSet(bLevels, kMissingBone, 90)));
    return spParts;
}

// A written body bound as a character's look would bind it, its bone-LOD controller stored.
class CharArmourTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    // Can be called repeatedly within one test: the look's old meshes are cleared before the new
    // body is bound. The controller is looked up in the new body each time, so m_pBoneLod never
    // stays on the previous one; with bBoneLod false the lookup is expected to give null.
    void Bind(bool bLevels, bool bBoneLod) {
        CharBodyOptions kOptions;
        kOptions.levels = bLevels;
        kOptions.boneLod = bBoneLod;
        m_spBody = BuildCharBody(kOptions);
        m_kLook.ClearBodyMeshes();
        m_kLook.BindBodyMeshes(m_spBody);
        m_kLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(m_spBody);
    }

    // The skin's bones are all nodes of the character's own skeleton.
    void ExpectOwnBones(NiGeometry* pkMesh) {
        // The ASSERTs here leave only this helper, not the calling test, which goes on with its
        // next check.
        NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
        ASSERT_NE(pkSkin, nullptr);
        EXPECT_EQ(pkSkin->GetRootParent(), m_spBody);
        for (std::uint32_t ui = 0; ui < pkSkin->GetBoneCount(); ui++) {
            NiAVObject* pkBone = pkSkin->GetBones()[ui];
            ASSERT_NE(pkBone, nullptr);
            // Compared by address, not by name: the set's skeleton has bones of the same names, so
            // a clone still skinned to the set would pass a name check but fail here.
            EXPECT_EQ(m_spBody->FindObjectByName(pkBone->GetName()), pkBone);
        }
    }

    // Holds the bound body for the length of a test, and is the root that bone names are searched
    // from.
    NiNodePtr m_spBody;
    CharBodyMeshes m_kLook;
};

// Runs without a fixture, so it calls NiInit itself before it creates scene objects.
TEST(CharBodyPartsTest, BindsLevelsOrTheRootsMeshes) {
    NiInit();
    NiNodePtr spEmpty = new NiNode;
    spEmpty->SetName("Empty");
    struct Case {
        const char* pcName;
        NiNodePtr spModel;
        bool bBound;
        std::uint32_t uiLevels;
    };
    // The level count is expected even when binding fails: a node without meshes counts as one
    // level yet isn't bound, while a null model gives zero levels.
    const Case akCases[] = {
        {"levels", BuildArmourSet(true, std::string(), 10), true, 3},
        {"no levels", BuildArmourSet(false, std::string(), 10), true, 1},
        {"no meshes", spEmpty, false, 1},
        {"null", nullptr, false, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        CharBodyPartsPtr spParts = new CharBodyParts;
        EXPECT_EQ(spParts->Bind(kCase.spModel), kCase.bBound);
        EXPECT_EQ(spParts->m_uiLevels, kCase.uiLevels);
        // The root is kept whatever Bind returned, so GetRoot is no sign that the meshes were
        // found.
        EXPECT_EQ(spParts->GetRoot(), kCase.spModel);
        if (kCase.bBound) {
            // Entries from the level count upward must be null. With one level, index 0 holds a
            // mesh and indices 1 and 2 are empty; with three levels all are filled.
            for (std::uint32_t ui = 0; ui < 3; ui++) {
                const bool bLevel = ui < kCase.uiLevels;
                EXPECT_EQ(spParts->m_apBody[ui] != nullptr, bLevel);
                EXPECT_EQ(spParts->m_apLeg[ui] != nullptr, bLevel);
                EXPECT_EQ(spParts->m_apShoes[ui] != nullptr, bLevel);
            }
            EXPECT_STREQ(spParts->m_apShoes[0]->GetName(), "Shoes");
        }
    }
    // Levels keep their own meshes.
    CharBodyPartsPtr spLevels = new CharBodyParts;
    ASSERT_TRUE(spLevels->Bind(BuildArmourSet(true, std::string(), 10)));
    EXPECT_STREQ(spLevels->m_apBody[2]->GetParent()->GetName(), "LOD2");
}

// With a full level set all three levels are replaced, and the bone-LOD controller must follow. It
// keeps its own references to shapes and skin instances, so replacing only the look's pointers
// would leave it switching the old meshes.
TEST_F(CharArmourTest, LevelSetExchangesEveryLevelAndTheControllersEntries) {
    Bind(true, true);
    ASSERT_EQ(m_kLook.m_uiLodLevels, 3u);
    ASSERT_NE(m_kLook.m_pBoneLod, nullptr);
    NiGeometry* apOld[3];
    std::copy(m_kLook.m_apBodyLod, m_kLook.m_apBodyLod + 3, apOld);
    // Held so that no later object takes a replaced mesh's address.
    const std::vector<NiRefPtr<NiGeometry>> kKeepOld(apOld, apOld + 3);
    CharBodyPartsPtr spSet = Set(true);

    ASSERT_TRUE(m_kLook.SetBodyParts(spSet));
    EXPECT_EQ(m_kLook.m_pBody, m_kLook.m_apBodyLod[0]);
    const NiBoneLODController* pkLod = m_kLook.m_pBoneLod;
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        SCOPED_TRACE(ui);
        NiGeometry* pkClone = m_kLook.m_apBodyLod[ui];
        ASSERT_NE(pkClone, nullptr);
        EXPECT_NE(pkClone, apOld[ui]);
        // The look gets a clone rather than the set's own mesh, so the cached set isn't pulled out
        // of its own model. The clone shares the set's model data, which the pointer comparison
        // below proves.
        EXPECT_NE(pkClone, spSet->m_apBody[ui]);
        EXPECT_STREQ(pkClone->GetName(), "Body");
        EXPECT_EQ(pkClone->GetModelData(), spSet->m_apBody[ui]->GetModelData());
        ExpectOwnBones(pkClone);
        // The level's skin entry and the list of shapes name the clone, not the old mesh.
        const NiBoneLODController::SkinSet* pkSkins = pkLod->GetSkinSet(ui);
        ASSERT_NE(pkSkins, nullptr);
        // Old entries must be gone and the clone must be present; checking only one of the two
        // would miss an entry that was dropped or one that was added beside the old.
        bool bClone = false;
        for (std::uint32_t uiEntry = 0; uiEntry < pkSkins->GetSize(); uiEntry++) {
            const NiBoneLODController::SkinRecord kRecord = pkSkins->GetAt(uiEntry);
            EXPECT_NE(kRecord.m_pkShape, apOld[ui]);
            if (kRecord.m_pkShape == pkClone) {
                bClone = true;
                EXPECT_EQ(kRecord.m_spSkinInstance, pkClone->GetSkinInstance());
            }
        }
        EXPECT_TRUE(bClone);
        const auto& kShapes = pkLod->GetShapes();
        bool bListed = false;
        for (std::uint32_t uiShape = 0; uiShape < kShapes.GetSize(); uiShape++) {
            EXPECT_NE(kShapes.GetAt(uiShape), apOld[ui]);
            bListed = bListed || kShapes.GetAt(uiShape) == pkClone;
        }
        EXPECT_TRUE(bListed);
    }
    // The controller still switches levels with the clones.
    EXPECT_TRUE(m_kLook.m_pBoneLod->SetBoneLOD(1));
    // Level 1 becomes visible and level 0 hidden, which works only if the controller's entries
    // name the clones that the look holds.
    EXPECT_EQ(m_kLook.m_apBodyLod[1]->GetAppCulled(), false);
    EXPECT_EQ(m_kLook.m_apBodyLod[0]->GetAppCulled(), true);
}

// A false result doesn't mean that nothing changed. The set has a mesh for level 0 only, so that
// level is exchanged, the call fails at level 1, and levels 1 and 2 keep their old meshes in
// place.
TEST_F(CharArmourTest, SetWithoutLevelsExchangesLevelZeroThenFails) {
    Bind(true, true);
    NiGeometry* apOld[3];
    std::copy(m_kLook.m_apLegLod, m_kLook.m_apLegLod + 3, apOld);
    const std::vector<NiRefPtr<NiGeometry>> kKeepOld(apOld, apOld + 3);
    CharBodyPartsPtr spSet = Set(false);

    EXPECT_FALSE(m_kLook.SetLegParts(spSet));
    EXPECT_NE(m_kLook.m_apLegLod[0], apOld[0]);
    EXPECT_EQ(m_kLook.m_apLegLod[0]->GetModelData(), spSet->m_apLeg[0]->GetModelData());
    EXPECT_EQ(m_kLook.m_pLeg, m_kLook.m_apLegLod[0]);
    EXPECT_EQ(m_kLook.m_apLegLod[1], apOld[1]);
    EXPECT_EQ(m_kLook.m_apLegLod[2], apOld[2]);
    EXPECT_EQ(m_kLook.m_apLegLod[1]->GetParent()->GetName(), std::string("LOD1"));
}

// Here a failed exchange leaves the look untouched: the same mesh, under the same parent, with its
// skin still on the character's bones. Bodies with and without levels are both tried.
TEST_F(CharArmourTest, SetBoneTheSkeletonLacksKeepsTheOldMesh) {
    for (const bool bLevels : {true, false}) {
        SCOPED_TRACE(bLevels ? "levels" : "no levels");
        Bind(bLevels, true);
        NiGeometry* pkOld = m_kLook.m_pBody;
        NiNode* pkParent = pkOld->GetParent();
        CharBodyPartsPtr spSet = Set(bLevels, "Bip01 Tail");

        EXPECT_FALSE(m_kLook.SetBodyParts(spSet));
        EXPECT_EQ(m_kLook.m_pBody, pkOld);
        EXPECT_EQ(pkOld->GetParent(), pkParent);
        ExpectOwnBones(pkOld);
        // The set's legs have every bone.
        EXPECT_TRUE(m_kLook.SetLegParts(spSet));
    }
}

// Whether the exchange works depends on the body, not on the set: a body with levels but no
// controller refuses both kinds of set, and a body without levels accepts both.
TEST_F(CharArmourTest, ActorWithoutBoneLodTakesOnlySetsOnBodiesWithoutLevels) {
    struct Case {
        const char* pcName;
        bool bBodyLevels;
        bool bSetLevels;
        bool bExchanged;
    };
    const Case akCases[] = {
        {"levels, level set", true, true, false},
        {"levels, flat set", true, false, false},
        {"no levels, level set", false, true, true},
        {"no levels, flat set", false, false, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Bind(kCase.bBodyLevels, false);
        ASSERT_EQ(m_kLook.m_pBoneLod, nullptr);
        NiGeometry* pkOld = m_kLook.m_pShoes;
        const NiRefPtr<NiGeometry> spKeepOld = pkOld;
        EXPECT_EQ(m_kLook.SetShoesParts(Set(kCase.bSetLevels)), kCase.bExchanged);
        EXPECT_EQ(m_kLook.m_pShoes != pkOld, kCase.bExchanged);
        if (kCase.bExchanged) {
            ExpectOwnBones(m_kLook.m_pShoes);
            // On a body without levels the new mesh is held by m_pShoes alone; the level array
            // stays empty.
            EXPECT_EQ(m_kLook.m_apShoesLod[0], nullptr);
        }
    }
}

// The clone takes the old mesh's parent, child index and local transform, and ignores the
// transform authored in the set.
TEST_F(CharArmourTest, CloneTakesTheOldMeshsPlace) {
    Bind(false, false);
    NiGeometry* pkOld = m_kLook.m_pBody;
    NiNode* pkParent = pkOld->GetParent();
    std::uint32_t uiIndex = 0;
    // Has no end check; it relies on the old mesh being a child of its own parent.
    while (pkParent->GetAt(uiIndex) != pkOld) {
        uiIndex++;
    }
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    pkOld->SetTranslate(1.0f, 2.0f, 3.0f);
    pkOld->SetRotate(kTurn);
    // Given as -1.5 but expected on the clone as 1.5: the sign does not survive.
    pkOld->SetScale(-1.5f);
    CharBodyPartsPtr spSet = Set(false);
    // Values unlike the old mesh's, so that a clone keeping the set's transform would fail the
    // checks.
    spSet->m_apBody[0]->SetTranslate(20.0f, -7.0f, 4.0f);
    spSet->m_apBody[0]->SetScale(3.0f);

    ASSERT_TRUE(m_kLook.SetBodyParts(spSet));
    NiGeometry* pkClone = m_kLook.m_pBody;
    EXPECT_EQ(pkClone->GetParent(), pkParent);
    EXPECT_EQ(pkParent->GetAt(uiIndex), pkClone);
    EXPECT_EQ(pkClone->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkClone->GetRotate(), kTurn);
    EXPECT_FLOAT_EQ(pkClone->GetScale(), 1.5f);
    // The set's own mesh stays where it was authored.
    EXPECT_EQ(spSet->m_apBody[0]->GetTranslate(), NiPoint3(20.0f, -7.0f, 4.0f));
}

// Positions 7 and 8 exchange the body, 19 and 20 the legs, 21 and 22 the shoes; the others tried
// return false and change neither mesh nor texture.
TEST_F(CharArmourTest, ApplySetPartByPosition) {
    struct Case {
        std::uint32_t uiPosition;
        int iKind; // -1 none
    };
    const Case akCases[] = {{7, BODY_KIND_BODY},
                            {8, BODY_KIND_BODY},
                            {19, BODY_KIND_LEG},
                            {20, BODY_KIND_LEG},
                            {21, BODY_KIND_SHOES},
                            {22, BODY_KIND_SHOES},
                            {0, -1},
                            {6, -1},
                            {9, -1},
                            {23, -1},
                            {24, -1},
                            {100, -1}};
    NiRefPtr<NiSourceTexture> spTexture = SmallTexture();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiPosition);
        // A new body for each case, so an exchange from an earlier position can't show up in this
        // one.
        Bind(true, true);
        NiGeometry* apOld[3] = {m_kLook.m_pBody, m_kLook.m_pLeg, m_kLook.m_pShoes};
        EXPECT_EQ(m_kLook.ApplySetPart(kCase.uiPosition, Set(true), spTexture), kCase.iKind >= 0);
        NiGeometry* apNow[3] = {m_kLook.m_pBody, m_kLook.m_pLeg, m_kLook.m_pShoes};
        NiGeometry** aapLevels[3] = {m_kLook.m_apBodyLod, m_kLook.m_apLegLod, m_kLook.m_apShoesLod};
        for (int iKind = 0; iKind < 3; iKind++) {
            // The arrays are ordered body, leg, shoes, and this comparison needs the BODY_KIND
            // values to match those indices. For position 19 only index 1 may differ, and its
            // texture must be on all three levels; for position 0 the kind is -1 and no index
            // matches.
            const bool bChanged = iKind == kCase.iKind;
            EXPECT_EQ(apNow[iKind] != apOld[iKind], bChanged) << iKind;
            for (std::uint32_t ui = 0; ui < 3; ui++) {
                EXPECT_EQ(BaseTexture(aapLevels[iKind][ui]) == spTexture, bChanged) << iKind;
            }
        }
    }
}

TEST_F(CharArmourTest, TextureSettersNeedTheCurrentMesh) {
    Bind(true, true);
    NiRefPtr<NiSourceTexture> spTexture = SmallTexture();
    EXPECT_TRUE(m_kLook.SetShoesTexture(spTexture));
    EXPECT_EQ(BaseTexture(m_kLook.m_apShoesLod[2]), spTexture);
    // A null texture is accepted and clears the base texture; it is not treated as a failure.
    EXPECT_TRUE(m_kLook.SetShoesTexture(nullptr));
    EXPECT_EQ(BaseTexture(m_kLook.m_apShoesLod[0]), nullptr);
    // The level array still holds leg meshes, yet the missing current mesh alone makes the setter
    // fail before it touches any level.
    m_kLook.m_pLeg = nullptr;
    EXPECT_FALSE(m_kLook.SetLegTexture(spTexture));
    EXPECT_EQ(BaseTexture(m_kLook.m_apLegLod[1]), nullptr);
}

TEST_F(CharArmourTest, DefaultRestoresTakeSetZeroOrSetOneForTheJokerLine) {
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    // The cache outlives single tests, so sets left by another test could otherwise answer the
    // lookups here.
    kCache.ReleaseAll();
    NiRefPtr<NiSourceTexture> spZero = SmallTexture();
    NiRefPtr<NiSourceTexture> spOne = SmallTexture();
    struct Case {
        std::uint8_t ucClass;
        NiTexture* pkTexture;
    };
    // Classes 1, 3 and 16 expect set 0, classes 21 and 24 set 1. For class 21 both sets are
    // cached, and the restored body must show spOne.
    const Case akCases[] = {{1, spZero}, {3, spZero}, {16, spZero}, {21, spOne}, {24, spOne}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.ucClass));
        // Both sets are inserted for each class with different textures, so picking the wrong one
        // shows up as the wrong texture instead of a failed lookup.
        for (std::uint16_t usSet : {std::uint16_t{0}, std::uint16_t{1}}) {
            CharBodyPartsPtr spSet = Set(true);
            NiTexturingProperty* pkTexturing = Texturing(spSet->m_apBody[0]);
            pkTexturing->SetBaseMap(new NiTexturingProperty::Map(usSet == 0 ? spZero : spOne, 0));
            kCache.InsertSetParts(kCase.ucClass, 1, usSet, spSet);
        }
        Bind(true, true);
        ASSERT_TRUE(m_kLook.RestoreDefaultBody(kCase.ucClass, 1));
        const CharBodyParts* pkExpected =
            kCache.FindSetParts(kCase.ucClass, 1, DefaultSetNo(kCase.ucClass));
        EXPECT_EQ(m_kLook.m_pBody->GetModelData(), pkExpected->m_apBody[0]->GetModelData());
        EXPECT_EQ(BaseTexture(m_kLook.m_pBody), kCase.pkTexture);
        // The set's legs carry no base map: the legs get none.
        ASSERT_TRUE(m_kLook.SetLegTexture(spZero));
        // The legs were given a texture just before, so the null found afterwards proves that the
        // restore removed it.
        ASSERT_TRUE(m_kLook.RestoreDefaultLeg(kCase.ucClass, 1));
        EXPECT_EQ(BaseTexture(m_kLook.m_apLegLod[1]), nullptr);
        EXPECT_TRUE(m_kLook.RestoreDefaultShoes(kCase.ucClass, 1));
    }
    kCache.ReleaseAll();
}

// The upgrade texture effect files in a client folder of the test's own.
class UpgradeTexEffectTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
    // The cache is released after the directories move to the temporary folder, so effects loaded
    // from now on can't be ones cached from elsewhere.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ModelPartCache::GetInstance().ReleaseAll();
    }
    // Drops the cached effects and resets the directories, so later tests don't look in this
    // test's folder.
    void TearDown() override {
        ModelPartCache::GetInstance().ReleaseAll();
        InitClientDirectories();
    }

    // A weapon: two named groups with a textured mesh each, and an untextured group.
    static NiNodePtr Weapon() {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Weapon");
        spRoot->AttachChild(BuildPartModel("LODGroup02", 100));
        spRoot->AttachChild(BuildPartModel("LODGroup03", 100));
        // This group's mesh has a texturing property as well; it stays unchanged because its name
        // isn't in the list passed to the effect.
        spRoot->AttachChild(BuildPartModel("Other", 100));
        return spRoot;
    }

    TempFolder m_kFolder;
};

TEST_F(UpgradeTexEffectTest, PutsTheEffectMapsAndAScrollOnTheNamedGroups) {
    std::string kError;
    ASSERT_TRUE(WriteUpgradeTexEffect(m_kFolder.Path(), 3, kError)) << kError;
    NiNode* pkEffect = ModelPartCache::GetInstance().GetUpgradeTexEffect(3);
    ASSERT_NE(pkEffect, nullptr);
    NiTexturingProperty* pkEffectTexturing = Texturing(pkEffect->GetAt(0));
    ASSERT_NE(pkEffectTexturing, nullptr);

    NiNodePtr spWeapon = Weapon();
    // A name that the weapon doesn't have is skipped: the call still succeeds and the two groups
    // found are changed.
    const char* const apcNames[] = {"LODGroup02", "LODGroup03", "Missing"};
    ASSERT_TRUE(ApplyUpgradeTexEffect(spWeapon, 3, apcNames, 3));
    for (const char* pcGroup : {"LODGroup02", "LODGroup03"}) {
        SCOPED_TRACE(pcGroup);
        NiNode* pkGroup = NiDynamicCast<NiNode>(spWeapon->FindObjectByName(pcGroup));
        NiTexturingProperty* pkTexturing = Texturing(pkGroup->GetAt(0));
        for (std::uint32_t uiSlot : {4u, 1u, 2u}) {
            ASSERT_NE(pkTexturing->GetMap(uiSlot), nullptr) << uiSlot;
            // The map object must be the geometry's own while its texture is shared with the
            // effect. With a shared map, a scroll on one weapon would also move the cached effect.
            EXPECT_NE(pkTexturing->GetMap(uiSlot), pkEffectTexturing->GetMap(uiSlot));
            EXPECT_EQ(pkTexturing->GetMap(uiSlot)->GetTexture(),
                      pkEffectTexturing->GetMap(uiSlot)->GetTexture());
        }
        EXPECT_TRUE(pkTexturing->IsMultiTexture());
        auto* pkScroll = NiDynamicCast<NiTextureTransformController>(pkTexturing->GetControllers());
        ASSERT_NE(pkScroll, nullptr);
        // The copied controller must drive the map on this geometry; if it still pointed at the
        // effect's map, the weapon's texture would not scroll.
        EXPECT_EQ(pkScroll->GetTargetMap(), pkTexturing->GetMap(4));
    }
    NiTexturingProperty* pkOther =
        Texturing(NiDynamicCast<NiNode>(spWeapon->FindObjectByName("Other"))->GetAt(0));
    EXPECT_EQ(pkOther->GetMap(4), nullptr);
    EXPECT_EQ(pkOther->GetControllers(), nullptr);
    // The effect's light now lights the weapon; the cached effect keeps its own.
    EXPECT_EQ(spWeapon->GetEffectList().GetSize(), 1u);
    NiAVObject* pkLight = spWeapon->FindObjectByName("EffectLight");
    ASSERT_NE(pkLight, nullptr);
    EXPECT_NE(pkLight, pkEffect->FindObjectByName("EffectLight"));
}

TEST_F(UpgradeTexEffectTest, EmptyEffectSlotsLeaveTheGeometrysMaps) {
    NiNodePtr spEffect = BuildUpgradeTexEffect(false, false);
    // Inserted straight into the cache under number 4, so no effect file is needed.
    ModelPartCache::GetInstance().InsertUpgradeTexEffect(4, spEffect);
    NiNodePtr spWeapon = Weapon();
    NiTexturingProperty* pkTexturing =
        Texturing(NiDynamicCast<NiNode>(spWeapon->FindObjectByName("LODGroup02"))->GetAt(0));
    NiRefPtr<NiSourceTexture> spDetail = SmallTexture();
    pkTexturing->SetDetailMap(new NiTexturingProperty::Map(spDetail, 0));
    const char* const apcNames[] = {"LODGroup02"};
    ASSERT_TRUE(ApplyUpgradeTexEffect(spWeapon, 4, apcNames, 1));
    // A slot that is empty in the effect leaves the weapon's map alone, while a filled one, here
    // the glow map, is still copied. An effect without a controller adds none.
    EXPECT_EQ(pkTexturing->GetDetailMap()->GetTexture(), spDetail);
    EXPECT_NE(pkTexturing->GetGlowMap(), nullptr);
    EXPECT_EQ(pkTexturing->GetControllers(), nullptr);
}

// Three ways to fail: effect 5 has a plain node where the mesh should be, effect 6 has a mesh
// without a texturing property, and effect 7 is neither cached nor written to the folder.
TEST_F(UpgradeTexEffectTest, FailsWithoutEffectMeshOrTexturing) {
    NiNodePtr spBare = new NiNode;
    spBare->AttachChild(new NiNode);
    ModelPartCache::GetInstance().InsertUpgradeTexEffect(5, spBare);
    NiNodePtr spUntextured = BuildUpgradeTexEffect(true, false);
    NiDynamicCast<NiGeometry>(spUntextured->GetAt(0))->RemoveProperty(8);
    ModelPartCache::GetInstance().InsertUpgradeTexEffect(6, spUntextured);
    NiNodePtr spWeapon = Weapon();
    const char* const apcNames[] = {"LODGroup02"};
    for (std::uint8_t ucNo : {std::uint8_t{5}, std::uint8_t{6}, std::uint8_t{7}}) {
        SCOPED_TRACE(static_cast<int>(ucNo));
        EXPECT_FALSE(ApplyUpgradeTexEffect(spWeapon, ucNo, apcNames, 1));
    }
    // A failed call must not leave a light on the weapon.
    EXPECT_EQ(spWeapon->GetEffectList().GetSize(), 0u);
}

} // namespace
