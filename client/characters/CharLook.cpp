/*
 * Holds a character's appearance data and ties it to the nodes of a bound 3D model. The equipment
 * is a packed 43-byte record; a refresh copies that record, clears it and equips each id again
 * through EquipItemId, which rebuilds record and model together. BindModel first drops the old
 * bindings, then looks up the attachment slots by node name, and the attach, show and clear
 * methods work on those stored slot nodes. The class has to be set before BindModel, because it
 * selects the player or the simple binding. Effects are tracked as ids per equip position and
 * removed through the effect hooks.
 */
#include "client/characters/CharLook.h"

#include <cstring>
#include <iterator>

#include "client/characters/CharClass.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/LookRows.h"
#include "client/characters/LookTables.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "engine/core/geometry/NiGeometry.h"

// Indexed by CharLookSlot, so the order has to follow that enum: entry 9 is "Shield" because
// SLOT_SHIELD is 9. The strings are search keys for FindObjectByName and must match the node names
// in the models exactly.
const char* const kCharLookSlotNames[SLOT_COUNT] = {
    "HatAcc",       "HairLink",      "FaceLink",      "Eye",           "Mouth",
    "Chest",        "Back",          "LeftShoulder",  "RightShoulder", "Shield",
    "Weapon",       "LeftBracelet",  "RightBracelet", "Belt",          "Tail",
    "LeftShoesAcc", "RightShoesAcc", "LeftUpperArm",  "RightUpperArm", "LeftThigh",
    "RightThigh",   "LeftCalf",      "RightCalf",     "World",
};

namespace {

// The record offsets RefreshEquipment equips, in order; and those of the preview characters.
constexpr std::uint32_t kRefreshOrder[] = {0,  6,  8,  4,  10, 12, 28, 30, 18, 16,
                                           14, 38, 20, 24, 26, 2,  22, 32, 34, 36};
// Leaves out offsets 4, 8, 28 and 30. Since a refresh clears the record first, ids stored at those
// offsets are not equipped again from it.
constexpr std::uint32_t kPreviewRefreshOrder[] = {0,  6,  10, 12, 18, 16, 14, 38,
                                                  20, 24, 26, 2,  22, 32, 34, 36};

// The slots a simple model binds, in order.
constexpr std::uint32_t kSimpleSlots[] = {SLOT_HAIR_LINK,      SLOT_CHEST,
                                          SLOT_SHIELD,         SLOT_WEAPON,
                                          SLOT_LEFT_SHOES_ACC, SLOT_RIGHT_SHOES_ACC};

// The item classes whose items carry an upgrade level in the record's byte at 2.
constexpr std::uint32_t kFirstLevelledClass = 5;
constexpr std::uint32_t kLastLevelledClass = 8;

// A case-sensitive substring test, so "#Face" also matches a longer name that contains it. Objects
// can be unnamed, and strstr must not be given a null pointer.
bool NameHolds(const NiObjectNET* pkObject, const char* pcPart) {
    const char* pcName = pkObject->GetName();
    return pcName != nullptr && std::strstr(pcName, pcPart) != nullptr;
}

bool NameIs(const NiObjectNET* pkObject, const char* pcName) {
    const char* pcOwn = pkObject->GetName();
    return pcOwn != nullptr && std::strcmp(pcOwn, pcName) == 0;
}

// FirstNodeNamedWith
//   The first node, depth first from pkObject, whose name holds the text.
NiNode* FirstNodeNamedWith(NiAVObject* pkObject, const char* pcPart) {
    // Anything that is not a NiNode ends the search on that branch, so a geometry with a matching
    // name is not found. A node is tested before its children, so a matching parent wins over a
    // matching descendant.
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return nullptr;
    }
    if (NameHolds(pkNode, pcPart)) {
        return pkNode;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        if (NiNode* pkFound = FirstNodeNamedWith(pkNode->GetAt(ui), pcPart)) {
            return pkFound;
        }
    }
    return nullptr;
}

} // namespace

// Copies exactly kSize bytes without checking them; the caller must supply at least 43 readable
// bytes.
EquipLook EquipLook::FromBytes(const std::uint8_t* puc) {
    EquipLook kLook;
    std::memcpy(kLook.m_aucBytes, puc, kSize);
    return kLook;
}

void EquipLook::Clear() {
    // Filling with 0xFF makes both bytes of each id 0xFF, which reads back as kNoItem. The level
    // bytes need a separate fill, since 0xFF there would mean level 15 for both items.
    std::memset(m_aucBytes, 0xFF, kIdBytes);
    std::memset(m_aucBytes + kIdBytes, 0, kSize - kIdBytes);
}

std::uint16_t EquipLook::GetId(std::uint32_t uiOffset) const {
    // An odd offset would join the halves of two neighbouring ids, and one from 40 on would read
    // level bytes as an id.
    if (uiOffset >= kIdBytes || (uiOffset & 1) != 0) {
        return kNoItem;
    }
    // Built byte by byte, low byte first, so the result does not depend on the machine's byte
    // order or on alignment: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(m_aucBytes[uiOffset] | m_aucBytes[uiOffset + 1] << 8);
}

void EquipLook::SetId(std::uint32_t uiOffset, std::uint16_t usId) {
    if (uiOffset >= kIdBytes || (uiOffset & 1) != 0) {
        return;
    }
    m_aucBytes[uiOffset] = static_cast<std::uint8_t>(usId & 0xFF);
    m_aucBytes[uiOffset + 1] = static_cast<std::uint8_t>(usId >> 8);
}

namespace {

// LevelNibble
//   The byte and the shift of the level of the item at the offset; false for offsets without.
bool LevelNibble(std::uint32_t uiOffset, std::uint32_t& ruiByte, std::uint32_t& ruiShift) {
    switch (uiOffset) {
    case LOOK_LEFT_HAND:
        ruiByte = 40;
        ruiShift = 0;
        return true;
    case LOOK_WEAPON:
        ruiByte = 40;
        ruiShift = 4;
        return true;
    case LOOK_BODY:
        ruiByte = 41;
        ruiShift = 0;
        return true;
    case LOOK_LEGS:
        ruiByte = 41;
        ruiShift = 4;
        return true;
    case LOOK_SHOES:
        ruiByte = 42;
        ruiShift = 0;
        return true;
    default:
        return false;
    }
}

} // namespace

std::uint8_t EquipLook::GetLevel(std::uint32_t uiOffset) const {
    std::uint32_t uiByte = 0;
    std::uint32_t uiShift = 0;
    if (!LevelNibble(uiOffset, uiByte, uiShift)) {
        return 0;
    }
    return static_cast<std::uint8_t>((m_aucBytes[uiByte] >> uiShift) & 0x0F);
}

void EquipLook::SetLevel(std::uint32_t uiOffset, std::uint8_t ucLevel) {
    std::uint32_t uiByte = 0;
    std::uint32_t uiShift = 0;
    if (!LevelNibble(uiOffset, uiByte, uiShift)) {
        return;
    }
    // Clears only the target nibble, so the item sharing the byte keeps its level. Setting weapon
    // level 9 in 0x73 gives 0x03 | 0x90 = 0x93; a level of 0x12 is cut to 2 rather than spilling
    // into the neighbour.
    const std::uint32_t uiMask = 0x0Fu << uiShift;
    m_aucBytes[uiByte] =
        static_cast<std::uint8_t>((m_aucBytes[uiByte] & ~uiMask) | ((ucLevel & 0x0Fu) << uiShift));
}

CharLook::CharLook() : m_kShaderState(new SkinningShaderState) {}

CharLook::~CharLook() {
    // Effects are known to the hooks only by id, so they have to be removed explicitly; releasing
    // the models does not do it here. The pet effect is kept outside m_aEffect and needs its own
    // removal.
    RemoveAllEffects();
    if (m_iPetEffect != kNoCharEffect) {
        GetCharEffectHooks().RemoveEffect(m_iPetEffect);
        m_iPetEffect = kNoCharEffect;
    }
    m_spFace = nullptr;
    m_kSubItems.clear();
}

// Replaces the record only. The covered flags and the model keep their previous state until a
// refresh runs.
void CharLook::SetEquipLook(const EquipLook* pkLook) {
    if (pkLook == nullptr) {
        m_kEquipLook.Clear();
    } else {
        m_kEquipLook = *pkLook;
    }
}

void CharLook::ClearEquipLook() {
    m_kEquipLook.Clear();
    // The flags describe pieces hidden by costumes in the old record, so they are reset with it; a
    // refresh then starts with nothing marked as covered.
    std::memset(m_abCovered, 0, sizeof(m_abCovered));
}

void CharLook::RefreshInOrder(const std::uint32_t* puiOffsets, std::uint32_t uiCount) {
    // The copy must come before the clear, because the ids are read from it while equipping writes
    // into the live record. An id that EquipItemId finds no row for is therefore gone from the
    // record afterwards.
    const EquipLook kRecord = m_kEquipLook;
    ClearEquipLook();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint16_t usId = kRecord.GetId(puiOffsets[ui]);
        if (usId != EquipLook::kNoItem) {
            EquipItemId(usId, kRecord.GetLevel(puiOffsets[ui]));
        }
    }
}

void CharLook::RefreshEquipment() {
    // This list names all twenty id offsets once. Base items precede their costumes (8 and 4
    // before 28 and 30; 6, 10 and 12 before 18, 16 and 14), so a costume goes on when the item
    // beneath it is already recorded.
    RefreshInOrder(kRefreshOrder, static_cast<std::uint32_t>(std::size(kRefreshOrder)));
}

void CharLook::RefreshPreviewEquipment() {
    RefreshInOrder(kPreviewRefreshOrder,
                   static_cast<std::uint32_t>(std::size(kPreviewRefreshOrder)));
}

bool CharLook::EquipItemId(std::uint16_t usItemId, std::uint8_t ucLevel) {
    const std::uint8_t* pucInfo = LookItemInfo(usItemId);
    if (pucInfo == nullptr) {
        return false;
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = usItemId;
    // A row without a readable class falls back to 0, which lies outside 5 to 8, so the level is
    // not written. For other classes ucLevel is ignored.
    const std::uint32_t uiClass = RowU32Or(pucInfo, kItemClassOffset, 0);
    if (uiClass >= kFirstLevelledClass && uiClass <= kLastLevelledClass) {
        kRecord.m_aucData[0] = ucLevel;
    }
    return EquipItemRecord(&kRecord);
}

bool CharLook::BindModel(NiNode* pkModel) {
    const bool bBound = m_ucClass != 0 ? BindPlayerModel(pkModel) : BindSimpleModel(pkModel);
    // Read after the bind, since both binds start by clearing the slots. A null model thus ends
    // with the default height, while a simple bind that fails at a later slot still uses
    // "HairLink", the first one it binds.
    NiNode* pkHairLink = m_apSlotNode[SLOT_HAIR_LINK];
    m_fHeadHeight = pkHairLink != nullptr ? pkHairLink->GetWorldTranslate().z : kDefaultHeadHeight;
    return bBound;
}

bool CharLook::BindPlayerModel(NiNode* pkModel) {
    ClearBindings();
    if (pkModel == nullptr) {
        return false;
    }
    m_pModel = pkModel;
    m_kShaderState->CollectGeometries(pkModel);
    for (std::uint32_t ui = 0; ui < SLOT_COUNT; ui++) {
        // A missing node leaves its slot null without failing the bind; AttachToSlot later returns
        // false for such a slot.
        m_apSlotNode[ui] = NiDynamicCast<NiNode>(pkModel->FindObjectByName(kCharLookSlotNames[ui]));
    }
    m_pDefaultFace = FirstNodeNamedWith(pkModel, "#Face");
    BindBodyMeshes(pkModel);
    m_pEyeShape = pkModel->FindObjectByName("EyeShape");
    if (m_pEyeShape != nullptr) {
        m_pEyeShape->SetAppCulled(true);
    }
    return true;
}

bool CharLook::BindSimpleModel(NiNode* pkModel) {
    ClearBindings();
    if (pkModel == nullptr) {
        return false;
    }
    m_pModel = pkModel;
    m_kShaderState->CollectGeometries(pkModel);
    for (std::uint32_t uiSlot : kSimpleSlots) {
        NiNode* pkNode =
            NiDynamicCast<NiNode>(pkModel->FindObjectByName(kCharLookSlotNames[uiSlot]));
        if (pkNode == nullptr) {
            // Slots bound so far and the model pointer stay set. If "Shield" is missing, slots 1
            // and 5 are usable and 9, 10, 15 and 16 are null.
            return false;
        }
        m_apSlotNode[uiSlot] = pkNode;
    }
    return true;
}

void CharLook::ClearBindings() {
    // Sub items hang on nodes of the old model, so they are detached while the map still holds a
    // counted reference to each. The hair parts, the face and the effects are not touched here.
    for (auto& rkEntry : m_kSubItems) {
        NiAVObject* pkSubItem = rkEntry.second;
        if (NiNode* pkParent = pkSubItem->GetParent()) {
            pkParent->DetachChild(pkSubItem);
        }
    }
    m_kSubItems.clear();
    ClearBodyMeshes();
    for (NiNode*& rpkSlot : m_apSlotNode) {
        rpkSlot = nullptr;
    }
    // The face and eye-shape pointers lead into the model let go of.
    m_pDefaultFace = nullptr;
    m_pEyeShape = nullptr;
    m_pFaceEyeShape = nullptr;
}

void CharLook::HandToShaderState(NiAVObject* pkPart) {
    // A node is treated as a whole subtree and a lone geometry by itself; other object types pass
    // through unchanged. The glow flag is read at this moment, so setting it later does not by
    // itself alter parts already attached.
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkPart)) {
        SkinningShaderDefaults::Get().Apply(pkNode);
        if (m_bGlowFlag != 0) {
            m_kShaderState->AttachSubtree(pkNode);
        }
    } else if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkPart)) {
        SkinningShaderDefaults::Get().ApplyToGeometry(pkGeometry);
        if (m_bGlowFlag != 0) {
            m_kShaderState->AttachToGeometry(pkGeometry);
        }
    }
}

void CharLook::OnMeshAttached(NiGeometry* pkMesh) {
    HandToShaderState(pkMesh);
}

bool CharLook::AttachToSlot(std::uint32_t uiSlot, NiAVObject* pkPart,
                            std::uint32_t uiEffectPosition) {
    NiNode* pkSlot = GetSlotNode(uiSlot);
    if (pkSlot == nullptr) {
        return false;
    }
    // Runs after the slot check, so a failed attach keeps the running effects. A position of 29 or
    // more removes none.
    RemovePositionEffects(uiEffectPosition);
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkSlot->GetAt(ui);
        if (pkChild != nullptr && NameIs(pkChild, kEquipedNodeName)) {
            pkSlot->DetachChildAt(ui);
            break;
        }
    }
    // A null part is allowed and simply leaves the slot without its "EquipedNode" child.
    if (pkPart != nullptr) {
        HandToShaderState(pkPart);
        // The separate name on slot 1 lets several hair parts share that node: the search above
        // matches only "EquipedNode", so attaching the next part does not detach the one before.
        pkPart->SetName(uiSlot == SLOT_HAIR_LINK ? kHairPartsNodeName : kEquipedNodeName);
        pkSlot->AttachChild(pkPart);
        // Property and effect state is inherited from parent nodes, so both updates must follow
        // AttachChild.
        pkPart->UpdateProperties();
        pkPart->UpdateEffects();
    }
    pkSlot->Update(0.0f, false);
    return true;
}

void CharLook::ShowSlotEquipment(std::uint32_t uiSlot, bool bShow) {
    NiNode* pkSlot = GetSlotNode(uiSlot);
    if (pkSlot == nullptr) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkSlot->GetAt(ui);
        // Hair parts on slot 1 carry a different name and are therefore switched together with the
        // model's own pieces.
        if (pkChild != nullptr && !NameIs(pkChild, kEquipedNodeName)) {
            pkChild->SetAppCulled(!bShow);
        }
    }
}

void CharLook::ShowSlotNode(std::uint32_t uiSlot, bool bShow) {
    if (NiNode* pkSlot = GetSlotNode(uiSlot)) {
        pkSlot->SetAppCulled(!bShow);
    }
}

void CharLook::ClearSlot(std::uint32_t uiSlot) {
    NiNode* pkSlot = GetSlotNode(uiSlot);
    if (pkSlot == nullptr) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkSlot->GetAt(ui);
        if (pkChild != nullptr && NameIs(pkChild, kEquipedNodeName)) {
            pkSlot->DetachChildAt(ui);
            break;
        }
    }
    pkSlot->Update(0.0f, false);
}

void CharLook::ShowPartsMask(std::int8_t cMask) {
    const std::uint32_t uiMask = static_cast<std::uint8_t>(cMask);
    // Bit 0 overrides all others, so -1 (0xFF) shows everything.
    if ((uiMask & 1u) != 0) {
        for (const NiNodePtr& spPart : m_aspHairPart) {
            if (spPart != nullptr) {
                spPart->SetAppCulled(false);
            }
        }
        if (m_spFace != nullptr) {
            m_spFace->SetAppCulled(false);
        }
        m_bPartsMasked = 0;
        return;
    }
    // Bits 1 to 6 map to parts 0 to 5. Mask 0x86 shows parts 0 and 1 and the face and leaves the
    // look unmasked; 0x06 shows the same parts but hides the face and sets m_bPartsMasked, which
    // stops ApplyShowMask.
    for (std::uint32_t k = 0; k < kHairPartCount; k++) {
        if (m_aspHairPart[k] != nullptr) {
            m_aspHairPart[k]->SetAppCulled((uiMask & (1u << (k + 1))) == 0);
        }
    }
    const bool bFace = (uiMask & 0x80u) != 0;
    if (m_spFace != nullptr) {
        m_spFace->SetAppCulled(!bFace);
    }
    m_bPartsMasked = bFace ? 0 : 1;
}

void CharLook::ApplyShowMask(std::uint8_t ucMask) {
    // While parts are masked the new mask is not stored, so the same value still takes effect once
    // the masking ends.
    if (m_ucClass == 0 || m_bPartsMasked != 0 || ucMask == m_ucShowMask) {
        return;
    }
    // The eye shape of a separate face model takes precedence over the one built into the body
    // model.
    NiAVObject* pkEye = m_pFaceEyeShape != nullptr ? m_pFaceEyeShape : m_pEyeShape;
    if (pkEye != nullptr) {
        pkEye->SetAppCulled(true);
        if ((ucMask & 0x11u) != 0) {
            pkEye->SetAppCulled(false);
        }
    }
    m_ucShowMask = ucMask;
}

std::uint16_t CharLook::GetRightWeapon(std::uint8_t* pucLevel) const {
    if (pucLevel != nullptr) {
        *pucLevel = m_kEquipLook.GetLevel(LOOK_WEAPON);
    }
    return m_kEquipLook.GetId(LOOK_WEAPON);
}

std::uint16_t CharLook::GetLeftWeapon(std::uint8_t* pucLevel) const {
    if (pucLevel != nullptr) {
        *pucLevel = m_kEquipLook.GetLevel(LOOK_LEFT_HAND);
    }
    return m_kEquipLook.GetId(LOOK_LEFT_HAND);
}

std::uint32_t CharLook::GetWeaponAniFamily() const {
    // Both ids come from the costume offsets or both from the plain ones, never one of each. The
    // test reads the global inventory, not this look's record.
    const bool bCostume = g_kInventory.GetEquippedClass26() != nullptr;
    const std::uint16_t usLeft = bCostume ? GetLeftCostumeWeapon() : GetLeftWeapon();
    const std::uint16_t usRight = bCostume ? GetRightCostumeWeapon() : GetRightWeapon();
    if (usRight != EquipLook::kNoItem) {
        return FindWeaponAniFamily(LookItemInfo(usRight));
    }
    // The left hand counts only when the right is empty, so a weapon held with a shield gives the
    // weapon's family.
    if (usLeft != EquipLook::kNoItem && IsWeaponAniFamily30(LookItemInfo(usLeft))) {
        return 30;
    }
    return 0;
}

void CharLook::RemovePositionEffects(std::uint32_t uiPosition) {
    if (uiPosition >= kLookEffectPositions) {
        return;
    }
    for (CharEffectId& ruiEffect : m_aEffect[uiPosition]) {
        if (ruiEffect != kNoCharEffect) {
            GetCharEffectHooks().RemoveEffect(ruiEffect);
            // Forgetting the id keeps a later call, such as the one from the destructor, from
            // removing the same effect twice.
            ruiEffect = kNoCharEffect;
        }
    }
}

void CharLook::RemoveAllEffects() {
    for (std::uint32_t ui = 0; ui < kLookEffectPositions; ui++) {
        RemovePositionEffects(ui);
    }
}

void CharLook::ShowAllEffects(bool bShow) {
    for (const auto& rkPair : m_aEffect) {
        for (CharEffectId uiEffect : rkPair) {
            if (uiEffect != kNoCharEffect) {
                GetCharEffectHooks().SetEffectShown(uiEffect, bShow, true);
            }
        }
    }
}

void SetFromAppearance(CharLook& rkLook, const CharAppearance& kAppearance) {
    rkLook.m_ucClass = kAppearance.GetClassId();
    rkLook.m_ucGender = kAppearance.GetGender();
    rkLook.m_ucHairId = kAppearance.GetHairId();
    rkLook.m_ucHairColour = kAppearance.GetHairColor();
    rkLook.m_ucLookFlags = kAppearance.GetLookField();
    rkLook.m_usMobId = 0xFFFF;
    // Both numbers start at the "none" value, so one that the lookup leaves unset keeps the look's
    // stored number. They are tested separately: model 3 with texture 255 changes only the model.
    std::uint8_t ucModel = kNoFaceNumber;
    std::uint8_t ucTexture = kNoFaceNumber;
    GetFaceDefaults(kAppearance.GetFace(), GetBaseClassId(rkLook.m_ucClass), rkLook.m_ucGender,
                    ucModel, ucTexture);
    if (ucModel != kNoFaceNumber) {
        rkLook.m_ucFaceModel = ucModel;
    }
    if (ucTexture != kNoFaceNumber) {
        rkLook.m_ucFaceTexture = ucTexture;
    }
}
