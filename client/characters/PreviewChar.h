#pragma once

// A character that belongs to no world: the ones the character-select, character-creation and
// hair-shop screens show. Its root node is always shown. Its look is changed part by part as
// the player tries hair, hair colours and faces; each part is checked against its table row.
// The model the parts go onto is built with the animation code: until then the setters keep
// the appearance bytes and the part set (m_kLook), and re-applying the shaders has nothing to
// shade.

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/Item.h"
#include "engine/core/object/NiRefPtr.h"

class CharListEntry;
struct CharAppearance;

class PreviewChar : public Char {
public:
    // PreviewChar
    //   A Char whose root node is shown (not culled); face numbers kNoFaceNumber, preview kind 0.
    PreviewChar();

    // GetAppearance
    //   The four appearance bytes the preview shows (byte 0 bits 2-6 the class, bit 7 the
    //   gender; byte 1 hair; byte 2 hair colour; byte 3 face).
    const std::uint8_t* GetAppearance() const { return m_aucAppearance; }

    // InitFromEntry
    //   Takes the appearance (bytes 40-43) and the look block (bytes 44-86) of a character-list
    //   entry into the part set (SetEquipPart).
    void InitFromEntry(const CharListEntry& kEntry);

    // ApplyAppearance
    //   Takes the whole appearance and the face numbers its "FaceInfo.brn" row gives its class
    //   line and gender (numbers of 255, or no row, keep the stored ones), and keeps the preview
    //   kind (1 character select, 2 character creation, anything else the game) the model is to
    //   be built for. True: with no model to build, nothing can fail.
    bool ApplyAppearance(const CharAppearance& kAppearance, std::uint32_t uiPreviewKind);

    // ApplyFaceDefaults
    //   The face part: "FaceInfo.brn" row byte 3 of the appearance gives the face numbers of the
    //   appearance's class line and gender (255 keeps a stored number); byte 3 is kept and the
    //   shaders are re-applied. False, nothing changed, when the row is missing.
    bool ApplyFaceDefaults(const CharAppearance& kAppearance);

    // ApplyHair
    //   The hair part: the "HairInfo.brn" row whose byte 0 is the appearance's hair id, worn in
    //   the "HairColorInfo.brn" row of byte 2; bytes 1 and 2 are kept and the shaders
    //   re-applied. False, nothing changed, when either row is missing.
    bool ApplyHair(const CharAppearance& kAppearance);

    // SetHairColor
    //   The hair colour: the "HairColorInfo.brn" row of byte 2; byte 2 is kept and the shaders
    //   re-applied. False, nothing changed, when the row is missing.
    bool SetHairColor(const CharAppearance& kAppearance);

    // RefreshEquipment2
    //   Rebuilds the equipment from the part set (RefreshEquipment), then shows the model at
    //   full detail; without a model there are no detail levels to set.
    void RefreshEquipment2() override;

    // SetStartWeapon / GetStartWeapon
    //   The weapon the preview holds in its equipment (character creation shows the class's
    //   start weapon): a reference to the item is kept; null takes it away. The model it would
    //   be drawn on is not built yet.
    void SetStartWeapon(Item* pkItem) { m_spStartWeapon = pkItem; }
    Item* GetStartWeapon() const { return m_spStartWeapon; }

    // GetFaceModel / GetFaceTexture
    //   The face model and face texture numbers the look's face row gave; kNoFaceNumber before.
    std::uint8_t GetFaceModel() const { return m_kLook.m_ucFaceModel; }
    std::uint8_t GetFaceTexture() const { return m_kLook.m_ucFaceTexture; }

    // GetPreviewKind
    //   The preview kind of the last ApplyAppearance; 0 before one.
    std::uint32_t GetPreviewKind() const { return m_uiPreviewKind; }

    // GetShaderApplyCount
    //   How often a part setter re-applied the shaders over the model.
    std::uint32_t GetShaderApplyCount() const { return m_uiShaderApplies; }

private:
    // TakeFaceNumbers
    //   The face numbers of the appearance's face row for its class line and gender; a 255 keeps
    //   the stored number. False when the row is missing.
    bool TakeFaceNumbers(const CharAppearance& kAppearance);

    // ApplyShaders
    //   Puts the characters' shaders on the model's geometry again after a part changed; the
    //   empty model root has none, so this only counts.
    void ApplyShaders();

    // SetAppearanceBytes
    //   Keeps the four bytes and gives the part set their class, gender, hair and colour.
    void SetAppearanceBytes(const std::uint8_t* puc4);

    std::uint8_t m_aucAppearance[4] = {};
    std::uint32_t m_uiPreviewKind;
    std::uint32_t m_uiShaderApplies;
    NiRefPtr<Item> m_spStartWeapon;
};
