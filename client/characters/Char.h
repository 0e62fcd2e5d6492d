#pragma once

// A character shown in a scene: the player's own, another player, a monster or a preview. What
// the login road uses of it is here: its appearance and look block, its handle and state, its
// place and facing, its model root (an empty node: the models are not built yet), the
// animation sequences of its animator (none yet: a character has no animator until its model is
// built), the equipment refresh and the point of its name line.

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"

class NiControllerSequence;

class Char {
public:
    static constexpr std::uint32_t kAppearanceSize = 4;
    static constexpr std::uint32_t kLookBlockSize = 43;
    // The handle of a character the server has not named yet.
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    // The sequence id a character starts with: none played yet.
    static constexpr std::int32_t kNoSequence = -2;
    // The states in which the character is shown as its player-house model.
    static constexpr std::uint8_t kHouseStateResting = 4;
    static constexpr std::uint8_t kHouseStateStore = 5;

    // Char
    //   Appearance and look block zero, no handle, state 0, at the origin facing +y, an empty
    //   model root, height and name offset 0, no sequence played.
    Char();

    // ~Char
    //   Detaches the model root from its parent node, if any, and releases it.
    virtual ~Char();

    Char(const Char&) = delete;
    Char& operator=(const Char&) = delete;

    // GetModelRoot
    //   The character's root scene node; never null.
    NiNode* GetModelRoot() const { return m_spModelRoot; }

    // GetAppearance / SetAppearance
    //   The four appearance bytes (byte 0 bits 2-6 the class id, bit 7 the gender; byte 1
    //   hair; byte 2 hair colour; byte 3 face).
    const std::uint8_t* GetAppearance() const { return m_aucAppearance; }
    void SetAppearance(const std::uint8_t* puc4);

    // GetLookBlock / SetLookBlock
    //   The 43-byte equipment part list (twenty u16, a u16 and a u8).
    const std::uint8_t* GetLookBlock() const { return m_aucLookBlock; }
    void SetLookBlock(const std::uint8_t* puc43);

    // The look block's twenty u16 part entries fill bytes 0-39; 0xFFFF is no part.
    static constexpr std::uint32_t kLookPartBytes = 40;
    static constexpr std::uint16_t kNoLookPart = 0xFFFF;

    // GetLookPart / SetLookPart
    //   The u16 part entry at an even byte offset below 40 of the look block. GetLookPart gives
    //   kNoLookPart and SetLookPart false (nothing written) for any other offset.
    std::uint16_t GetLookPart(std::uint32_t uiByteOffset) const;
    bool SetLookPart(std::uint32_t uiByteOffset, std::uint16_t usPart);

    // GetClassId
    //   Bits 2-6 of appearance byte 0.
    std::uint8_t GetClassId() const { return (m_aucAppearance[0] >> 2) & 0x1F; }

    // GetGender / SetGender
    //   Bit 7 of appearance byte 0: 1 male, 0 female. SetGender writes bit 0 of the value.
    std::uint8_t GetGender() const { return m_aucAppearance[0] >> 7; }
    void SetGender(std::uint8_t ucGender);

    // GetHandle / SetHandle
    //   The character's handle on the zone server; kNoHandle until it is named.
    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }

    // GetState / SetState
    //   The state byte (1 standing, 2 seated, 3 dead, 4 and 5 the player-house model).
    std::uint8_t GetState() const { return m_ucState; }
    void SetState(std::uint8_t ucState) { m_ucState = ucState; }

    // IsInHouseMode
    //   True in states 4 and 5.
    bool IsInHouseMode() const;

    // GetPosition / GetDirection
    //   The root position and the facing direction.
    const NiPoint3& GetPosition() const { return m_kPosition; }
    const NiPoint3& GetDirection() const { return m_kDirection; }

    // SetPosition
    //   Places the character: the root's translation becomes (x, y, z); the facing becomes
    //   kFacing and the root's rotation the ground rotation of it (kept as it was for a
    //   vertical or zero facing). True when the rotation was built.
    bool SetPosition(float fX, float fY, float fZ, const NiPoint3& kFacing);

    // SetPosition
    //   Moves the root to the point, the facing and rotation kept.
    void SetPosition(const NiPoint3& kPosition);

    // BuildGroundRotation
    //   The rotation whose columns are right = direction x up, forward = direction and up =
    //   (0, 0, 1), all of unit length; false (kOut untouched) for a zero or vertical direction.
    static bool BuildGroundRotation(const NiPoint3& kDirection, NiMatrix3& kOut);

    // RefreshEquipment
    //   Sends every part of the current look to the model again; with no model built there is
    //   nothing to send. Counted (GetEquipmentRefreshCount).
    void RefreshEquipment();
    std::uint32_t GetEquipmentRefreshCount() const { return m_uiEquipmentRefreshes; }

    // HasAnimator
    //   Whether the character's model has an animator; false until models are built.
    bool HasAnimator() const { return false; }

    // PlaySequence
    //   Makes uiId the primary sequence (iForce, iLoop: forced start, looped). False without an
    //   animator or when GetSequence finds none; the id asked is kept (GetLastSequenceAsked).
    bool PlaySequence(std::uint32_t uiId, std::int32_t iForce, std::int32_t iLoop);

    // ResumeIdle
    //   Returns the character to its idle sequence; false without an animator. Counted
    //   (GetIdleRequestCount).
    bool ResumeIdle();
    std::uint32_t GetIdleRequestCount() const { return m_uiIdleRequests; }

    // GetSequence
    //   The sequence bound to uiId in the animator; null without an animator.
    NiControllerSequence* GetSequence(std::uint32_t uiId);

    // GetSequenceId
    //   The primary sequence's id; kNoSequence until one has played.
    std::int32_t GetSequenceId() const { return m_iSequenceId; }

    // GetLastSequenceAsked
    //   The id of the last PlaySequence call; kNoSequence before one.
    std::int64_t GetLastSequenceAsked() const { return m_llLastSequenceAsked; }

    // GetMaxHP / SetMaxHP
    //   The maximum HP; 0 until the server sends it.
    std::uint32_t GetMaxHP() const { return m_uiMaxHP; }
    void SetMaxHP(std::uint32_t uiMaxHP) { m_uiMaxHP = uiMaxHP; }

    // SetHeight / SetNameOffset
    //   The character's height and the further rise of its name line above half of it.
    void SetHeight(float fHeight) { m_fHeight = fHeight; }
    void SetNameOffset(float fOffset) { m_fNameOffset = fOffset; }

    // GetNameTagPosition
    //   The world point of the character's name line: its root position raised by half its
    //   height and its name offset (no title model exists yet).
    void GetNameTagPosition(NiPoint3& kPoint) const;

    // UpdateNearMainChar
    //   The per-frame update of a character shown near the player: the root node's update at
    //   the time.
    virtual void UpdateNearMainChar(float fTime);

private:
    std::uint8_t m_aucAppearance[kAppearanceSize];
    std::uint8_t m_aucLookBlock[kLookBlockSize];
    std::uint16_t m_usHandle;
    std::uint8_t m_ucState;
    NiPoint3 m_kPosition;
    NiPoint3 m_kDirection;
    NiNodePtr m_spModelRoot;
    float m_fHeight;
    float m_fNameOffset;
    std::uint32_t m_uiMaxHP;
    std::int32_t m_iSequenceId;
    std::int64_t m_llLastSequenceAsked;
    std::uint32_t m_uiEquipmentRefreshes;
    std::uint32_t m_uiIdleRequests;
};
