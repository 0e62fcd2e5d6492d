#pragma once

#include <cstdint>

#include "engine/animation/NiControllerSequence.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiAVObjectPalette.h"

class NiAVObject;

// The controller on the root of an animated subtree that plays its controller sequences: it
// owns them, indexes them by name, updates each once per frame while it is active, and starts
// the ready-made transitions between them (blend, cross-fade, morph). Its object palette is how
// the sequences find the subtree's objects by name.
class NiControllerManager : public NiTimeController {
    NiDeclareTypeRecord(NiControllerManager, NiTimeController);

public:
    // The first file version whose managers link their object palette.
    static constexpr std::uint32_t PALETTE_LINK_VERSION = NiStreamVersion(10, 1, 0, 104);

    // NiControllerManager
    //   No target, no sequences, not cumulative, no palette: the state a load starts from.
    NiControllerManager();

    // NiControllerManager
    //   A manager on pkTarget (at the front of its controller chain) with an object palette over
    //   the same tree.
    NiControllerManager(NiAVObject* pkTarget, bool bCumulative);

    // ~NiControllerManager
    //   Clears the owner of every held sequence that names this manager, then releases them.
    ~NiControllerManager() override;

    static NiObject* CreateObject();

    // MakeClone
    //   A manager with the controller's members, the cumulative flag, a clone of each sequence
    //   (an unowned clone is entered as by AddSequence) and of the palette.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The controller's fields, a u8 cumulative flag, a u32 sequence count and their links
    //   (a count the rest of the file cannot hold fails the load), and from 10.1.0.104 the
    //   palette's link. The sequences are collected in ResolveLinks.
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The controller's links, then each linked sequence without an owner, or whose own owner
    //   link named this manager, is taken in once (owner, default accumulation root name, array
    //   and name map); sequences owned by another manager are skipped.
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The controller's registration, then every sequence and the palette; false when this
    //   object was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The controller's fields, the cumulative flag, the number of sequences present and a link
    //   to each in slot order, then the palette's link.
    void SaveBinary(NiObjectStream& kStream) override;

    // AfterLink
    //   Binds every sequence to the target's tree; none is active after a load.
    void AfterLink(NiObjectStream& kStream) override;

    // IsEqual
    //   The controller's test, equal array sizes, every name of this map in the other's, and per
    //   slot both empty or equal sequences.
    bool IsEqual(NiObject* pkObject) override;

    // FinishClone
    //   The controller's, then each sequence's, which is bound again to this manager's target;
    //   the extra sequences are given to the clone (their clones when this run made them); then
    //   the palette's, after which the clone's sequences bind to the clone's tree.
    void FinishClone(NiCloneContext& kCloning) override;

    // Start / Stop
    //   Nothing: the manager plays while its active flag is set.
    void Start(float fTime) override;
    void Stop() override;

    // Update
    //   While active, every present sequence in slot order is updated at fTime (interpolators
    //   included); nothing otherwise.
    void Update(float fTime) override;

    // SetTarget
    //   Nothing: the target is set when the manager is made or loaded.
    void SetTarget(NiObjectNET* pkTarget) override;

    // TargetIsRequiredType
    //   Whether pkTarget is a scene object (NiAVObject or a subclass).
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // AddSequence
    //   Takes pkSequence in (named pcName when given) at the first empty slot, mapping its name to
    //   the slot (a sequence of the same name is no longer found by it). False for null or a
    //   sequence another manager, or this one, owns. With bBind the sequence is first bound to
    //   the target's tree (BindToControllers).
    bool AddSequence(NiControllerSequence* pkSequence, const char* pcName = nullptr,
                     bool bBind = true);

    // RemoveSequence
    //   Takes pkSequence out (its slot stays empty), drops its controllers and its owner; its
    //   play state is left as it was. The sequence; null when it is not held.
    NiControllerSequencePtr RemoveSequence(NiControllerSequence* pkSequence);

    // CrossFade
    //   The source fades out and the destination fades in over fDuration, each on its own clock.
    //   False when either is null, the source is inactive, the destination is active, or the
    //   destination cannot be activated.
    bool CrossFade(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                   float fDuration, std::int32_t iPriority, bool bStartOver, float fDestWeight,
                   NiControllerSequence* pkTimeSyncSeq);

    // Morph
    //   The source's morph transition into the destination; false for a null source.
    bool Morph(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration,
               std::int32_t iPriority, float fSourceWeight, float fDestWeight);

    // BlendIntoSequence
    //   The source's blend transition into the destination at the destination's text key
    //   pcDestTextKey (its begin when null or missing); false for a null source or when refused.
    bool BlendIntoSequence(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                           float fDuration, const char* pcDestTextKey, std::int32_t iPriority,
                           float fSourceWeight, float fDestWeight,
                           NiControllerSequence* pkTimeSyncSeq);

    // DeactivateAll
    //   Every active sequence is deactivated with ease-out fEaseOutTime (at once for 0 or less).
    void DeactivateAll(float fEaseOutTime);

    // GetSequenceCount / GetSequenceAt
    //   The slot array's size (empty slots included) and slot uiIndex (null when empty or past
    //   the size).
    std::uint32_t GetSequenceCount() const { return m_kSequences.GetSize(); }
    NiControllerSequence* GetSequenceAt(std::uint32_t uiIndex) const;

    // GetSequenceSlot
    //   True with the slot the name map gives pcName; false when it has none.
    bool GetSequenceSlot(const char* pcName, std::uint32_t& uiSlot) const;

    // GetSequenceByName
    //   The sequence in the slot the name map gives pcName; null when there is none.
    NiControllerSequence* GetSequenceByName(const char* pcName) const;

    // GetCumulative / SetCumulative
    //   Whether the accumulation root's motion accumulates.
    bool GetCumulative() const { return m_bAccumulate; }
    void SetCumulative(bool bCumulative) { m_bAccumulate = bCumulative; }

    // GetObjectPalette / SetObjectPalette
    //   The name lookup the sequences bind with; may be null.
    NiAVObjectPalette* GetObjectPalette() const { return m_spNodePalette; }
    void SetObjectPalette(NiAVObjectPalette* pkPalette) { m_spNodePalette = pkPalette; }

    // AddExtraSequence / GetExtraSequenceCount / GetExtraSequenceAt
    //   Further sequences the manager keeps referenced (null is ignored); the list doubles its
    //   capacity when full.
    void AddExtraSequence(NiControllerSequence* pkSequence);

    // HoldsSequence
    //   Whether one of the slots holds pkSequence.
    bool HoldsSequence(const NiControllerSequence* pkSequence) const;
    std::uint32_t GetExtraSequenceCount() const { return m_kExtraSequences.GetSize(); }
    NiControllerSequence* GetExtraSequenceAt(std::uint32_t uiIndex) const {
        return m_kExtraSequences.GetAt(uiIndex);
    }

protected:
    // EnterSequence
    //   Puts pkSequence into the first empty slot and maps its name to that slot.
    void EnterSequence(NiControllerSequence* pkSequence);

    // AdoptSequence
    //   Makes this manager pkSequence's owner and gives it the target's name as accumulation
    //   root name when it has none.
    void AdoptSequence(NiControllerSequence* pkSequence);

    NiRefPtrArray<NiControllerSequence> m_kSequences;
    NiTextHashMap<std::uint32_t> m_kSequenceSlots;
    bool m_bAccumulate;
    NiRefPtrArray<NiControllerSequence> m_kExtraSequences;
    NiAVObjectPalettePtr m_spNodePalette;
};

using NiControllerManagerPtr = NiRefPtr<NiControllerManager>;
