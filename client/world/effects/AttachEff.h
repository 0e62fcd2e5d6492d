#pragma once

// An effect that follows a scene node, normally a body node of a character (root, Chest,
// HairLink, a hand): every frame its root takes the node's world translation, rotation and
// scale. Without a node it stands at, or in front of, the character whose handle it carries.
// Aura effects also obey the "ChrAura" option and hide on some maps and characters. A
// character's attached effects are listed in its EffectHolder.

#include <cstdint>

#include "client/world/effects/Effect.h"

class EffectHolder;

class AttachEff : public Effect {
    NiDeclareTypeRecord(AttachEff, Effect);

public:
    // The placement without a target node.
    enum : std::uint8_t { kPlaceAtOwner = 0, kPlaceInFront = 1 };

    // AttachEff
    //   As an Effect, in front of its owner, without owner handle, node or holder; duration -1
    //   (the animation's length decides the end).
    AttachEff(NiNode* pkModel, bool bAfterImages, Char* pkOwner);

    // ~AttachEff
    //   Leaves the holder's list, clears the owner handle and the aura rule, releases the node.
    ~AttachEff() override;

    // Update
    //   Effect::Update; a node only this effect still holds is dropped; without a node the
    //   effect stands at (or 30 units in front of and 35 above) its owner; with one the root
    //   follows the node (its translation only once when pinned) and the aura rules decide the
    //   visibility.
    void Update(float fTime) override;

    // IsFinished
    //   The finished flag; never while looping; else past the duration when it is above 0, or
    //   past the controllers' latest end time.
    bool IsFinished(float fTime) override;

    // OnRemoved
    //   The effect leaves its holder's list.
    void OnRemoved(float fTime) override;

    // GetOwnerHandle / SetOwnerHandle
    //   The character the effect belongs to; 0xFFFF none.
    virtual std::uint16_t GetOwnerHandle() const;
    virtual void SetOwnerHandle(std::uint16_t usHandle);

    // SetTarget
    //   Follows pkNode (may be null); with a holder the effect lists itself in it.
    void SetTarget(NiNode* pkNode, EffectHolder* pkHolder);

    // Pin
    //   On: with a root and a node, the root takes the node's world translation now and keeps
    //   it. The flag takes the value in every case.
    void Pin(bool bOn);

    NiNode* GetTarget() const { return m_spTarget; }
    EffectHolder* GetHolder() const { return m_pkHolder; }
    bool IsPinned() const { return m_ucPinned != 0; }
    std::uint8_t GetPlacementMode() const { return m_ucPlacementMode; }
    void SetPlacementMode(std::uint8_t ucMode) { m_ucPlacementMode = ucMode; }
    bool GetAuraRule() const { return m_ucAuraRule != 0; }
    void SetAuraRule(bool bOn) { m_ucAuraRule = bOn ? 1 : 0; }

private:
    // IsAuraShown
    //   The aura rules for the owner; kKeep when the owner is gone.
    enum class AuraView { kShow, kHide, kKeep };
    AuraView GetAuraView() const;

    std::uint8_t m_ucPlacementMode;
    std::uint16_t m_usOwnerHandle;
    NiNodePtr m_spTarget;
    EffectHolder* m_pkHolder;
    std::uint8_t m_ucAuraRule;
    std::uint8_t m_ucPinned;
};
