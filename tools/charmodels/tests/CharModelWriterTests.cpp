#include "tools/charmodels/CharModelWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

class CharModelWriterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    // The first object of a written scene file, as a node.
    NiNodePtr Load(const std::string& kRelative) {
        NiObjectStream kStream;
        if (!kStream.Load(m_kFolder.PathOf(kRelative).c_str())) {
            return nullptr;
        }
        return NiNodePtr(NiDynamicCast<NiNode>(kStream.GetObjectAt(0)));
    }

    TempFolder m_kFolder;
};

} // namespace

TEST_F(CharModelWriterTest, ABodyHoldsItsSlotsLevelsAndBuiltInParts) {
    struct Case {
        const char* pcWhat;
        CharBodyOptions kOptions;
        unsigned uiSlots;
        bool bLevels;
    };
    CharBodyOptions kPlain;
    CharBodyOptions kFlat;
    kFlat.levels = false;
    kFlat.skipSlots = {"HairLink", "World"};
    kFlat.face = false;
    kFlat.hairParts = 2;
    const Case akCases[] = {{"full", kPlain, 24, true}, {"flat", kFlat, 22, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::string kError;
        ASSERT_TRUE(
            WriteSceneFile(m_kFolder.Path(), "Body.nif", {BuildCharBody(kCase.kOptions)}, kError))
            << kError;
        NiNodePtr spBody = Load("Body.nif");
        ASSERT_NE(spBody, nullptr);
        unsigned uiSlots = 0;
        for (const char* pcSlot : kCharSlotNames) {
            NiAVObject* pkSlot = spBody->FindObjectByName(pcSlot);
            uiSlots += pkSlot != nullptr && NiDynamicCast<NiNode>(pkSlot) != nullptr;
        }
        EXPECT_EQ(uiSlots, kCase.uiSlots);
        for (const char* pcLevel : {"LOD0", "LOD1", "LOD2"}) {
            EXPECT_EQ(spBody->FindObjectByName(pcLevel) != nullptr, kCase.bLevels) << pcLevel;
        }
        for (const char* pcMesh : {"Body", "Leg", "Shoes"}) {
            auto* pkMesh = NiDynamicCast<NiGeometry>(spBody->FindObjectByName(pcMesh));
            ASSERT_NE(pkMesh, nullptr) << pcMesh;
            ASSERT_NE(pkMesh->GetSkinInstance(), nullptr) << pcMesh;
            EXPECT_EQ(pkMesh->GetSkinInstance()->GetRootParent(), spBody);
        }
        EXPECT_EQ(spBody->FindObjectByName("#Face") != nullptr, kCase.kOptions.face);
        EXPECT_NE(spBody->FindObjectByName("EyeShape"), nullptr);
        EXPECT_NE(spBody->FindObjectByName("#Hair02"), nullptr);
        EXPECT_EQ(spBody->FindObjectByName("#Hair03") != nullptr, kCase.kOptions.hairParts >= 3);
    }
}

TEST_F(CharModelWriterTest, SetsBindTheirMeshesToTheBodysBoneNames) {
    std::string kError;
    ASSERT_TRUE(WriteArmourSet(m_kFolder.Path(), "Fighter", 1, 12, false, "Bip01 Tail", kError))
        << kError;
    NiNodePtr spSet = Load("ResChar/Fighter-m/set012.nif");
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(spSet->FindObjectByName("LOD0"), nullptr);
    auto* pkBody = NiDynamicCast<NiGeometry>(spSet->FindObjectByName("Body"));
    ASSERT_NE(pkBody, nullptr);
    NiSkinInstance* pkSkin = pkBody->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    ASSERT_EQ(pkSkin->GetBoneCount(), 4u);
    EXPECT_STREQ(pkSkin->GetBones()[0]->GetName(), "Bip01 Spine");
    EXPECT_STREQ(pkSkin->GetBones()[3]->GetName(), "Bip01 Tail");
}

TEST_F(CharModelWriterTest, ItemModelsCarryTheirSidesAndUpgradePoints) {
    std::string kError;
    ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), "Male\\", "Claws", "ClawsSkin", true, 3, kError))
        << kError;
    NiNodePtr spItem = Load("ResItem/Male/Claws.nif");
    ASSERT_NE(spItem, nullptr);
    EXPECT_STREQ(spItem->GetAt(0)->GetName(), "ClawsMesh");
    EXPECT_NE(spItem->FindObjectByName("Left"), nullptr);
    EXPECT_NE(spItem->FindObjectByName("Right"), nullptr);
    EXPECT_NE(spItem->FindObjectByName("WUP03"), nullptr);
    EXPECT_EQ(spItem->FindObjectByName("WUP04"), nullptr);
    std::string kTexture;
    EXPECT_TRUE(m_kFolder.ReadFile("ResItem/Male/ClawsSkin.dds", kTexture));
}

TEST_F(CharModelWriterTest, TheCharacterModelsHoldEveryLineAndGender) {
    std::string kError;
    ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
    std::string kBytes;
    for (const char* pcFolder : kCharLineFolders) {
        for (const char* pcLetter : {"-m", "-f"}) {
            const std::string kStem = std::string(pcFolder) + pcLetter;
            SCOPED_TRACE(kStem);
            for (const std::string& kFile :
                 {"ResChar/" + kStem + "/" + kStem + ".kfm",
                  "ResChar/" + kStem + "/" + kStem + ".kf",
                  "ResMenu/CharSelect/CharSelectAni/" + kStem + ".kfm",
                  "ResMenu/CharCreate/CharCreateAni/" + kStem + ".kfm",
                  "ResChar/" + kStem + "/Face001.nif", "ResChar/" + kStem + "/EyeShape000.dds",
                  "ResChar/" + kStem + "/" + kStem + "-face003.dds"}) {
                EXPECT_TRUE(m_kFolder.ReadFile(kFile, kBytes)) << kFile;
            }
        }
    }
    for (const char* pcFile :
         {"ResCtrl/CharDamageShake.nif", "ResSystem/GetQuest.nif", "ResSystem/IngQuest.nif",
          "ResSystem/FinQuest.nif", "ResChar/MiniHouse/mushroom.nif"}) {
        EXPECT_TRUE(m_kFolder.ReadFile(pcFile, kBytes)) << pcFile;
    }
}

TEST_F(CharModelWriterTest, BodiesAndLevelSetsCarryABoneLodControllerOnTheMarkedBoneRoot) {
    CharBodyOptions kNoLod;
    kNoLod.boneLod = false;
    struct Case {
        const char* pcWhat;
        NiNodePtr spModel;
        bool bLod;
    };
    const Case akCases[] = {
        {"body", BuildCharBody(CharBodyOptions()), true},
        {"body without", BuildCharBody(kNoLod), false},
        {"level set", BuildArmourSet(true, std::string(), 50), true},
        {"flat set", BuildArmourSet(false, std::string(), 50), false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::string kError;
        ASSERT_TRUE(WriteSceneFile(m_kFolder.Path(), "Lod.nif", {kCase.spModel}, kError)) << kError;
        NiNodePtr spModel = Load("Lod.nif");
        ASSERT_NE(spModel, nullptr);
        NiAVObject* pkTop = spModel->FindObjectByName("Bip01");
        ASSERT_NE(pkTop, nullptr);
        EXPECT_EQ(NiDynamicCast<NiStringExtraData>(pkTop->GetExtraData("NiBoneLOD#BoneRoot")) !=
                      nullptr,
                  kCase.bLod);
        auto* pkLod = NiDynamicCast<NiBoneLODController>(pkTop->GetControllers());
        ASSERT_EQ(pkLod != nullptr, kCase.bLod);
        if (!kCase.bLod) {
            continue;
        }
        EXPECT_EQ(pkLod->GetNumberOfBoneLODs(), 3u);
        EXPECT_EQ(pkLod->GetShapes().GetSize(), 9u);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            ASSERT_NE(pkLod->GetSkinSet(ui), nullptr);
            ASSERT_EQ(pkLod->GetSkinSet(ui)->GetSize(), 3u);
            const NiBoneLODController::SkinRecord kRecord = pkLod->GetSkinSet(ui)->GetAt(0);
            EXPECT_STREQ(kRecord.m_pkShape->GetParent()->GetName(),
                         (std::string("LOD") + std::to_string(ui)).c_str());
            EXPECT_EQ(kRecord.m_spSkinInstance, kRecord.m_pkShape->GetSkinInstance());
        }
        EXPECT_EQ(pkLod->GetBoneSet(0)->GetSize(), 10u);
    }
}

TEST_F(CharModelWriterTest, UpgradeTexEffectsHoldTheirMapsScrollAndLight) {
    std::string kError;
    ASSERT_TRUE(WriteUpgradeTexEffect(m_kFolder.Path(), 7, kError)) << kError;
    NiNodePtr spEffect = Load("ResItem/UpgradeTexEff07.nif");
    ASSERT_NE(spEffect, nullptr);
    auto* pkMesh = NiDynamicCast<NiGeometry>(spEffect->GetAt(0));
    ASSERT_NE(pkMesh, nullptr);
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(pkMesh->GetProperty(8));
    ASSERT_NE(pkTexturing, nullptr);
    for (std::uint32_t uiSlot : {4u, 1u, 2u}) {
        ASSERT_NE(pkTexturing->GetMap(uiSlot), nullptr) << uiSlot;
        EXPECT_NE(pkTexturing->GetMap(uiSlot)->GetTexture(), nullptr) << uiSlot;
    }
    auto* pkScroll = NiDynamicCast<NiTextureTransformController>(pkTexturing->GetControllers());
    ASSERT_NE(pkScroll, nullptr);
    EXPECT_EQ(pkScroll->GetMapSlot(), 4u);
    NiAVObject* pkEffects = spEffect->FindObjectByName("EffectNode");
    ASSERT_NE(pkEffects, nullptr);
    EXPECT_NE(spEffect->FindObjectByName("EffectLight"), nullptr);

    NiNodePtr spPlain = BuildUpgradeTexEffect(false, false);
    auto* pkPlain = NiDynamicCast<NiTexturingProperty>(spPlain->GetAt(0)->GetProperty(8));
    EXPECT_EQ(pkPlain->GetDetailMap(), nullptr);
    EXPECT_EQ(pkPlain->GetControllers(), nullptr);
}
