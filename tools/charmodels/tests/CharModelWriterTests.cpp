/*
 * Checks the character-model writers by round trip: a test writes files into a temporary folder,
 * reads them back through the engine's loaders or as raw bytes, and compares names, counts, keys
 * and poses with expected values. Some checks skip the disk and inspect the node trees or
 * sequences that the Build functions return. The fixture starts the engine and owns the folder,
 * while free helpers unpack text keys, decode action records and pose a loaded actor at a chosen
 * time. Several expected id lists come from functions such as CharLineSequenceIds, so those
 * expectations move when the lists change, but the literal case tables have to be edited by hand.
 */
#include "tools/charmodels/CharModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharMotions.h"

namespace {

// Googletest builds a new fixture object for each test, so the tests never see each other's files
// and may reuse the same relative names. Within one test, a later write to the same name replaces
// the earlier file.
class CharModelWriterTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, because the tests build, stream and animate
    // engine objects.
    static void SetUpTestSuite() { NiInit(); }

    // The first object of a written scene file, as a node.
    NiNodePtr Load(const std::string& kRelative) {
        // The stream lives only for this call. The returned smart pointer takes its reference
        // before the stream is destroyed, which keeps the loaded tree alive for the caller. A
        // failed load and a first object that is not a node both come back as null, so callers
        // assert on the result before using it.
        NiObjectStream kStream;
        if (!kStream.Load(m_kFolder.PathOf(kRelative).c_str())) {
            return nullptr;
        }
        return NiNodePtr(NiDynamicCast<NiNode>(kStream.GetObjectAt(0)));
    }

    TempFolder m_kFolder;
};

} // namespace

// Runs the same checks on a default body and on a reduced one, so that each option is seen both to
// add its part and to leave it out.
TEST_F(CharModelWriterTest, ABodyHoldsItsSlotsLevelsAndBuiltInParts) {
    struct Case {
        const char* pcWhat;
        CharBodyOptions kOptions;
        unsigned uiSlots;
        bool bLevels;
    };
    CharBodyOptions kPlain;
    CharBodyOptions kFlat;
    // The reduced body turns off the detail levels and the face, leaves out two named slots and
    // keeps two hair parts. Its expected slot count follows from that: 24 - 2 = 22.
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
            // A slot counts only if the name is found and the object is a node, since things are
            // attached under it. The bool adds 0 or 1.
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
            // The skin's root parent must be the loaded body itself. This shows that the link
            // inside the file was resolved to the object in this tree.
            EXPECT_EQ(pkMesh->GetSkinInstance()->GetRootParent(), spBody);
        }
        EXPECT_EQ(spBody->FindObjectByName("#Face") != nullptr, kCase.kOptions.face);
        // The eyes are expected in both cases, even where the face is switched off.
        EXPECT_NE(spBody->FindObjectByName("EyeShape"), nullptr);
        EXPECT_NE(spBody->FindObjectByName("#Hair02"), nullptr);
        // With hairParts at 2 the numbering has to stop after "#Hair02", so "#Hair03" must be
        // absent.
        EXPECT_EQ(spBody->FindObjectByName("#Hair03") != nullptr, kCase.kOptions.hairParts >= 3);
    }
}

TEST_F(CharModelWriterTest, SetsBindTheirMeshesToTheBodysBoneNames) {
    std::string kError;
    // The arguments decide the path read below: gender 1 gives the "-m" folder and number 12 is
    // padded to "set012". The false asks for a set without levels, hence no "LOD0" node.
    ASSERT_TRUE(WriteArmourSet(m_kFolder.Path(), "Fighter", 1, 12, false, "Bip01 Tail", kError))
        << kError;
    NiNodePtr spSet = Load("ResChar/Fighter-m/set012.nif");
    ASSERT_NE(spSet, nullptr);
    EXPECT_EQ(spSet->FindObjectByName("LOD0"), nullptr);
    auto* pkBody = NiDynamicCast<NiGeometry>(spSet->FindObjectByName("Body"));
    ASSERT_NE(pkBody, nullptr);
    NiSkinInstance* pkSkin = pkBody->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    // Three bones of the body mesh plus the extra one passed in make four. The extra bone comes
    // last, at index 3, so the indices of the regular bones do not shift when a set adds one.
    ASSERT_EQ(pkSkin->GetBoneCount(), 4u);
    EXPECT_STREQ(pkSkin->GetBones()[0]->GetName(), "Bip01 Spine");
    EXPECT_STREQ(pkSkin->GetBones()[3]->GetName(), "Bip01 Tail");
}

TEST_F(CharModelWriterTest, ItemModelsCarryTheirSidesAndUpgradePoints) {
    std::string kError;
    // The folder is passed with a trailing backslash, yet the file is found under "ResItem/Male/".
    // The true asks for a left and a right side, and the 3 for upgrade points up to "WUP03", so
    // "WUP04" must not exist.
    ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), "Male\\", "Claws", "ClawsSkin", true, 3, kError))
        << kError;
    NiNodePtr spItem = Load("ResItem/Male/Claws.nif");
    ASSERT_NE(spItem, nullptr);
    // The mesh has to be the first child, because it is fetched by index here and not by name. Its
    // name is the model's name with "Mesh" added.
    EXPECT_STREQ(spItem->GetAt(0)->GetName(), "ClawsMesh");
    EXPECT_NE(spItem->FindObjectByName("Left"), nullptr);
    EXPECT_NE(spItem->FindObjectByName("Right"), nullptr);
    EXPECT_NE(spItem->FindObjectByName("WUP03"), nullptr);
    EXPECT_EQ(spItem->FindObjectByName("WUP04"), nullptr);
    std::string kTexture;
    EXPECT_TRUE(m_kFolder.ReadFile("ResItem/Male/ClawsSkin.dds", kTexture));
}

// Only checks that the files exist and can be read. What the actors contain is tested further
// down, where they are loaded and played.
TEST_F(CharModelWriterTest, TheCharacterModelsHoldEveryLineAndGender) {
    std::string kError;
    ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
    std::string kBytes;
    for (const char* pcFolder : kCharLineFolders) {
        for (const char* pcLetter : {"-m", "-f"}) {
            const std::string kStem = std::string(pcFolder) + pcLetter;
            SCOPED_TRACE(kStem);
            // The braced list holds finished strings that live until the loop ends, so the
            // reference to each one stays valid in the body.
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
         {"ResCtrl/CharDamageShake.nif", "ResCtrl/jump.nif", "ResSystem/GetQuest.nif",
          "ResSystem/IngQuest.nif", "ResSystem/FinQuest.nif", "ResChar/MiniHouse/mushroom.nif"}) {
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
    // The models are built before the loop, and each is written over the same "Lod.nif" and loaded
    // again. The checks therefore see what survives saving, not the objects built in memory.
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
        // The marker and the controller belong together: a model has both on "Bip01" or neither.
        EXPECT_EQ(NiDynamicCast<NiStringExtraData>(pkTop->GetExtraData("NiBoneLOD#BoneRoot")) !=
                      nullptr,
                  kCase.bLod);
        // GetControllers gives the head of the controller list, so this also requires the level
        // controller to be the first one on the bone.
        auto* pkLod = NiDynamicCast<NiBoneLODController>(pkTop->GetControllers());
        ASSERT_EQ(pkLod != nullptr, kCase.bLod);
        if (!kCase.bLod) {
            continue;
        }
        EXPECT_EQ(pkLod->GetNumberOfBoneLODs(), 3u);
        // Three levels with three meshes each (Body, Leg and Shoes) make nine shapes, and each
        // level's skin set below holds three of them.
        EXPECT_EQ(pkLod->GetShapes().GetSize(), 9u);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            ASSERT_NE(pkLod->GetSkinSet(ui), nullptr);
            ASSERT_EQ(pkLod->GetSkinSet(ui)->GetSize(), 3u);
            const NiBoneLODController::SkinRecord kRecord = pkLod->GetSkinSet(ui)->GetAt(0);
            // Skin set n must hold the meshes under the node "LODn". If the sets were filled in
            // another order, the controller would switch the skins of the wrong level.
            EXPECT_STREQ(kRecord.m_pkShape->GetParent()->GetName(),
                         (std::string("LOD") + std::to_string(ui)).c_str());
            // The record keeps its own reference to the skin, which must be the very instance the
            // shape uses after loading, not a copy.
            EXPECT_EQ(kRecord.m_spSkinInstance, kRecord.m_pkShape->GetSkinInstance());
        }
        EXPECT_EQ(pkLod->GetBoneSet(0)->GetSize(), 10u);
    }
}

TEST_F(CharModelWriterTest, UpgradeTexEffectsHoldTheirMapsScrollAndLight) {
    std::string kError;
    // The effect number is padded to two digits in the file name, so 7 becomes "UpgradeTexEff07".
    ASSERT_TRUE(WriteUpgradeTexEffect(m_kFolder.Path(), 7, kError)) << kError;
    NiNodePtr spEffect = Load("ResItem/UpgradeTexEff07.nif");
    ASSERT_NE(spEffect, nullptr);
    auto* pkMesh = NiDynamicCast<NiGeometry>(spEffect->GetAt(0));
    ASSERT_NE(pkMesh, nullptr);
    // The cast makes sure that the property found under this number really is the texturing
    // property before its maps are read.
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(pkMesh->GetProperty(8));
    ASSERT_NE(pkTexturing, nullptr);
    for (std::uint32_t uiSlot : {4u, 1u, 2u}) {
        ASSERT_NE(pkTexturing->GetMap(uiSlot), nullptr) << uiSlot;
        EXPECT_NE(pkTexturing->GetMap(uiSlot)->GetTexture(), nullptr) << uiSlot;
    }
    auto* pkScroll = NiDynamicCast<NiTextureTransformController>(pkTexturing->GetControllers());
    ASSERT_NE(pkScroll, nullptr);
    // The scroll must act on slot 4, one of the three slots just checked to hold a texture.
    EXPECT_EQ(pkScroll->GetMapSlot(), 4u);
    NiAVObject* pkEffects = spEffect->FindObjectByName("EffectNode");
    ASSERT_NE(pkEffects, nullptr);
    EXPECT_NE(spEffect->FindObjectByName("EffectLight"), nullptr);

    // Built in memory with both flags false as the counterpart: without them the mesh keeps its
    // texturing property but has neither a detail map nor a controller.
    NiNodePtr spPlain = BuildUpgradeTexEffect(false, false);
    auto* pkPlain = NiDynamicCast<NiTexturingProperty>(spPlain->GetAt(0)->GetProperty(8));
    EXPECT_EQ(pkPlain->GetDetailMap(), nullptr);
    EXPECT_EQ(pkPlain->GetControllers(), nullptr);
}

namespace {

// The texts of a sequence's keys at their times, in order.
std::vector<std::pair<float, std::string>> KeysOf(NiControllerSequence* pkSequence) {
    std::vector<std::pair<float, std::string>> kKeys;
    NiTextKeyExtraData* pkData = pkSequence->GetTextKeys();
    std::uint32_t uiCount = 0;
    // GetKeys fills in the count by reference. A sequence without text keys leaves the pointer
    // null, so the loop does not run and the result is empty.
    NiTextKey* pkKeys = pkData != nullptr ? pkData->GetKeys(uiCount) : nullptr;
    for (std::uint32_t ui = 0; pkKeys != nullptr && ui < uiCount; ui++) {
        kKeys.emplace_back(pkKeys[ui].GetTime(),
                           pkKeys[ui].GetText() != nullptr ? pkKeys[ui].GetText() : "");
    }
    return kKeys;
}

// Keeps repeated keys and their order, so a caller can check the number of keys with a text as
// well as their times. An absent text gives an empty list.
std::vector<float> TimesOf(const std::vector<std::pair<float, std::string>>& kKeys,
                           const std::string& kText) {
    std::vector<float> kTimes;
    for (const auto& [fTime, kKey] : kKeys) {
        if (kKey == kText) {
            kTimes.push_back(fTime);
        }
    }
    return kTimes;
}

// One record of an action file as the layout places it.
struct ReadRecord {
    std::string name;
    std::string kind;
    std::uint32_t mask;
    std::uint32_t sequence;
    std::string effect;
    std::uint32_t effectTime;
    std::string sound;
    std::uint32_t soundTime;
};

// Reads a text field of at most 33 bytes. It ends at the first zero byte, or at the full width if
// there is none, so a full field does not run on into the next one. The offset must lie inside the
// data.
std::string TextAt(const std::string& kBytes, std::size_t uiOffset) {
    return std::string(kBytes.c_str() + uiOffset, strnlen(kBytes.c_str() + uiOffset, 33));
}

std::uint32_t U32At(const std::string& kBytes, std::size_t uiOffset) {
    return LittleEndian::LoadU32(kBytes.data() + uiOffset);
}

// The layout is a 4-byte count followed by records of 352 bytes. A record is read only if it fits
// completely: three records need 4 + 3 x 352 = 1060 bytes, and with 1059 only two are returned.
// Callers compare the number of records with the number they expect, so a short file shows up
// there.
std::vector<ReadRecord> ReadActionFile(const std::string& kBytes) {
    std::vector<ReadRecord> kRecords;
    if (kBytes.size() < 4) {
        return kRecords;
    }
    const std::uint32_t uiCount = U32At(kBytes, 0);
    for (std::uint32_t ui = 0; ui < uiCount && 4 + (ui + 1) * 352 <= kBytes.size(); ui++) {
        const std::size_t uiAt = 4 + ui * 352;
        // The offsets are relative to the record's start. The name at 2 and the kind at 35 are
        // neighbouring 33-byte fields, and the mask follows at 68. The last read ends at 344,
        // inside the 352 bytes.
        kRecords.push_back({TextAt(kBytes, uiAt + 2), TextAt(kBytes, uiAt + 35),
                            U32At(kBytes, uiAt + 68), U32At(kBytes, uiAt + 108),
                            TextAt(kBytes, uiAt + 116), U32At(kBytes, uiAt + 228),
                            TextAt(kBytes, uiAt + 264), U32At(kBytes, uiAt + 340)});
    }
    return kRecords;
}

// Returns the first record with exactly this name, or null. The pointer leads into the caller's
// vector, so it is valid only while that vector lives unchanged.
const ReadRecord* FindNamed(const std::vector<ReadRecord>& kRecords, const std::string& kName) {
    for (const ReadRecord& kRecord : kRecords) {
        if (kRecord.name == kName) {
            return &kRecord;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(CharModelWriterTest, ActionFilesNameEverySequenceOnceWithTheNamesTheClientLooksUp) {
    std::string kError;
    ASSERT_TRUE(WritePlayerActionFiles(m_kFolder.Path(), kError)) << kError;
    ASSERT_TRUE(WriteCreatureActionFile(m_kFolder.Path(), "Wolf", kError)) << kError;
    struct File {
        const char* pcModel;
        std::vector<std::uint32_t> kIds;
    };
    std::vector<File> kFiles;
    for (std::uint32_t ui = 0; ui < 10; ui++) {
        kFiles.push_back({kPlayerActionModels[ui], CharLineSequenceIds(ui / 2)});
    }
    kFiles.push_back({"Wolf", CreatureSequenceIds()});
    // Names the jump, gathering, the flag, the restart and the metamorphosis look up.
    const std::pair<const char*, std::uint32_t> akNamed[] = {
        {"JumpStand_JumpStart", kJumpStandStartId},
        {"JumpRun_JumpStart", kJumpRunStartId},
        {"Jump_DownHill", kJumpInAirId},
        {"JumpStand_Land", kJumpStandLandId},
        {"JumpRun_Land", kJumpRunLandId},
        {"ActionCollect", kCollectActionId},
        {"ActionProduct", kProduceActionId},
        {"ActionFlag", kFlagActionId},
        {"Restart", kRestartActionId},
        {"Metamorphosis", kMetamorphosisId},
        {"bird_idle", kBirdIdleId},
        {"UnMetamorphosis", kUnMetamorphosisId},
        {"Run_Non", 202000},
        {"Attack301000", 301000},
    };
    for (const File& kFile : kFiles) {
        SCOPED_TRACE(kFile.pcModel);
        std::string kBytes;
        ASSERT_TRUE(
            m_kFolder.ReadFile(std::string("ResChar/Action/") + kFile.pcModel + ".dat", kBytes));
        // An exact size rules out both missing records and stray bytes after the last one.
        ASSERT_EQ(kBytes.size(), 4 + kFile.kIds.size() * 352);
        const std::vector<ReadRecord> kRecords = ReadActionFile(kBytes);
        ASSERT_EQ(kRecords.size(), kFile.kIds.size());
        for (std::size_t ui = 0; ui < kRecords.size(); ui++) {
            // Records must stand in the order of the id list, since the two are compared index by
            // index.
            EXPECT_EQ(kRecords[ui].sequence, kFile.kIds[ui]);
            EXPECT_EQ(kRecords[ui].mask, 0xFFFFFFFFu) << "any weapon";
            EXPECT_FALSE(kRecords[ui].kind.empty());
        }
        const std::vector<std::uint32_t> kMonsterIds = CreatureSequenceIds();
        // Tells the two sorts of file apart by size alone: a player's list has to stay longer than
        // the creature's, or the player files would be checked by the creature's rules.
        const bool bPlayer = kFile.kIds.size() > kMonsterIds.size();
        for (const auto& [pcName, uiId] : akNamed) {
            const ReadRecord* pkRecord = FindNamed(kRecords, pcName);
            const bool bMonsterHasIt = std::count(kMonsterIds.begin(), kMonsterIds.end(), uiId) > 0;
            // A creature file must not name an action whose id the creature has no sequence for.
            // The names whose ids it does have are checked just as on a player.
            if (!bPlayer && !bMonsterHasIt) {
                EXPECT_EQ(pkRecord, nullptr) << pcName;
                continue;
            }
            ASSERT_NE(pkRecord, nullptr) << pcName;
            EXPECT_EQ(pkRecord->sequence, uiId) << pcName;
        }
        const ReadRecord* pkAttack = FindNamed(kRecords, "Attack301000");
        ASSERT_NE(pkAttack, nullptr);
        EXPECT_EQ(pkAttack->effect, "HitSpark");
        EXPECT_EQ(pkAttack->effectTime, 400u);
        EXPECT_EQ(pkAttack->sound, "SwordSwing");
        EXPECT_EQ(pkAttack->soundTime, 300u);
        const ReadRecord* pkIdle = FindNamed(kRecords, "Idle101000");
        ASSERT_NE(pkIdle, nullptr);
        EXPECT_EQ(pkIdle->kind, "Idle");
        // An action without an effect or sound holds a dash in the field, not an empty text.
        EXPECT_EQ(pkIdle->effect, "-");
        EXPECT_EQ(pkIdle->sound, "-");
    }
}

TEST_F(CharModelWriterTest, SequencesCarryTheLengthsCyclesAndKeysTheCharactersRead) {
    // One expected sequence. The kind is part of the case because the same id can give a different
    // motion for another kind of actor.
    struct Case {
        std::uint32_t uiId;
        CharActorKind eKind;
        float fLength;
        std::uint32_t uiCycle; // 0 loop, 2 clamp
        std::vector<float> kHits;
        std::vector<const char*> kKeys; // further keys the sequence must have
    };
    const CharActorKind G = CharActorKind::GAME;
    const Case akCases[] = {
        {101000, G, 2.0f, 0, {}, {}},
        {101010, G, 2.0f, 0, {}, {}},
        {201010, G, 1.0f, 0, {}, {}},
        {202000, G, 0.6f, 0, {}, {}},
        {301000, G, 1.0f, 2, {0.4f, 0.7f}, {"AE00001", "SE00001", "!0E0", "!0S0"}},
        {302520, G, 1.0f, 2, {0.4f, 0.7f}, {"AE00001", "SE00001"}},
        {308000, G, 1.2f, 2, {0.4f, 0.7f}, {"AE00001"}},
        {401000, G, 0.5f, 2, {}, {}},
        {501000, G, 1.5f, 2, {}, {}},
        {609000, G, 2.0f, 2, {1.0f}, {"AE00002"}},
        {906020, G, 0.8f, 2, {}, {}},
        {kJumpStandStartId, G, 0.4f, 2, {}, {"Jump"}},
        {kJumpRunStartId, G, 0.4f, 2, {}, {"Jump"}},
        {kJumpInAirId, G, 0.6f, 0, {}, {}},
        {kJumpStandLandId, G, 0.4f, 2, {}, {}},
        {kJumpRunLandId, G, 0.4f, 2, {}, {}},
        {kCollectActionId, G, 1.2f, 0, {0.6f}, {}},
        {kMetamorphosisId, CharActorKind::CREATURE, 2.0f, 2, {}, {}},
        {10100010, CharActorKind::CHAR_SELECT, 2.0f, 0, {}, {}},
        {10100020, CharActorKind::CHAR_SELECT, 1.5f, 2, {}, {}},
        {102020, CharActorKind::CHAR_CREATE, 2.0f, 2, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiId);
        NiControllerSequencePtr spSequence = BuildCharSequence(kCase.uiId, kCase.eKind);
        EXPECT_STREQ(spSequence->GetName(), ("Seq" + std::to_string(kCase.uiId)).c_str());
        EXPECT_FLOAT_EQ(spSequence->GetEndKeyTime(), kCase.fLength);
        // The length is available without building the sequence, and both ways must give the same
        // number for an id and kind.
        EXPECT_FLOAT_EQ(CharSequenceLength(kCase.uiId, kCase.eKind), kCase.fLength);
        EXPECT_EQ(spSequence->GetCycleType(), kCase.uiCycle);
        const auto kKeys = KeysOf(spSequence);
        // Guards front() and back() below, which must not be called on an empty list.
        ASSERT_GE(kKeys.size(), 2u);
        EXPECT_EQ(kKeys.front(), std::make_pair(0.0f, std::string("start")));
        EXPECT_EQ(kKeys.back(), std::make_pair(kCase.fLength, std::string("end")));
        // Compares the whole list, so an extra "Hit" fails as well as a missing one. The floats
        // are compared exactly, which means the key times must be the same literals as in the
        // table.
        EXPECT_EQ(TimesOf(kKeys, "Hit"), kCase.kHits);
        for (const char* pcKey : kCase.kKeys) {
            EXPECT_EQ(TimesOf(kKeys, pcKey).size(), 1u) << pcKey;
        }
        for (std::size_t ui = 1; ui < kKeys.size(); ui++) {
            // Equal times are allowed, so several keys may share a moment. Together with "end"
            // being the last key, this means no key lies beyond the sequence's length.
            EXPECT_LE(kKeys[ui - 1].first, kKeys[ui].first) << "keys in time order";
        }
    }
}

TEST_F(CharModelWriterTest, TheJumpTakeOffsLeaveTheGroundHalfwayAndTheCurveRisesAndComesBack) {
    // The jump starts its height curve at the take-off's "Jump" key.
    for (std::uint32_t uiId : {kJumpStandStartId, kJumpRunStartId}) {
        SCOPED_TRACE(uiId);
        NiControllerSequencePtr spSequence = BuildCharSequence(uiId, CharActorKind::GAME);
        // Both take-offs last 0.4 seconds, so the key at 0.2 is the halfway point.
        EXPECT_FLOAT_EQ(spSequence->GetTextKeyTime("Jump"), 0.2f);
    }

    std::string kError;
    ASSERT_TRUE(WriteJumpCurve(m_kFolder.Path(), kError)) << kError;
    NiNodePtr spCurve = Load("ResCtrl/jump.nif");
    ASSERT_NE(spCurve, nullptr);
    NiAVObject* pkJump = spCurve->FindObjectByName("Jump");
    ASSERT_NE(pkJump, nullptr);
    NiTimeController* pkController = pkJump->GetControllers();
    ASSERT_NE(pkController, nullptr);
    EXPECT_FLOAT_EQ(pkController->GetHiKeyTime(), kJumpCurveLength) << "the curve's length";
    // The controllers have to be started at time 0 before the updates, so that the times passed to
    // Update count from the start of the curve.
    NiTimeController::StartAnimations(spCurve, 0.0f);
    const struct {
        float fTime;
        float fHeight;
    } akPoints[] = {
        {0.0f, 0.0f},
        {0.5f * kJumpCurveLength, kJumpCurvePeak},
        {kJumpCurveLength, 0.0f},
        {2.0f * kJumpCurveLength, 0.0f}, // clamped after the end
    };
    for (const auto& kPoint : akPoints) {
        SCOPED_TRACE(kPoint.fTime);
        // Update writes the curve's value into the node's translation, which is read straight
        // afterwards. The points run forward in time: ground, peak at half the length, ground
        // again, and still ground long after the end.
        spCurve->Update(kPoint.fTime);
        EXPECT_NEAR(pkJump->GetTranslate().z, kPoint.fHeight, 1e-3f);
        EXPECT_FLOAT_EQ(pkJump->GetTranslate().x, 0.0f);
    }
}

namespace {

// An actor file's animator, loaded afresh for each pose at the time of one of its sequences.
class PosedActor {
public:
    explicit PosedActor(std::string kPath) : m_kPath(std::move(kPath)) {}

    bool Loaded() const {
        // A throwaway load that tells a missing or broken actor file from a sequence that cannot
        // be played. The model root is checked too, as Pose needs it.
        NiKFMAnimatorPtr spActor = NiKFMAnimator::Create(m_kPath.c_str(), false, true);
        return spActor != nullptr && spActor->GetModelRoot() != nullptr;
    }

    // The world rotations of the bones at the time of the id's sequence, played from 0.
    std::vector<NiMatrix3> Pose(std::uint32_t uiId, float fTime) {
        std::vector<NiMatrix3> kPose;
        NiKFMAnimatorPtr spActor = NiKFMAnimator::Create(m_kPath.c_str(), false, true);
        // An empty result means the actor did not load or does not take this id. Tests assert
        // against it before they compare poses.
        if (spActor == nullptr || !spActor->SetTargetAnimation(uiId)) {
            return kPose;
        }
        NiAVObject* pkRoot = spActor->GetModelRoot();
        // The first update at 0 fixes the moment the sequence starts, so that fTime is the time
        // within the sequence. The order in each pair matters: the animator sets the bones' local
        // transforms, then the root's update carries them into the world transforms read below.
        spActor->Update(0.0f);
        pkRoot->Update(0.0f);
        spActor->Update(fTime);
        pkRoot->Update(fTime);
        for (const char* pcBone : {"Bip01", "Bip01 Spine", "Bip01 L Thigh", "Bip01 R Thigh",
                                   "Bip01 L UpperArm", "Bip01 R UpperArm", "Bip01 L Foot"}) {
            NiAVObject* pkBone = NiDynamicCast<NiNode>(pkRoot)->FindObjectByName(pcBone);
            // A missing bone still gets an entry, so the others keep their places and lists from
            // different poses can be compared index by index.
            kPose.push_back(pkBone != nullptr ? pkBone->GetWorldRotate() : NiMatrix3());
            // The foot also adds its world position, packed into a matrix column because SamePose
            // compares matrices only. A motion that shifts the figure without turning a bone is
            // noticed this way.
            if (std::string(pcBone) == "Bip01 L Foot" && pkBone != nullptr) {
                const NiPoint3 kAt = pkBone->GetWorldTranslate();
                NiMatrix3 kPlace;
                kPlace.SetCol(0, kAt);
                kPose.push_back(kPlace);
            }
        }
        return kPose;
    }

private:
    std::string m_kPath;
};

// Two poses match if no entry differs by more than 0.02, which absorbs rounding in the
// interpolation. Lists of different length never match, while two empty lists do. The tolerance
// applies to the packed foot position as well as to the rotations.
bool SamePose(const std::vector<NiMatrix3>& kA, const std::vector<NiMatrix3>& kB) {
    if (kA.size() != kB.size()) {
        return false;
    }
    for (std::size_t ui = 0; ui < kA.size(); ui++) {
        for (unsigned r = 0; r < 3; r++) {
            for (unsigned c = 0; c < 3; c++) {
                if (std::fabs(kA[ui].GetEntry(r, c) - kB[ui].GetEntry(r, c)) > 0.02f) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

TEST_F(CharModelWriterTest, TheActorsSequencesMoveTheBodyBetweenTwoTimesAndFromEachOther) {
    std::string kError;
    ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
    CharBodyOptions kWolf;
    // The creature is a default body under a root name of its own; only that name differs from the
    // options' defaults.
    kWolf.rootName = "WolfRoot";
    ASSERT_TRUE(WriteCreatureActor(m_kFolder.Path(), "Wolf", kWolf, kError)) << kError;
    struct Case {
        const char* pcActor;
        std::uint32_t uiId;
        float fFirst;
        float fSecond;
    };
    // The two times of a case must lie where the motion differs visibly. For the 2 second idle
    // 101010 they are the start and the middle; for 906020 they are the start and the end of its
    // 0.8 seconds.
    const Case akCases[] = {
        {"ResChar/Fighter-m/Fighter-m.kfm", 101010, 0.0f, 1.0f},
        {"ResChar/Fighter-m/Fighter-m.kfm", 201010, 0.0f, 0.5f},
        {"ResChar/Archer-f/Archer-f.kfm", 201030, 0.25f, 0.5f},
        {"ResChar/Archer-m/Archer-m.kfm", 302040, 0.0f, 0.4f},
        {"ResChar/Mage-m/Mage-m.kfm", 301000, 0.0f, 0.3f},
        {"ResChar/Joker-f/Joker-f.kfm", 906020, 0.0f, 0.8f},
        {"ResChar/Wolf/Wolf.kfm", 102000, 0.0f, 1.0f},
        {"ResChar/Wolf/Wolf.kfm", 201000, 0.0f, 0.5f},
        {"ResMenu/CharSelect/CharSelectAni/Cleric-f.kfm", 20204020, 0.0f, 0.6f},
        {"ResMenu/CharCreate/CharCreateAni/Fighter-m.kfm", 102030, 0.0f, 0.5f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcActor) + " " + std::to_string(kCase.uiId));
        PosedActor kActor(m_kFolder.PathOf(kCase.pcActor));
        ASSERT_TRUE(kActor.Loaded());
        const std::vector<NiMatrix3> kFirst = kActor.Pose(kCase.uiId, kCase.fFirst);
        // Without this check an id the actor cannot play would pass as a difference, because an
        // empty list does not match a filled one.
        ASSERT_FALSE(kFirst.empty());
        EXPECT_FALSE(SamePose(kFirst, kActor.Pose(kCase.uiId, kCase.fSecond)));
    }
    // Walking differs from standing idle at the same moment.
    PosedActor kFighter(m_kFolder.PathOf("ResChar/Fighter-m/Fighter-m.kfm"));
    ASSERT_TRUE(kFighter.Loaded());
    // Both poses are taken at 0.5 seconds, so only the choice of sequence can make them differ.
    EXPECT_FALSE(SamePose(kFighter.Pose(101010, 0.5f), kFighter.Pose(201010, 0.5f)));
}

TEST_F(CharModelWriterTest, TheLoginActorsHoldTheScreensPosesBesideTheGameSequences) {
    std::string kError;
    ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
    struct Case {
        const char* pcActor;
        std::uint32_t uiLine;
        std::uint8_t ucGender;
        CharActorKind eKind;
    };
    const Case akCases[] = {
        {"ResMenu/CharSelect/CharSelectAni/Fighter-m.kfm", 0, 1, CharActorKind::CHAR_SELECT},
        {"ResMenu/CharSelect/CharSelectAni/Joker-f.kfm", 4, 0, CharActorKind::CHAR_SELECT},
        {"ResMenu/CharCreate/CharCreateAni/Mage-f.kfm", 3, 0, CharActorKind::CHAR_CREATE},
        {"ResChar/Archer-m/Archer-m.kfm", 2, 1, CharActorKind::GAME},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcActor);
        NiKFMAnimatorPtr spActor =
            NiKFMAnimator::Create(m_kFolder.PathOf(kCase.pcActor).c_str(), false, true);
        ASSERT_NE(spActor, nullptr);
        const std::vector<std::uint32_t> kIds =
            CharActorSequenceIds(kCase.uiLine, kCase.ucGender, kCase.eKind);
        // Each id the list function promises must be a loaded sequence of the written actor, which
        // ties the list to the files.
        for (std::uint32_t uiId : kIds) {
            EXPECT_NE(spActor->GetSequence(uiId), nullptr) << uiId;
        }
        // The login actors hold their line's game sequences too, so the list for any of these
        // kinds must contain the whole line list.
        for (std::uint32_t uiId : CharLineSequenceIds(kCase.uiLine)) {
            EXPECT_NE(std::find(kIds.begin(), kIds.end(), uiId), kIds.end()) << uiId;
        }
        const std::vector<std::uint32_t> kPoses = CharSelectPoseIds(kCase.uiLine, kCase.ucGender);
        // Five slots with three poses each make 15.
        EXPECT_EQ(kPoses.size(), 15u);
        for (std::uint32_t uiPose : kPoses) {
            // Checks both directions: the select actor has each of these poses, and the creation
            // and game actors have none of them.
            EXPECT_EQ(spActor->GetSequence(uiPose) != nullptr,
                      kCase.eKind == CharActorKind::CHAR_SELECT)
                << uiPose;
        }
        // The creation poses: the creation actor's own; another actor has the ids its line
        // plays (102010 is the Fighter's and Cleric's seated idle).
        const std::vector<std::uint32_t> kLine = CharLineSequenceIds(kCase.uiLine);
        for (std::uint32_t uiPose : kCharCreatePoseIds) {
            // A creation pose may also be found on another actor when its id is one of that line's
            // ordinary ids, so absence is expected only for ids outside the line list.
            const bool bLined = std::count(kLine.begin(), kLine.end(), uiPose) > 0;
            EXPECT_EQ(spActor->GetSequence(uiPose) != nullptr,
                      kCase.eKind == CharActorKind::CHAR_CREATE || bLined)
                << uiPose;
        }
    }
    // The stands' ids: line 1 male slot 0 waiting, line 5 female slot 4 after being picked.
    EXPECT_EQ(CharSelectPoseIds(0, 1).front(), 10100010u);
    // Worked through: (4 + 1) x 10000000 + 200000 + 4 x 1000 + 30 = 50204030. Taking the first and
    // last entries also fixes the order, from slot 0 waiting to slot 4 after being picked.
    EXPECT_EQ(CharSelectPoseIds(4, 0).back(), 50204030u);
}

// Each mesh is made of boxes with eight corners, and each box follows a single bone. The test
// proves this from the skin data, without playing a sequence.
TEST_F(CharModelWriterTest, EachLimbBoxMovesWithItsOwnBoneOnly) {
    NiNodePtr spBody = BuildCharBody(CharBodyOptions());
    struct Case {
        const char* pcMesh;
        std::uint32_t uiBones;
    };
    const Case akCases[] = {{"Body", 3}, {"Leg", 2}, {"Shoes", 2}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcMesh);
        auto* pkMesh = NiDynamicCast<NiGeometry>(spBody->FindObjectByName(kCase.pcMesh));
        ASSERT_NE(pkMesh, nullptr);
        NiSkinData* pkData = pkMesh->GetSkinInstance()->GetSkinData();
        ASSERT_EQ(pkData->GetBoneCount(), kCase.uiBones);
        const std::uint16_t usVerts = pkMesh->GetModelData()->GetVertexCount();
        // For the body mesh this is 8 x 3 = 24 vertices.
        EXPECT_EQ(usVerts, 8u * kCase.uiBones) << "one box per bone";
        std::vector<float> kSums(usVerts, 0.0f);
        for (std::uint32_t b = 0; b < kCase.uiBones; b++) {
            const NiSkinData::BoneData& kBone = pkData->GetBoneData()[b];
            EXPECT_EQ(kBone.m_usVerts, 8u);
            for (std::uint16_t v = 0; v < kBone.m_usVerts; v++) {
                // Must stop the test before the index is used, since the same number addresses
                // kSums below.
                ASSERT_LT(kBone.m_pkBoneVertData[v].m_usVert, usVerts);
                // Vertices are numbered box by box in bone order, so dividing by 8 gives the bone:
                // vertex 17 belongs to bone 2. A vertex bound to a second bone would fail here.
                EXPECT_EQ(kBone.m_pkBoneVertData[v].m_usVert / 8, b);
                kSums[kBone.m_pkBoneVertData[v].m_usVert] += kBone.m_pkBoneVertData[v].m_fWeight;
            }
        }
        for (float fSum : kSums) {
            // Weights must add up to 1 for each vertex. A vertex that no bone lists would stay at
            // 0, and one listed twice at full weight would reach 2.
            EXPECT_FLOAT_EQ(fSum, 1.0f);
        }
    }
}

TEST_F(CharModelWriterTest, AMountsActorHoldsItsPacesAndItsSeatWhenAsked) {
    CharBodyOptions kBody;
    // The mounts are built without a face and hair, so the actor is also tried with these parts
    // left out.
    kBody.face = false;
    kBody.hairParts = 0;
    // The same body is written once with a seat and once without, under different names, so the
    // second actor does not overwrite the first.
    for (const auto& [pcModel, bChair] : {std::pair{"Horse", true}, std::pair{"Stool", false}}) {
        SCOPED_TRACE(pcModel);
        kBody.rootName = std::string(pcModel) + "Root";
        std::string kError;
        ASSERT_TRUE(WriteMountActor(m_kFolder.Path(), pcModel, kBody, bChair, kError)) << kError;
        const std::string kStem = std::string("ResChar/") + pcModel + "/" + pcModel;
        NiNodePtr spModel = Load(kStem + ".nif");
        ASSERT_NE(spModel, nullptr);
        // World transforms are computed by Update, so without it the seat's height below would not
        // yet include its parents.
        spModel->Update(0.0f);
        NiAVObject* pkChair = spModel->FindObjectByName("#Chair");
        EXPECT_EQ(pkChair != nullptr, bChair);
        if (pkChair != nullptr) {
            EXPECT_NEAR(pkChair->GetWorldTranslate().z, kMountSeatHeight, 1e-4f);
            // The seat hangs on the spine, so its height in the file is relative to that bone; the
            // check above therefore uses the world position.
            EXPECT_STREQ(pkChair->GetParent()->GetName(), "Bip01 Spine")
                << "it moves with the back";
        }
        PosedActor kActor(m_kFolder.PathOf(kStem + ".kfm"));
        ASSERT_TRUE(kActor.Loaded());
        // Each of the mount's sequences must load and must have changed the pose after a quarter
        // of a second.
        for (std::uint32_t uiId : kMountSequenceIds) {
            SCOPED_TRACE(uiId);
            const std::vector<NiMatrix3> kFirst = kActor.Pose(uiId, 0.0f);
            ASSERT_FALSE(kFirst.empty());
            EXPECT_FALSE(SamePose(kFirst, kActor.Pose(uiId, 0.25f))) << "the whole body paces";
        }
    }
}
