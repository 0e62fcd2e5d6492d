/*
 * Loads, links, saves, compares and clones controller sequences, and builds them from two older
 * forms. LoadBinary reads either the legacy form, which has a target name and a controller per
 * slot, or the item form with its version-dependent fields. ResolveLinks then takes the postponed
 * links in the order they were read, and AfterLink turns legacy slots into real items. Cloning
 * also has two steps: MakeClone copies the sequence, and FinishClone redirects pointers to objects
 * cloned in the same run. LoadFromKF and LoadFromStream return a finished sequence and convert an
 * NiSequence from files older than SEQUENCE_FILE_VERSION.
 */
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiSequence.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// LegacyCycleType
//   The cycle type a sequence converted from older controllers takes from its first one: CLAMP
//   stays, anything else loops. The stored cycle bits count, not the clamping reading of the
//   unused value 3.
std::uint32_t LegacyCycleType(const NiTimeController& kController) {
    const std::uint32_t uiBits = (kController.GetFlags() & NiTimeController::CYCLETYPE_MASK) >>
                                 NiTimeController::CYCLETYPE_POS;
    return uiBits == NiTimeController::CLAMP ? static_cast<std::uint32_t>(NiTimeController::CLAMP)
                                             : static_cast<std::uint32_t>(NiTimeController::LOOP);
}

// Whether two optional texts are both absent, or both present and equal.
bool SameText(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        return pcA == pcB;
    }
    return std::strcmp(pcA, pcB) == 0;
}

// Whether two optional objects are both absent, or both present and equal.
template <class T>
bool SameObject(T* pkA, T* pkB) {
    if (!pkA || !pkB) {
        return pkA == pkB;
    }
    return pkA->IsEqual(pkB);
}

// The clone of pkObject made in the run, as a T; pkObject itself when none was made.
template <class T>
T* CloneOrSelf(NiCloneContext& kCloning, T* pkObject) {
    NiObject* pkFound = nullptr;
    // A clone that is not a T counts as no clone, so the caller gets the original back. A null
    // pkObject comes back as null.
    if (pkObject && kCloning.m_kCloneMap.GetAt(pkObject, pkFound)) {
        if (T* pkTyped = NiDynamicCast<T>(pkFound)) {
            return pkTyped;
        }
    }
    return pkObject;
}

// The least bytes a string takes: its length.
constexpr std::uint32_t STRING_BYTES = 4;

// The least bytes a link takes.
constexpr std::uint32_t LINK_BYTES = 4;

} // namespace

// Takes ownership of the buffer the stream hands out, before the failure check, so it is freed on
// either path. True can still come with a null text, which means the string was absent and not
// that the read failed.
bool NiControllerSequence::LoadText(NiObjectStream& kStream, std::unique_ptr<char[]>& spText) {
    char* pcText = nullptr;
    // The stream checks the length against the bytes left before it allocates.
    kStream.LoadCString(pcText);
    spText.reset(pcText);
    return !kStream.HasReadFailed();
}

// Needs m_spNamePalette to be set already. An absent text and a failed read both give NO_STRING,
// so the calling loops ask the stream itself whether to go on.
std::uint32_t NiControllerSequence::LoadTagText(NiObjectStream& kStream) {
    std::unique_ptr<char[]> spText;
    if (!LoadText(kStream, spText) || !spText) {
        return NO_STRING;
    }
    return m_spNamePalette->AddString(spText.get());
}

void NiControllerSequence::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    if (kStream.GetFileVersion() < ITEM_VERSION) {
        LoadLegacyForm(kStream);
    } else {
        LoadItemForm(kStream);
    }
}

// Reads names and link ids but makes no items yet. The controllers arrive in ResolveLinks, and
// ConvertLegacyItems builds the items after that.
void NiControllerSequence::LoadLegacyForm(NiObjectStream& kStream) {
    if (!LoadText(kStream, m_pcName) || !LoadText(kStream, m_pcRootMotionName)) {
        return;
    }
    // This is the text key link. ResolveLinks takes it first, ahead of the controller links read
    // in the loop below.
    kStream.ReadLinkID();
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Each slot takes at least a target name's length and a controller link.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, STRING_BYTES + LINK_BYTES)) {
        return;
    }
    m_uiSlotGrowth = LEGACY_SLOT_GROWTH;
    m_spNamePalette = MakeSlotPalette(uiCount);
    AllocateSlots(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        // The whole target name, line feeds included, is parked in the object name until
        // ConvertLegacyItems splits it.
        m_pkNameTags[ui].m_uiObjectName = LoadTagText(kStream);
        kStream.ReadLinkID();
    }
}

// Reads the fields in the order SaveBinary writes them, plus those that older versions still
// carry. A failed read returns early and leaves the remaining members as they were.
void NiControllerSequence::LoadItemForm(NiObjectStream& kStream) {
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (!LoadText(kStream, m_pcName)) {
        return;
    }
    std::uint32_t uiCount = 0;
    std::uint32_t uiGrowth = 0;
    kStream.LoadBinary(uiCount);
    kStream.LoadBinary(uiGrowth);
    // The least bytes a slot takes in this version: two links, the old extra link and u16,
    // then a palette link and five offsets, or five string lengths.
    std::uint32_t uiSlotBytes = 2 * LINK_BYTES;
    if (uiVersion < NO_ITEM_LINK_VERSION) {
        uiSlotBytes += LINK_BYTES + 2;
    }
    // With 4-byte links and lengths, a slot with a palette link takes 8 + 4 + 20 = 32 bytes and
    // one with five strings 8 + 20 = 28. The old extra link and u16 add 6 to either.
    uiSlotBytes += uiVersion >= PALETTE_LINK_VERSION ? LINK_BYTES + 5 * 4 : 5 * STRING_BYTES;
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, uiSlotBytes)) {
        return;
    }
    m_uiSlotGrowth = uiGrowth;
    if (uiVersion < PALETTE_LINK_VERSION) {
        // LoadTagText adds to this palette, so it must exist before the first slot is read. Newer
        // files link their palette at the end instead.
        m_spNamePalette = MakeSlotPalette(uiCount);
    }
    AllocateSlots(uiCount);

    for (std::uint32_t ui = 0; ui < uiCount && !kStream.HasReadFailed(); ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        // Every object of the file exists before any is read, so the links resolve at once.
        kItem.m_spSource = kStream.ReadLinkedObjectAs<NiInterpolator>();
        // Links read this way are used up here, so ResolveLinks must not ask for them again.
        kItem.m_spController = kStream.ReadLinkedObjectAs<NiInterpController>();
        if (uiVersion < NO_ITEM_LINK_VERSION) {
            // Both values are dropped, but they must be read to bring the stream to the tag that
            // follows.
            std::uint32_t uiUnused = 0;
            std::uint16_t usUnused = 0;
            kStream.LoadBinary(uiUnused);
            kStream.LoadBinary(usUnused);
        }
        NameTag& kTag = m_pkNameTags[ui];
        if (uiVersion >= PALETTE_LINK_VERSION) {
            kTag.m_spTagPalette = kStream.ReadLinkedObjectAs<NiStringPalette>();
            kStream.LoadBinary(kTag.m_uiObjectName);
            kStream.LoadBinary(kTag.m_uiPropertyType);
            kStream.LoadBinary(kTag.m_uiControllerType);
            kStream.LoadBinary(kTag.m_uiControllerID);
            kStream.LoadBinary(kTag.m_uiInterpolatorID);
        } else {
            kTag.m_uiObjectName = LoadTagText(kStream);
            kTag.m_uiPropertyType = LoadTagText(kStream);
            kTag.m_uiControllerType = LoadTagText(kStream);
            kTag.m_uiControllerID = LoadTagText(kStream);
            kTag.m_uiInterpolatorID = LoadTagText(kStream);
        }
    }
    if (kStream.HasReadFailed()) {
        return;
    }

    kStream.LoadBinary(m_fClipWeight);
    // The text key link is left for ResolveLinks, as is the manager link further down. Swapping
    // the two reads would swap the objects.
    kStream.ReadLinkID();
    kStream.LoadBinary(m_uiCycle);
    kStream.LoadBinary(m_fFrequency);
    if (uiVersion < NO_PHASE_VERSION) {
        float fPhase = 0.0f;
        kStream.LoadBinary(fPhase);
    }
    kStream.LoadBinary(m_fClipBegin);
    kStream.LoadBinary(m_fClipEnd);
    if (uiVersion < NO_END_BYTE_VERSION) {
        std::uint8_t ucUnused = 0;
        kStream.LoadBinary(ucUnused);
    }
    kStream.ReadLinkID();
    if (!LoadText(kStream, m_pcRootMotionName)) {
        return;
    }
    if (uiVersion >= PALETTE_LINK_VERSION) {
        m_spNamePalette = kStream.ReadLinkedObjectAs<NiStringPalette>();
    }
}

// Link ids come back in the order ReadLinkID met them: text keys first, then one controller per
// slot for legacy files or the manager for item files. A change to the reads in LoadLegacyForm or
// LoadItemForm needs the same change here.
void NiControllerSequence::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_spTextKeyData = kStream.GetObjectFromLinkIDAs<NiTextKeyExtraData>();
    if (kStream.GetFileVersion() < ITEM_VERSION) {
        for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
            // Only interpolator controllers can become items; others are dropped.
            m_pkItems[ui].m_spController =
                NiDynamicCast<NiInterpController>(kStream.GetObjectFromLinkID());
        }
        return;
    }
    NiControllerManager* pkOwner = kStream.GetObjectFromLinkIDAs<NiControllerManager>();
    // A manager that linked this sequence before keeps it.
    if (!m_pkManager) {
        m_pkManager = pkOwner;
    }
}

// Rebuilds the slots from the controllers that ResolveLinks left in them. The clip range spans the
// key times of the lot: controllers with keys from 0 to 2 and from 1 to 5 give a clip from 0 to 5.
void NiControllerSequence::ConvertLegacyItems() {
    float fBegin = FLT_MAX;
    float fEnd = -FLT_MAX;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        if (const NiInterpController* pkController = m_pkItems[ui].m_spController) {
            fBegin = std::min(fBegin, pkController->GetLoKeyTime());
            fEnd = std::max(fEnd, pkController->GetHiKeyTime());
        }
    }
    // Both limits still hold their start values when no slot has a controller, and the clip then
    // becomes 0 to 0.
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX) {
        fBegin = 0.0f;
        fEnd = 0.0f;
    }
    m_fClipBegin = fBegin;
    m_fClipEnd = fEnd;

    std::vector<std::unique_ptr<char[]>> kNames(m_uiSlotCount);
    std::vector<NiInterpControllerPtr> kControllers(m_uiSlotCount);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        NameTag& kTag = m_pkNameTags[ui];
        // The name has to be taken out before ClearOffsets, which ends the tag's hold on it.
        ReplaceText(kNames[ui], kTag.GetObjectName());
        kTag.ClearOffsets();
        InterpolatorItem& kItem = m_pkItems[ui];
        kControllers[ui] = std::move(kItem.m_spController);
        // Every slot is emptied before the first add, because one controller may fill several. If
        // the first has three interpolators, they take slots 0 to 2, where the next two
        // controllers were waiting.
        kItem = InterpolatorItem();
    }
    bool bFirst = true;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        NiInterpController* pkController = kControllers[ui];
        if (!pkController) {
            continue;
        }
        if (bFirst) {
            bFirst = false;
            // The cycle type and frequency must be set before the first add, since
            // AddControllerWithTargetName writes them into each interpolator controller. The first
            // controller's timing thus becomes that of the others too.
            m_uiCycle = LegacyCycleType(*pkController);
            m_fFrequency = pkController->GetFrequency();
        }
        AddControllerWithTargetName(kNames[ui].get(), pkController);
    }
}

// The owner is settled first, because the binding at the end goes through m_pkManager. Files in
// the item form need nothing more than that check.
void NiControllerSequence::AfterLink(NiObjectStream& kStream) {
    NiObject::AfterLink(kStream);
    // The owner is the manager that holds the sequence; a link to any other is dropped.
    if (m_pkManager && !m_pkManager->HoldsSequence(this)) {
        m_pkManager = nullptr;
    }
    if (kStream.GetFileVersion() >= ITEM_VERSION) {
        return;
    }
    ConvertLegacyItems();
    // The manager may have bound before the items existed; binding again skips bound items.
    if (m_pkManager) {
        BindToControllers(NiDynamicCast<NiAVObject>(m_pkManager->GetTarget()));
    }
}

// Registers what SaveBinary links to, except the manager: its link is written, but this method
// does not pull it into the file. Slots may share a palette, so the same one can be registered
// several times.
bool NiControllerSequence::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const InterpolatorItem& kItem = m_pkItems[ui];
        if (kItem.m_spSource) {
            kItem.m_spSource->RegisterForSave(kStream);
        }
        if (kItem.m_spController) {
            kItem.m_spController->RegisterForSave(kStream);
        }
        if (m_pkNameTags[ui].m_spTagPalette) {
            m_pkNameTags[ui].m_spTagPalette->RegisterForSave(kStream);
        }
    }
    if (m_spTextKeyData) {
        m_spTextKeyData->RegisterForSave(kStream);
    }
    if (m_spNamePalette) {
        m_spNamePalette->RegisterForSave(kStream);
    }
    return true;
}

// Writes the newest item form, without the extra slot fields, phase and end byte that LoadItemForm
// skips in older files. The order here must match the reads there. Blend slots, blend
// interpolators and the play state are not written.
void NiControllerSequence::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveCString(m_pcName.get());
    kStream.SaveBinary(m_uiSlotCount);
    kStream.SaveBinary(m_uiSlotGrowth);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const InterpolatorItem& kItem = m_pkItems[ui];
        kStream.SaveLinkID(kItem.m_spSource);
        kStream.SaveLinkID(kItem.m_spController);
        const NameTag& kTag = m_pkNameTags[ui];
        kStream.SaveLinkID(kTag.m_spTagPalette);
        kStream.SaveBinary(kTag.m_uiObjectName);
        kStream.SaveBinary(kTag.m_uiPropertyType);
        kStream.SaveBinary(kTag.m_uiControllerType);
        kStream.SaveBinary(kTag.m_uiControllerID);
        kStream.SaveBinary(kTag.m_uiInterpolatorID);
    }
    kStream.SaveBinary(m_fClipWeight);
    kStream.SaveLinkID(m_spTextKeyData);
    kStream.SaveBinary(m_uiCycle);
    kStream.SaveBinary(m_fFrequency);
    kStream.SaveBinary(m_fClipBegin);
    kStream.SaveBinary(m_fClipEnd);
    kStream.SaveLinkID(m_pkManager);
    kStream.SaveCString(m_pcRootMotionName.get());
    kStream.SaveLinkID(m_spNamePalette);
}

// The counts are compared before the loop, so one index is valid in both sequences. Floats must
// match exactly.
bool NiControllerSequence::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiControllerSequence* pkOther = NiDynamicCast<NiControllerSequence>(pkObject);
    if (!pkOther || !SameText(m_pcName.get(), pkOther->m_pcName.get()) ||
        m_uiSlotCount != pkOther->m_uiSlotCount || m_uiSlotGrowth != pkOther->m_uiSlotGrowth) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const InterpolatorItem& kMine = m_pkItems[ui];
        const InterpolatorItem& kTheirs = pkOther->m_pkItems[ui];
        if (!SameObject<NiInterpolator>(kMine.m_spSource, kTheirs.m_spSource) ||
            !SameObject<NiInterpController>(kMine.m_spController, kTheirs.m_spController)) {
            return false;
        }
        const NameTag& kTag = m_pkNameTags[ui];
        const NameTag& kOtherTag = pkOther->m_pkNameTags[ui];
        // Tags are compared by offset, not by text. Two sequences with the same names stored in a
        // different order in their palettes are therefore unequal.
        if (!SameObject<NiStringPalette>(kTag.m_spTagPalette, kOtherTag.m_spTagPalette) ||
            kTag.m_uiObjectName != kOtherTag.m_uiObjectName ||
            kTag.m_uiPropertyType != kOtherTag.m_uiPropertyType ||
            kTag.m_uiControllerType != kOtherTag.m_uiControllerType ||
            kTag.m_uiControllerID != kOtherTag.m_uiControllerID ||
            kTag.m_uiInterpolatorID != kOtherTag.m_uiInterpolatorID) {
            return false;
        }
    }
    // The owners are compared by presence: a manager compares its sequences, which would
    // compare the manager again.
    return m_fClipWeight == pkOther->m_fClipWeight &&
           SameObject<NiTextKeyExtraData>(m_spTextKeyData, pkOther->m_spTextKeyData) &&
           m_uiCycle == pkOther->m_uiCycle && m_fFrequency == pkOther->m_fFrequency &&
           m_fClipBegin == pkOther->m_fClipBegin && m_fClipEnd == pkOther->m_fClipEnd &&
           (m_pkManager == nullptr) == (pkOther->m_pkManager == nullptr) &&
           SameText(m_pcRootMotionName.get(), pkOther->m_pcRootMotionName.get()) &&
           SameObject<NiStringPalette>(m_spNamePalette, pkOther->m_spNamePalette);
}

// The clone shares the name palette and the text keys with the original, while the interpolators
// are cloned. Manager, sync partner and root motion node wait for FinishClone, as their own clones
// may not exist yet.
NiObject* NiControllerSequence::MakeClone(NiCloneContext& kCloning) {
    NiControllerSequence* pkClone = new NiControllerSequence;
    CopyMembers(pkClone, kCloning);
    ReplaceText(pkClone->m_pcName, m_pcName.get());
    pkClone->m_spNamePalette = m_spNamePalette;
    pkClone->AllocateSlots(m_uiSlotCount);
    pkClone->m_uiSlotGrowth = m_uiSlotGrowth;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const InterpolatorItem& kItem = m_pkItems[ui];
        InterpolatorItem& kCloneItem = pkClone->m_pkItems[ui];
        if (kItem.m_spSource) {
            kCloneItem.m_spSource =
                NiDynamicCast<NiInterpolator>(kItem.m_spSource->GetClone(kCloning));
            // Without a manager the sequence clones its controllers itself. With one, the clone
            // gets the blend slot and its controller stays unset here.
            if (!m_pkManager) {
                if (kItem.m_spController) {
                    kCloneItem.m_spController =
                        NiDynamicCast<NiInterpController>(kItem.m_spController->GetClone(kCloning));
                }
            } else {
                kCloneItem.m_ucBlendSlot = kItem.m_ucBlendSlot;
            }
        }
        pkClone->m_pkNameTags[ui] = m_pkNameTags[ui];
    }
    pkClone->m_fClipWeight = m_fClipWeight;
    pkClone->m_spTextKeyData = m_spTextKeyData;
    pkClone->m_uiCycle = m_uiCycle;
    pkClone->m_fFrequency = m_fFrequency;
    pkClone->m_fClipBegin = m_fClipBegin;
    pkClone->m_fClipEnd = m_fClipEnd;
    ReplaceText(pkClone->m_pcRootMotionName, m_pcRootMotionName.get());
    return pkClone;
}

// Runs on the original and finds the clone through the clone map. A pointer whose target was not
// cloned in this run ends up at the original's target, so a sequence cloned without its manager
// still points to that manager.
void NiControllerSequence::FinishClone(NiCloneContext& kCloning) {
    NiObject::FinishClone(kCloning);
    NiControllerSequence* pkClone = CloneOrSelf<NiControllerSequence>(kCloning, this);
    // An owned sequence that is not INACTIVE also hands its clone the controllers and blend
    // interpolators, which MakeClone leaves out for owned sequences.
    const bool bActiveOwned = m_pkManager && m_uiPlayState != INACTIVE;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        if (kItem.m_spSource) {
            kItem.m_spSource->FinishClone(kCloning);
        }
        // Follows the same condition as MakeClone, which clones the controllers just for a
        // sequence without a manager.
        if (!m_pkManager && kItem.m_spController) {
            kItem.m_spController->FinishClone(kCloning);
        }
        if (bActiveOwned && pkClone != this) {
            InterpolatorItem& kCloneItem = pkClone->m_pkItems[ui];
            kCloneItem.m_spSource = CloneOrSelf<NiInterpolator>(kCloning, kItem.m_spSource);
            kCloneItem.m_spController =
                CloneOrSelf<NiInterpController>(kCloning, kItem.m_spController);
            kCloneItem.m_pkBlend = CloneOrSelf<NiBlendInterpolator>(kCloning, kItem.m_pkBlend);
        }
    }
    // With no clone found, the writes below would go to the original and could point it at cloned
    // objects.
    if (pkClone == this) {
        return;
    }
    pkClone->m_pkManager = CloneOrSelf<NiControllerManager>(kCloning, m_pkManager);
    pkClone->m_pkSyncPartner = CloneOrSelf<NiControllerSequence>(kCloning, m_pkSyncPartner);
    pkClone->m_pkRootMotionNode = CloneOrSelf<NiAVObject>(kCloning, m_pkRootMotionNode);
}

// The stream is local, so the returned reference is what keeps the sequence alive after it is
// gone. A null name or a failed load gives null.
NiRefPtr<NiControllerSequence> NiControllerSequence::LoadFromKF(const char* pcFileName,
                                                                std::uint32_t uiIndex) {
    NiObjectStream kStream;
    if (!pcFileName || !kStream.Load(pcFileName)) {
        return nullptr;
    }
    return LoadFromStream(kStream, uiIndex);
}

// An index past the last object, or an object of another type at that index, gives null.
NiRefPtr<NiControllerSequence> NiControllerSequence::LoadFromStream(NiObjectStream& kStream,
                                                                    std::uint32_t uiIndex) {
    if (uiIndex >= kStream.GetObjectCount()) {
        return nullptr;
    }
    if (kStream.GetFileVersion() < SEQUENCE_FILE_VERSION) {
        NiRefPtr<NiSequence> spLegacy = NiSequence::LoadFromStream(kStream, uiIndex, nullptr);
        return CreateFromLegacySequence(spLegacy);
    }
    return NiDynamicCast<NiControllerSequence>(kStream.GetObjectAt(uiIndex));
}

// Entries without a target name or a controller are skipped and do not count as the first. Unlike
// ConvertLegacyItems, the clip range comes from the first usable controller alone, not from the
// span of them all.
NiRefPtr<NiControllerSequence>
NiControllerSequence::CreateFromLegacySequence(NiSequence* pkLegacy) {
    if (!pkLegacy) {
        return nullptr;
    }
    const std::uint32_t uiCount = pkLegacy->GetCount();
    NiRefPtr<NiControllerSequence> spSequence =
        new NiControllerSequence(pkLegacy->GetName(), uiCount, uiCount);
    bool bFirst = true;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const char* pcTarget = pkLegacy->GetObjectNameAt(ui);
        NiTimeController* pkController = pkLegacy->GetControllerAt(ui);
        if (!pcTarget || !pkController) {
            continue;
        }
        if (bFirst) {
            bFirst = false;
            // These are set before the add for the same reason as in ConvertLegacyItems. The
            // controller supplies them even if the add then refuses it for not being an
            // interpolator controller.
            spSequence->m_uiCycle = LegacyCycleType(*pkController);
            spSequence->m_fFrequency = pkController->GetFrequency();
            spSequence->m_fClipBegin = pkController->GetLoKeyTime();
            spSequence->m_fClipEnd = pkController->GetHiKeyTime();
        }
        spSequence->AddControllerWithTargetName(pcTarget, pkController);
    }
    spSequence->SetTextKeys(pkLegacy->GetTextKeys());
    spSequence->SetAccumRootName(nullptr);
    return spSequence;
}
