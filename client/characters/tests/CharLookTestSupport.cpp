/*
 * Builds what the character tests run on: table rows as raw bytes, actors and scenes written to a
 * test folder, and a recorder for effect calls. The row builders start from a filled buffer and
 * write the spec's fields at fixed offsets, which the table holders then load. CharLookTest
 * redirects the client directories, the image converter, the model cache and the effect hooks in
 * SetUp and puts them back in TearDown. Assemble then takes an actor from the cache and binds a
 * look to it.
 */
#include "client/characters/tests/CharLookTestSupport.h"

#include "engine/animation/NiTextKeyExtraData.h"

#include <algorithm>
#include <cstring>

#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleLookTables.h"

namespace looktest {

namespace {

constexpr int kTexturingProperty = 8;

// Entries beyond kSubItemEntries are dropped so that they cannot run into the fields behind the
// list. Within an entry the number takes 4 bytes and the model 32, which puts the texture at 36.
void PutSubItems(Row& rkRow, std::size_t uiOffset, const std::vector<SubItemSpec>& kEntries) {
    for (std::size_t ui = 0; ui < kEntries.size() && ui < kSubItemEntries; ui++) {
        const std::size_t uiEntry = uiOffset + ui * kSubItemEntrySize;
        PutU32(rkRow, uiEntry, kEntries[ui].subPosition);
        PutText(rkRow, uiEntry + 4, kEntries[ui].model);
        PutText(rkRow, uiEntry + 36, kEntries[ui].texture);
    }
}

// Returns null when the object has no texturing property, no map in the slot or no texture in the
// map, so a test can compare the result directly. The object itself must not be null.
NiTexture* MapTexture(NiAVObject* pkObject, std::uint32_t uiSlot) {
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(kTexturingProperty));
    NiTexturingProperty::Map* pkMap =
        pkTexturing != nullptr ? pkTexturing->GetMap(uiSlot) : nullptr;
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

} // namespace

// Copies at most 32 bytes and writes no terminator. A shorter text ends properly because the row
// was zero-filled before, and a text of 32 or more fills the field to its last byte. The row must
// reach past the offset by the copied length, as nothing checks it.
void PutText(Row& rkRow, std::size_t uiOffset, const std::string& kText) {
    std::memcpy(rkRow.data() + uiOffset, kText.data(), std::min<std::size_t>(kText.size(), 32));
}

void PutU16(Row& rkRow, std::size_t uiOffset, std::uint16_t usValue) {
    LittleEndian::StoreU16(rkRow.data() + uiOffset, usValue);
}

void PutU32(Row& rkRow, std::size_t uiOffset, std::uint32_t uiValue) {
    LittleEndian::StoreU32(rkRow.data() + uiOffset, uiValue);
}

Row ItemInfoRow(const ItemSpec& kSpec) {
    Row kRow(382, 0);
    PutU16(kRow, 0, kSpec.id);
    PutText(kRow, 2, "Item" + std::to_string(kSpec.id));
    PutU32(kRow, kItemClassOffset, kSpec.itemClass);
    PutU32(kRow, 106, 1);
    PutU32(kRow, kItemEquipPosOffset, kSpec.position);
    kRow[114] = kSpec.split;
    PutU32(kRow, 223, kSpec.weaponType);
    PutU32(kRow, kItemWeaponKindOffset, kSpec.weaponKind);
    kRow[kItemDualEffectOffset] = kSpec.dualEffect;
    kRow[kItemPetFlagOffset] = kSpec.petFlag;
    return kRow;
}

Row ItemViewRow(const ViewSpec& kSpec) {
    Row kRow(1588, 0);
    PutU16(kRow, 0, kSpec.id);
    PutText(kRow, 2, kSpec.name);
    PutU32(kRow, kViewModelKindOffset, kSpec.modelKind);
    // The model's 32 bytes end at 202, where the texture begins, so a model name of 32 characters
    // would run straight into the texture name.
    PutText(kRow, 170, kSpec.model);
    PutText(kRow, 202, kSpec.texture);
    PutU32(kRow, kViewMaleSetOffset, kSpec.maleSet);
    PutU32(kRow, kViewFemaleSetOffset, kSpec.femaleSet);
    PutU16(kRow, kViewUpEffectOffset, kSpec.upEffect);
    PutSubItems(kRow, kViewMaleSubItemsOffset, kSpec.maleSubItems);
    PutSubItems(kRow, kViewFemaleSubItemsOffset, kSpec.femaleSubItems);
    PutU32(kRow, kViewEquipTypeOffset, kSpec.equipType);
    return kRow;
}

Row EquipTypeRow(std::uint32_t uiId, bool bBody, bool bLegs, bool bShoes, std::uint8_t ucMask) {
    Row kRow(8, 0);
    PutU32(kRow, 0, uiId);
    kRow[4] = bBody ? 1 : 0;
    kRow[5] = bLegs ? 1 : 0;
    kRow[6] = bShoes ? 1 : 0;
    kRow[7] = ucMask;
    return kRow;
}

Row UpEffectRow(std::uint16_t usId, std::uint8_t ucAttached, std::uint8_t ucTexture) {
    // Filled with kNoUpEffect instead of zero, so whatever the loop does not set means no effect.
    // Levels 2 to 12 receive the given values, and levels 0 and 1 are not written.
    Row kRow(26, kNoUpEffect);
    PutU16(kRow, 0, usId);
    for (std::size_t uiLevel = 2; uiLevel <= 12; uiLevel++) {
        kRow[kUpEffectAttachedBase + uiLevel] = ucAttached;
        kRow[kUpEffectTextureBase + uiLevel] = ucTexture;
    }
    return kRow;
}

Row HairRow(std::uint8_t ucHairId, const std::vector<HairPartSpec>& kParts,
            std::uint32_t uiUntintedA, std::uint32_t uiUntintedB) {
    // A part is 65 bytes: a flag, 32 for the model and 32 for the texture, hence 86, 151 and 216.
    // The third part ends at 281, where the two untinted values take 8 bytes, so the fourth starts
    // at 289.
    static constexpr std::size_t kPartOffsets[kHairPartCount] = {86, 151, 216, 289, 354, 419};
    Row kRow(485, 0);
    kRow[0] = ucHairId;
    for (std::size_t uiClass = 0; uiClass < 5; uiClass++) {
        // Five values of 4 bytes from 66 fill the space up to 86, where the first part begins.
        PutU32(kRow, 66 + uiClass * 4, 3);
    }
    for (std::size_t ui = 0; ui < kParts.size() && ui < kHairPartCount; ui++) {
        kRow[kPartOffsets[ui]] = kParts[ui].enabled ? 1 : 0;
        PutText(kRow, kPartOffsets[ui] + 1, kParts[ui].model);
        PutText(kRow, kPartOffsets[ui] + 33, kParts[ui].texture);
    }
    PutU32(kRow, 281, uiUntintedA);
    PutU32(kRow, 285, uiUntintedB);
    return kRow;
}

Row HairColourRow(std::uint8_t ucKey, const std::string& kDetail) {
    Row kRow(62, 0);
    kRow[0] = ucKey;
    // The text starts at 46 in a row of 62 bytes. Cutting it to 15 characters keeps the copy
    // inside the row and leaves byte 61 zero as the terminator; an uncut text could write past the
    // end.
    PutText(kRow, 46, kDetail.substr(0, 15));
    return kRow;
}

Row FaceRow(std::uint8_t ucModel, std::uint8_t ucTexture) {
    Row kRow(54, 0);
    // Ten pairs from 34 to 53 all get the same model and texture, so the result does not depend on
    // which pair is looked up.
    for (std::size_t ui = 34; ui < 54; ui += 2) {
        kRow[ui] = ucModel;
        kRow[ui + 1] = ucTexture;
    }
    return kRow;
}

CharEffectId RecordingEffects::AddEffectOnNode(const char* pcName, NiNode* pkNode) {
    // Ids count up from 1 and are not reused, because m_kStarts keeps its entries after a removal.
    // The first effect gets 1 and the second 2, whatever was removed in between.
    const CharEffectId uiId = static_cast<CharEffectId>(m_kStarts.size() + 1);
    m_kStarts.push_back({pcName != nullptr ? pcName : "", pkNode, uiId});
    return uiId;
}

void RecordingEffects::RemoveEffect(CharEffectId uiId) {
    m_kRemoved.push_back(uiId);
}

void RecordingEffects::SetEffectShown(CharEffectId uiId, bool bShown, bool /*bRelist*/) {
    m_kShown.emplace_back(uiId, bShown);
}

// Filters the starts by the recorded removals and keeps their order. Hiding an effect does not
// take it off this list, since SetEffectShown records into a list of its own.
std::vector<RecordingEffects::Start> RecordingEffects::Live() const {
    std::vector<Start> kLive;
    for (const Start& kStart : m_kStarts) {
        if (std::find(m_kRemoved.begin(), m_kRemoved.end(), kStart.id) == m_kRemoved.end()) {
            kLive.push_back(kStart);
        }
    }
    return kLive;
}

MobActorFolder::MobActorFolder() {
    NiInit();
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    // The cache is shared by the whole process. Parts kept from an earlier test's folder would
    // otherwise be handed out in place of this folder's files.
    ModelPartCache::GetInstance().ReleaseAll();
}

MobActorFolder::~MobActorFolder() {
    ModelPartCache::GetInstance().ReleaseAll();
    InitClientDirectories();
}

bool WriteBeastActor(const std::string& kFolder, const std::string& kModel) {
    CharBodyOptions kOptions;
    kOptions.levels = false;
    kOptions.boneLod = false;
    kOptions.face = false;
    kOptions.eyeShape = false;
    kOptions.hairParts = 0;
    kOptions.light = false;
    // A plain beast: no attachment slots (so no chest or hand nodes either).
    kOptions.skipSlots.assign(std::begin(kCharSlotNames), std::end(kCharSlotNames));
    std::string kError;
    const bool bWritten = WriteCreatureActor(kFolder, kModel, kOptions, kError);
    // Reports a failure with the writer's message but does not stop, so the caller still receives
    // false and can decide whether to go on.
    EXPECT_TRUE(bWritten) << kError;
    return bWritten;
}

bool MobActorFolder::WriteActor(const std::string& kModel) {
    return WriteBeastActor(m_kFolder.Path(), kModel);
}

void SetTextKeys(NiControllerSequence& rkSequence, const std::vector<TextKeySpec>& kKeys) {
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    std::vector<NiTextKey> kMade(kKeys.size());
    for (std::size_t i = 0; i < kKeys.size(); i++) {
        kMade[i].SetTime(kKeys[i].fTime);
        kMade[i].SetText(kKeys[i].pcText);
    }
    spKeys->SetKeys(kMade.data(), static_cast<std::uint32_t>(kMade.size()));
    rkSequence.SetTextKeys(spKeys);
}

NiControllerSequencePtr MadeSequence(const char* pcName, float fEnd, std::uint32_t uiCycle,
                                     const std::vector<TextKeySpec>& kKeys) {
    NiControllerSequencePtr spSequence = new NiControllerSequence(pcName, 0, 1);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(fEnd);
    spSequence->SetCycleType(uiCycle);
    // With no keys given, the sequence gets no text key object at all, which is a different state
    // from having an empty one.
    if (!kKeys.empty()) {
        SetTextKeys(*spSequence, kKeys);
    }
    return spSequence;
}

void MobViewModel(Row& rkRow, const std::string& kModel) {
    PutText(rkRow, 34, kModel);
}

Row MobInfoRow(const MobSpec& kSpec) {
    Row kRow(120, 0);
    PutU16(kRow, 0, kSpec.id);
    PutText(kRow, 2, kSpec.keyName);
    // An empty name is replaced by one made from the id, so a spec with id 40 and no name gives
    // "Mob40" and rows stay distinguishable.
    PutText(kRow, 34, kSpec.name.empty() ? "Mob" + std::to_string(kSpec.id) : kSpec.name);
    PutU32(kRow, 70, kSpec.maxHP);
    PutU32(kRow, 74, kSpec.walkSpeed);
    PutU32(kRow, 78, kSpec.runSpeed);
    kRow[82] = kSpec.npc;
    PutU32(kRow, 83, kSpec.at83);
    PutU32(kRow, 87, kSpec.attackKind);
    PutU32(kRow, 91, kSpec.weaponKind);
    PutU32(kRow, 99, kSpec.kind);
    PutU32(kRow, 104, kSpec.at104);
    return kRow;
}

Row MobViewInfoRow(const MobViewSpec& kSpec) {
    Row kRow(200, 0);
    PutU16(kRow, 0, kSpec.id);
    MobViewModel(kRow, kSpec.model);
    PutText(kRow, 66, kSpec.at66);
    PutU32(kRow, 98, kSpec.projectile);
    PutText(kRow, 102, kSpec.projectileEffect);
    PutU16(kRow, 174, kSpec.npcView);
    PutU16(kRow, 178, kSpec.shakeRow);
    return kRow;
}

void CharLookTest::SetUpTestSuite() {
    NiInit();
}

void CharLookTest::SetUp() {
    ASSERT_TRUE(m_kFolder.IsValid());
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
    // Read before the next line replaces it, because TearDown has to give the same converter back
    // to whatever runs afterwards.
    m_spPreviousConverter = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    ModelPartCache::GetInstance().ReleaseAll();
    m_pkPreviousEffects = SetCharEffectHooks(&m_kEffects);
    TableWriter kClasses = BuildSampleClassNames(ClassNameHolder::kVersion, 26);
    const std::string kPath = m_kFolder.PathOf("ClassName.brn");
    ASSERT_TRUE(kClasses.Write(kPath));
    ASSERT_TRUE(ClassNameHolder::Load(kPath.c_str()));
    std::string kError;
    ASSERT_TRUE(WriteCharacterModels(m_kFolder.Path(), kError)) << kError;
}

void CharLookTest::TearDown() {
    // The actor and the root are released before the cache and the tables, so the fixture holds no
    // model while those are being emptied.
    m_spActor = nullptr;
    m_spCharRoot = nullptr;
    ModelPartCache::GetInstance().ReleaseAll();
    SetCharEffectHooks(m_pkPreviousEffects);
    ClassNameHolder::ReleaseInstance();
    // Not every test loads these tables. They are released regardless, so that rows from one test
    // cannot be found by the next.
    ItemInfoHolder::ReleaseInstance();
    ItemViewInfoHolder::ReleaseInstance();
    ItemViewEquipTypeInfoHolder::ReleaseInstance();
    UpEffectHolder::ReleaseInstance();
    HairInfoHolder::ReleaseInstance();
    HairColorInfoHolder::ReleaseInstance();
    FaceInfoHolder::ReleaseInstance();
    NiImageConverter::SetImageConverter(m_spPreviousConverter);
    InitClientDirectories();
}

void CharLookTest::LoadItems(const std::vector<ItemSpec>& kItems,
                             const std::vector<ViewSpec>& kViews) {
    std::vector<Row> kInfoRows;
    for (const ItemSpec& kSpec : kItems) {
        kInfoRows.push_back(ItemInfoRow(kSpec));
    }
    std::vector<Row> kViewRows;
    for (const ViewSpec& kSpec : kViews) {
        kViewRows.push_back(ItemViewRow(kSpec));
    }
    Load<ItemInfoHolder>(kInfoRows);
    Load<ItemViewInfoHolder>(kViewRows);
}

void CharLookTest::Write(const std::string& kRelative, const std::string& kBytes) {
    std::string kError;
    ASSERT_TRUE(WriteClientFile(m_kFolder.Path(), kRelative, kBytes, kError)) << kError;
}

void CharLookTest::WriteScene(const std::string& kRelative, NiNode* pkNode) {
    std::string kError;
    ASSERT_TRUE(WriteSceneFile(m_kFolder.Path(), kRelative, {pkNode}, kError)) << kError;
}

// Returns a plain pointer into the model, which the fixture keeps alive through m_spActor and
// m_spCharRoot. A second call replaces both, and TearDown clears them, so the pointer should not
// be used after either. Null means that there was no actor for the class and gender or that its
// root is not a node.
NiNode* CharLookTest::Assemble(CharLook& rkLook, std::uint8_t ucClass, std::uint8_t ucGender) {
    m_spActor = ModelPartCache::GetInstance().GetCharActor(ucClass, ucGender, ACTOR_GAME);
    if (m_spActor == nullptr) {
        return nullptr;
    }
    NiNode* pkModel = NiDynamicCast<NiNode>(m_spActor->GetModelRoot());
    if (pkModel == nullptr) {
        return nullptr;
    }
    m_spCharRoot = new NiNode;
    m_spCharRoot->AttachChild(pkModel);
    // The model is updated under its new parent before the look is bound, so its nodes have
    // current world transforms by then.
    m_spCharRoot->Update(0.0f);
    rkLook.m_ucClass = ucClass;
    rkLook.m_ucGender = ucGender;
    rkLook.BindModel(pkModel);
    rkLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(pkModel);
    return pkModel;
}

NiTexture* BaseTextureOf(NiAVObject* pkObject) {
    return MapTexture(pkObject, NiTexturingProperty::BASE_INDEX);
}

NiTexture* DetailTextureOf(NiAVObject* pkObject) {
    return MapTexture(pkObject, NiTexturingProperty::DETAIL_INDEX);
}

// An object counts as hidden when it or any ancestor is culled, so looking at its own flag would
// miss a hidden parent. For a null object the loop does not run and the answer is true, so callers
// should check the pointer first.
bool IsShown(const NiAVObject* pkObject) {
    for (const NiAVObject* pkWalk = pkObject; pkWalk != nullptr; pkWalk = pkWalk->GetParent()) {
        if (pkWalk->GetAppCulled()) {
            return false;
        }
    }
    return true;
}

} // namespace looktest
