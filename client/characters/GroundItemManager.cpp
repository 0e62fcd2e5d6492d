/*
 * Keeps the items lying on the ground, each as an entry that ties an item id and a handle to a
 * scene node. Network messages enter through OnNetMessage, which adds records or removes handles;
 * Add reads the item's view row, builds a node from cached models and icon sheets, and reports it
 * to the world hooks. Update hides and finally drops entries by distance from the player. The
 * entry list owns the entries, while the node map holds plain pointers into it, so both must
 * change together; RemoveAt does that for single removals. Init must run first for icons and
 * large-item effects to appear.
 */
#include "client/characters/GroundItemManager.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/LoadTextureFromFile.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

GroundItemManager g_kGroundItems;

namespace {

// The fields of an item's "ItemViewInfo.brn" row that its ground item shows.
struct GroundItemView {
    std::uint32_t m_uiIconCell = 0;
    char m_acIconSheet[GroundItemManager::kViewIconSheetSize + 1] = {};
    float m_fScale = 0.0f;
};

// ReadGroundItemView
//   The view fields of the item's row; false without a row or for a row too short for them.
bool ReadGroundItemView(std::uint16_t usItemId, GroundItemView& rkView) {
    const ItemViewInfoHolder* pkHolder = ItemViewInfoHolder::Instance();
    const std::uint8_t* pucRow = pkHolder != nullptr ? pkHolder->FindById(usItemId) : nullptr;
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    // The chain stops at the first field that cannot be read, so on false the view may be partly
    // filled and must not be used. The text buffer is one byte longer than the field, leaving room
    // for a terminator when all its bytes are used.
    return kRow.Seek(GroundItemManager::kViewIconCellOffset) && kRow.U32(rkView.m_uiIconCell) &&
           kRow.Seek(GroundItemManager::kViewIconSheetOffset) &&
           kRow.Text(rkView.m_acIconSheet, sizeof(rkView.m_acIconSheet),
                     GroundItemManager::kViewIconSheetSize) &&
           kRow.Seek(GroundItemManager::kViewScaleOffset) && kRow.Float(rkView.m_fScale);
}

// LoadSceneRoot
//   The first top-level object of the scene file as an object of the scene; null when the
//   file does not load or holds none.
NiRefPtr<NiAVObject> LoadSceneRoot(const std::string& kPath) {
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str())) {
        return nullptr;
    }
    // The returned reference keeps the root alive once the local stream is gone. A first object of
    // another type gives null through the cast.
    return NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0));
}

// CloneOf
//   A clone of the object; null for null.
NiRefPtr<NiAVObject> CloneOf(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    return NiDynamicCast<NiAVObject>(pkObject->Clone());
}

// FindTexturedGeometry
//   The first geometry at or under the object, depth first, with a texturing property.
NiTexturingProperty* FindTexturedGeometry(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    if (NiDynamicCast<NiGeometry>(pkObject) != nullptr) {
        // A geometry without the property yields null, and the caller's loop then goes on with the
        // next child, so the search does not end at the first untextured geometry.
        return NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(NiProperty::TEXTURING));
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        if (NiTexturingProperty* pkFound = FindTexturedGeometry(pkNode->GetAt(i))) {
            return pkFound;
        }
    }
    return nullptr;
}

// SetIconCell
//   The geometry's integer "*icon" holds the cell.
void SetIconCell(NiGeometry* pkGeometry, std::int32_t iCell) {
    if (auto* pkIcon =
            NiDynamicCast<NiIntegerExtraData>(pkGeometry->GetExtraData(kIconExtraDataName))) {
        // An existing integer is changed in place. Otherwise whatever sits under the name with
        // another type is removed first, because DynaminUV accepts only an integer there.
        pkIcon->SetValue(iCell);
        return;
    }
    pkGeometry->RemoveExtraData(kIconExtraDataName);
    pkGeometry->AddExtraData(kIconExtraDataName, new NiIntegerExtraData(iCell));
}

// ShadeGeometries
//   Every geometry at or under the object gets the shader and the icon cell.
void ShadeGeometries(NiAVObject* pkObject, DynaminUV* pkShader, std::int32_t iCell) {
    if (pkObject == nullptr) {
        return;
    }
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        NiShaderFactory::AttachShaderToGeometry(pkGeometry, pkShader);
        SetIconCell(pkGeometry, iCell);
        return;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        ShadeGeometries(pkNode->GetAt(i), pkShader, iCell);
    }
}

// DropList
//   The trace line of a ground-item list dropped whole.
bool DropList(std::size_t uiLength, const char* pcWhy) {
    char acLine[128];
    std::snprintf(acLine, sizeof(acLine), "dropped %u/%u (%zu bytes): %s\n",
                  GroundItemList::kDepartment, GroundItemList::kCommand, uiLength, pcWhy);
    OutputDebugStringA(acLine);
    return false;
}

} // namespace

GroundItemEntry::GroundItemEntry(std::uint16_t usItemId, std::uint16_t usHandle, bool bLarge,
                                 NiNode* pkNode)
    : m_usItemId(usItemId), m_usHandle(usHandle), m_bLarge(bLarge ? 1 : 0), m_spNode(pkNode) {}

GroundItemEntry::~GroundItemEntry() = default;

GroundItemManager::GroundItemManager()
    : m_kModelCache(kCacheBuckets), m_kIconCache(kCacheBuckets) {}

GroundItemManager::~GroundItemManager() {
    // The program's instance outlives the world's hooks: the entries go without telling them.
    m_kByNode.clear();
    m_kEntries.clear();
    m_kModelCache.clear();
    m_kIconCache.clear();
    m_spLoopEffect = nullptr;
    m_spOnceEffect = nullptr;
    m_spIconShader = nullptr;
}

// The shader is created before the effects load and stays in place if they fail; false therefore
// means a missing effect, not an unusable manager.
bool GroundItemManager::Init() {
    m_spIconShader = new DynaminUV;
    return LoadLargeEffects();
}

bool GroundItemManager::LoadLargeEffects() {
    const std::string kRoot = GetRootDir();
    m_spLoopEffect = LoadSceneRoot(kRoot + kLoopEffectFile);
    m_spOnceEffect = LoadSceneRoot(kRoot + kOnceEffectFile);
    // Both files are tried before the result is formed, so one missing effect does not keep the
    // other from loading.
    return m_spLoopEffect != nullptr && m_spOnceEffect != nullptr;
}

bool GroundItemManager::AddFromRecord(const std::uint8_t* pucRecord) {
    if (pucRecord == nullptr) {
        return false;
    }
    namespace R = GroundItemRecord;
    const std::uint16_t usHandle = LittleEndian::LoadU16(pucRecord + R::kHandle);
    const std::uint16_t usItemId = LittleEndian::LoadU16(pucRecord + R::kItemId);
    const auto fX = static_cast<float>(LittleEndian::LoadU32(pucRecord + R::kX));
    const auto fY = static_cast<float>(LittleEndian::LoadU32(pucRecord + R::kY));
    // Only the large flag is taken from the flags byte; its other bits are ignored.
    const bool bLarge = (pucRecord[R::kFlags] & R::kLargeFlag) != 0;
    NiPoint3 kGround;
    GetCharWorldHooks().GetGroundPoint(fX, fY, kGround);
    // The last argument is false, so items arriving in a list get the looping effect when large,
    // but not the one-time effect.
    return Add(usItemId, usHandle, bLarge, kGround, false);
}

bool GroundItemManager::Add(std::uint16_t usItemId, std::uint16_t usHandle, bool bLarge,
                            const NiPoint3& kPosition, bool bOnce) {
    GroundItemView kView;
    // Checked before anything is removed: an invalid handle or an item without a usable view row
    // leaves an existing entry untouched.
    if (usHandle == kNoHandle || !ReadGroundItemView(usItemId, kView)) {
        return false;
    }
    // A handle stands for one entry at most, so a repeated handle replaces the older item. The old
    // one is gone even if building the new node then fails.
    Remove(usHandle);
    NiNodePtr spNode = BuildNode(kGroundModelName, kView.m_acIconSheet, bOnce, bLarge);
    if (spNode == nullptr) {
        return false;
    }
    // Without the shader, that is before Init or after ReleaseAll, the item is still added, but no
    // icon cell is set.
    if (m_spIconShader != nullptr) {
        ShadeGeometries(spNode, m_spIconShader, static_cast<std::int32_t>(kView.m_uiIconCell));
    }
    // The table's scale may be negative; only its size counts, so -1.5 gives 1.5.
    spNode->SetScale(std::fabs(kView.m_fScale));
    m_kEntries.push_back(std::make_unique<GroundItemEntry>(usItemId, usHandle, bLarge, spNode));
    // The entry is held by a unique_ptr, so its address stays the same while the list grows or
    // shrinks, and the map may keep a plain pointer to it.
    m_kByNode[spNode] = m_kEntries.back().get();
    GetCharWorldHooks().AddGroundItemNode(spNode);
    spNode->SetTranslate(kPosition);
    return true;
}

NiNodePtr GroundItemManager::BuildNode(const char* pcModelName, const char* pcIconSheet, bool bOnce,
                                       bool bLarge) {
    NiRefPtr<NiAVObject> spModel = GetModel(pcModelName);
    if (spModel == nullptr) {
        return nullptr;
    }
    // The sheet is required just like the model: if either is missing, no node is made. Missing
    // effects further down are merely left out.
    NiTexture* pkSheet = GetIconTexture(pcIconSheet);
    if (pkSheet == nullptr) {
        return nullptr;
    }
    ApplyIconTexture(spModel, pkSheet);
    NiNodePtr spNode = new NiNode;
    spNode->SetName(kNodeName);
    spNode->AttachChild(spModel);
    // The one-time effect sits inside this branch, so bOnce has no effect on an item that is not
    // large.
    if (bLarge) {
        if (NiRefPtr<NiAVObject> spLoop = CloneOf(m_spLoopEffect)) {
            spNode->AttachChild(spLoop);
        }
        if (bOnce) {
            if (NiRefPtr<NiAVObject> spOnce = CloneOf(m_spOnceEffect)) {
                spNode->AttachChild(spOnce);
            }
        }
    }
    // Properties are updated after the sheet is applied, since DynaminUV finds the sheet through
    // the geometry's property state and not through the node.
    spNode->UpdateProperties();
    spNode->UpdateEffects();
    spNode->Update(0.0f);
    return spNode;
}

NiRefPtr<NiAVObject> GroundItemManager::GetModel(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    auto kFound = m_kModelCache.find(pcName);
    if (kFound != m_kModelCache.end()) {
        // The cache keeps the loaded original and callers get clones, so each item can have its
        // own parent node and its own "*icon" value.
        return CloneOf(kFound->second);
    }
    NiRefPtr<NiAVObject> spLoaded =
        LoadSceneRoot(std::string(GetRootDir()) + "GroundItem\\" + pcName + ".nif");
    // A failed load is not remembered, so the file is tried again at the next request for that
    // name.
    if (spLoaded == nullptr) {
        return nullptr;
    }
    m_kModelCache.emplace(pcName, spLoaded);
    return CloneOf(spLoaded);
}

NiTexture* GroundItemManager::GetIconTexture(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    auto kFound = m_kIconCache.find(pcName);
    if (kFound != m_kIconCache.end()) {
        // Unlike models, a sheet is handed out as the cached object itself, so items using the
        // same sheet share one texture.
        return kFound->second;
    }
    const std::string kPath = std::string(GetRootDir()) + "Icon\\" + pcName + ".dds";
    NiRefPtr<NiSourceTexture> spLoaded = LoadTextureFromFile(kPath.c_str());
    if (spLoaded == nullptr) {
        return nullptr;
    }
    NiTexture* pkSheet = spLoaded;
    m_kIconCache.emplace(pcName, pkSheet);
    return pkSheet;
}

void GroundItemManager::ApplyIconTexture(NiAVObject* pkObject, NiTexture* pkSheet) {
    if (NiTexturingProperty* pkTexturing = FindTexturedGeometry(pkObject)) {
        pkTexturing->SetBaseTexture(pkSheet);
    }
}

GroundItemManager::EntryList::iterator GroundItemManager::RemoveAt(EntryList::iterator kAt) {
    // The hook and the map both need the entry's node, so they come before the erase that destroys
    // the entry. The iterator passed in is invalid afterwards; loops must continue from the
    // returned one.
    GetCharWorldHooks().RemoveGroundItemNode((*kAt)->m_spNode);
    m_kByNode.erase((*kAt)->m_spNode);
    return m_kEntries.erase(kAt);
}

bool GroundItemManager::Remove(std::uint16_t usHandle) {
    for (auto kAt = m_kEntries.begin(); kAt != m_kEntries.end(); ++kAt) {
        if ((*kAt)->m_usHandle == usHandle) {
            RemoveAt(kAt);
            // Returning at once is needed because kAt is no longer valid, and enough because Add
            // keeps handles unique.
            return true;
        }
    }
    return false;
}

GroundItemEntry* GroundItemManager::FindByHandle(std::uint16_t usHandle) const {
    for (const std::unique_ptr<GroundItemEntry>& spEntry : m_kEntries) {
        if (spEntry->m_usHandle == usHandle) {
            return spEntry.get();
        }
    }
    return nullptr;
}

// Takes the node that BuildNode made; a child such as the model inside it is not in the map and
// gives null.
GroundItemEntry* GroundItemManager::FindByNode(const NiAVObject* pkNode) const {
    const auto kFound = m_kByNode.find(pkNode);
    return kFound != m_kByNode.end() ? kFound->second : nullptr;
}

// The result points into the table row and is not a copy, so it must not be freed or kept longer
// than the table. A null entry, a missing row or a row ending before the name gives the empty
// text.
const char* GroundItemManager::GetItemName(const GroundItemEntry* pkEntry) {
    const std::uint8_t* pucRow = pkEntry != nullptr ? GetItemInfo(pkEntry->m_usItemId) : nullptr;
    const std::uint32_t uiSize = DataTable::GetRecordDataSizeOf(pucRow);
    if (pucRow == nullptr || uiSize <= kItemNameOffset) {
        return "";
    }
    const char* pcName = reinterpret_cast<const char*>(pucRow + kItemNameOffset);
    // A name that runs to the row's end without its terminator is no name.
    return std::memchr(pcName, 0, uiSize - kItemNameOffset) != nullptr ? pcName : "";
}

void GroundItemManager::Update(float /*fTime*/) {
    if (g_PKMAINCHAR == nullptr) {
        return;
    }
    // One look-at point and range for the whole walk: the player does not move during it.
    const NiPoint3 kLookAt = g_PKMAINCHAR->GetLookAtPosition();
    const auto fRange = static_cast<float>(g_PKMAINCHAR->m_uiViewRange);
    // The show distance is shorter than the removal distance, leaving a band in which an item is
    // hidden but kept. If the range were 1000 and the margin 100, an item at 899 would be shown,
    // one at 950 hidden, and one at 1001 removed.
    const float fShown = fRange - kShowMargin;
    auto kAt = m_kEntries.begin();
    while (kAt != m_kEntries.end()) {
        NiNode* pkNode = (*kAt)->m_spNode;
        const float fDistance = (pkNode->GetTranslate() - kLookAt).Length();
        pkNode->SetAppCulled(!(fDistance < fShown));
        // RemoveAt already returns the following entry, so the iterator is advanced by hand only
        // when the entry stays. An item exactly at the range stays.
        kAt = fDistance > fRange ? RemoveAt(kAt) : std::next(kAt);
    }
}

// Goes through RemoveAt entry by entry, so the world hooks are told about every node; clearing the
// containers directly would leave them uninformed.
void GroundItemManager::Clear() {
    auto kAt = m_kEntries.begin();
    while (kAt != m_kEntries.end()) {
        kAt = RemoveAt(kAt);
    }
}

// The entries go first, while the hooks can still be told. Models and sheets load again on demand
// afterwards, but the effects and the shader return only through Init.
void GroundItemManager::ReleaseAll() {
    Clear();
    m_kModelCache.clear();
    m_kIconCache.clear();
    m_spLoopEffect = nullptr;
    m_spOnceEffect = nullptr;
    m_spIconShader = nullptr;
}

bool GroundItemManager::ReceiveGroundItemList(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr || uiLength < GroundItemList::kHeaderSize) {
        return DropList(uiLength, "no count");
    }
    // The count is a single byte, so one list carries at most 255 records.
    const std::size_t uiCount = pucBody[0];
    // The length must match exactly, and this is checked before the first record is read. A short
    // or overlong body therefore adds nothing, and the loop below cannot read past the end.
    if (uiLength != GroundItemList::kHeaderSize + uiCount * GroundItemRecord::kSize) {
        return DropList(uiLength, "the body is not its count's records");
    }
    for (std::size_t i = 0; i < uiCount; i++) {
        // The result is ignored on purpose of the loop's flow: a record that cannot be shown is
        // skipped and the rest are still added.
        AddFromRecord(pucBody + GroundItemList::kHeaderSize + i * GroundItemRecord::kSize);
    }
    return true;
}

std::uint32_t GroundItemManager::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                              std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiDepartment == GroundItemList::kDepartment && uiCommand == GroundItemList::kCommand) {
        ReceiveGroundItemList(pucBody, uiLength);
        // The list counts as handled even when it was dropped. This branch comes before the null
        // check because ReceiveGroundItemList tests the body itself and traces the drop.
        return uiLength;
    }
    if (pucBody == nullptr) {
        return 0;
    }
    if (uiDepartment == PickUpResult::kDepartment && uiCommand == PickUpResult::kCommand &&
        uiLength == PickUpResult::kSize &&
        LittleEndian::LoadU16(pucBody + PickUpResult::kResult) == PickUpResult::kGoneFromGround) {
        // Handled whether or not the handle was known. A pick-up message with another result or
        // size is not taken here and ends in the 0 below.
        Remove(LittleEndian::LoadU16(pucBody + PickUpResult::kHandle));
        return uiLength;
    }
    // Remove is part of the condition, so the message is claimed only if the handle belonged to a
    // ground item; for any other object the method returns 0.
    if (uiDepartment == ObjectLeave::kDepartment && uiCommand == ObjectLeave::kCommand &&
        uiLength == ObjectLeave::kSize && Remove(LittleEndian::LoadU16(pucBody))) {
        return uiLength;
    }
    return 0;
}
