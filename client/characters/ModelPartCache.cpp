/*
 * Keeps loaded actors, models, body parts and textures in tables, so that a repeated request need
 * not load them again. The Insert methods store an original under a number, a packed key or a
 * path, and the Find methods look it up with the same key. Some finds return a clone that the
 * caller may change, others the shared original itself. The preloads walk fixed lists and table
 * rows to fill the tables ahead of use. Sequence tables are keyed by the address of a cached
 * actor, so they must be dropped before or together with that actor.
 */
#include "client/characters/ModelPartCache.h"

#include <cstdio>

#include "client/characters/CharClass.h"
#include "client/characters/LookTables.h"
#include "client/services/BoundedReader.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The class lines and genders the base-actor preload loads, in order.
struct ClassGender {
    std::uint8_t ucClass;
    std::uint8_t ucGender;
};
// Gender 1 is male and 0 female, as the hair choice below maps them; the male actor of each class
// comes first.
constexpr ClassGender kBaseActors[] = {{1, 1},  {1, 0},  {6, 1},  {6, 0},  {11, 1},
                                       {11, 0}, {16, 1}, {16, 0}, {21, 1}, {21, 0}};
constexpr std::uint8_t kBaseClasses[] = {1, 6, 11, 16, 21};
constexpr std::uint8_t kJokerClass = 21;

// The armour sets preloaded per class: male and female ranges, then set 255 of both genders.
struct SetRange {
    // Both ends of the range are included.
    std::uint8_t ucGender;
    std::uint16_t usFirst;
    std::uint16_t usLast;
};
// For one class this makes 4 + 13 + 1 = 18 male and 4 + 10 + 1 = 15 female sets, 33 requests in
// all.
constexpr SetRange kPreloadSets[] = {{1, 1, 4},   {0, 1, 4},     {1, 10, 22},
                                     {0, 10, 19}, {1, 255, 255}, {0, 255, 255}};

// The face texture numbers preloaded per class line and gender.
constexpr std::uint16_t kPreloadFaceTextures = 16;

// "HairInfo.brn": the per-class gender choice and the six part entries (enabled byte, model
// name after it, texture name 33 bytes after it).
struct ClassOffset {
    std::uint8_t ucClass;
    std::uint32_t uiOffset;
};
// The offsets follow the row's layout, not the class numbers: class 16 comes second, at 70. Each
// field is four bytes wide.
constexpr ClassOffset kHairClassOffsets[] = {{1, 66}, {16, 70}, {6, 74}, {11, 78}, {21, 82}};
// Entries lie 65 bytes apart, except that the fourth starts 73 after the third (216 to 289), so
// the offsets cannot be computed from the part number with one stride.
constexpr std::uint32_t kHairPartOffsets[6] = {86, 151, 216, 289, 354, 419};
// Counted from the start of an entry: for the entry at 86 the enabled byte is at 86, the model
// name at 87 and the texture name at 119.
constexpr std::uint32_t kHairModelAfter = 1;
constexpr std::uint32_t kHairTextureAfter = 33;
constexpr std::uint32_t kHairLoadsFemale = 2;
constexpr std::uint32_t kHairLoadsMale = 1;

// The transform controller's flags: bit 0 application-init timing, bit 3 active.
constexpr std::uint16_t kAppInitFlag = 0x0001;
constexpr std::uint16_t kActiveFlag = 0x0008;

constexpr const char kDamageShakeFile[] = "CharDamageShake.nif";

// CloneOf
//   A clone of a cached object, named as the original.
template <class T>
NiRefPtr<T> CloneOf(T* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    // The naming mode is a static shared by all cloning of such objects, so it is set right before
    // each clone instead of relying on what was left there.
    NiObjectNET::ms_uiCloneNaming = 1;
    return NiRefPtr<T>(static_cast<T*>(pkObject->Clone()));
}

// CloneActor
//   A clone of a cached actor, its model named as the original.
NiKFMAnimatorPtr CloneActor(NiKFMAnimator* pkActor) {
    if (pkActor == nullptr) {
        return nullptr;
    }
    NiObjectNET::ms_uiCloneNaming = 1;
    return pkActor->Clone();
}

// The local smart pointer lets go on return, so the raw result is borrowed: it lasts only while
// the table or another holder keeps a reference.
template <class T>
T* Lookup(const NiHashMap<std::uint32_t, NiRefPtr<T>>& kTable, std::uint32_t uiKey) {
    NiRefPtr<T> spValue;
    return kTable.GetAt(uiKey, spValue) ? static_cast<T*>(spValue) : nullptr;
}

template <class T>
T* Lookup(const std::map<std::string, NiRefPtr<T>>& kTable, const char* pcKey) {
    // A std::string cannot be built from a null pointer, so a null key has to be turned away
    // before the search.
    if (pcKey == nullptr) {
        return nullptr;
    }
    const auto kIt = kTable.find(pcKey);
    return kIt != kTable.end() ? static_cast<T*>(kIt->second) : nullptr;
}

// Null is not stored, so a failed load leaves no entry that would later pass for a cached one. It
// does not remove an existing entry either.
template <class T>
void Store(NiHashMap<std::uint32_t, NiRefPtr<T>>& kTable, std::uint32_t uiKey, T* pkValue) {
    if (pkValue != nullptr) {
        kTable.SetAt(uiKey, NiRefPtr<T>(pkValue));
    }
}

template <class T>
void Store(std::map<std::string, NiRefPtr<T>>& kTable, const char* pcKey, T* pkValue) {
    if (pcKey != nullptr && pkValue != nullptr) {
        kTable[pcKey] = pkValue;
    }
}

// FindTransformController
//   The first transform controller of the object, then of its children depth first.
NiTransformController* FindTransformController(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    NiTimeController* pkController =
        pkObject->GetControllerOfType(&NiTransformController::ms_kTypeRecord);
    if (pkController != nullptr) {
        return static_cast<NiTransformController*>(pkController);
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return nullptr;
    }
    // An empty child slot gives null, which the test at the top of the recursive call turns into
    // "not found".
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        if (NiTransformController* pkFound = FindTransformController(pkNode->GetAt(i))) {
            return pkFound;
        }
    }
    return nullptr;
}

// LoadNode
//   The first top-level object of a scene file when it is a node; null otherwise.
NiNodePtr LoadNode(const char* pcPath) {
    NiObjectStream kStream;
    if (!kStream.Load(pcPath) || kStream.GetObjectCount() == 0) {
        return nullptr;
    }
    // The returned smart pointer takes its reference before the local stream is destroyed, so the
    // node outlives the stream.
    return NiNodePtr(NiDynamicCast<NiNode>(kStream.GetObjectAt(0)));
}

// RowName
//   The text field of a row: up to uiLength characters or the row's end, without terminator
//   needed; empty for a missing row or field.
std::string RowName(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiLength) {
    const std::size_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (pucRow == nullptr || uiSize <= uiOffset) {
        return std::string();
    }
    const char* pcText = reinterpret_cast<const char*>(pucRow + uiOffset);
    // The row's end wins over the field length: with a row of 100 bytes, offset 87 and length 32,
    // at most 13 characters are read.
    const std::size_t uiMax = std::min<std::size_t>(uiLength, uiSize - uiOffset);
    return std::string(pcText, strnlen(pcText, uiMax));
}

} // namespace

NiNodePtr LoadModelPartNode(const char* pcPath) {
    return LoadNode(pcPath);
}

std::string ReadModelPartRowName(const std::uint8_t* pucRow, std::uint32_t uiOffset,
                                 std::uint32_t uiLength) {
    return RowName(pucRow, uiOffset, uiLength);
}

ModelPartCache& ModelPartCache::GetInstance() {
    static ModelPartCache s_kCache;
    return s_kCache;
}

ModelPartCache::ModelPartCache() = default;

// The sequences are released here, while the actors whose addresses serve as keys still exist; the
// other members follow after this body.
ModelPartCache::~ModelPartCache() {
    m_kSequenceTables.clear();
}

// The caller gets its own copy, so animating or changing it leaves the cached actor as loaded.
NiKFMAnimatorPtr ModelPartCache::FindActor(std::uint8_t ucClassId, std::uint8_t ucGender) {
    return CloneActor(FindCachedActor(ucClassId, ucGender));
}

// The class is reduced to its base class, so all classes of a line share one actor per gender. The
// last key part is 0 because an actor has no number. The pointer is the cached original, not a
// clone.
NiKFMAnimator* ModelPartCache::FindCachedActor(std::uint8_t ucClassId,
                                               std::uint8_t ucGender) const {
    return Lookup(m_kActors, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, 0));
}

NiKFMAnimatorPtr ModelPartCache::FindMobActor(std::uint32_t uiMobId) {
    return CloneActor(Lookup(m_kMobActors, uiMobId));
}

NiKFMAnimatorPtr ModelPartCache::FindRidingActor(std::uint32_t uiRidingId) {
    return CloneActor(Lookup(m_kRidingActors, uiRidingId));
}

// Unlike actors and faces, sets are keyed by the class id as given. A caller must pass the same id
// the set was stored with, and it receives the shared parts, not a copy.
CharBodyParts* ModelPartCache::FindSetParts(std::uint8_t ucClassId, std::uint8_t ucGender,
                                            std::uint16_t usSetNo) const {
    return Lookup(m_kSets, ClassGenderKey(ucClassId, ucGender, usSetNo));
}

NiNodePtr ModelPartCache::FindHouseModel(std::uint32_t uiHouseId) {
    return CloneOf(Lookup(m_kHouseModels, uiHouseId));
}

// The key takes the class id unreduced here too, together with gender, hair and part.
NiNodePtr ModelPartCache::FindHairPart(std::uint8_t ucClassId, std::uint8_t ucGender,
                                       std::uint8_t ucHairId, std::uint8_t ucPart) {
    return CloneOf(Lookup(m_kHairParts, HairPartKey(ucClassId, ucGender, ucHairId, ucPart)));
}

NiNodePtr ModelPartCache::FindFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender,
                                        std::uint16_t usNo) {
    return CloneOf(
        Lookup(m_kFaceModels, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo)));
}

NiNodePtr ModelPartCache::FindItemModel(std::uint8_t ucGender, std::uint16_t usItemId) {
    return CloneOf(Lookup(m_kItemModels, ItemModelKey(ucGender, usItemId)));
}

NiNodePtr ModelPartCache::FindQuestSignModel(std::uint32_t uiKind) {
    return CloneOf(Lookup(m_kQuestSigns, uiKind));
}

// Returns the shared original; a change made through this pointer is seen by every other user of
// the effect.
NiNode* ModelPartCache::FindUpgradeTexEffect(std::uint32_t uiNo) const {
    return Lookup(m_kUpgradeTexEffects, uiNo);
}

NiTexture* ModelPartCache::FindHairDetailTexture(std::uint32_t uiColourId) const {
    return Lookup(m_kHairDetailTextures, uiColourId);
}

// Shares the cached texture and reduces the class to its line, whereas the texture finds by path
// or name below return clones.
NiTexture* ModelPartCache::FindFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                           std::uint16_t usNo) const {
    return Lookup(m_kFaceTextures, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo));
}

NiTexture* ModelPartCache::FindEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                          std::uint16_t usNo) const {
    return Lookup(m_kEyeTextures, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo));
}

// Keyed by the class id as given, in step with InsertSetTexture.
NiTexture* ModelPartCache::FindSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                          std::uint16_t usItemId) const {
    return Lookup(m_kSetTextures, ClassGenderKey(ucClassId, ucGender, usItemId));
}

// The path must match the stored text exactly, including case and separators; null finds nothing.
NiNodePtr ModelPartCache::FindGenderedModel(const char* pcPath) {
    return CloneOf(Lookup(m_kGenderedModels, pcPath));
}

NiTexturePtr ModelPartCache::FindGenderedTexture(const char* pcPath) {
    return CloneOf(Lookup(m_kGenderedTextures, pcPath));
}

NiTexturePtr ModelPartCache::FindItemTexture(const char* pcKey) {
    return CloneOf(Lookup(m_kItemTextures, pcKey));
}

NiTexturePtr ModelPartCache::FindHouseTexture(const char* pcName) {
    return CloneOf(Lookup(m_kHouseTextures, pcName));
}

NiTexturePtr ModelPartCache::FindHairPartTexture(const char* pcPath) {
    return CloneOf(Lookup(m_kHairPartTextures, pcPath));
}

void ModelPartCache::InsertActor(std::uint8_t ucClassId, std::uint8_t ucGender,
                                 NiKFMAnimator* pkActor) {
    // A replaced actor's sequences go with it.
    if (NiKFMAnimator* pkOld = FindCachedActor(ucClassId, ucGender); pkOld != pkActor) {
        // This has to come before the store, which may free the old actor: its address could then
        // be reused, and a new actor would pick up the old sequences. Inserting the same actor
        // again keeps its sequences.
        m_kSequenceTables.erase(pkOld);
    }
    Store(m_kActors, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, 0), pkActor);
}

void ModelPartCache::InsertMobActor(std::uint32_t uiMobId, NiKFMAnimator* pkActor) {
    Store(m_kMobActors, uiMobId, pkActor);
}

void ModelPartCache::InsertRidingActor(std::uint32_t uiRidingId, NiKFMAnimator* pkActor) {
    Store(m_kRidingActors, uiRidingId, pkActor);
}

void ModelPartCache::InsertSetParts(std::uint8_t ucClassId, std::uint8_t ucGender,
                                    std::uint16_t usSetNo, CharBodyParts* pkParts) {
    Store(m_kSets, ClassGenderKey(ucClassId, ucGender, usSetNo), pkParts);
}

void ModelPartCache::InsertHouseModel(std::uint32_t uiHouseId, NiNode* pkModel) {
    Store(m_kHouseModels, uiHouseId, pkModel);
}

void ModelPartCache::InsertHairPart(std::uint8_t ucClassId, std::uint8_t ucGender,
                                    std::uint8_t ucHairId, std::uint8_t ucPart, NiNode* pkModel) {
    Store(m_kHairParts, HairPartKey(ucClassId, ucGender, ucHairId, ucPart), pkModel);
}

// Reduces the class exactly as FindFaceModel does; changing one side alone would make stored faces
// impossible to find.
void ModelPartCache::InsertFaceModel(std::uint8_t ucClassId, std::uint8_t ucGender,
                                     std::uint16_t usNo, NiNode* pkModel) {
    Store(m_kFaceModels, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo), pkModel);
}

void ModelPartCache::InsertItemModel(std::uint8_t ucGender, std::uint16_t usItemId,
                                     NiNode* pkModel) {
    Store(m_kItemModels, ItemModelKey(ucGender, usItemId), pkModel);
}

void ModelPartCache::InsertQuestSignModel(std::uint32_t uiKind, NiNode* pkModel) {
    Store(m_kQuestSigns, uiKind, pkModel);
}

void ModelPartCache::InsertUpgradeTexEffect(std::uint32_t uiNo, NiNode* pkEffect) {
    Store(m_kUpgradeTexEffects, uiNo, pkEffect);
}

void ModelPartCache::InsertHairDetailTexture(std::uint32_t uiColourId, NiTexture* pkTexture) {
    Store(m_kHairDetailTextures, uiColourId, pkTexture);
}

void ModelPartCache::InsertFaceTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                       std::uint16_t usNo, NiTexture* pkTexture) {
    Store(m_kFaceTextures, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo), pkTexture);
}

void ModelPartCache::InsertEyeTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                      std::uint16_t usNo, NiTexture* pkTexture) {
    Store(m_kEyeTextures, ClassGenderKey(GetBaseClassId(ucClassId), ucGender, usNo), pkTexture);
}

void ModelPartCache::InsertSetTexture(std::uint8_t ucClassId, std::uint8_t ucGender,
                                      std::uint16_t usItemId, NiTexture* pkTexture) {
    Store(m_kSetTextures, ClassGenderKey(ucClassId, ucGender, usItemId), pkTexture);
}

void ModelPartCache::InsertGenderedModel(const char* pcPath, NiNode* pkModel) {
    Store(m_kGenderedModels, pcPath, pkModel);
}

void ModelPartCache::InsertGenderedTexture(const char* pcPath, NiTexture* pkTexture) {
    Store(m_kGenderedTextures, pcPath, pkTexture);
}

void ModelPartCache::InsertItemTexture(const char* pcKey, NiTexture* pkTexture) {
    Store(m_kItemTextures, pcKey, pkTexture);
}

void ModelPartCache::InsertHouseTexture(const char* pcName, NiTexture* pkTexture) {
    Store(m_kHouseTextures, pcName, pkTexture);
}

void ModelPartCache::InsertHairPartTexture(const char* pcPath, NiTexture* pkTexture) {
    Store(m_kHairPartTextures, pcPath, pkTexture);
}

// Null means either that no actor is cached or that the actor has no table yet. The pointer leads
// into the cache, so it must not be kept across InsertActor, FlushActors or ReleaseAll, which can
// erase the entry.
const ModelPartCache::SequenceTable* ModelPartCache::GetSequenceTable(std::uint8_t ucClassId,
                                                                      std::uint8_t ucGender) const {
    const NiKFMAnimator* pkActor = FindCachedActor(ucClassId, ucGender);
    if (pkActor == nullptr) {
        return nullptr;
    }
    const auto kIt = m_kSequenceTables.find(pkActor);
    return kIt != m_kSequenceTables.end() ? &kIt->second : nullptr;
}

// Returns a clone, so a caller can attach and play the sequence without touching the cached one.
// An uncached actor, a missing table and an unknown id all give null.
NiControllerSequencePtr ModelPartCache::FindSequence(std::uint8_t ucClassId, std::uint8_t ucGender,
                                                     std::uint32_t uiSequenceId) const {
    const SequenceTable* pkTable = GetSequenceTable(ucClassId, ucGender);
    if (pkTable == nullptr) {
        return nullptr;
    }
    const auto kIt = pkTable->find(uiSequenceId);
    return kIt != pkTable->end() ? CloneOf(static_cast<NiControllerSequence*>(kIt->second))
                                 : nullptr;
}

bool ModelPartCache::PreloadBaseActors() {
    // Counts attempts, so a run that fails below is included.
    m_uiBaseActorPreloads++;
    if (!LoadDamageShake()) {
        return false;
    }
    for (const ClassGender& kEntry : kBaseActors) {
        // The result is only tested for success; the body parts are bound to the cached original
        // fetched next, not to this returned actor.
        if (GetCharActor(kEntry.ucClass, kEntry.ucGender, ACTOR_GAME) == nullptr) {
            return false;
        }
        NiKFMAnimator* pkActor = FindCachedActor(kEntry.ucClass, kEntry.ucGender);
        NiNode* pkModel =
            pkActor != nullptr ? NiDynamicCast<NiNode>(pkActor->GetModelRoot()) : nullptr;
        CharBodyPartsPtr spParts = new CharBodyParts;
        // The first failure ends the preload, but actors and sets stored by earlier rounds stay in
        // the cache.
        if (!spParts->Bind(pkModel)) {
            return false;
        }
        // The Joker's own body is its set 1; set 0 of that line is the separate Joker file.
        const std::uint16_t usSet = kEntry.ucClass == kJokerClass ? 1 : 0;
        // For example, {1, 1} is stored as set 0 of class 1, and {21, 1} as set 1 of class 21.
        InsertSetParts(kEntry.ucClass, kEntry.ucGender, usSet, spParts);
    }
    return true;
}

// The calls are made to warm the cache and their results are ignored, so a set that cannot be
// loaded does not stop the others and the method returns true regardless.
bool ModelPartCache::PreloadSets(std::uint8_t ucClassId) {
    for (const SetRange& kRange : kPreloadSets) {
        for (std::uint32_t uiSet = kRange.usFirst; uiSet <= kRange.usLast; uiSet++) {
            GetSetParts(ucClassId, kRange.ucGender, static_cast<std::uint16_t>(uiSet));
        }
    }
    return true;
}

// Fails only when the hair table's holder is missing. Rows, classes and parts that cannot be read
// are skipped one by one, so a short row still yields the parts it does contain.
bool ModelPartCache::PreloadHairParts() {
    const HairInfoHolder* pkHolder = HairInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return false;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t uiRow = 0; uiRow < kTable.GetRecordCount(); uiRow++) {
        const std::uint8_t* pucRow = kTable.GetRecord(uiRow);
        BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
        std::uint8_t ucHairId = 0;
        if (pucRow == nullptr || !kReader.U8(ucHairId)) {
            continue;
        }
        for (const ClassOffset& kClass : kHairClassOffsets) {
            std::uint32_t uiChoice = 0;
            // A fresh reader for each field keeps an earlier seek or failed read from affecting
            // this one.
            BoundedReader kField = DataTable::GetRecordReaderOf(pucRow);
            if (!kField.Seek(kClass.uiOffset) || !kField.U32(uiChoice)) {
                continue;
            }
            std::uint8_t ucGender = 0;
            if (uiChoice == kHairLoadsFemale) {
                ucGender = 0;
            } else if (uiChoice == kHairLoadsMale) {
                ucGender = 1;
            } else {
                // Any other value, 0 included, loads no hair for this class; a row can thus serve
                // some classes and not others.
                continue;
            }
            for (std::uint8_t ucPart = 0; ucPart < 6; ucPart++) {
                const std::uint32_t uiEntry = kHairPartOffsets[ucPart];
                BoundedReader kEnabled = DataTable::GetRecordReaderOf(pucRow);
                std::uint8_t ucEnabled = 0;
                // An entry beyond the row's end counts as disabled.
                if (!kEnabled.Seek(uiEntry) || !kEnabled.U8(ucEnabled) || ucEnabled == 0) {
                    continue;
                }
                const std::string kModel =
                    RowName(pucRow, uiEntry + kHairModelAfter, kTableNameLength);
                // A dash stands for "no model" in the table, so it must not be taken for a file
                // name.
                if (kModel.empty() || kModel == "-") {
                    continue;
                }
                const std::string kTexture =
                    RowName(pucRow, uiEntry + kHairTextureAfter, kTableNameLength);
                // The texture name may be empty and is passed on as it is; only the model name
                // decides whether the part is requested.
                GetHairPart(kClass.ucClass, ucGender, ucHairId, ucPart, kModel.c_str(),
                            kTexture.c_str());
            }
        }
    }
    return true;
}

// Five classes, two genders and the numbers 0 to 15 make 160 requests. Their results are ignored,
// so a missing texture is no failure.
bool ModelPartCache::PreloadFaceTextures() {
    for (std::uint8_t ucClass : kBaseClasses) {
        for (std::uint8_t ucGender : {std::uint8_t{1}, std::uint8_t{0}}) {
            for (std::uint16_t usNo = 0; usNo < kPreloadFaceTextures; usNo++) {
                GetFaceTexture(ucClass, ucGender, usNo);
            }
        }
    }
    return true;
}

bool ModelPartCache::PreloadGameParts() {
    for (std::uint8_t ucClass : kBaseClasses) {
        if (!PreloadSets(ucClass)) {
            return false;
        }
    }
    // PreloadSets and PreloadFaceTextures return true in every case, so in practice a missing hair
    // table is what ends the preload here, before the face textures and the house model.
    if (!PreloadHairParts() || !PreloadFaceTextures()) {
        return false;
    }
    GetHouseModel(0);
    return true;
}

// Drops only the class actors and their sequences. Mob and riding actors, body part sets and
// textures stay cached.
void ModelPartCache::FlushActors() {
    m_uiFlushes++;
    // Cleared together with the actors, since a leftover table would be keyed by an address that a
    // later actor might receive.
    m_kSequenceTables.clear();
    m_kActors.RemoveAll();
}

// Drops the cache's own references. Clones already handed out live on with their holders, but
// borrowed pointers from the finds that return originals must not be used afterwards unless their
// user holds a reference too.
void ModelPartCache::ReleaseAll() {
    m_kSequenceTables.clear();
    m_kActors.RemoveAll();
    m_kMobActors.RemoveAll();
    m_kRidingActors.RemoveAll();
    m_kSets.RemoveAll();
    m_kHouseModels.RemoveAll();
    m_kHairParts.RemoveAll();
    m_kFaceModels.RemoveAll();
    m_kItemModels.RemoveAll();
    m_kQuestSigns.RemoveAll();
    m_kUpgradeTexEffects.RemoveAll();
    m_kHairDetailTextures.RemoveAll();
    m_kFaceTextures.RemoveAll();
    m_kEyeTextures.RemoveAll();
    m_kSetTextures.RemoveAll();
    m_kGenderedModels.clear();
    m_kGenderedTextures.clear();
    m_kItemTextures.clear();
    m_kHouseTextures.clear();
    m_kHairPartTextures.clear();
    if (m_spDamageShakeCtrl != nullptr) {
        // Detaches the controller while its node still exists; if something else still holds the
        // controller, it would otherwise point at a node that is gone.
        m_spDamageShakeCtrl->SetTarget(nullptr);
    }
    m_spDamageShakeCtrl = nullptr;
    m_spDamageShakeNode = nullptr;
}

bool ModelPartCache::LoadDamageShake() {
    char acPath[kPartPathSize];
    // snprintf returns the length the full path needs, so a result equal to the buffer size
    // already means that the last character was cut off.
    if (std::snprintf(acPath, sizeof(acPath), "%s%s", GetCtrlDir(), kDamageShakeFile) >=
        static_cast<int>(sizeof(acPath))) {
        return false;
    }
    NiNodePtr spScene = LoadNode(acPath);
    NiTransformController* pkController = FindTransformController(spScene);
    if (pkController == nullptr) {
        return false;
    }
    // Taking this reference keeps the controller alive after the loaded scene is released at the
    // end of the method.
    m_spDamageShakeCtrl = pkController;
    // Sets bit 0 and clears bit 3, leaving the others alone: 0x000C becomes 0x000D and then
    // 0x0005. The controller therefore starts out inactive.
    m_spDamageShakeCtrl->SetFlags(static_cast<std::uint16_t>(
        (m_spDamageShakeCtrl->GetFlags() | kAppInitFlag) & ~kActiveFlag));
    m_spDamageShakeNode = new NiNode;
    // Moves the controller from the loaded scene to an empty node of the cache's own, so its
    // motion acts on that node and the scene is no longer needed.
    m_spDamageShakeCtrl->SetTarget(m_spDamageShakeNode);
    return true;
}

// Looks in the cache first and loads the file only on a miss. A failed load is not remembered, so
// the next call for that kind tries the file again.
NiNodePtr ModelPartCache::GetQuestSign(std::uint32_t uiKind) {
    if (NiNodePtr spCached = FindQuestSignModel(uiKind)) {
        return spCached;
    }
    const char* pcFile = nullptr;
    switch (uiKind) {
    // Kinds 4 and 5 share a file but are cached under their own numbers, so the file is loaded
    // once for each.
    case 4:
    case 5:
        pcFile = "GetQuest.nif";
        break;
    case 6:
        pcFile = "IngQuest.nif";
        break;
    case 8:
        pcFile = "FinQuest.nif";
        break;
    default:
        // Other kinds have no sign and leave before any file is opened.
        return nullptr;
    }
    char acPath[kPartPathSize];
    if (std::snprintf(acPath, sizeof(acPath), "%s%s", GetDataDir(), pcFile) >=
        static_cast<int>(sizeof(acPath))) {
        return nullptr;
    }
    NiNodePtr spSign = LoadNode(acPath);
    if (spSign == nullptr) {
        return nullptr;
    }
    InsertQuestSignModel(uiKind, spSign);
    // Goes back through the find so that the first caller also gets a clone, and the original just
    // stored stays unchanged.
    return FindQuestSignModel(uiKind);
}
