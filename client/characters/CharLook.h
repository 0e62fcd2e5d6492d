#pragma once

// A character's look: the appearance part set from which its visible model is assembled and
// kept up to date. It records what the character looks like (class, gender, hair, hair colour,
// face, the worn equipment by item id with upgrade levels, for monsters and NPCs the mob id),
// keeps the nodes of the bound model that parts attach to, and owns the effects and sub-item
// models that equipment adds. The armour side (the Body, Leg and Shoes meshes of every level of
// detail) is CharBodyMeshes, which the look extends.
//
// Assembly, as the character drives it: the part set is filled (SetFromAppearance and
// SetEquipLook, or only the mob id), the actor comes from the model part cache, BindModel binds
// the attached model, then for an assembled character ApplyFace, ApplyHair and ApplyHairColour;
// the equipment goes on through RefreshEquipment (RefreshPreviewEquipment for the display-only
// characters of the login screens).
//
// CharLook.cpp holds the part set and the bindings, CharFaceHair.cpp the face and hair,
// CharEquipment.cpp the equipment models.

#include <cstdint>
#include <map>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharArmour.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/SkinningShaderState.h"
#include "engine/core/scene/NiNode.h"

class Item;
class NiTexture;
struct ItemRecord;

// The equipment look record: 20 little-endian u16 item ids by record offset (0xFFFF nothing),
// then three bytes of upgrade levels in nibbles:
//   byte 40: low nibble the item at offset 8, high nibble the item at offset 4
//   byte 41: low nibble the item at offset 6, high nibble the item at offset 10
//   byte 42: low nibble the item at offset 12, high nibble always 0
struct EquipLook {
    static constexpr std::uint32_t kSize = 43;
    static constexpr std::uint32_t kIdBytes = 40;
    static constexpr std::uint16_t kNoItem = 0xFFFF;

    std::uint8_t m_aucBytes[kSize];

    // EquipLook
    //   A cleared record.
    EquipLook() { Clear(); }

    // FromBytes
    //   The record of the 43 bytes at puc.
    static EquipLook FromBytes(const std::uint8_t* puc);

    // Clear
    //   Every id 0xFFFF, the three level bytes 0.
    void Clear();

    // GetId / SetId
    //   The id at an even record offset below 40; kNoItem (get) or nothing (set) elsewhere.
    std::uint16_t GetId(std::uint32_t uiOffset) const;
    void SetId(std::uint32_t uiOffset, std::uint16_t usId);

    // GetLevel / SetLevel
    //   The upgrade level of the item at offset 4, 6, 8, 10 or 12 (its nibble; SetLevel keeps
    //   the value's low four bits); 0 (get) or nothing (set) for every other offset.
    std::uint8_t GetLevel(std::uint32_t uiOffset) const;
    void SetLevel(std::uint32_t uiOffset, std::uint8_t ucLevel);
};

// The look's attachment slots, each the node of that name in the body model.
enum CharLookSlot : std::uint32_t {
    SLOT_HAT_ACC = 0,
    SLOT_HAIR_LINK = 1,
    SLOT_FACE_LINK = 2,
    SLOT_EYE = 3,
    SLOT_MOUTH = 4,
    SLOT_CHEST = 5,
    SLOT_BACK = 6,
    SLOT_LEFT_SHOULDER = 7,
    SLOT_RIGHT_SHOULDER = 8,
    SLOT_SHIELD = 9,
    SLOT_WEAPON = 10,
    SLOT_LEFT_BRACELET = 11,
    SLOT_RIGHT_BRACELET = 12,
    SLOT_BELT = 13,
    SLOT_TAIL = 14,
    SLOT_LEFT_SHOES_ACC = 15,
    SLOT_RIGHT_SHOES_ACC = 16,
    SLOT_LEFT_UPPER_ARM = 17,
    SLOT_RIGHT_UPPER_ARM = 18,
    SLOT_LEFT_THIGH = 19,
    SLOT_RIGHT_THIGH = 20,
    SLOT_LEFT_CALF = 21,
    SLOT_RIGHT_CALF = 22,
    SLOT_WORLD = 23,
    SLOT_COUNT = 24,
};

// The node names of the slots, by slot.
extern const char* const kCharLookSlotNames[SLOT_COUNT];

// The names the look gives what it attaches: hair parts on slot 1, everything else.
inline constexpr char kHairPartsNodeName[] = "HairPartsNode";
inline constexpr char kEquipedNodeName[] = "EquipedNode";

// Record offsets of the equipment look record.
enum EquipLookOffset : std::uint32_t {
    LOOK_HAT = 0,
    LOOK_MOUTH = 2,
    LOOK_WEAPON = 4,
    LOOK_BODY = 6,
    LOOK_LEFT_HAND = 8,
    LOOK_LEGS = 10,
    LOOK_SHOES = 12,
    LOOK_SHOES_COSTUME = 14,
    LOOK_LEGS_COSTUME = 16,
    LOOK_BODY_COSTUME = 18,
    LOOK_EYE = 24,
    LOOK_HAT_COSTUME = 26,
    LOOK_LEFT_COSTUME = 28,
    LOOK_WEAPON_COSTUME = 30,
    LOOK_BACK = 32,
    LOOK_TAIL = 36,
    LOOK_PET = 38,
};

// The number of equip positions with effect pairs (positions 0-28).
inline constexpr std::uint32_t kLookEffectPositions = 29;
// The head height of a bound model without "HairLink", and before any bind.
inline constexpr float kDefaultHeadHeight = 53.0f;
inline constexpr float kUnboundHeadHeight = 30.0f;
// The hair parts a hair row gives.
inline constexpr std::uint32_t kHairPartCount = 6;

class CharLook : public CharBodyMeshes {
public:
    // CharLook
    //   Six empty hair parts, no face, the record cleared, gender 1, hair 0xFF, class 0, show
    //   mask 1, no mob, riding id -1, head height 30.0, no bindings, no effects.
    CharLook();

    // ~CharLook
    //   Removes every position's effects and the pet effect, releases the face and the sub
    //   items.
    ~CharLook() override;

    // The part set ------------------------------------------------------------------------

    // SetEquipLook
    //   Copies the record; null clears it. Nothing is reloaded until RefreshEquipment.
    void SetEquipLook(const EquipLook* pkLook);

    // ClearEquipLook
    //   Every id 0xFFFF, the levels 0, the three covered flags 0.
    void ClearEquipLook();

    // RefreshEquipment
    //   Copies the record, clears it, then equips every recorded id again, in the order of the
    //   record offsets 0, 6, 8, 4, 10, 12, 28, 30, 18, 16, 14, 38, 20, 24, 26, 2, 22, 32, 34, 36
    //   (the five armour and weapon offsets with their levels), each through EquipItemId.
    void RefreshEquipment();

    // RefreshPreviewEquipment
    //   The same for a display-only character, without the weapon offsets 4, 8, 28 and 30.
    void RefreshPreviewEquipment();

    // EquipItemId
    //   A temporary item of the id (for item classes 5-8 with the upgrade level) made by the
    //   item factory, equipped with EquipItem and destroyed. False for an id without an
    //   "ItemInfo.brn" row.
    bool EquipItemId(std::uint16_t usItemId, std::uint8_t ucLevel);

    // The bindings ------------------------------------------------------------------------

    // BindModel
    //   BindPlayerModel for an assembled character (class not 0), else BindSimpleModel; then
    //   the head height is the world height of the "HairLink" node, or 53.0 without one. The
    //   bind's answer.
    bool BindModel(NiNode* pkModel);

    // BindPlayerModel
    //   Clears the bindings, keeps the model (handed to the shader state), finds the 24 slot
    //   nodes, the built-in face (the first node whose name holds "#Face"), the body meshes
    //   (CharBodyMeshes::BindBodyMeshes) and the "EyeShape" node, which it hides. True.
    bool BindPlayerModel(NiNode* pkModel);

    // BindSimpleModel
    //   Clears the bindings, keeps the model (handed to the shader state) and binds only the
    //   slots 1, 5, 9, 10, 15 and 16 in that order: false at the first whose node is missing or
    //   not a node, the later slots staying empty.
    bool BindSimpleModel(NiNode* pkModel);

    // ClearBindings
    //   Model, slots, meshes and level count to null or 0; the sub items are detached and
    //   forgotten.
    void ClearBindings();

    // AttachToSlot
    //   False when the slot has no node. Removes the effects of the effect position, detaches
    //   the slot's child named "EquipedNode"; a part is handed to the shader state, named
    //   "HairPartsNode" (slot 1) or "EquipedNode", attached and its properties and effects
    //   updated. The slot node's transforms are updated. True.
    bool AttachToSlot(std::uint32_t uiSlot, NiAVObject* pkPart, std::uint32_t uiEffectPosition);

    // ShowSlotEquipment
    //   Shows or hides every child of the slot node not named "EquipedNode" (the model's own
    //   default pieces).
    void ShowSlotEquipment(std::uint32_t uiSlot, bool bShow);

    // ShowSlotNode
    //   Shows or hides the slot node itself.
    void ShowSlotNode(std::uint32_t uiSlot, bool bShow);

    // ClearSlot
    //   Detaches the slot's "EquipedNode" child and updates the slot (nothing without a node).
    void ClearSlot(std::uint32_t uiSlot);

    // ShowPartsMask
    //   Bit 0: the six hair parts and the face shown, not masked. Otherwise the hair parts are
    //   hidden and part k shown when bit k+1 is set; the face stays shown only with bit 7;
    //   masked unless bit 7 is set.
    void ShowPartsMask(std::int8_t cMask);

    // ApplyShowMask
    //   The eye blink: for an assembled, unmasked character and a mask other than the last,
    //   hides the face model's eye shape (or the model's own), shows it again when bit 0 or bit
    //   4 is set, and keeps the mask.
    void ApplyShowMask(std::uint8_t ucMask);

    // The queries --------------------------------------------------------------------------

    // GetRightWeapon / GetLeftWeapon
    //   The id and level at offset 4 (level byte 40 high) / offset 8 (byte 40 low).
    std::uint16_t GetRightWeapon(std::uint8_t* pucLevel = nullptr) const;
    std::uint16_t GetLeftWeapon(std::uint8_t* pucLevel = nullptr) const;

    // GetLeftCostumeWeapon / GetRightCostumeWeapon
    //   The ids at offsets 28 and 30.
    std::uint16_t GetLeftCostumeWeapon() const { return m_kEquipLook.GetId(LOOK_LEFT_COSTUME); }
    std::uint16_t GetRightCostumeWeapon() const { return m_kEquipLook.GetId(LOOK_WEAPON_COSTUME); }

    // GetWeaponAniFamily
    //   The animation family of the weapons held: the costume weapon ids (28 left, 30 right)
    //   while the player's own inventory wears a class-26 costume weapon, else 8 and 4. The
    //   right item's row by the family predicates 10, 20, 40, 60, 70, 80, 90 (0 when none);
    //   without a right item, 30 for a shield on the left, else 0.
    std::uint32_t GetWeaponAniFamily() const;

    std::int32_t GetRidingId() const { return m_iRidingId; }
    void SetRidingId(std::int32_t iRidingId) { m_iRidingId = iRidingId; }
    bool GetGlowFlag() const { return m_bGlowFlag != 0; }
    void SetGlowFlag(bool bGlow) { m_bGlowFlag = bGlow ? 1 : 0; }
    SkinningShaderState* GetShaderState() const { return m_kShaderState; }
    void SetLookLocked(bool bLocked) { m_bLookLocked = bLocked ? 1 : 0; }
    bool IsLookLocked() const { return m_bLookLocked != 0; }
    NiNode* GetSlotNode(std::uint32_t uiSlot) const {
        return uiSlot < SLOT_COUNT ? m_apSlotNode[uiSlot] : nullptr;
    }
    float GetHeadHeight() const { return m_fHeadHeight; }

    // The effects --------------------------------------------------------------------------

    // RemovePositionEffects
    //   Removes both effects of the equip position from the effect manager and forgets them.
    void RemovePositionEffects(std::uint32_t uiPosition);

    // RemoveAllEffects / ShowAllEffects
    //   RemovePositionEffects for all 29 positions; shows or hides all their effects.
    void RemoveAllEffects();
    void ShowAllEffects(bool bShow);

    // Face and hair (CharFaceHair.cpp) ------------------------------------------------------

    // ApplyFace
    //   The face of the face numbers: the body's own face (model 0) or a face model's
    //   "LODGroup01" on "FaceLink", with the face and eye textures of the face texture number.
    void ApplyFace();

    // ApplyHair
    //   The six parts of the hair's "HairInfo.brn" row, then the hair colour; nothing for an id
    //   without a row.
    void ApplyHair(std::uint8_t ucHairId);

    // ApplyHairColour
    //   The colour's detail texture on the hair parts' detail maps (the untinted parts get their
    //   own base texture back); false for a colour without a "HairColorInfo.brn" row.
    bool ApplyHairColour(std::uint8_t ucColourId);

    // RemoveHair
    //   Hides the built-in hair, detaches and forgets every hair part.
    void RemoveHair();

    // SetNodeBaseTexture
    //   The texture as base map of every direct child of the node that has a texturing
    //   property; false for a null node or texture.
    static bool SetNodeBaseTexture(NiNode* pkNode, NiTexture* pkTexture);

    // Equipment (CharEquipment.cpp) ---------------------------------------------------------

    // EquipItem
    //   Records the item in the equipment look record and changes the model as its equip
    //   position and view row say (a separate model on its slots, or armour set meshes), with
    //   its sub items and upgrade effects. False for no item or no item or view row.
    bool EquipItem(const Item* pkItem);

    // EquipItemRecord / EquipItemById
    //   A temporary item of the record / of the id, equipped and destroyed; false as EquipItem.
    bool EquipItemRecord(const ItemRecord* pkRecord);
    bool EquipItemById(std::uint16_t usItemId);

    // UnequipPosition
    //   Takes the item of the equip position off and brings back what it covered.
    void UnequipPosition(std::uint32_t uiPosition);

    // ReapplyCostumeWeapon
    //   A worn left-hand (else weapon) costume comes off, the item under it goes on again with
    //   its level, and the costume goes back on top.
    void ReapplyCostumeWeapon();

    // AttachItemModel
    //   The item model on the slots of its equip position; positions without slots attach
    //   nothing.
    void AttachItemModel(const std::uint8_t* pucItemInfo, std::uint32_t uiPosition,
                         NiNode* pkModel);

    // AttachSubItems / AttachSubItem / RemoveSubItems
    //   The view row's sub items of the wearer's gender under the item position's key; one sub
    //   item on the slots of its sub-position; every sub item of the key detached.
    void AttachSubItems(const std::uint8_t* pucItemInfo, const std::uint8_t* pucItemView);
    void AttachSubItem(std::uint32_t uiKey, std::uint32_t uiSubPosition, const char* pcModel,
                       const char* pcTexture, const char* pcNodeName);
    void RemoveSubItems(std::uint32_t uiKey);

    // AddUpgradeEffects
    //   The upgrade effects of the item's level on the model, as the effects of the position.
    void AddUpgradeEffects(const Item* pkItem, NiNode* pkModel, std::uint32_t uiPosition);

    // SetPetEffect
    //   The worn pet's "MiniMon_Auto" effect on or off.
    void SetPetEffect(bool bOn);

    // ApplyCostumeWeaponEffects
    //   A weapon costume shows the upgrade effects of the weapon it covers.
    void ApplyCostumeWeaponEffects(const std::uint8_t* pucCostumeInfo, NiNode* pkModel);

    // GetSubItemCount
    //   The sub-item nodes kept under the key.
    std::uint32_t GetSubItemCount(std::uint32_t uiKey) const {
        return static_cast<std::uint32_t>(m_kSubItems.count(uiKey));
    }

    // The fields, in the order of the part set.
    NiNodePtr m_aspHairPart[kHairPartCount];
    NiNodePtr m_spFace;
    NiNode* m_apSlotNode[SLOT_COUNT] = {};
    NiNode* m_pDefaultFace = nullptr;
    std::uint8_t m_ucFaceModel = 0;
    NiAVObject* m_pEyeShape = nullptr;
    std::uint8_t m_ucShowMask = 1;
    NiAVObject* m_pFaceEyeShape = nullptr;
    std::uint8_t m_bPartsMasked = 0;
    std::uint8_t m_ucLookFlags = 0;
    std::uint8_t m_ucGender = 1;
    std::uint8_t m_ucHairId = 0xFF;
    std::uint8_t m_ucHairColour = 0;
    std::uint8_t m_ucFaceTexture = 0;
    std::uint16_t m_usMobId = 0xFFFF;
    std::uint8_t m_ucClass = 0;
    EquipLook m_kEquipLook;
    std::uint8_t m_abCovered[3] = {};
    std::int32_t m_iRidingId = -1;
    float m_fHeadHeight = kUnboundHeadHeight;
    CharEffectId m_aEffect[kLookEffectPositions][2] = {};
    std::multimap<std::uint32_t, NiAVObjectPtr> m_kSubItems;
    // The model's skinning-shader state, made with the look (a counted engine object).
    SkinningShaderStatePtr m_kShaderState;
    std::uint8_t m_bGlowFlag = 0;
    std::uint8_t m_bPetActive = 0;
    CharEffectId m_iPetEffect = kNoCharEffect;
    std::uint8_t m_bLookLocked = 0;

protected:
    // The armour exchange's clones go to the shader state like every attached part.
    void OnMeshAttached(NiGeometry* pkMesh) override;

private:
    // HandToShaderState
    //   An attached part gets the default skinning shaders and, while the glow flag is set, the
    //   shader state's own shaders.
    void HandToShaderState(NiAVObject* pkPart);

    // RefreshInOrder
    //   Copies and clears the record, then equips the offsets in order with their levels.
    void RefreshInOrder(const std::uint32_t* puiOffsets, std::uint32_t uiCount);

    // The covering rules of a costume of position 8, 20 or 22 (CharEquipment.cpp).
    //   EquipCostume: the pieces the costume covers show armour set 255; the pieces only the
    //   costume worn before in its position covered are uncovered.
    //   UncoverPieces: every piece the equip type row covers, other than the costume's own and
    //   those pucKeepCovered (may be null) or the third costume cover, is uncovered.
    //   UncoverPiece: the flag cleared; the piece's costume, else its armour with its level,
    //   else (no costume recorded) the default set.
    //   ShowCoveredPiece: the piece from armour set 255 with that set's own texture.
    void EquipCostume(const Item* pkItem, std::uint32_t uiPosition);
    void UncoverPieces(const std::uint8_t* pucEquipType, std::uint32_t uiPosition,
                       const std::uint8_t* pucKeepCovered);
    void UncoverPiece(std::uint32_t uiPiece);
    void ShowCoveredPiece(std::uint32_t uiPiece);

    // TakeOffCostumeWeapon
    //   The costume of position 11 or 13 off with its sub items and effects; the item under it
    //   goes on again with its level (no item: the slot cleared; a two-piece costume frees
    //   slot 9 for the left hand).
    void TakeOffCostumeWeapon(std::uint32_t uiPosition);

    // RestoreLeftHand
    //   Slot 9 from the record: the left-hand costume, else the left-hand item with its level,
    //   else empty.
    void RestoreLeftHand();

    // StopPetEffect
    //   Removes the running pet effect.
    void StopPetEffect();

    // EquipmentOnSlot
    //   The slot's "EquipedNode" child; null when there is none.
    NiNode* EquipmentOnSlot(std::uint32_t uiSlot) const;
};

// SetFromAppearance
//   Class, gender, hair, hair colour and look flags of the block, no mob; the face id's
//   "FaceInfo.brn" row gives the face model and texture numbers of the base class and gender
//   (a 255 keeps the stored number).
void SetFromAppearance(CharLook& rkLook, const CharAppearance& kAppearance);
