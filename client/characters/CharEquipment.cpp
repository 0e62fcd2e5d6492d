// The equipment side of a character's look: what wearing an item records and changes on the
// model (a separate item model on its slots, or armour set meshes), the covering rules of the
// costumes, taking items off, the sub items, the upgrade effects and the pet effect.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/CharLook.h"
#include "client/characters/Item.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// EquipTemporary
//   Equips a temporary item the factory made (null: false) and lets go of it.
bool EquipTemporary(CharLook& rkLook, Item* pkItem) {
    if (pkItem == nullptr) {
        return false;
    }
    const bool bEquipped = rkLook.EquipItem(pkItem);
    // EquipItem reads the item during the call and records its id and level without keeping the
    // pointer, so the factory's reference can be given back at once.
    pkItem->DecRefCount();
    return bEquipped;
}

constexpr int kTexturingProperty = 8;

// The pieces a costume covers, by piece (body, legs, shoes): the armour's equip position and
// record offset, the costume's position and record offset.
constexpr std::uint32_t kPieceCount = 3;
// The four arrays run in parallel and their index is also the CharBodyKind value BodyKindOf
// produces, so they must be reordered together. Piece 1, for example, is armour position 19 and
// costume position 20.
constexpr std::uint32_t kArmourPosition[kPieceCount] = {7, 19, 21};
constexpr std::uint32_t kArmourOffset[kPieceCount] = {LOOK_BODY, LOOK_LEGS, LOOK_SHOES};
constexpr std::uint32_t kCostumePosition[kPieceCount] = {8, 20, 22};
constexpr std::uint32_t kCostumeOffset[kPieceCount] = {LOOK_BODY_COSTUME, LOOK_LEGS_COSTUME,
                                                       LOOK_SHOES_COSTUME};

// The armour set that shows a piece covered by a costume of another piece.
constexpr std::uint16_t kCoveredSet = 255;
// The costume class whose weapon costumes show the covered weapon's upgrade effects.
constexpr std::uint32_t kCostumeClass = 26;
// The item model gender that means the item folder itself.
constexpr std::uint8_t kNoGender = 255;
// The upgrade level from which an item shows upgrade effects.
constexpr std::uint8_t kFirstEffectLevel = 2;

constexpr char kPetEffectName[] = "MiniMon_Auto";
constexpr char kSubItemPrefix[] = "_SubItem";
constexpr char kLeftName[] = "Left";
constexpr char kRightName[] = "Right";

// PieceOfCostume / PieceOfArmour
//   The piece of a costume or armour position; kPieceCount for any other position.
std::uint32_t PieceOfCostume(std::uint32_t uiPosition) {
    // 8 gives 0, 20 gives 1 and 22 gives 2. EquipItem and UnequipPosition index the piece arrays
    // with the result untested, which holds because their case labels admit only these positions.
    for (std::uint32_t ui = 0; ui < kPieceCount; ui++) {
        if (kCostumePosition[ui] == uiPosition) {
            return ui;
        }
    }
    return kPieceCount;
}

std::uint32_t PieceOfArmour(std::uint32_t uiPosition) {
    for (std::uint32_t ui = 0; ui < kPieceCount; ui++) {
        if (kArmourPosition[ui] == uiPosition) {
            return ui;
        }
    }
    return kPieceCount;
}

CharBodyKind BodyKindOf(std::uint32_t uiPiece) {
    // Needs the enum to number body, leg and shoes 0, 1 and 2, in the order of the piece arrays.
    return static_cast<CharBodyKind>(uiPiece);
}

// RecordOffset
//   The record offset EquipItem writes the id of an item of the position at; false for the
//   positions that record nothing.
bool RecordOffset(std::uint32_t uiPosition, std::uint32_t& ruiOffset) {
    // ruiOffset is left unwritten on false, so a caller must test the result before using it.
    // Positions 4, 14 and 17 have slots on the model but no record.
    switch (uiPosition) {
    case 1:
        ruiOffset = LOOK_HAT;
        return true;
    case 2:
        ruiOffset = LOOK_HAT_COSTUME;
        return true;
    case 7:
        ruiOffset = LOOK_BODY;
        return true;
    case 8:
        ruiOffset = LOOK_BODY_COSTUME;
        return true;
    case 9:
        ruiOffset = LOOK_BACK;
        return true;
    case 10:
        ruiOffset = LOOK_LEFT_HAND;
        return true;
    case 11:
        ruiOffset = LOOK_LEFT_COSTUME;
        return true;
    case 12:
        ruiOffset = LOOK_WEAPON;
        return true;
    case 13:
        ruiOffset = LOOK_WEAPON_COSTUME;
        return true;
    case 18:
        ruiOffset = LOOK_TAIL;
        return true;
    case 19:
        ruiOffset = LOOK_LEGS;
        return true;
    case 20:
        ruiOffset = LOOK_LEGS_COSTUME;
        return true;
    case 21:
        ruiOffset = LOOK_SHOES;
        return true;
    case 22:
        ruiOffset = LOOK_SHOES_COSTUME;
        return true;
    case 24:
        ruiOffset = LOOK_MOUTH;
        return true;
    case 26:
        ruiOffset = LOOK_EYE;
        return true;
    case 28:
        ruiOffset = LOOK_PET;
        return true;
    default:
        return false;
    }
}

// HasLevel
//   The positions whose upgrade level the record carries.
bool HasLevel(std::uint32_t uiPosition) {
    // For other positions the level is dropped at equip time, which is why hats and costumes are
    // put back on with level 0.
    return uiPosition == 7 || uiPosition == 10 || uiPosition == 12 || uiPosition == 19 ||
           uiPosition == 21;
}

// IsGenderedModel
//   The positions whose item models come in a male and a female file.
bool IsGenderedModel(std::uint32_t uiPosition) {
    return uiPosition == 1 || uiPosition == 2 || uiPosition == 9 || uiPosition == 18 ||
           uiPosition == 24 || uiPosition == 26;
}

// SubItemKey
//   The key an item's sub items are kept under: its position, the hat counting as position 2.
std::uint32_t SubItemKey(std::uint32_t uiPosition) {
    // Hat and hat costume share one slot, so one key lets either of them clear the sub items of
    // the other.
    return uiPosition == 1 ? 2 : uiPosition;
}

std::uint32_t PositionOf(const std::uint8_t* pucInfo) {
    return RowU32Or(pucInfo, kItemEquipPosOffset, 0);
}

std::uint32_t ClassOf(const std::uint8_t* pucInfo) {
    return RowU32Or(pucInfo, kItemClassOffset, 0);
}

bool HasWeaponKind(const std::uint8_t* pucInfo) {
    return RowU32Or(pucInfo, kItemWeaponKindOffset, 0) != 0;
}

// EquipTypeOf
//   The "ItemViewEquipTypeInfo.brn" row of a view row; null when the view row or the row is
//   missing.
const std::uint8_t* EquipTypeOf(const std::uint8_t* pucView) {
    std::uint32_t uiId = 0;
    return RowU32(pucView, kViewEquipTypeOffset, uiId) ? FindEquipTypeRow(uiId) : nullptr;
}

// Covers
//   Whether the equip type row covers the piece.
bool Covers(const std::uint8_t* pucEquipType, std::uint32_t uiPiece) {
    // One byte per piece in piece order: the legs are read at the cover offset + 1, the shoes at +
    // 2.
    return RowU8Or(pucEquipType, kEquipTypeCoverOffset + uiPiece, 0) != 0;
}

bool NameIs(const NiObjectNET* pkObject, const char* pcName) {
    // An object may have no name, and strcmp must not be given null.
    const char* pcOwn = pkObject->GetName();
    return pcOwn != nullptr && std::strcmp(pcOwn, pcName) == 0;
}

// ChildNode
//   The direct child node of the name.
NiNode* ChildNode(NiNode* pkParent, const char* pcName) {
    if (pkParent == nullptr) {
        return nullptr;
    }
    // The search ends at the first child of that name. If that child is not a node the answer is
    // null, even when a later child of the same name is one.
    for (std::uint32_t ui = 0; ui < pkParent->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkParent->GetAt(ui);
        if (pkChild != nullptr && NameIs(pkChild, pcName)) {
            return NiDynamicCast<NiNode>(pkChild);
        }
    }
    return nullptr;
}

// CollectNodes
//   Every node at or below the object, depth first, whose name passes the test.
template <typename Test>
void CollectNodes(NiAVObject* pkObject, const Test& kTest, std::vector<NiNode*>& rkOut) {
    // A parent is listed before its children, and the walk goes on below a match, so nested
    // matches are all collected. SetPetEffect relies on this order when it takes the first entry.
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return;
    }
    const char* pcName = pkNode->GetName();
    if (pcName != nullptr && kTest(pcName)) {
        rkOut.push_back(pkNode);
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        CollectNodes(pkNode->GetAt(ui), kTest, rkOut);
    }
}

// UpgradePointIndex
//   The effect slot of an upgrade point node name ("WUP" in a name of five characters whose
//   number from the fourth character is 1 or 2): 0 or 1; -1 for any other name.
int UpgradePointIndex(const char* pcName) {
    // In effect only "WUP01" and "WUP02" pass: the digits must start at the fourth character,
    // which leaves "WUP" no other place. "WUP02" gives 2 and so slot 1; "WUP10" gives 10 and so
    // -1.
    if (std::strlen(pcName) != 5 || std::strstr(pcName, "WUP") == nullptr) {
        return -1;
    }
    int iNumber = 0;
    for (const char* pc = pcName + 3; *pc != '\0'; pc++) {
        if (*pc < '0' || *pc > '9') {
            return -1;
        }
        iNumber = iNumber * 10 + (*pc - '0');
    }
    return iNumber == 1 || iNumber == 2 ? iNumber - 1 : -1;
}

// SetBaseTexture
//   The base map texture of a set's level-0 mesh of the piece; null without one.
NiTexture* SetBaseTexture(const CharBodyParts* pkParts, std::uint32_t uiPiece) {
    // Level 0 is read because CharBodyParts::Bind looks for it in both layouts, with and without
    // LOD nodes. A piece that is neither body nor leg is taken as shoes.
    NiGeometry* const* apMeshes = uiPiece == BODY_KIND_BODY  ? pkParts->m_apBody
                                  : uiPiece == BODY_KIND_LEG ? pkParts->m_apLeg
                                                             : pkParts->m_apShoes;
    NiGeometry* pkMesh = apMeshes[0];
    if (pkMesh == nullptr) {
        return nullptr;
    }
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(pkMesh->GetProperty(kTexturingProperty));
    NiTexturingProperty::Map* pkMap = pkTexturing != nullptr ? pkTexturing->GetBaseMap() : nullptr;
    return pkMap != nullptr ? pkMap->GetTexture() : nullptr;
}

// The slot parts of a sub-position: a slot and which part of the model goes there.
enum SubItemPart : std::uint8_t { SUB_NONE, SUB_WHOLE, SUB_LEFT, SUB_RIGHT };
// In the table below, a whole model stands only in a first slot with an empty second one, so the
// same node is not attached under two parents.
struct SubItemSlot {
    std::uint8_t slot;
    SubItemPart part;
};
// An entry whose first part is SUB_NONE attaches nothing at all; AttachSubItem tests only that one
// to stop early.
struct SubItemTarget {
    SubItemSlot first;
    SubItemSlot second;
};

// The slots of sub-positions 0-28 (8 and 0 attach nothing).
constexpr SubItemTarget kSubItemTargets[29] = {
    {{0, SUB_NONE}, {0, SUB_NONE}},                                       // 0
    {{SLOT_HAT_ACC, SUB_WHOLE}, {0, SUB_NONE}},                           // 1
    {{SLOT_HAIR_LINK, SUB_WHOLE}, {0, SUB_NONE}},                         // 2
    {{SLOT_FACE_LINK, SUB_WHOLE}, {0, SUB_NONE}},                         // 3
    {{SLOT_EYE, SUB_WHOLE}, {0, SUB_NONE}},                               // 4
    {{SLOT_MOUTH, SUB_WHOLE}, {0, SUB_NONE}},                             // 5
    {{SLOT_CHEST, SUB_WHOLE}, {0, SUB_NONE}},                             // 6
    {{SLOT_BACK, SUB_WHOLE}, {0, SUB_NONE}},                              // 7
    {{0, SUB_NONE}, {0, SUB_NONE}},                                       // 8
    {{SLOT_BELT, SUB_WHOLE}, {0, SUB_NONE}},                              // 9
    {{SLOT_TAIL, SUB_WHOLE}, {0, SUB_NONE}},                              // 10
    {{SLOT_LEFT_SHOULDER, SUB_LEFT}, {SLOT_RIGHT_SHOULDER, SUB_RIGHT}},   // 11
    {{SLOT_LEFT_SHOULDER, SUB_LEFT}, {0, SUB_NONE}},                      // 12
    {{SLOT_RIGHT_SHOULDER, SUB_RIGHT}, {0, SUB_NONE}},                    // 13
    {{SLOT_LEFT_UPPER_ARM, SUB_LEFT}, {SLOT_RIGHT_UPPER_ARM, SUB_RIGHT}}, // 14
    {{SLOT_LEFT_UPPER_ARM, SUB_LEFT}, {0, SUB_NONE}},                     // 15
    {{SLOT_RIGHT_UPPER_ARM, SUB_RIGHT}, {0, SUB_NONE}},                   // 16
    {{SLOT_RIGHT_BRACELET, SUB_RIGHT}, {SLOT_LEFT_BRACELET, SUB_LEFT}},   // 17
    {{SLOT_LEFT_BRACELET, SUB_LEFT}, {0, SUB_NONE}},                      // 18
    {{SLOT_RIGHT_BRACELET, SUB_RIGHT}, {0, SUB_NONE}},                    // 19
    {{SLOT_LEFT_THIGH, SUB_LEFT}, {SLOT_RIGHT_THIGH, SUB_RIGHT}},         // 20
    {{SLOT_LEFT_THIGH, SUB_LEFT}, {0, SUB_NONE}},                         // 21
    {{SLOT_RIGHT_THIGH, SUB_RIGHT}, {0, SUB_NONE}},                       // 22
    {{SLOT_LEFT_CALF, SUB_LEFT}, {SLOT_RIGHT_CALF, SUB_RIGHT}},           // 23
    {{SLOT_LEFT_CALF, SUB_LEFT}, {0, SUB_NONE}},                          // 24
    {{SLOT_RIGHT_CALF, SUB_RIGHT}, {0, SUB_NONE}},                        // 25
    {{SLOT_LEFT_SHOES_ACC, SUB_LEFT}, {SLOT_RIGHT_SHOES_ACC, SUB_RIGHT}}, // 26
    {{SLOT_LEFT_SHOES_ACC, SUB_WHOLE}, {0, SUB_NONE}},                    // 27
    {{SLOT_RIGHT_SHOES_ACC, SUB_WHOLE}, {0, SUB_NONE}},                   // 28
};

// TakeSide
//   A new node holding the children of the model's "Left" or "Right" node; null when the model
//   has no such node.
NiNodePtr TakeSide(NiNode* pkModel, const char* pcSide) {
    // Unlike Piece, this looks through the whole model and leaves the side node in place, emptied.
    // A second call for the same side thus gives a holder without children, not null. The side
    // node's own transform is not copied to the holder.
    NiNode* pkSide = NiDynamicCast<NiNode>(pkModel->FindObjectByName(pcSide));
    if (pkSide == nullptr) {
        return nullptr;
    }
    NiNodePtr spHolder = new NiNode;
    // The children are gathered first because detaching changes the list being walked. The smart
    // pointers also keep each child alive between leaving the old parent and joining the new one.
    std::vector<NiAVObjectPtr> kChildren;
    for (std::uint32_t ui = 0; ui < pkSide->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkSide->GetAt(ui)) {
            kChildren.emplace_back(pkChild);
        }
    }
    for (const NiAVObjectPtr& spChild : kChildren) {
        pkSide->DetachChild(spChild);
        spHolder->AttachChild(spChild);
    }
    return spHolder;
}

// Piece
//   The model's "Left" or "Right" child, taken out of the model and moved to its new parent's
//   origin; null when the model has none.
NiAVObjectPtr Piece(NiNode* pkModel, const char* pcSide) {
    // The smart pointer keeps the piece alive once the model lets go of it. Only the translation
    // is reset; rotation and scale stay as modelled. A second call for the same side finds
    // nothing, since the piece has left the model.
    NiAVObjectPtr spPiece = ChildNode(pkModel, pcSide);
    if (spPiece == nullptr) {
        return nullptr;
    }
    pkModel->DetachChild(spPiece);
    spPiece->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    return spPiece;
}

} // namespace

// Works in two stages. The first switch updates the record and decides whether the item is
// visible; an item hidden by a costume, a cover or the look lock returns true there with just its
// record changed. The second stage changes the model by the view row's kind. False means a null
// item or a missing info or view row; a model that cannot be found still gives true.
bool CharLook::EquipItem(const Item* pkItem) {
    if (pkItem == nullptr) {
        return false;
    }
    const std::uint8_t* pucInfo = pkItem->GetInfo();
    const std::uint8_t* pucView = pkItem->GetView();
    if (pucInfo == nullptr || pucView == nullptr) {
        return false;
    }
    const std::uint32_t uiPosition = PositionOf(pucInfo);
    const std::uint16_t usId = pkItem->GetItemId();
    const std::uint8_t ucLevel = pkItem->GetUpgradeLevel();
    // The lock concerns positions 1, 2 and 26: their ids are still recorded, but the model is left
    // alone.
    const bool bLocked = m_bLookLocked != 0;
    auto Record = [&]() {
        std::uint32_t uiOffset = 0;
        if (RecordOffset(uiPosition, uiOffset)) {
            m_kEquipLook.SetId(uiOffset, usId);
            if (HasLevel(uiPosition)) {
                m_kEquipLook.SetLevel(uiOffset, ucLevel);
            }
        }
    };
    auto Worn = [&](std::uint32_t uiOffset) {
        return m_kEquipLook.GetId(uiOffset) != EquipLook::kNoItem;
    };
    // The byte is passed on as a signed value, so 255 arrives as -1. When the field cannot be
    // read, the parts shown so far stay as they are.
    auto ApplyHatMask = [&]() {
        std::uint8_t ucMask = 0;
        if (RowU8(EquipTypeOf(pucView), kEquipTypeMaskOffset, ucMask)) {
            ShowPartsMask(static_cast<std::int8_t>(ucMask));
        }
    };

    switch (uiPosition) {
    case 1:
        // Recorded before the test for a costume, so that UnequipPosition(2) can find the hat in
        // the record and put it on again.
        Record();
        if (bLocked || Worn(LOOK_HAT_COSTUME)) {
            return true;
        }
        RemoveSubItems(2);
        ClearSlot(SLOT_HAT_ACC);
        ApplyHatMask();
        break;
    case 2:
        Record();
        if (bLocked) {
            return true;
        }
        RemoveSubItems(2);
        ApplyHatMask();
        break;
    case 7:
    case 19:
    case 21: {
        Record();
        const std::uint32_t uiPiece = PieceOfArmour(uiPosition);
        // Armour under its own costume, or on a piece another costume covers, goes no further than
        // the record. UncoverPiece and UnequipPosition later read its id and level back from
        // there.
        if (Worn(kCostumeOffset[uiPiece]) || m_abCovered[uiPiece] != 0) {
            return true;
        }
        // AttachSubItems renews the armour's own key further down. This clears the key of the
        // matching costume position, so the two do not show sub items together.
        RemoveSubItems(kCostumePosition[uiPiece]);
        break;
    }
    case 8:
    case 20:
    case 22:
        // Must come before Record: EquipCostume reads the costume worn so far from the record, and
        // Record overwrites that id.
        EquipCostume(pkItem, uiPosition);
        Record();
        RemoveSubItems(kArmourPosition[PieceOfCostume(uiPosition)]);
        break;
    case 10:
        Record();
        // The left costume keeps the shield slot; RestoreLeftHand brings the recorded item back
        // when the costume goes.
        if (Worn(LOOK_LEFT_COSTUME)) {
            return true;
        }
        RemoveSubItems(11);
        break;
    case 11:
        Record();
        RemoveSubItems(10);
        RemovePositionEffects(10);
        break;
    case 12: {
        // The Left piece of a two-piece weapon worn so far leaves slot 9, unless a two-piece
        // weapon costume holds that slot with its own piece.
        const std::uint8_t* pucCostume = LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON_COSTUME));
        // Done before Record, while the record still names the weapon being replaced. Its Left
        // piece sits in the shield slot, which a new one-piece weapon would not fill and so would
        // leave the old piece showing.
        if (IsTwoPieceWeapon(LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON))) &&
            !IsTwoPieceWeapon(pucCostume)) {
            ClearSlot(SLOT_SHIELD);
            RemovePositionEffects(10);
            if (pucCostume != nullptr) {
                RemovePositionEffects(11);
            }
        }
        Record();
        // The weapon costume stays in the hand. TakeOffCostumeWeapon equips the weapon recorded
        // here, with its level, once the costume is gone.
        if (Worn(LOOK_WEAPON_COSTUME)) {
            return true;
        }
        RemoveSubItems(13);
        break;
    }
    case 13:
        Record();
        RemoveSubItems(12);
        // A covered two-piece weapon also has a piece in the left hand, which has to go along with
        // its effects under position 10.
        if (IsTwoPieceWeapon(LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON)))) {
            ClearSlot(SLOT_SHIELD);
            RemovePositionEffects(10);
        }
        RemovePositionEffects(12);
        break;
    case 26:
        Record();
        if (bLocked) {
            return true;
        }
        RemoveSubItems(uiPosition);
        break;
    case 9:
    case 18:
    case 24:
    case 28:
        Record();
        // Removed here as well because AttachSubItems, which does the same, is reached only with a
        // model bound and a view row of one of the two kinds below.
        RemoveSubItems(uiPosition);
        break;
    default:
        // 4, 14 and 17 attach without a record; the others record and attach nothing.
        break;
    }

    // Ends the effects of the item worn here before, so they do not stay on when the new item
    // starts none of its own. The early returns above skip this, as they change nothing visible at
    // this position.
    RemovePositionEffects(uiPosition);

    // Any kind other than the two handled below leaves the meshes and slots alone. Without a bound
    // model the same holds, yet the item is recorded and the call still succeeds.
    const std::uint32_t uiKind = RowU32Or(pucView, kViewModelKindOffset, 0);
    if (m_pModel != nullptr && uiKind == kViewSeparateModel) {
        // Comes first and does not depend on the item model, so an item whose model is missing can
        // still show its sub items.
        AttachSubItems(pucInfo, pucView);
        NiNodePtr spModel = ModelPartCache::GetInstance().GetItemModel(
            usId, IsGenderedModel(uiPosition) ? m_ucGender : kNoGender);
        if (spModel != nullptr) {
            AttachItemModel(pucInfo, uiPosition, spModel);
            const bool bTwoPiece =
                (uiPosition == 12 || uiPosition == 13) && IsTwoPieceWeapon(pucInfo);
            // The effects are kept under 12 and 10, the positions AttachItemModel uses for the
            // right and left pieces, even when the item is a costume of position 13. If a hand has
            // no piece, EquipmentOnSlot gives null and AddUpgradeEffects returns.
            if (bTwoPiece && RowU8Or(pucInfo, kItemDualEffectOffset, 0) != 0) {
                AddUpgradeEffects(pkItem, EquipmentOnSlot(SLOT_WEAPON), 12);
                AddUpgradeEffects(pkItem, EquipmentOnSlot(SLOT_SHIELD), 10);
            } else if (bTwoPiece) {
                // The model's root is not attached: its effects go to the piece in the hand.
                AddUpgradeEffects(pkItem, EquipmentOnSlot(SLOT_WEAPON), uiPosition);
            } else if (spModel->GetParent() != nullptr) {
                // Only a model that stands in the scene gets effects.
                AddUpgradeEffects(pkItem, spModel, uiPosition);
            }
            if ((uiPosition == 11 || uiPosition == 13) && ClassOf(pucInfo) == kCostumeClass) {
                ApplyCostumeWeaponEffects(pucInfo, spModel);
            }
        }
        // Has to follow AttachItemModel, because SetPetEffect looks for its node in the model on
        // the chest slot. A pet with the flag starts its effect only while m_bPetActive is set and
        // none is running.
        if (uiPosition == 28) {
            if (RowU8Or(pucInfo, kItemPetFlagOffset, 0) == 1) {
                if (m_bPetActive == 0) {
                    StopPetEffect();
                } else if (m_iPetEffect == kNoCharEffect) {
                    SetPetEffect(true);
                }
            } else {
                StopPetEffect();
            }
        }
    } else if (m_pModel != nullptr && uiKind == kViewArmourSet) {
        std::uint32_t uiSetNo = 0;
        // The row holds 32 bits but set numbers are 16 bits wide. Without the range test 65536
        // would be cut to 0 and pick another set; here it counts as no set.
        const bool bSet =
            RowU32(pucView, m_ucGender == 1 ? kViewMaleSetOffset : kViewFemaleSetOffset, uiSetNo) &&
            uiSetNo <= 0xFFFF;
        ModelPartCache& rkCache = ModelPartCache::GetInstance();
        CharBodyParts* pkParts =
            bSet ? rkCache.GetSetParts(m_ucClass, m_ucGender, static_cast<std::uint16_t>(uiSetNo))
                 : nullptr;
        AttachSubItems(pucInfo, pucView);
        // The texture goes by item id while the meshes go by set number, so items that share one
        // set can still differ in texture.
        NiTexture* pkTexture = rkCache.GetSetTexture(m_ucClass, m_ucGender, usId);
        if (pkParts != nullptr) {
            ApplySetPart(uiPosition, pkParts, pkTexture);
        }
    }

    // Applied again after every equip that gets this far, whatever its position. The record
    // decides, so a slot's state does not depend on the order in which items were put on.
    // UnequipPosition passes true for the same slots.
    if (m_kEquipLook.GetId(LOOK_HAT_COSTUME) != EquipLook::kNoItem) {
        ShowSlotEquipment(SLOT_HAT_ACC, false);
    }
    if (m_kEquipLook.GetId(LOOK_BACK) != EquipLook::kNoItem) {
        ShowSlotEquipment(SLOT_BACK, false);
    }
    if (m_kEquipLook.GetId(LOOK_TAIL) != EquipLook::kNoItem) {
        ShowSlotEquipment(SLOT_TAIL, false);
    }
    if (m_pModel != nullptr) {
        // Newly attached geometry picks up the properties and dynamic effects of the nodes above
        // it only through these calls.
        m_pModel->UpdateProperties();
        m_pModel->UpdateEffects();
    }
    return true;
}

bool CharLook::EquipItemRecord(const ItemRecord* pkRecord) {
    // The null test comes first, so the record is dereferenced only when there is one.
    return pkRecord != nullptr && EquipTemporary(*this, Item::CreateFromRecord(*pkRecord));
}

bool CharLook::EquipItemById(std::uint16_t usItemId) {
    // An id without an info row is refused before an item is made for it.
    if (LookItemInfo(usItemId) == nullptr) {
        return false;
    }
    return EquipTemporary(*this, Item::CreateById(usItemId));
}

// Covers what the new costume hides, then frees what only the previous costume of the position
// hid. With cover bytes 0, 1, 1 a body costume marks legs and shoes, removes the sub items of
// positions 19 and 21 and shows the covered set on both. The costume's own piece is not touched
// here; EquipItem sets it afterwards.
void CharLook::EquipCostume(const Item* pkItem, std::uint32_t uiPosition) {
    const std::uint32_t uiOwn = PieceOfCostume(uiPosition);
    if (uiOwn >= kPieceCount) {
        return;
    }
    const std::uint8_t* pucEquipType = EquipTypeOf(pkItem->GetView());
    for (std::uint32_t uiPiece = 0; uiPiece < kPieceCount; uiPiece++) {
        // A piece already covered shows the covered set by now, so it is not set a second time.
        if (uiPiece == uiOwn || !Covers(pucEquipType, uiPiece) || m_abCovered[uiPiece] != 0) {
            continue;
        }
        m_abCovered[uiPiece] = 1;
        RemoveSubItems(kArmourPosition[uiPiece]);
        ShowCoveredPiece(uiPiece);
    }
    // The new row is passed as the one to keep. If the old costume covered legs and shoes and the
    // new one covers legs, only the shoes are uncovered and the legs are not rebuilt in between.
    const std::uint16_t usBefore = m_kEquipLook.GetId(kCostumeOffset[uiOwn]);
    if (usBefore != EquipLook::kNoItem) {
        UncoverPieces(EquipTypeOf(LookItemView(usBefore)), uiPosition, pucEquipType);
    }
}

// Frees the pieces the outgoing costume covered, apart from its own, those the next costume covers
// too and those another worn costume still covers. pucKeepCovered is null when no costume follows.
void CharLook::UncoverPieces(const std::uint8_t* pucEquipType, std::uint32_t uiPosition,
                             const std::uint8_t* pucKeepCovered) {
    const std::uint32_t uiOwn = PieceOfCostume(uiPosition);
    for (std::uint32_t uiPiece = 0; uiPiece < kPieceCount; uiPiece++) {
        if (uiPiece == uiOwn || !Covers(pucEquipType, uiPiece) || Covers(pucKeepCovered, uiPiece)) {
            continue;
        }
        // A costume of the third piece may cover it as well.
        bool bStillCovered = false;
        // m_abCovered is a flag and not a count, so the remaining costume has to be asked. When a
        // body costume that covered the shoes goes off, pieces 0 and 2 are skipped and the legs
        // costume decides.
        for (std::uint32_t uiOther = 0; uiOther < kPieceCount; uiOther++) {
            if (uiOther == uiOwn || uiOther == uiPiece) {
                continue;
            }
            const std::uint16_t usOther = m_kEquipLook.GetId(kCostumeOffset[uiOther]);
            if (usOther != EquipLook::kNoItem &&
                Covers(EquipTypeOf(LookItemView(usOther)), uiPiece)) {
                bStillCovered = true;
            }
        }
        if (!bStillCovered) {
            UncoverPiece(uiPiece);
        }
    }
}

void CharLook::UncoverPiece(std::uint32_t uiPiece) {
    // The flag has to drop first: EquipItem only records armour for a piece still marked as
    // covered, so the armour would stay invisible.
    m_abCovered[uiPiece] = 0;
    // The piece's own costume shows again over the covered set, else the armour with its level.
    const std::uint16_t usCostume = m_kEquipLook.GetId(kCostumeOffset[uiPiece]);
    // The costume is still in the record, so EquipCostume meets it as its own predecessor. Its row
    // is then both the old one and the one to keep, so nothing more is uncovered and the calls end
    // there.
    if (usCostume != EquipLook::kNoItem && EquipItemId(usCostume, 0)) {
        return;
    }
    const std::uint16_t usArmour = m_kEquipLook.GetId(kArmourOffset[uiPiece]);
    if (usArmour != EquipLook::kNoItem &&
        EquipItemId(usArmour, m_kEquipLook.GetLevel(kArmourOffset[uiPiece]))) {
        return;
    }
    // The default mesh returns only when no costume is recorded; a costume that failed to equip
    // leaves the mesh as it is.
    if (usCostume == EquipLook::kNoItem) {
        RestoreDefault(BodyKindOf(uiPiece), m_ucClass, m_ucGender);
    }
}

void CharLook::ShowCoveredPiece(std::uint32_t uiPiece) {
    CharBodyParts* pkParts =
        ModelPartCache::GetInstance().GetSetParts(m_ucClass, m_ucGender, kCoveredSet);
    // Without the covered set the mesh shown so far remains, though the piece stays marked as
    // covered.
    if (pkParts == nullptr) {
        return;
    }
    SetParts(BodyKindOf(uiPiece), pkParts);
    // The covered set belongs to no item, so its texture is read from its own mesh and not looked
    // up by item id as in EquipItem.
    SetTexture(BodyKindOf(uiPiece), SetBaseTexture(pkParts, uiPiece));
}

// Clears the position in the record before anything is shown in its place, because EquipItem
// consults the record to decide whether an item is hidden. Whatever the item covered is then
// equipped again from its own recorded id, or the default mesh or an empty slot takes over.
void CharLook::UnequipPosition(std::uint32_t uiPosition) {
    RemoveSubItems(SubItemKey(uiPosition));
    RemovePositionEffects(uiPosition);
    const auto Clear = [&](std::uint32_t uiOffset) {
        m_kEquipLook.SetId(uiOffset, EquipLook::kNoItem);
        m_kEquipLook.SetLevel(uiOffset, 0);
    };
    const auto Worn = [&](std::uint32_t uiOffset) {
        return m_kEquipLook.GetId(uiOffset) != EquipLook::kNoItem;
    };

    switch (uiPosition) {
    case 1:
    case 2: {
        // The hat and the hat costume: the other one shows again.
        ShowPartsMask(1);
        // With the costume's id still recorded, EquipItem would return early for the hat. Both use
        // one slot, so taking off a hat that was hidden empties the slot of the costume too, and
        // the costume is equipped again below.
        Clear(uiPosition == 1 ? LOOK_HAT : LOOK_HAT_COSTUME);
        ClearSlot(SLOT_HAT_ACC);
        ShowSlotEquipment(SLOT_HAT_ACC, true);
        const std::uint16_t usOther =
            m_kEquipLook.GetId(uiPosition == 1 ? LOOK_HAT_COSTUME : LOOK_HAT);
        if (usOther != EquipLook::kNoItem) {
            EquipItemId(usOther, 0);
        }
        break;
    }
    case 7:
    case 19:
    case 21: {
        const std::uint32_t uiPiece = PieceOfArmour(uiPosition);
        Clear(kArmourOffset[uiPiece]);
        // Under a costume or a cover the visible mesh is not the armour's, so only the record
        // changes.
        if (!Worn(kCostumeOffset[uiPiece]) && m_abCovered[uiPiece] == 0) {
            RestoreDefault(BodyKindOf(uiPiece), m_ucClass, m_ucGender);
        }
        break;
    }
    case 8:
    case 20:
    case 22: {
        const std::uint32_t uiPiece = PieceOfCostume(uiPosition);
        // The row must be fetched before Clear wipes the costume id; UncoverPieces needs it to
        // know what the costume had covered.
        const std::uint8_t* pucEquipType =
            EquipTypeOf(LookItemView(m_kEquipLook.GetId(kCostumeOffset[uiPiece])));
        Clear(kCostumeOffset[uiPiece]);
        // A shoes costume can also hang a pair of models on the shoe slots, which changing the
        // shoes mesh would not remove.
        if (uiPosition == 22) {
            ClearSlot(SLOT_LEFT_SHOES_ACC);
            ClearSlot(SLOT_RIGHT_SHOES_ACC);
        }
        UncoverPieces(pucEquipType, uiPosition, nullptr);
        // Two costumes can overlap: with the legs costume off, a body costume that covers the legs
        // still decides what they show. Only an uncovered piece goes back to its armour, and to
        // the default mesh if there is none.
        if (m_abCovered[uiPiece] != 0) {
            // Another costume covers this piece.
            ShowCoveredPiece(uiPiece);
            break;
        }
        const std::uint16_t usArmour = m_kEquipLook.GetId(kArmourOffset[uiPiece]);
        if (usArmour == EquipLook::kNoItem ||
            !EquipItemId(usArmour, m_kEquipLook.GetLevel(kArmourOffset[uiPiece]))) {
            RestoreDefault(BodyKindOf(uiPiece), m_ucClass, m_ucGender);
        }
        break;
    }
    case 9:
    case 18: {
        const std::uint32_t uiSlot = uiPosition == 9 ? SLOT_BACK : SLOT_TAIL;
        Clear(uiPosition == 9 ? LOOK_BACK : LOOK_TAIL);
        ClearSlot(uiSlot);
        ShowSlotEquipment(uiSlot, true);
        break;
    }
    case 10:
        Clear(LOOK_LEFT_HAND);
        if (!Worn(LOOK_LEFT_COSTUME)) {
            ClearSlot(SLOT_SHIELD);
        }
        // A weapon costume may be showing the effects of the item just removed. Taking it off and
        // on again works them out from the changed record.
        ReapplyCostumeWeapon();
        break;
    case 11:
    case 13:
        TakeOffCostumeWeapon(uiPosition);
        break;
    case 12: {
        // Read before Clear, since the answer depends on the weapon id that Clear removes.
        const bool bTwoPiece = IsTwoPieceWeapon(LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON)));
        Clear(LOOK_WEAPON);
        if (!Worn(LOOK_WEAPON_COSTUME)) {
            ClearSlot(SLOT_WEAPON);
        }
        // A two-piece weapon fills both hands, so the left-hand record, slot and effects go with
        // it. A weapon costume of class 26 keeps them, as it may hold that slot itself.
        if (bTwoPiece &&
            ClassOf(LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON_COSTUME))) != kCostumeClass) {
            Clear(LOOK_LEFT_HAND);
            ClearSlot(SLOT_SHIELD);
            RemovePositionEffects(10);
        }
        ReapplyCostumeWeapon();
        break;
    }
    case 4:
        // Slot 4 is shared with the position-24 item.
        if (!Worn(LOOK_MOUTH)) {
            ClearSlot(SLOT_MOUTH);
        }
        break;
    // Positions 14 and 17 have no record, so emptying their slots is all that is left to do.
    case 14:
        ClearSlot(SLOT_LEFT_BRACELET);
        ClearSlot(SLOT_RIGHT_BRACELET);
        break;
    case 17:
        ClearSlot(SLOT_BELT);
        break;
    case 24:
        Clear(LOOK_MOUTH);
        ClearSlot(SLOT_MOUTH);
        break;
    case 26:
        Clear(LOOK_EYE);
        ClearSlot(SLOT_EYE);
        break;
    case 28:
        Clear(LOOK_PET);
        ClearSlot(SLOT_CHEST);
        // With the flag off, the next pet that is equipped does not start its effect by itself.
        m_bPetActive = 0;
        StopPetEffect();
        break;
    default:
        break;
    }
}

void CharLook::TakeOffCostumeWeapon(std::uint32_t uiPosition) {
    // UnequipPosition has already done these two steps, but ReapplyCostumeWeapon calls this method
    // directly and relies on them.
    RemoveSubItems(uiPosition);
    RemovePositionEffects(uiPosition);
    if (uiPosition == 11) {
        m_kEquipLook.SetId(LOOK_LEFT_COSTUME, EquipLook::kNoItem);
        RestoreLeftHand();
        return;
    }
    // Kept from before the id is cleared, because both the left-hand cleanup and the restore at
    // the end depend on it.
    const bool bTwoPiece = IsTwoPieceWeapon(LookItemInfo(m_kEquipLook.GetId(LOOK_WEAPON_COSTUME)));
    // Cleared before the weapon is equipped, as EquipItem shows no weapon while a weapon costume
    // is recorded.
    m_kEquipLook.SetId(LOOK_WEAPON_COSTUME, EquipLook::kNoItem);
    // The covered weapon's effects the costume showed.
    RemovePositionEffects(12);
    if (bTwoPiece) {
        ClearSlot(SLOT_SHIELD);
        RemovePositionEffects(10);
    }
    const std::uint16_t usWeapon = m_kEquipLook.GetId(LOOK_WEAPON);
    if (usWeapon == EquipLook::kNoItem ||
        !EquipItemId(usWeapon, m_kEquipLook.GetLevel(LOOK_WEAPON))) {
        ClearSlot(SLOT_WEAPON);
    }
    // The costume's Left piece stood in for the left hand.
    if (bTwoPiece && !IsTwoPieceWeapon(LookItemInfo(usWeapon))) {
        RestoreLeftHand();
    }
}

// Tries the left costume, then the left-hand item with its level, and empties the slot when
// neither can be shown. The costume comes first because EquipItem would only record the other item
// while a costume is worn.
void CharLook::RestoreLeftHand() {
    const std::uint16_t usCostume = m_kEquipLook.GetId(LOOK_LEFT_COSTUME);
    if (usCostume != EquipLook::kNoItem && EquipItemId(usCostume, 0)) {
        return;
    }
    const std::uint16_t usLeft = m_kEquipLook.GetId(LOOK_LEFT_HAND);
    if (usLeft != EquipLook::kNoItem &&
        EquipItemId(usLeft, m_kEquipLook.GetLevel(LOOK_LEFT_HAND))) {
        return;
    }
    ClearSlot(SLOT_SHIELD);
}

// Renews a costume's effects after the covered weapon has changed. The left costume is taken when
// one is worn, otherwise the weapon costume.
void CharLook::ReapplyCostumeWeapon() {
    std::uint32_t uiPosition = 0;
    std::uint16_t usCostume = m_kEquipLook.GetId(LOOK_LEFT_COSTUME);
    if (usCostume != EquipLook::kNoItem) {
        uiPosition = 11;
    } else {
        usCostume = m_kEquipLook.GetId(LOOK_WEAPON_COSTUME);
        uiPosition = 13;
    }
    if (usCostume == EquipLook::kNoItem) {
        return;
    }
    // usCostume holds the id across this call, which wipes it from the record. EquipItemId then
    // writes it back.
    TakeOffCostumeWeapon(uiPosition);
    EquipItemId(usCostume, 0);
}

NiNode* CharLook::EquipmentOnSlot(std::uint32_t uiSlot) const {
    // Only a direct child counts, so sub items hanging in the same slot under their own names are
    // not mistaken for the equipment. A missing slot gives null.
    return ChildNode(GetSlotNode(uiSlot), kEquipedNodeName);
}

void CharLook::AttachItemModel(const std::uint8_t* pucItemInfo, std::uint32_t uiPosition,
                               NiNode* pkModel) {
    if (pkModel == nullptr) {
        return;
    }
    // Holds the model for the whole call, so pkModel stays valid while its pieces are detached and
    // attached elsewhere.
    NiNodePtr spKeep = pkModel;
    // A model on two slots: its Left and Right pieces, or the model and a copy of it.
    const auto AttachPair = [&](std::uint32_t uiLeftSlot, std::uint32_t uiRightSlot) {
        NiAVObjectPtr spLeft = Piece(pkModel, kLeftName);
        NiAVObjectPtr spRight = Piece(pkModel, kRightName);
        // The copy is made only if both pieces are missing. A model with just one of them fills
        // just that side.
        if (spLeft == nullptr && spRight == nullptr) {
            // Set before Clone because it governs how the copy is named. It is static, so the
            // value stays after this call.
            NiObjectNET::ms_uiCloneNaming = 1;
            spRight = static_cast<NiAVObject*>(pkModel->Clone());
            spLeft = pkModel;
        }
        if (spLeft != nullptr) {
            AttachToSlot(uiLeftSlot, spLeft, uiPosition);
        }
        if (spRight != nullptr) {
            AttachToSlot(uiRightSlot, spRight, uiPosition);
        }
    };
    switch (uiPosition) {
    case 1:
    case 2:
        // The hat is attached as position 2 too, in line with the key SubItemKey gives its sub
        // items.
        AttachToSlot(SLOT_HAT_ACC, pkModel, 2);
        break;
    case 4:
    case 24:
        AttachToSlot(SLOT_MOUTH, pkModel, uiPosition);
        break;
    case 9:
        AttachToSlot(SLOT_BACK, pkModel, uiPosition);
        break;
    case 10:
    case 11:
        AttachToSlot(SLOT_SHIELD, pkModel, uiPosition);
        break;
    case 12:
    case 13:
        if (IsTwoPieceWeapon(pucItemInfo)) {
            // Taking the pieces out leaves pkModel a root without a parent, which EquipItem allows
            // for when it places the effects. The pieces go in as 10 and 12 even for a costume of
            // position 13.
            NiAVObjectPtr spLeft = Piece(pkModel, kLeftName);
            NiAVObjectPtr spRight = Piece(pkModel, kRightName);
            if (spLeft != nullptr || spRight != nullptr) {
                AttachToSlot(SLOT_SHIELD, spLeft, 10);
                AttachToSlot(SLOT_WEAPON, spRight, 12);
            } else {
                // A model without its pieces is held whole in the weapon hand.
                AttachToSlot(SLOT_WEAPON, pkModel, uiPosition);
            }
        } else {
            AttachToSlot(SLOT_WEAPON, pkModel, uiPosition);
        }
        break;
    case 14:
        AttachPair(SLOT_LEFT_BRACELET, SLOT_RIGHT_BRACELET);
        break;
    case 17:
        AttachToSlot(SLOT_BELT, pkModel, uiPosition);
        break;
    case 18:
        AttachToSlot(SLOT_TAIL, pkModel, uiPosition);
        break;
    case 22:
        AttachPair(SLOT_LEFT_SHOES_ACC, SLOT_RIGHT_SHOES_ACC);
        break;
    case 26:
        AttachToSlot(SLOT_EYE, pkModel, uiPosition);
        break;
    case 28:
        AttachToSlot(SLOT_CHEST, pkModel, uiPosition);
        break;
    // Positions 7, 8, 19, 20 and 21 have no case, so a separate model for one of them is not
    // attached and only its sub items show.
    default:
        break;
    }
}

void CharLook::AttachSubItems(const std::uint8_t* pucItemInfo, const std::uint8_t* pucItemView) {
    if (m_pModel == nullptr) {
        return;
    }
    const std::uint32_t uiKey = SubItemKey(PositionOf(pucItemInfo));
    // Clears the key first, so equipping the same item again does not double its sub items.
    RemoveSubItems(uiKey);
    char acNodeName[16];
    // The remainder keeps the number at two digits: key 13 gives "_SubItem13" and a hat, with key
    // 2, "_SubItem02". That is 10 characters and the terminator, within the 16 bytes.
    std::snprintf(acNodeName, sizeof(acNodeName), "%s%02u", kSubItemPrefix,
                  static_cast<unsigned>(uiKey % 100));
    const std::uint32_t uiEntries =
        m_ucGender == 1 ? kViewMaleSubItemsOffset : kViewFemaleSubItemsOffset;
    for (std::uint32_t ui = 0; ui < kSubItemEntries; ui++) {
        // An entry is a 32-bit sub-position, a model name 4 bytes in and a texture name
        // kTableNameLength after that.
        const std::uint32_t uiEntry = uiEntries + ui * kSubItemEntrySize;
        std::uint32_t uiSubPosition = 0;
        // The first zero ends the list, so entries after a gap are not read.
        if (!RowU32(pucItemView, uiEntry, uiSubPosition) || uiSubPosition == 0) {
            break;
        }
        // The strings are kept in locals so that the c_str pointers passed on stay valid during
        // the call.
        const std::string kModel = RowName(pucItemView, uiEntry + 4);
        const std::string kTexture = RowName(pucItemView, uiEntry + 4 + kTableNameLength);
        AttachSubItem(uiKey, uiSubPosition, kModel.c_str(), kTexture.c_str(), acNodeName);
    }
}

void CharLook::AttachSubItem(std::uint32_t uiKey, std::uint32_t uiSubPosition, const char* pcModel,
                             const char* pcTexture, const char* pcNodeName) {
    // The sub-position comes straight from the table row. The target table has 29 entries, so 29
    // and above are refused before it is indexed.
    if (m_pModel == nullptr || uiSubPosition >= std::size(kSubItemTargets)) {
        return;
    }
    const SubItemTarget& kTarget = kSubItemTargets[uiSubPosition];
    if (kTarget.first.part == SUB_NONE) {
        return;
    }
    NiNodePtr spModel =
        ModelPartCache::GetInstance().GetGenderedPart(pcModel, m_ucClass, m_ucGender, pcTexture);
    if (spModel == nullptr) {
        return;
    }
    // For sub-position 11 the first round hangs the Left children on the left shoulder and the
    // second the Right children on the right. A missing slot or side skips its own round and
    // leaves the other alone.
    for (const SubItemSlot& kSlot : {kTarget.first, kTarget.second}) {
        NiNode* pkSlot = GetSlotNode(kSlot.slot);
        if (kSlot.part == SUB_NONE || pkSlot == nullptr) {
            continue;
        }
        NiNodePtr spPart = kSlot.part == SUB_WHOLE
                               ? spModel
                               : TakeSide(spModel, kSlot.part == SUB_LEFT ? kLeftName : kRightName);
        if (spPart == nullptr) {
            continue;
        }
        spPart->SetName(pcNodeName);
        HandToShaderState(spPart);
        pkSlot->AttachChild(spPart);
        spPart->UpdateProperties();
        spPart->UpdateEffects();
        // Updating the slot brings the world transforms of the new part in line with its parent.
        pkSlot->Update(0.0f, false);
        // One key can hold several parts, and RemoveSubItems finds them all through it. The entry
        // also holds a reference to the part.
        m_kSubItems.emplace(uiKey, NiAVObjectPtr(spPart));
    }
}

void CharLook::RemoveSubItems(std::uint32_t uiKey) {
    // Detaches before erasing, while the container's references still keep the parts alive. A part
    // without a parent is just dropped, and a key without entries does nothing.
    const auto kRange = m_kSubItems.equal_range(uiKey);
    for (auto it = kRange.first; it != kRange.second; ++it) {
        NiAVObject* pkSubItem = it->second;
        if (NiNode* pkParent = pkSubItem->GetParent()) {
            pkParent->DetachChild(pkSubItem);
        }
    }
    m_kSubItems.erase(kRange.first, kRange.second);
}

// Starts two independent kinds of effect from the item's upgrade row: attached effects on the
// model's upgrade points and a texture effect on its LOD groups. The level selects a byte in each
// group of the row, and either may be absent.
void CharLook::AddUpgradeEffects(const Item* pkItem, NiNode* pkModel, std::uint32_t uiPosition) {
    if (pkItem == nullptr || pkModel == nullptr) {
        return;
    }
    const std::uint8_t ucLevel = pkItem->GetUpgradeLevel();
    std::uint16_t usUpEffect = 0;
    // Levels 0 and 1 show nothing, so the row is first looked up from level 2 on.
    if (ucLevel < kFirstEffectLevel ||
        !RowU16(pkItem->GetView(), kViewUpEffectOffset, usUpEffect)) {
        return;
    }
    const std::uint8_t* pucRow = FindUpEffectRow(usUpEffect);
    if (pucRow == nullptr) {
        return;
    }
    const std::uint8_t ucAttached = RowU8Or(pucRow, kUpEffectAttachedBase + ucLevel, kNoUpEffect);
    // The position indexes m_aEffect, so one beyond its range gets no attached effect.
    if (ucAttached != kNoUpEffect && uiPosition < kLookEffectPositions) {
        std::vector<NiNode*> kPoints;
        CollectNodes(
            pkModel, [](const char* pcName) { return UpgradePointIndex(pcName) >= 0; }, kPoints);
        char acName[24];
        // Padded to three digits: 7 gives "itemeffect007". The largest byte, 255, makes 13
        // characters, which fits.
        std::snprintf(acName, sizeof(acName), "itemeffect%03u", static_cast<unsigned>(ucAttached));
        for (NiNode* pkPoint : kPoints) {
            // The index cannot be negative here, because the nodes were collected with the same
            // function. Two points of the same number share one entry, so the later one ends the
            // effect of the earlier.
            CharEffectId& ruiEffect = m_aEffect[uiPosition][UpgradePointIndex(pkPoint->GetName())];
            if (ruiEffect != kNoCharEffect) {
                GetCharEffectHooks().RemoveEffect(ruiEffect);
            }
            ruiEffect = GetCharEffectHooks().AddEffectOnNode(acName, pkPoint);
        }
    }
    const std::uint8_t ucTexture = RowU8Or(pucRow, kUpEffectTextureBase + ucLevel, kNoUpEffect);
    if (ucTexture != kNoUpEffect) {
        static const char* const s_apcTwoPiece[] = {"LODGroup02", "LODGroup03"};
        static const char* const s_apcOnePiece[] = {"LODGroup01"};
        // The item decides and not the model. When a costume shows a covered weapon's effects, the
        // weapon's info row picks the group names.
        if (IsTwoPieceWeapon(pkItem->GetInfo())) {
            ApplyUpgradeTexEffect(pkModel, ucTexture, s_apcTwoPiece, 2);
        } else {
            ApplyUpgradeTexEffect(pkModel, ucTexture, s_apcOnePiece, 1);
        }
    }
    ShowAllEffects(false);
}

void CharLook::StopPetEffect() {
    if (m_iPetEffect != kNoCharEffect) {
        GetCharEffectHooks().RemoveEffect(m_iPetEffect);
        // Resetting the id makes a second call harmless and lets EquipItem see that no effect is
        // running.
        m_iPetEffect = kNoCharEffect;
    }
}

void CharLook::SetPetEffect(bool bOn) {
    // The old effect ends in every case, so switching on twice does not leave two running.
    StopPetEffect();
    if (!bOn) {
        m_bPetActive = 0;
        return;
    }
    const std::uint16_t usPet = m_kEquipLook.GetId(LOOK_PET);
    // Without a pet the flag is kept, so an effect switched on earlier can start when a pet is
    // equipped. A pet that lacks the flag in its row clears it below.
    if (usPet == EquipLook::kNoItem) {
        return;
    }
    if (RowU8Or(LookItemInfo(usPet), kItemPetFlagOffset, 0) != 1) {
        m_bPetActive = 0;
        return;
    }
    NiNode* pkSlot = GetSlotNode(SLOT_CHEST);
    if (pkSlot == nullptr) {
        return;
    }
    std::vector<NiNode*> kNodes;
    // Starts from the slot's children, so the name of the slot node itself cannot match.
    for (std::uint32_t ui = 0; ui < pkSlot->GetChildCount(); ui++) {
        CollectNodes(
            pkSlot->GetAt(ui),
            [](const char* pcName) { return std::strstr(pcName, "Mini") != nullptr; }, kNodes);
    }
    // One effect id is kept: the effect runs on the first such node.
    if (!kNodes.empty()) {
        m_iPetEffect = GetCharEffectHooks().AddEffectOnNode(kPetEffectName, kNodes.front());
    }
}

// Lets a costume show the upgrade effects of the weapon it covers. The weapon is rebuilt as a
// temporary item from the recorded id and level, because AddUpgradeEffects reads the level and
// rows from an item.
void CharLook::ApplyCostumeWeaponEffects(const std::uint8_t* pucCostumeInfo, NiNode* pkModel) {
    std::uint16_t usWeapon = m_kEquipLook.GetId(LOOK_WEAPON);
    const std::uint8_t* pucWeapon = LookItemInfo(usWeapon);
    // The main weapon is preferred; the left-hand item stands in when the main one has no weapon
    // kind.
    if (!HasWeaponKind(pucWeapon)) {
        usWeapon = m_kEquipLook.GetId(LOOK_LEFT_HAND);
        pucWeapon = LookItemInfo(usWeapon);
    }
    if (!HasWeaponKind(pucWeapon)) {
        return;
    }
    const std::uint32_t uiWeaponPosition = PositionOf(pucWeapon);
    // The level is taken from the hand the weapon belongs to. Any other position gives 0, which
    // ends the method below.
    const std::uint8_t ucLevel = uiWeaponPosition == 10   ? m_kEquipLook.GetLevel(LOOK_LEFT_HAND)
                                 : uiWeaponPosition == 12 ? m_kEquipLook.GetLevel(LOOK_WEAPON)
                                                          : 0;
    if (ucLevel == 0) {
        return;
    }
    const bool bTwoPiece = IsTwoPieceWeapon(pucCostumeInfo);
    // A two-piece costume needs effects in both hands, so it shows them only for a weapon marked
    // for dual effects.
    if (bTwoPiece && RowU8Or(pucWeapon, kItemDualEffectOffset, 0) == 0) {
        return;
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = usWeapon;
    const std::uint32_t uiClass = ClassOf(pucWeapon);
    // Only these classes get the level written into the record: a class 6 weapon of level 5 sets
    // m_aucData[0] to 5.
    if (uiClass >= 5 && uiClass <= 8) {
        kRecord.m_aucData[0] = ucLevel;
    }
    Item* pkWeapon = Item::CreateFromRecord(kRecord);
    if (pkWeapon == nullptr) {
        return;
    }
    if (bTwoPiece) {
        AddUpgradeEffects(pkWeapon, EquipmentOnSlot(SLOT_WEAPON), 12);
        AddUpgradeEffects(pkWeapon, EquipmentOnSlot(SLOT_SHIELD), 10);
    } else {
        // Kept under the costume's own position, 11 or 13, so TakeOffCostumeWeapon removes them
        // together with the costume.
        AddUpgradeEffects(pkWeapon, pkModel, PositionOf(pucCostumeInfo));
    }
    // The effects hang on the model's nodes and do not need the temporary item any longer.
    pkWeapon->DecRefCount();
}
