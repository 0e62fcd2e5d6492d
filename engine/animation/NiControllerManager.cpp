/*
 * Runs the controller sequences of one animated tree: it stores them in slots, finds them by name
 * through a map from name to slot, and passes each update on to them. A sequence is adopted first,
 * which sets its owner and default accumulation root name, and then entered into a slot and the
 * map; adding, loading and cloning all take this path. Binding to the tree is a separate step,
 * done at once by AddSequence but put off to AfterLink for a load and to FinishClone for a clone.
 * Slots keep their index when a sequence is removed, so loops over them must expect null entries.
 */
#include "engine/animation/NiControllerManager.h"

#include <string>

#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/core/scene/NiAVObject.h"

NiControllerManager::NiControllerManager()
    : m_kSequences(0, 1), m_kSequenceSlots(37, true), m_bAccumulate(false),
      m_kExtraSequences(0, 1) {}

NiControllerManager::NiControllerManager(NiAVObject* pkTarget, bool bCumulative)
    : NiControllerManager() {
    m_bAccumulate = bCumulative;
    // This class's SetTarget refuses every later change; the first one is the base's.
    NiTimeController::SetTarget(pkTarget);
    m_spNodePalette = new NiDefaultAVObjectPalette(pkTarget);
}

// The owner is compared before it is cleared, so a held sequence that names a different owner
// keeps it. This has to happen while the slots still hold their references.
NiControllerManager::~NiControllerManager() {
    // A sequence that outlives its manager must not name it as owner.
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        NiControllerSequence* pkSequence = m_kSequences.GetAt(ui);
        if (pkSequence && pkSequence->GetOwner() == this) {
            pkSequence->SetOwner(nullptr);
        }
    }
    m_spNodePalette = nullptr;
    m_kExtraSequences.RemoveAll();
    m_kSequenceSlots.RemoveAll();
    m_kSequences.RemoveAll();
}

NiObject* NiControllerManager::CreateObject() {
    return new NiControllerManager;
}

NiControllerSequence* NiControllerManager::GetSequenceAt(std::uint32_t uiIndex) const {
    return m_kSequences.GetAt(uiIndex);
}

bool NiControllerManager::GetSequenceSlot(const char* pcName, std::uint32_t& uiSlot) const {
    return m_kSequenceSlots.GetAt(pcName, uiSlot);
}

// The map is consulted first and the slot second, so among sequences that share a name only the
// one entered last is found.
NiControllerSequence* NiControllerManager::GetSequenceByName(const char* pcName) const {
    std::uint32_t uiSlot = 0;
    return GetSequenceSlot(pcName, uiSlot) ? m_kSequences.GetAt(uiSlot) : nullptr;
}

// Only fills in a missing accumulation root name; one the sequence already has is kept. Without a
// target there is no name to give, and it stays unset.
void NiControllerManager::AdoptSequence(NiControllerSequence* pkSequence) {
    pkSequence->SetOwner(this);
    if (!pkSequence->GetAccumRootName() && m_pTarget) {
        pkSequence->SetAccumRootName(m_pTarget->GetName());
    }
}

// The name must be final before this call, since it becomes the map key. If "walk" sits in slot 0
// and a second "walk" enters slot 2, the name then leads to 2, while slot 0 is still updated every
// frame.
void NiControllerManager::EnterSequence(NiControllerSequence* pkSequence) {
    const std::int32_t iSlot = m_kSequences.AddFirstEmpty(pkSequence);
    if (iSlot >= 0) {
        m_kSequenceSlots.SetAt(pkSequence->GetName(), static_cast<std::uint32_t>(iSlot));
    }
}

bool NiControllerManager::AddSequence(NiControllerSequence* pkSequence, const char* pcName,
                                      bool bBind) {
    // Requiring no owner also keeps a sequence from being entered twice, as the first entry made
    // this manager its owner.
    if (!pkSequence || pkSequence->GetOwner()) {
        return false;
    }
    // The owner is set before binding because the sequences look up their objects through the
    // manager's palette. If binding fails, the owner is cleared again so that the sequence can be
    // added elsewhere.
    AdoptSequence(pkSequence);
    if (bBind && !pkSequence->BindToControllers(NiDynamicCast<NiAVObject>(m_pTarget))) {
        pkSequence->SetOwner(nullptr);
        return false;
    }
    // Renaming comes before EnterSequence, which maps the sequence under the name it has at that
    // moment.
    if (pcName) {
        pkSequence->SetName(pcName);
    }
    EnterSequence(pkSequence);
    return true;
}

// Finds the slot by pointer and the map entry by slot number, so a shared name cannot lead to the
// wrong sequence. The null test is needed because a null pointer would match an empty slot.
NiControllerSequencePtr NiControllerManager::RemoveSequence(NiControllerSequence* pkSequence) {
    if (!pkSequence) {
        return nullptr;
    }
    const std::uint32_t uiSize = m_kSequences.GetSize();
    std::uint32_t uiSlot = 0;
    while (uiSlot < uiSize && m_kSequences.GetAt(uiSlot) != pkSequence) {
        uiSlot++;
    }
    if (uiSlot == uiSize) {
        return nullptr;
    }
    // The local reference keeps the sequence alive once its slot is emptied, which may have been
    // the last one. A caller that wants to keep the sequence must hold on to the returned pointer.
    NiControllerSequencePtr spRemoved = m_kSequences.RemoveAt(uiSlot);

    // The name that maps to the slot goes; a later sequence of the same name kept its own slot.
    auto kPos = m_kSequenceSlots.GetFirstPos();
    while (kPos) {
        const char* pcKey = nullptr;
        std::uint32_t uiValue = 0;
        m_kSequenceSlots.GetNext(kPos, pcKey, uiValue);
        // With "walk" entered at slot 0 and again at slot 2, the map holds only 2. Removing the
        // sequence in slot 0 then matches no entry, and the name goes on leading to slot 2.
        if (uiValue == uiSlot) {
            // The map owns the key text it frees while removing it.
            if (!pcKey) {
                m_kSequenceSlots.RemoveAt(nullptr);
            } else {
                const std::string kKey(pcKey);
                m_kSequenceSlots.RemoveAt(kKey.c_str());
            }
            break;
        }
    }

    spRemoved->ReleaseControllers();
    spRemoved->SetOwner(nullptr);
    return spRemoved;
}

bool NiControllerManager::CrossFade(NiControllerSequence* pkSource,
                                    NiControllerSequence* pkDestination, float fDuration,
                                    std::int32_t iPriority, bool bStartOver, float fDestWeight,
                                    NiControllerSequence* pkTimeSyncSeq) {
    // Both states are tested before anything changes, since Deactivate already starts the source's
    // fade. Passing the same sequence as source and destination fails here, as it cannot be active
    // and inactive at once.
    if (!pkSource || !pkDestination || pkSource->GetState() == NiControllerSequence::INACTIVE ||
        pkDestination->GetState() != NiControllerSequence::INACTIVE) {
        return false;
    }
    pkSource->Deactivate(fDuration, true);
    return pkDestination->Activate(iPriority, bStartOver, fDestWeight, fDuration, pkTimeSyncSeq,
                                   true);
}

bool NiControllerManager::Morph(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                                float fDuration, std::int32_t iPriority, float fSourceWeight,
                                float fDestWeight) {
    if (!pkSource) {
        return false;
    }
    return pkSource->BeginMorphTransition(pkDestination, fDuration, iPriority, fSourceWeight,
                                          fDestWeight);
}

bool NiControllerManager::BlendIntoSequence(NiControllerSequence* pkSource,
                                            NiControllerSequence* pkDestination, float fDuration,
                                            const char* pcDestTextKey, std::int32_t iPriority,
                                            float fSourceWeight, float fDestWeight,
                                            NiControllerSequence* pkTimeSyncSeq) {
    if (!pkSource) {
        return false;
    }
    return pkSource->BeginBlendTransitionAtTextKey(pkDestination, fDuration, pcDestTextKey,
                                                   iPriority, fSourceWeight, fDestWeight,
                                                   pkTimeSyncSeq);
}

void NiControllerManager::DeactivateAll(float fEaseOutTime) {
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        NiControllerSequence* pkSequence = m_kSequences.GetAt(ui);
        // Inactive sequences are skipped, so only those in some stage of playing are told to ease
        // out.
        if (pkSequence && pkSequence->GetState() != NiControllerSequence::INACTIVE) {
            pkSequence->Deactivate(fEaseOutTime, false);
        }
    }
}

// Keeps a reference only: the sequence gets no owner, slot or name entry, and Update does not
// reach it.
void NiControllerManager::AddExtraSequence(NiControllerSequence* pkSequence) {
    if (!pkSequence) {
        return;
    }
    const std::uint32_t uiCapacity = m_kExtraSequences.GetAllocatedSize();
    if (m_kExtraSequences.GetSize() >= uiCapacity) {
        // Doubling keeps reallocations rare. Starting from no capacity, five additions take it
        // through 1, 2, 4 and 8.
        m_kExtraSequences.SetSize(uiCapacity ? uiCapacity * 2 : 1);
    }
    m_kExtraSequences.Add(pkSequence);
}

void NiControllerManager::Start(float /*fTime*/) {}

void NiControllerManager::Stop() {}

// The time is handed on as it came, without any scaling by this controller.
void NiControllerManager::Update(float fTime) {
    if (!GetActive()) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (NiControllerSequence* pkSequence = m_kSequences.GetAt(ui)) {
            pkSequence->Update(fTime, true);
        }
    }
}

void NiControllerManager::SetTarget(NiObjectNET* /*pkTarget*/) {}

bool NiControllerManager::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiAVObject>(pkTarget) != nullptr;
}

// Builds the clone with its sequences entered but not yet bound; FinishClone binds them after the
// clone has its target and palette.
NiObject* NiControllerManager::MakeClone(NiCloneContext& kCloning) {
    NiControllerManager* pkClone = new NiControllerManager;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bAccumulate = m_bAccumulate;
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        NiControllerSequence* pkSequence = m_kSequences.GetAt(ui);
        if (!pkSequence) {
            continue;
        }
        NiControllerSequence* pkSeqClone =
            NiDynamicCast<NiControllerSequence>(pkSequence->GetClone(kCloning));
        // GetClone may return a clone that already has an owner, and such a one is left to that
        // owner. The others fill the first empty slots, so gaps close: sequences in slots 0 and 2
        // end up in slots 0 and 1 of the clone.
        if (pkSeqClone && !pkSeqClone->GetOwner()) {
            pkClone->AdoptSequence(pkSeqClone);
            pkClone->EnterSequence(pkSeqClone);
        }
    }
    if (m_spNodePalette) {
        pkClone->m_spNodePalette =
            NiDynamicCast<NiAVObjectPalette>(m_spNodePalette->GetClone(kCloning));
    }
    return pkClone;
}

// Runs on the source object, not on the clone, and therefore looks the clone up in the clone map.
void NiControllerManager::FinishClone(NiCloneContext& kCloning) {
    NiTimeController::FinishClone(kCloning);
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (NiControllerSequence* pkSequence = m_kSequences.GetAt(ui)) {
            pkSequence->FinishClone(kCloning);
            pkSequence->BindToControllers(NiDynamicCast<NiAVObject>(m_pTarget));
        }
    }

    NiObject* pkFound = nullptr;
    NiControllerManager* pkClone = nullptr;
    // Without an entry for this manager pkClone stays null, and both blocks that work on the clone
    // are skipped.
    if (kCloning.m_kCloneMap.GetAt(this, pkFound)) {
        pkClone = NiDynamicCast<NiControllerManager>(pkFound);
    }
    if (pkClone && pkClone != this) {
        for (std::uint32_t ui = 0; ui < m_kExtraSequences.GetSize(); ui++) {
            NiControllerSequence* pkExtra = m_kExtraSequences.GetAt(ui);
            if (!pkExtra) {
                continue;
            }
            NiObject* pkExtraClone = nullptr;
            // An extra sequence that was not cloned in this run is shared, so source and clone
            // then refer to the same object.
            NiControllerSequence* pkGiven = pkExtra;
            if (kCloning.m_kCloneMap.GetAt(pkExtra, pkExtraClone)) {
                if (NiControllerSequence* pkTyped =
                        NiDynamicCast<NiControllerSequence>(pkExtraClone)) {
                    pkGiven = pkTyped;
                }
            }
            pkClone->AddExtraSequence(pkGiven);
        }
    }
    if (m_spNodePalette) {
        m_spNodePalette->FinishClone(kCloning);
    }
    // The clone's sequences bind to the cloned tree once its palette names that tree.
    if (pkClone && pkClone != this) {
        NiAVObject* pkCloneRoot = NiDynamicCast<NiAVObject>(pkClone->m_pTarget);
        for (std::uint32_t ui = 0; ui < pkClone->m_kSequences.GetSize(); ui++) {
            NiControllerSequence* pkSequence = pkClone->m_kSequences.GetAt(ui);
            if (pkSequence && pkSequence->GetOwner() == pkClone) {
                pkSequence->BindToControllers(pkCloneRoot);
            }
        }
    }
}

// Compares pointers only. A null argument would match an empty slot, so test for null first, as
// ResolveLinks does.
bool NiControllerManager::HoldsSequence(const NiControllerSequence* pkSequence) const {
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (m_kSequences.GetAt(ui) == pkSequence) {
            return true;
        }
    }
    return false;
}

void NiControllerManager::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    kStream.LoadBool(m_bAccumulate);

    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Each link takes 4 bytes, so a count of 3 needs 12 bytes still to be read. Testing this
    // before the count is used keeps a damaged value from sizing the link list or driving the
    // loop.
    if (!kStream.CanRead(uiCount, 4)) {
        uiCount = 0;
    }
    kStream.SetNumberOfLinkIDs(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kStream.ReadLinkID();
    }

    // In an older file there is no such link to read, and the palette stays null.
    if (kStream.GetFileVersion() >= PALETTE_LINK_VERSION) {
        // Every object of the file exists before any is read, so the link resolves at once.
        m_spNodePalette = kStream.ReadLinkedObjectAs<NiAVObjectPalette>();
    }
}

void NiControllerManager::ResolveLinks(NiObjectStream& kStream) {
    NiTimeController::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The link is fetched in every pass, even for a sequence that is then skipped, so that
        // each pass deals with the next link.
        NiControllerSequence* pkSequence = kStream.GetObjectFromLinkIDAs<NiControllerSequence>();
        // A sequence linked by another manager as well stays with the first; one whose own
        // owner link (resolved earlier) names this manager is taken in once.
        if (pkSequence && (!pkSequence->GetOwner() ||
                           (pkSequence->GetOwner() == this && !HoldsSequence(pkSequence)))) {
            AdoptSequence(pkSequence);
            EnterSequence(pkSequence);
        }
    }
}

// Binding waits for this stage because it needs the target and the sequences that ResolveLinks
// puts in place.
void NiControllerManager::AfterLink(NiObjectStream& kStream) {
    NiTimeController::AfterLink(kStream);
    NiAVObject* pkRoot = NiDynamicCast<NiAVObject>(m_pTarget);
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (NiControllerSequence* pkSequence = m_kSequences.GetAt(ui)) {
            pkSequence->BindToControllers(pkRoot);
        }
    }
}

bool NiControllerManager::RegisterForSave(NiObjectStream& kStream) {
    const bool bNew = NiTimeController::RegisterForSave(kStream);
    // Stopping here for an object already registered also ends the recursion when a sequence's
    // owner link leads back to this manager.
    if (!bNew) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (NiControllerSequence* pkSequence = m_kSequences.GetAt(ui)) {
            pkSequence->RegisterForSave(kStream);
        }
    }
    if (m_spNodePalette) {
        m_spNodePalette->RegisterForSave(kStream);
    }
    return true;
}

void NiControllerManager::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveBool(m_bAccumulate);
    // The count covers occupied slots only and must equal the number of links written below. Slots
    // holding A, nothing and C give a count of 2 and two links, and after loading the sequences
    // sit in slots 0 and 1.
    kStream.SaveBinary(m_kSequences.GetEffectiveSize());
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        if (NiControllerSequence* pkSequence = m_kSequences.GetAt(ui)) {
            kStream.SaveLinkID(pkSequence);
        }
    }
    kStream.SaveLinkID(m_spNodePalette);
}

// Sequences are compared slot by slot, so the same sequences in a different order are not equal.
bool NiControllerManager::IsEqual(NiObject* pkObject) {
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiControllerManager* pkOther = NiDynamicCast<NiControllerManager>(pkObject);
    if (!pkOther || m_kSequences.GetSize() != pkOther->m_kSequences.GetSize()) {
        return false;
    }
    auto kPos = m_kSequenceSlots.GetFirstPos();
    while (kPos) {
        const char* pcKey = nullptr;
        std::uint32_t uiSlot = 0;
        m_kSequenceSlots.GetNext(kPos, pcKey, uiSlot);
        std::uint32_t uiOtherSlot = 0;
        // Only the presence of the name is tested here; the slot numbers are not compared.
        if (!pkOther->m_kSequenceSlots.GetAt(pcKey, uiOtherSlot)) {
            return false;
        }
    }
    for (std::uint32_t ui = 0; ui < m_kSequences.GetSize(); ui++) {
        NiControllerSequence* pkMine = m_kSequences.GetAt(ui);
        NiControllerSequence* pkTheirs = pkOther->m_kSequences.GetAt(ui);
        if (!pkMine || !pkTheirs) {
            if (pkMine != pkTheirs) {
                return false;
            }
        } else if (!pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}
