#pragma once

// The look tests' world: the character models of the model writer in a temporary client folder,
// the look tables and item tables written row by row as each test needs them, an effect manager
// that records what the look starts, and characters assembled from the written actors as the
// character assembles them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharLook.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

class NiTexture;

namespace looktest {

using Row = std::vector<std::uint8_t>;

void PutText(Row& rkRow, std::size_t uiOffset, const std::string& kText);
void PutU16(Row& rkRow, std::size_t uiOffset, std::uint16_t usValue);
void PutU32(Row& rkRow, std::size_t uiOffset, std::uint32_t uiValue);

// MobActorFolder
//   While it lives, the client's folders are those of a temporary client folder holding monster
//   actors (the model cache is emptied on the way in and out), so monsters and doors that tests
//   create build their models. Actors are written by model name; a "MobViewInfo.brn" row names
//   its model at offset 34 (MobViewModel writes it).
class MobActorFolder {
public:
    MobActorFolder();
    ~MobActorFolder();
    MobActorFolder(const MobActorFolder&) = delete;
    MobActorFolder& operator=(const MobActorFolder&) = delete;

    // WriteActor: the actor "ResChar\<model>\<model>.kfm" of a small body without attachment
    // slots, levels, face or hair; false on failure.
    bool WriteActor(const std::string& kModel);
    const std::string& Path() const { return m_kFolder.Path(); }

private:
    TempFolder m_kFolder;
};

// WriteBeastActor
//   MobActorFolder::WriteActor into any client folder (a CharLookTest's own, say).
bool WriteBeastActor(const std::string& kFolder, const std::string& kModel);

// One text key of a sequence a test makes.
struct TextKeySpec {
    float fTime;
    const char* pcText;
};

// SetTextKeys
//   The sequence's text keys become these.
void SetTextKeys(NiControllerSequence& rkSequence, const std::vector<TextKeySpec>& kKeys);

// MadeSequence
//   A new sequence of the name from 0 to fEnd with the cycle type (the time controller's LOOP 0,
//   CLAMP 2) and, when any are given, the text keys.
NiControllerSequencePtr MadeSequence(const char* pcName, float fEnd, std::uint32_t uiCycle,
                                     const std::vector<TextKeySpec>& kKeys = {});

// MobViewModel
//   Puts the model name into a "MobViewInfo.brn" row (offset 34).
void MobViewModel(Row& rkRow, const std::string& kModel);

// One "MobInfo.brn" row (120 bytes): id at 0, key name at 2, name at 34 ("Mob<id>" unless
// given), maximum HP at 70, walk and run speeds at 74 and 78, the NPC byte at 82, the u32s at 83
// and 87 (attack kind), the weapon kind at 91, the kind at 99 and the u32 at 104.
struct MobSpec {
    std::uint16_t id = 0;
    std::string keyName{};
    std::string name{};
    std::uint32_t maxHP = 0;
    std::uint32_t walkSpeed = 0;
    std::uint32_t runSpeed = 0;
    std::uint8_t npc = 0;
    std::uint32_t at83 = 0;
    std::uint32_t attackKind = 0;
    std::uint32_t weaponKind = 0;
    std::uint32_t kind = 0;
    std::uint32_t at104 = 0;
};
Row MobInfoRow(const MobSpec& kSpec);

// One "MobViewInfo.brn" row (200 bytes): id at 0, the model at 34 (MobViewModel), the text at 66,
// the projectile at 98 with its effect text at 102, the NPC view id at 174 and the damage-shake
// row at 178.
struct MobViewSpec {
    std::uint16_t id = 0;
    std::string model{};
    std::string at66{};
    std::uint32_t projectile = 0;
    std::string projectileEffect{};
    std::uint16_t npcView = 0;
    std::uint16_t shakeRow = 0;
};
Row MobViewInfoRow(const MobViewSpec& kSpec);

// One "ItemInfo.brn" row (382 bytes): id at 0, class at 102, equip position at 110, weapon split
// byte at 114, weapon type at 223, weapon kind at 227, dual-effect byte at 231, pet flag at 381.
struct ItemSpec {
    std::uint16_t id;
    std::uint32_t itemClass;
    std::uint32_t position;
    std::uint32_t weaponKind = 0;
    std::uint8_t dualEffect = 0;
    std::uint8_t petFlag = 0;
    std::uint32_t weaponType = 0;
    std::uint8_t split = 0;
};
Row ItemInfoRow(const ItemSpec& kSpec);

// One sub-item entry of a view row.
struct SubItemSpec {
    std::uint32_t subPosition = 0;
    std::string model = {};
    std::string texture = {};
};

// One "ItemViewInfo.brn" row (1588 bytes): id at 0, inner name at 2, model kind at 166, model
// and texture names at 170 and 202, set numbers at 234 and 238, upgrade-effect id at 534, the
// seven male sub items from 632 and female ones from 1108, the equip-type id at 1584.
struct ViewSpec {
    std::uint16_t id;
    std::string name = {};
    std::uint32_t modelKind = 1;
    std::string model = {};
    std::string texture = {};
    std::uint32_t maleSet = 0;
    std::uint32_t femaleSet = 0;
    std::uint16_t upEffect = 0;
    std::uint32_t equipType = 0;
    std::vector<SubItemSpec> maleSubItems = {};
    std::vector<SubItemSpec> femaleSubItems = {};
};
Row ItemViewRow(const ViewSpec& kSpec);

// "ItemViewEquipTypeInfo.brn" (8 bytes): u32 id, the three cover bytes, the hair-part mask.
Row EquipTypeRow(std::uint32_t uiId, bool bBody, bool bLegs, bool bShoes, std::uint8_t ucMask);

// "UpEffect.brn" (26 bytes): u16 id; the attached effect of level L at 1 + L and the texture
// effect at 13 + L for levels 2 to 12 (0xFF elsewhere).
Row UpEffectRow(std::uint16_t usId, std::uint8_t ucAttached, std::uint8_t ucTexture);

// One hair part of a "HairInfo.brn" row.
struct HairPartSpec {
    bool enabled = false;
    std::string model = {};
    std::string texture = {};
};

// "HairInfo.brn" (485 bytes): hair id at 0, the per-class values at 66 (class 1), 70 (16),
// 74 (6), 78 (11), 82 (21), the six parts at 86, 151, 216, 289, 354, 419, the untinted part
// numbers at 281 and 285.
Row HairRow(std::uint8_t ucHairId, const std::vector<HairPartSpec>& kParts,
            std::uint32_t uiUntintedA = 0, std::uint32_t uiUntintedB = 0);

// "HairColorInfo.brn" (62 bytes): colour key at 0, the detail texture name at 46.
Row HairColourRow(std::uint8_t ucKey, const std::string& kDetail);

// "FaceInfo.brn" (54 bytes): every class line and gender gets the model and texture numbers.
Row FaceRow(std::uint8_t ucModel, std::uint8_t ucTexture);

// An effect manager that records every start, removal and show.
class RecordingEffects : public CharEffectHooks {
public:
    struct Start {
        std::string name = {};
        NiNode* node;
        CharEffectId id;
    };
    CharEffectId AddEffectOnNode(const char* pcName, NiNode* pkNode) override;
    void RemoveEffect(CharEffectId uiId) override;
    void SetEffectShown(CharEffectId uiId, bool bShown, bool bRelist) override;

    // The live effects: started and not removed.
    std::vector<Start> Live() const;

    std::vector<Start> m_kStarts;
    std::vector<CharEffectId> m_kRemoved;
    std::vector<std::pair<CharEffectId, bool>> m_kShown;
};

class CharLookTest : public testing::Test {
protected:
    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    // Load
    //   Writes the rows as the holder's table and loads it.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // LoadItems
    //   "ItemInfo.brn" and "ItemViewInfo.brn" of the specs.
    void LoadItems(const std::vector<ItemSpec>& kItems, const std::vector<ViewSpec>& kViews);

    // Write / WriteScene
    //   A file or a scene file at its client-relative path.
    void Write(const std::string& kRelative, const std::string& kBytes);
    void WriteScene(const std::string& kRelative, NiNode* pkNode);

    // Assemble
    //   The game actor of the class and gender, its model under a new character root, updated,
    //   bound by the look (class and gender set first) with the bone-LOD controller stored.
    //   The model; null when the actor does not load.
    NiNode* Assemble(CharLook& rkLook, std::uint8_t ucClass, std::uint8_t ucGender);

    TempFolder m_kFolder;
    RecordingEffects m_kEffects;
    NiKFMAnimatorPtr m_spActor;
    NiNodePtr m_spCharRoot;

private:
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    CharEffectHooks* m_pkPreviousEffects = nullptr;
};

// Texturing helpers of the assertions.
NiTexture* BaseTextureOf(NiAVObject* pkObject);
NiTexture* DetailTextureOf(NiAVObject* pkObject);
// IsShown: the object and every parent up to the root are not app-culled.
bool IsShown(const NiAVObject* pkObject);

} // namespace looktest
