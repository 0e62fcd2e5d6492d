#pragma once

// A character that belongs to no world: the ones the character-select, character-creation and
// hair-shop screens show. Its root node is always shown and its model always at full detail
// (the first level of every level-of-detail group, however far the camera); it blinks, and its
// look is changed part by part as the player tries hair, hair colours and faces, each part
// checked against its table row. The screens read back the four appearance bytes it shows.
//
// PreviewChar.cpp also holds the Char operations that change a look (the appearance, face,
// hair, colour, glow and mini-pet), the eye blink world characters share, and the shared blank
// texture.

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/Item.h"
#include "engine/core/object/NiRefPtr.h"

class CharListEntry;
class NiNode;
struct CharAppearance;

// ShowFullDetail
//   Walks the model: in every level-of-detail node with range data, each range whose near value
//   is 0 becomes (0, 100000000.0) and every other (1.0, 0), so the first child always shows and
//   the others never do. Nothing for null.
void ShowFullDetail(NiNode* pkRoot);

class PreviewChar : public Char {
public:
    // PreviewChar
    //   A Char whose root node is shown (not culled); face numbers kNoFaceNumber, preview kind 0.
    PreviewChar();
    ~PreviewChar() override;

    // GetAppearance
    //   The four appearance bytes the preview shows (byte 0 bits 2-6 the class, bit 7 the
    //   gender; byte 1 hair; byte 2 hair colour; byte 3 face).
    const std::uint8_t* GetAppearance() const { return m_aucAppearance; }

    // InitFromEntry
    //   A character-list entry on the character-select stand: the appearance (bytes 40-43) and
    //   the look block (bytes 44-86) into the part set, the character-select actor's model
    //   built and dressed, shown at full detail. False when the actor does not load (the
    //   appearance is still kept).
    bool InitFromEntry(const CharListEntry& kEntry);

    // ApplyAppearance
    //   Keeps the four bytes and the preview kind (1 character select, 2 character creation,
    //   anything else the game), then Char::ApplyAppearance: the model of the kind's actor at
    //   full detail. False when the actor does not load.
    bool ApplyAppearance(const CharAppearance& kAppearance, std::uint32_t uiPreviewKind);

    // ApplyFaceDefaults / ApplyHair / SetHairColor
    //   Char's part setters; on success the bytes they change are kept (byte 3; bytes 1 and 2;
    //   byte 2) and the look change counted. False, nothing changed, when a row is missing.
    bool ApplyFaceDefaults(const CharAppearance& kAppearance);
    bool ApplyHair(const CharAppearance& kAppearance);
    bool SetHairColor(const CharAppearance& kAppearance);

    // RefreshEquipment2
    //   The part set refreshes its equipment, then the root is shown at full detail.
    void RefreshEquipment2() override;

    // UpdateNearMainChar
    //   UpdateOrientation; with an actor: the blink, the actor's update to the time, the root
    //   node's update and UpdateLod.
    void UpdateNearMainChar(float fTime) override;

    // UpdateLod
    //   The first level of every level-of-detail group of the actor's model shown and the
    //   others hidden, whatever the camera distance.
    void UpdateLod(float fTime) override;

    // SetStartWeapon / GetStartWeapon
    //   The weapon the preview holds in its equipment (character creation shows the class's
    //   start weapon): a reference to the item is kept; null takes it away.
    void SetStartWeapon(Item* pkItem) { m_spStartWeapon = pkItem; }
    Item* GetStartWeapon() const { return m_spStartWeapon; }

    // GetFaceModel / GetFaceTexture
    //   The face model and face texture numbers the look's face row gave; kNoFaceNumber before.
    std::uint8_t GetFaceModel() const { return m_kLook.m_ucFaceModel; }
    std::uint8_t GetFaceTexture() const { return m_kLook.m_ucFaceTexture; }

    // GetPreviewKind
    //   The preview kind of the last ApplyAppearance; 0 before one.
    std::uint32_t GetPreviewKind() const { return m_uiPreviewKind; }

    // GetLookChangeCount
    //   How often a part setter changed the look (and showed the model at full detail again).
    std::uint32_t GetLookChangeCount() const { return m_uiLookChanges; }

private:
    // SetAppearanceBytes
    //   Keeps the four bytes.
    void SetAppearanceBytes(const std::uint8_t* puc4);

    std::uint8_t m_aucAppearance[4] = {};
    std::uint32_t m_uiPreviewKind;
    std::uint32_t m_uiLookChanges;
    NiRefPtr<Item> m_spStartWeapon;
};
