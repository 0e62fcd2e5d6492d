/*
 * Keeps a table of sequences by name and reads, links, saves and compares it. Reading runs in a
 * fixed order: LoadBinary loads sequences from named files at once and notes the embedded ones,
 * ResolveLinks turns the noted ones into table entries, and AfterLink drops those whose
 * controllers lead back to this manager. Links must be fetched in exactly the order they were
 * read. Saving and comparing walk the sorted list from GetSequenceNames, so the table's own order
 * does not matter.
 */
#include "engine/animation/NiKeyframeManager.h"

#include <new>

#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Bytes an entry takes at least: from 4.1.0.3 the flag and a link; before, the flag, the
// name's length and either the file name's length and the index or the value, the text keys
// link and the pair count.
constexpr std::uint32_t MIN_ENTRY_BYTES = 5;
// 1 + 4 + 4 + 4 bytes for an entry that names a file; an embedded one takes 1 + 4 * 4 = 17, so 13
// is a lower bound for both.
constexpr std::uint32_t MIN_LEGACY_ENTRY_BYTES = 13;

// How deep LeadsBackHere follows managers inside sequences.
constexpr std::uint32_t MAX_SEARCH_DEPTH = 16;

} // namespace

// One entry of the old layout, kept from LoadBinary to ResolveLinks because its sequence can only
// be filled once the links give objects. An entry that names a file leaves m_bEmbedded false and
// is passed over there, its sequence having been dealt with during the read.
struct NiKeyframeManager::LegacyEntry {
    std::unique_ptr<char[]> m_pcName;
    std::uint32_t m_uiValue = 0;
    std::unique_ptr<std::unique_ptr<char[]>[]> m_ppcObjectNames;
    std::uint32_t m_uiNumObjects = 0;
    bool m_bEmbedded = false;
};

NiKeyframeManager::NiKeyframeManager()
    : m_kSequences(SEQUENCE_BUCKETS), m_uiReserved(0), m_uiNumLegacyEntries(0),
      m_uiNumSequenceLinks(0) {}

// Defined here, where LegacyEntry is complete, since destroying the entry array needs the full
// type.
NiKeyframeManager::~NiKeyframeManager() = default;

NiObject* NiKeyframeManager::CreateObject() {
    return new NiKeyframeManager;
}

void NiKeyframeManager::Update(float /*fTime*/) {}

// Any target will do, null included, as the argument is not looked at.
bool NiKeyframeManager::TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const {
    return true;
}

bool NiKeyframeManager::AddSequenceFromFile(const char* pcFileName, const char* pcSequenceName,
                                            std::uint32_t uiIndex) {
    NiSequencePtr spSequence = NiSequence::LoadFromFile(pcFileName, uiIndex, nullptr);
    if (!spSequence) {
        return false;
    }
    // The new name has to be set before AddSequence, which files the sequence under the name it
    // has at that moment. Without one, the name from the file stays.
    if (pcSequenceName) {
        spSequence->SetName(pcSequenceName);
    }
    AddSequence(spSequence);
    return true;
}

void NiKeyframeManager::AddSequence(NiSequence* pkSequence) {
    // Null is dropped quietly, so ResolveLinks can pass on whatever a link gives.
    if (pkSequence) {
        m_kSequences.SetAt(pkSequence->GetName(), pkSequence);
    }
}

// The result is null for an unknown name and carries no reference of its own.
NiSequence* NiKeyframeManager::GetSequence(const char* pcName) const {
    NiSequencePtr spSequence;
    return m_kSequences.GetAt(pcName, spSequence) ? static_cast<NiSequence*>(spSequence) : nullptr;
}

void NiKeyframeManager::GetSequenceNames(NiPtrArray<const char*>& kNames) const {
    // Names are added behind those the caller already has, and only the added part is sorted. They
    // are pointers, not copies, and last no longer than the items they come from.
    const std::uint32_t uiFirst = kNames.GetSize();
    auto kPos = m_kSequences.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiSequencePtr spSequence;
        m_kSequences.GetNext(kPos, pcName, spSequence);
        kNames.Add(pcName);
    }
    // A small insertion sort: managers hold a handful of clips.
    for (std::uint32_t ui = uiFirst + 1; ui < kNames.GetSize(); ui++) {
        // Moves the name at ui down until its lower neighbour is not greater: C, A, B becomes A,
        // C, B and then A, B, C.
        for (std::uint32_t uj = ui; uj > uiFirst; uj--) {
            const char* pcA = kNames.GetAt(uj - 1);
            const char* pcB = kNames.GetAt(uj);
            if (NiCompareText(pcA, pcB) <= 0) {
                break;
            }
            kNames.SetAt(uj - 1, pcB);
            kNames.SetAt(uj, pcA);
        }
    }
}

void NiKeyframeManager::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);

    const bool bNewLayout = kStream.GetFileVersion() >= NiSequence::SEQUENCE_FILE_VERSION;
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Checks the count against the data before anything is allocated by it: 100 old entries need
    // at least 1300 bytes.
    if (!kStream.CanRead(uiCount, bNewLayout ? MIN_ENTRY_BYTES : MIN_LEGACY_ENTRY_BYTES)) {
        return;
    }
    if (!bNewLayout && uiCount) {
        m_pkLegacyEntries.reset(new (std::nothrow) LegacyEntry[uiCount]);
        if (!m_pkLegacyEntries) {
            kStream.SetReadFailed();
            return;
        }
        // Set only once the array exists, so ResolveLinks never walks a null one.
        m_uiNumLegacyEntries = uiCount;
    }

    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        std::uint8_t ucExternal = 0;
        kStream.LoadBinary(ucExternal);
        char* pcRead = nullptr;
        std::unique_ptr<char[]> pcSequenceName;
        // The old layout names every entry; the new one names only those that come from a file, as
        // an embedded sequence is reached by link alone.
        if (!bNewLayout) {
            kStream.LoadCString(pcRead);
            pcSequenceName.reset(pcRead);
        }
        if (ucExternal) {
            if (bNewLayout) {
                kStream.LoadCString(pcRead);
                pcSequenceName.reset(pcRead);
            }
            kStream.LoadCString(pcRead);
            std::unique_ptr<char[]> pcFileName(pcRead);
            std::uint32_t uiIndex = 0;
            kStream.LoadBinary(uiIndex);
            if (!kStream.HasReadFailed() && pcFileName) {
                // The file being read counts as loading for the files it names: one that leads
                // back to it, or to any file whose load led here, gets no sequence.
                const bool bMarked = NiSequence::PushLoadingFile(kStream.GetLoadingFileName());
                // The result is not used: a file that gives no sequence leaves a gap in the table
                // but does not fail this stream.
                AddSequenceFromFile(pcFileName.get(), pcSequenceName.get(), uiIndex);
                // Popped only if the push took place, which keeps the two balanced.
                if (bMarked) {
                    NiSequence::PopLoadingFile();
                }
            }
            continue;
        }
        if (bNewLayout) {
            kStream.ReadLinkID();
            m_uiNumSequenceLinks++;
            continue;
        }

        LegacyEntry& kEntry = m_pkLegacyEntries[ui];
        kEntry.m_bEmbedded = true;
        kEntry.m_pcName = std::move(pcSequenceName);
        kStream.LoadBinary(kEntry.m_uiValue);
        // The text keys link comes before the pair links, and ResolveLinks relies on that order.
        kStream.ReadLinkID();
        std::uint32_t uiObjects = 0;
        kStream.LoadBinary(uiObjects);
        // Each pair takes its name's length and its link at least.
        if (!kStream.CanRead(uiObjects, 8)) {
            return;
        }
        if (uiObjects) {
            kEntry.m_ppcObjectNames.reset(new (std::nothrow) std::unique_ptr<char[]>[uiObjects]);
            if (!kEntry.m_ppcObjectNames) {
                kStream.SetReadFailed();
                return;
            }
        }
        // Stays 0 if the name array could not be made, so ResolveLinks does not index a null
        // array.
        kEntry.m_uiNumObjects = uiObjects;
        for (std::uint32_t uj = 0; uj < uiObjects && !kStream.HasReadFailed(); uj++) {
            kStream.LoadCString(pcRead);
            kEntry.m_ppcObjectNames[uj].reset(pcRead);
            kStream.ReadLinkID();
        }
    }
}

void NiKeyframeManager::ResolveLinks(NiObjectStream& kStream) {
    // The base class read its links first in LoadBinary, so it must take them first here too.
    NiTimeController::ResolveLinks(kStream);

    for (std::uint32_t ui = 0; ui < m_uiNumSequenceLinks; ui++) {
        AddSequence(kStream.GetObjectFromLinkIDAs<NiSequence>());
    }
    // One read fills either this count or the old entries, never both; both are cleared here so
    // that no link is asked for twice.
    m_uiNumSequenceLinks = 0;

    for (std::uint32_t ui = 0; ui < m_uiNumLegacyEntries; ui++) {
        LegacyEntry& kEntry = m_pkLegacyEntries[ui];
        if (!kEntry.m_bEmbedded) {
            continue;
        }
        NiSequencePtr spSequence = new NiSequence(
            kEntry.m_pcName.get(), NiSequence::STREAM_ARRAY_SIZE, NiSequence::STREAM_ARRAY_SIZE);
        spSequence->SetValue(kEntry.m_uiValue);
        // Fetched before the loop, matching the read order: text keys first, then one controller
        // for each pair.
        spSequence->SetTextKeys(kStream.GetObjectFromLinkIDAs<NiTextKeyExtraData>());
        for (std::uint32_t uj = 0; uj < kEntry.m_uiNumObjects; uj++) {
            spSequence->AddNameAndController(kEntry.m_ppcObjectNames[uj].get(),
                                             kStream.GetObjectFromLinkIDAs<NiTimeController>());
        }
        AddSequence(spSequence);
    }
    m_pkLegacyEntries.reset();
    m_uiNumLegacyEntries = 0;
}

void NiKeyframeManager::AfterLink(NiObjectStream& kStream) {
    NiTimeController::AfterLink(kStream);

    NiPtrArray<const char*> kNames;
    GetSequenceNames(kNames);
    // Each name belongs to its own item, so removing one leaves the others' names valid.
    for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
        NiSequence* pkSequence = GetSequence(kNames.GetAt(ui));
        // Asked only now, when the controllers and inner sequences it walks have been linked.
        if (pkSequence && LeadsBackHere(pkSequence, 0)) {
            // The text may belong to the very item being removed, so the removal works from a
            // copy.
            std::unique_ptr<char[]> pcName = NiCopyText(kNames.GetAt(ui));
            m_kSequences.RemoveAt(pcName.get());
        }
    }
}

bool NiKeyframeManager::LeadsBackHere(NiSequence* pkSequence, std::uint32_t uiDepth) const {
    // Reaching the limit counts as leading back, so a sequence nested too deep is removed as well.
    // This also ends the search in a loop that never meets this manager, such as another manager
    // that sits inside its own sequence.
    if (uiDepth >= MAX_SEARCH_DEPTH) {
        return true;
    }
    for (std::uint32_t ui = 0; ui < pkSequence->GetCount(); ui++) {
        // Controller chains do not loop: the time controller's linking breaks loops.
        for (NiTimeController* pkController = pkSequence->GetControllerAt(ui); pkController;
             pkController = pkController->GetNext()) {
            if (pkController == this) {
                return true;
            }
            NiKeyframeManager* pkManager = NiDynamicCast<NiKeyframeManager>(pkController);
            if (!pkManager) {
                // Only managers hold further sequences; for other controllers the walk just moves
                // on along the chain.
                continue;
            }
            auto kPos = pkManager->m_kSequences.GetFirstPos();
            while (kPos) {
                const char* pcName = nullptr;
                NiSequencePtr spInner;
                pkManager->m_kSequences.GetNext(kPos, pcName, spInner);
                if (spInner && LeadsBackHere(spInner, uiDepth + 1)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void NiKeyframeManager::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    NiPtrArray<const char*> kNames;
    GetSequenceNames(kNames);
    kStream.SaveBinary(kNames.GetSize());
    for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
        // The flag is 0 for every entry, so a sequence that came from a file is saved as an
        // embedded one, in the form the new layout reads: flag, then link.
        kStream.SaveBinary(static_cast<std::uint8_t>(0));
        kStream.SaveLinkID(GetSequence(kNames.GetAt(ui)));
    }
}

bool NiKeyframeManager::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTimeController::RegisterForSave(kStream)) {
        // If the base class declines, the sequences are not registered from here.
        return false;
    }
    NiPtrArray<const char*> kNames;
    GetSequenceNames(kNames);
    for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
        GetSequence(kNames.GetAt(ui))->RegisterForSave(kStream);
    }
    return true;
}

bool NiKeyframeManager::IsEqual(NiObject* pkObject) {
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiKeyframeManager* pkOther = NiDynamicCast<NiKeyframeManager>(pkObject);
    // With equal counts, finding each of our names on the other side also rules out extra names
    // there.
    if (!pkOther || GetSequenceCount() != pkOther->GetSequenceCount()) {
        return false;
    }
    NiPtrArray<const char*> kNames;
    GetSequenceNames(kNames);
    for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
        NiSequence* pkTheirs = pkOther->GetSequence(kNames.GetAt(ui));
        if (!pkTheirs || !GetSequence(kNames.GetAt(ui))->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}
