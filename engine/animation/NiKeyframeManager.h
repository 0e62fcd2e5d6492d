#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiSequence.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/NiTimeController.h"

// The keeper of the sequences of the oldest scene files: a time controller that collects
// NiSequence clips by name, from the file itself or from keyframe files it names. Its update
// does nothing; the sequences animate only when other code plays their controllers.
class NiKeyframeManager : public NiTimeController {
    NiDeclareTypeRecord(NiKeyframeManager, NiTimeController);

public:
    // The buckets of the name map.
    static constexpr std::uint32_t SEQUENCE_BUCKETS = 37;

    // NiKeyframeManager
    //   No sequences; the further field 0.
    NiKeyframeManager();
    ~NiKeyframeManager() override;

    // CreateObject
    //   A new empty manager for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing: the manager drives no object.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   True for any object: the manager only keeps sequences.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // AddSequenceFromFile
    //   Loads sequence uiIndex of a keyframe file (NiSequence::LoadFromFile), names it
    //   pcSequenceName when one is given and stores it under its name, replacing one of the
    //   same name. False, nothing stored, when no sequence comes back (a file that is being
    //   loaded already included).
    bool AddSequenceFromFile(const char* pcFileName, const char* pcSequenceName,
                             std::uint32_t uiIndex);

    // AddSequence
    //   Stores pkSequence under its name, replacing one of the same name; null is ignored.
    void AddSequence(NiSequence* pkSequence);

    // GetSequence
    //   The sequence stored under pcName, or null.
    NiSequence* GetSequence(const char* pcName) const;

    // GetSequenceCount
    //   How many sequences are stored.
    std::uint32_t GetSequenceCount() const { return m_kSequences.GetCount(); }

    // GetSequenceNames
    //   The names of the stored sequences, sorted (texts owned by the manager).
    void GetSequenceNames(NiPtrArray<const char*>& kNames) const;

    // GetReserved
    //   The further 32-bit field, 0 from construction on.
    std::uint32_t GetReserved() const { return m_uiReserved; }

    // LoadBinary
    //   The time controller's part, the entry count (checked against the bytes left), then
    //   each entry in the layout of the file's version: from 4.1.0.3 an external flag and
    //   either a sequence name, keyframe file and index (loaded at once) or a sequence's link;
    //   before, the flag, the sequence name and either the file and index or the sequence's
    //   value, text keys link and (object name, controller link) pairs.
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The time controller's links, then each entry's sequence (from 4.1.0.3 the linked one,
    //   before a new one built from the entry), stored under its name. Links to other classes
    //   fail the load.
    void ResolveLinks(NiObjectStream& kStream) override;

    // AfterLink
    //   Drops every sequence whose controllers lead back to this manager (they would keep it
    //   alive for ever).
    void AfterLink(NiObjectStream& kStream) override;

    // SaveBinary
    //   The time controller's part and the newest layout, every sequence linked, sorted by
    //   name, so that a saved manager loads back.
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then every sequence's; false when already
    //   registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's test and equal sequences under the same names.
    bool IsEqual(NiObject* pkObject) override;

private:
    // The old layout's embedded sequences, kept from LoadBinary to ResolveLinks.
    struct LegacyEntry;

    // LeadsBackHere
    //   Whether pkSequence reaches this manager through its controllers, their chains and the
    //   sequences of keyframe managers among them; uiDepth bounds the search.
    bool LeadsBackHere(NiSequence* pkSequence, std::uint32_t uiDepth) const;

    NiTextHashMap<NiSequencePtr> m_kSequences;
    std::uint32_t m_uiReserved;
    std::unique_ptr<LegacyEntry[]> m_pkLegacyEntries;
    std::uint32_t m_uiNumLegacyEntries;
    std::uint32_t m_uiNumSequenceLinks;
};

using NiKeyframeManagerPtr = NiRefPtr<NiKeyframeManager>;
