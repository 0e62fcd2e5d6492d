/*
 * Gives an engine object its name, a name-sorted array of reference-counted extra data and a chain
 * of time controllers, and carries all three through loading, saving, comparing and cloning.
 * LoadBinary only queues link ids; ResolveLinks turns them into pointers in the same order, and
 * AfterLink then unrolls the extra data chain of older files into the array. Both AddExtraData
 * forms end in InsertExtraData, which keeps the order that FindExtraData's binary search relies
 * on. Removal goes through RemoveExtraDataAt, which gives an entry's reference back. Attaching
 * controllers also moves a shared atomic epoch on.
 */
#include "engine/core/object/NiObjectNET.h"

#include <cstring>
#include <utility>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/object/NiVertWeightsExtraData.h"

std::uint32_t NiObjectNET::ms_uiCloneNaming = 0;
char NiObjectNET::ms_cCloneSuffix = '$';

namespace {

// Files from this version on list the extra data; older ones chain them.
constexpr std::uint32_t EXTRA_DATA_LIST_VERSION = NiStreamVersion(5, 0, 0, 11);

} // namespace

NiObjectNET::NiObjectNET()
    : m_uiExtraDataSize(0), m_uiMaxExtraDataSize(0), m_pkExtraChain(nullptr) {}

// Gives back the name, then the extra data, then the chain. The controllers' back pointers are
// cleared while the chain is still held, since letting the head go first could delete the
// controllers the loop walks.
NiObjectNET::~NiObjectNET() {
    m_pcName.reset();
    RemoveAllExtraData();
    // A controller that someone else still holds must not keep pointing at this object.
    for (NiTimeController* pkController = m_spControllers; pkController;
         pkController = pkController->GetNext()) {
        if (pkController->GetTarget() == this) {
            pkController->m_pTarget = nullptr;
        }
    }
    m_spControllers = nullptr;
}

// Reads the name, then queues the extra data links and last one link for the controller chain.
// ResolveLinks has to take them in this order and number, or the stream's link check fails the
// load.
void NiObjectNET::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);

    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    m_pcName.reset(pcName);

    if (kStream.GetFileVersion() >= EXTRA_DATA_LIST_VERSION) {
        kStream.ReadMultipleLinkIDs();
    } else {
        kStream.ReadLinkID();
    }
    kStream.ReadLinkID();
}

// Takes one count and that many links, or a single chain link in older files, and then the
// controller link. By now the stream has read its objects, so extra data already carry their
// stored names and can be sorted in.
void NiObjectNET::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);

    if (kStream.GetFileVersion() >= EXTRA_DATA_LIST_VERSION) {
        // The count was checked against the input when it was read.
        const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
        if (uiCount) {
            // One allocation of the exact size replaces the growth steps of InsertExtraData: five
            // links reserve 5 slots instead of passing through 1, 3 and 7.
            SetExtraDataSize(m_uiExtraDataSize + uiCount);
        }
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // The link is taken even when it yields null or an object of another class; leaving it
            // in the queue would shift the ones after it.
            NiExtraData* pkExtra = NiDynamicCast<NiExtraData>(kStream.GetObjectFromLinkID());
            if (pkExtra) {
                AddExtraData(pkExtra);
            }
        }
    } else {
        // The chain is unrolled once every member has its next link.
        m_pkExtraChain = NiDynamicCast<NiExtraData>(kStream.GetObjectFromLinkID());
    }

    m_spControllers = NiDynamicCast<NiTimeController>(kStream.GetObjectFromLinkID());
    if (m_spControllers) {
        AdvanceControllerEpoch();
    }
}

bool NiObjectNET::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        NiExtraData* pkExtra = m_ppkExtra[ui];
        if (pkExtra->IsStreamable()) {
            pkExtra->RegisterForSave(kStream);
        }
    }
    if (m_spControllers) {
        m_spControllers->RegisterForSave(kStream);
    }
    return true;
}

void NiObjectNET::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveCString(m_pcName.get());

    // The count precedes the links in the file, so the streamable entries are counted first with
    // the same test that the writing loop uses. With three entries of which one is not streamable,
    // 2 is written, followed by two ids.
    std::uint32_t uiStreamable = 0;
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        if (m_ppkExtra[ui]->IsStreamable()) {
            uiStreamable++;
        }
    }
    kStream.SaveBinary(uiStreamable);
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        if (m_ppkExtra[ui]->IsStreamable()) {
            kStream.SaveLinkID(m_ppkExtra[ui]);
        }
    }

    NiTimeController* pkController = m_spControllers;
    while (pkController && !pkController->IsStreamable()) {
        pkController = pkController->GetNext();
    }
    kStream.SaveLinkID(pkController);
}

// Compares the name, then extra data pairwise by position, then the two controller chains in
// order. Position is enough for the extra data because both arrays are sorted by name.
bool NiObjectNET::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiObjectNET* pkOther = NiDynamicCast<NiObjectNET>(pkObject);
    if (!pkOther || !NiIsTextEqual(GetName(), pkOther->GetName())) {
        return false;
    }

    if (m_uiExtraDataSize != pkOther->m_uiExtraDataSize) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        if (!m_ppkExtra[ui]->IsEqual(pkOther->m_ppkExtra[ui])) {
            return false;
        }
    }

    NiTimeController* pkMine = m_spControllers;
    NiTimeController* pkTheirs = pkOther->m_spControllers;
    if ((pkMine ? pkMine->GetChainLength() : 0) != (pkTheirs ? pkTheirs->GetChainLength() : 0)) {
        return false;
    }
    for (; pkMine && pkTheirs; pkMine = pkMine->GetNext(), pkTheirs = pkTheirs->GetNext()) {
        if (!pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}

void NiObjectNET::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiObjectNET"));
    kStrings.Add(NiMakeTextString("m_pcName", GetName()));
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        m_ppkExtra[ui]->GetDebugStrings(kStrings);
    }
    for (NiTimeController* pkController = m_spControllers; pkController;
         pkController = pkController->GetNext()) {
        pkController->GetDebugStrings(kStrings);
    }
}

void NiObjectNET::FinishClone(NiCloneContext& kCloning) {
    NiObject::FinishClone(kCloning);
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        m_ppkExtra[ui]->FinishClone(kCloning);
    }
    if (m_spControllers) {
        m_spControllers->FinishClone(kCloning);
    }
}

void NiObjectNET::AfterLink(NiObjectStream& kStream) {
    NiObject::AfterLink(kStream);

    if (kStream.GetFileVersion() < EXTRA_DATA_LIST_VERSION) {
        // Each link is cleared before the next member is taken, so even a chain that runs in a
        // circle ends.
        NiExtraData* pkExtra = m_pkExtraChain;
        m_pkExtraChain = nullptr;
        while (pkExtra) {
            NiExtraData* pkNext = pkExtra->GetChainNext();
            pkExtra->SetChainNext(nullptr);
            AddExtraData(pkExtra);
            pkExtra = pkNext;
        }
    }

    // Vertex weights are obsolete: they are read and dropped.
    std::uint32_t ui = 0;
    // After a removal the next entry has moved into the freed index, so the scan must not step
    // past it; it starts again from 0. The exact-class test leaves classes derived from
    // NiVertWeightsExtraData in place.
    while (ui < m_uiExtraDataSize) {
        if (NiIsExactKindOf(NiVertWeightsExtraData::GetStaticTypeRecord(), m_ppkExtra[ui])) {
            RemoveExtraDataAt(ui);
            ui = 0;
        } else {
            ui++;
        }
    }
}

void NiObjectNET::GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& /*kSubObjects*/) {}

void NiObjectNET::SetModelDataVolatile() {}

void NiObjectNET::SetName(const char* pcName) {
    m_pcName = NiCopyText(pcName);
}

NiExtraData* NiObjectNET::GetExtraData(const char* pcName) const {
    const std::int32_t iIndex = FindExtraData(pcName);
    return iIndex < 0 ? nullptr : m_ppkExtra[static_cast<std::uint32_t>(iIndex)];
}

NiExtraData* NiObjectNET::GetExtraDataAt(std::uint32_t uiIndex) const {
    return uiIndex < m_uiExtraDataSize ? m_ppkExtra[uiIndex] : nullptr;
}

// The extra data is named before it is inserted, because the insertion sorts by name. If the name
// is then refused as already present, an extra data that others still hold keeps the name given
// here.
bool NiObjectNET::AddExtraData(const char* pcName, NiExtraData* pkExtraData) {
    if (!pcName || !pkExtraData) {
        return false;
    }
    const char* pcOwn = pkExtraData->GetName();
    if (pcOwn && std::strcmp(pcOwn, pcName) != 0) {
        return false;
    }
    if (!pcOwn) {
        pkExtraData->SetName(pcName);
    }
    return InsertExtraData(pkExtraData);
}

bool NiObjectNET::AddExtraData(NiExtraData* pkExtraData) {
    if (!pkExtraData) {
        return false;
    }
    const char* pcClassName = pkExtraData->GetTypeRecord()->GetName();
    if (!pkExtraData->GetName() && pcClassName && pcClassName[0]) {
        // The prefix is the class name before "ExtraData": NiStringExtraData gives NiString.
        const char* pcSuffix = std::strstr(pcClassName, "ExtraData");
        const std::size_t uiPrefix =
            pcSuffix ? static_cast<std::size_t>(pcSuffix - pcClassName) : 0;

        // The number is the count, written in full past 999, and moved on past a name that is
        // already taken (after removals): among count + 1 numbers one is always free.
        char acName[256];
        // With three entries the tries run from ED003 to ED006; three entries cannot hold all four
        // names, so the loop leaves acName with a free one.
        for (std::uint32_t uiTry = 0; uiTry <= m_uiExtraDataSize; uiTry++) {
            char acNumber[16];
            BoundedSprintf(acNumber, sizeof(acNumber), "ED%03u", m_uiExtraDataSize + uiTry);
            // The copy limit counts the terminator: for NiStringExtraData uiPrefix is 8 and the
            // limit 9, which copies NiString. Without ExtraData in the class name the prefix is
            // empty and the name is the number alone, such as ED003.
            BoundedStrcpy(acName, uiPrefix + 1 < sizeof(acName) ? uiPrefix + 1 : sizeof(acName),
                          pcClassName);
            BoundedStrcat(acName, sizeof(acName), acNumber);
            if (FindExtraData(acName) < 0) {
                break;
            }
        }
        pkExtraData->SetName(acName);
    }
    return InsertExtraData(pkExtraData);
}

bool NiObjectNET::RemoveExtraData(const char* pcName) {
    const std::int32_t iIndex = FindExtraData(pcName);
    if (iIndex < 0) {
        return false;
    }
    return RemoveExtraDataAt(static_cast<std::uint32_t>(iIndex));
}

bool NiObjectNET::RemoveExtraDataAt(std::uint32_t uiIndex) {
    if (uiIndex >= m_uiExtraDataSize) {
        return false;
    }
    NiExtraData* pkExtra = m_ppkExtra[uiIndex];
    for (std::uint32_t ui = uiIndex + 1; ui < m_uiExtraDataSize; ui++) {
        m_ppkExtra[ui - 1] = m_ppkExtra[ui];
    }
    m_uiExtraDataSize--;
    m_ppkExtra[m_uiExtraDataSize] = nullptr;
    // Released after the array is consistent again: its destructor may look at this object.
    pkExtra->DecRefCount();
    return true;
}

// Removing from the end avoids shifting entries. Capacity 0 then matches the freed array, so a
// later insertion allocates anew.
void NiObjectNET::RemoveAllExtraData() {
    while (m_uiExtraDataSize) {
        RemoveExtraDataAt(m_uiExtraDataSize - 1);
    }
    m_ppkExtra.reset();
    m_uiMaxExtraDataSize = 0;
}

// Can also shrink the array, though not below the entries present: with 3 entries in 7 slots, a
// request for 2 leaves 3 slots. The pointers move over with their references, so no count changes.
bool NiObjectNET::SetExtraDataSize(std::uint32_t uiSize) {
    if (uiSize == 0) {
        return false;
    }
    if (uiSize < m_uiExtraDataSize) {
        uiSize = m_uiExtraDataSize;
    }
    if (uiSize == m_uiMaxExtraDataSize) {
        return true;
    }
    std::unique_ptr<NiExtraData*[]> ppkExtra(new NiExtraData*[uiSize]());
    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        ppkExtra[ui] = m_ppkExtra[ui];
    }
    m_ppkExtra = std::move(ppkExtra);
    m_uiMaxExtraDataSize = uiSize;
    return true;
}

// Adds 1 without a lock. When another thread got in between, compare_exchange_weak puts the
// current value into uiEpoch and the step is worked out again; 4294967295 is followed by 1,
// skipping 0.
void NiObjectNET::AdvanceControllerEpoch() {
    std::uint32_t uiEpoch = ms_uiControllerEpoch.load(std::memory_order_relaxed);
    std::uint32_t uiNext = 0;
    do {
        uiNext = uiEpoch + 1 == 0 ? 1 : uiEpoch + 1;
    } while (
        !ms_uiControllerEpoch.compare_exchange_weak(uiEpoch, uiNext, std::memory_order_relaxed));
}

void NiObjectNET::SetControllers(NiTimeController* pkController) {
    m_spControllers = pkController;
    if (pkController) {
        AdvanceControllerEpoch();
    }
}

void NiObjectNET::PrependController(NiTimeController* pkController) {
    if (!pkController) {
        return;
    }
    // The old chain is hung behind the new head before m_spControllers changes, since afterwards
    // this object could no longer reach it.
    pkController->SetNext(m_spControllers);
    m_spControllers = pkController;
    AdvanceControllerEpoch();
}

void NiObjectNET::RemoveController(NiTimeController* pkController) {
    if (!pkController) {
        return;
    }
    // The chain may hold the only reference; keep the controller alive while it is unlinked.
    NiRefPtr<NiTimeController> spKeep = pkController;
    if (m_spControllers == pkController) {
        m_spControllers = pkController->GetNext();
    } else {
        NiTimeController* pkPrevious = m_spControllers;
        while (pkPrevious && pkPrevious->GetNext() != pkController) {
            pkPrevious = pkPrevious->GetNext();
        }
        if (!pkPrevious) {
            return;
        }
        // The predecessor takes over the rest of the chain before the removed controller's own
        // link is cleared; the other order would lose that rest.
        pkPrevious->SetNext(pkController->GetNext());
    }
    pkController->SetNext(nullptr);
}

void NiObjectNET::RemoveAllControllers() {
    m_spControllers = nullptr;
}

NiTimeController* NiObjectNET::GetControllerOfType(const NiTypeRecord* pkRecord) const {
    for (NiTimeController* pkController = m_spControllers; pkController;
         pkController = pkController->GetNext()) {
        if (NiIsKindOf(pkRecord, pkController)) {
            return pkController;
        }
    }
    return nullptr;
}

void NiObjectNET::CopyMembers(NiObjectNET* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);

    if (kCloning.m_uiCloneNaming == 1) {
        pkClone->SetName(GetName());
    } else if (kCloning.m_uiCloneNaming == 2 && GetName()) {
        const std::size_t uiLength = std::strlen(GetName());
        // Two extra bytes, for the suffix and the terminator: Torch with the suffix $ takes 7
        // bytes and becomes Torch$.
        std::unique_ptr<char[]> pcName(new char[uiLength + 2]);
        std::memcpy(pcName.get(), GetName(), uiLength);
        pcName[uiLength] = kCloning.m_cCloneSuffix;
        pcName[uiLength + 1] = '\0';
        pkClone->m_pcName = std::move(pcName);
    }

    for (std::uint32_t ui = 0; ui < m_uiExtraDataSize; ui++) {
        NiExtraData* pkExtra = m_ppkExtra[ui];
        if (pkExtra->IsCloneable()) {
            pkClone->AddExtraData(NiDynamicCast<NiExtraData>(pkExtra->MakeClone(kCloning)));
        }
    }

    if (m_spControllers) {
        pkClone->m_spControllers =
            NiDynamicCast<NiTimeController>(m_spControllers->MakeClone(kCloning));
        AdvanceControllerEpoch();
    }
}

// Takes the reference, appends the entry and moves it down to its place by name. When the name is
// taken, that reference is released again, which deletes an extra data nobody else holds, so a
// caller that wants to use it after false needs its own reference.
bool NiObjectNET::InsertExtraData(NiExtraData* pkExtraData) {
    pkExtraData->IncRefCount();

    if (m_uiMaxExtraDataSize == 0) {
        m_ppkExtra.reset(new NiExtraData*[1]());
        m_uiMaxExtraDataSize = 1;
        m_ppkExtra[0] = pkExtraData;
        m_uiExtraDataSize = 1;
        return true;
    }
    if (m_uiExtraDataSize == m_uiMaxExtraDataSize) {
        SetExtraDataSize(m_uiMaxExtraDataSize * 2 + 1);
    }
    std::uint32_t uiIndex = m_uiExtraDataSize;
    m_ppkExtra[uiIndex] = pkExtraData;
    m_uiExtraDataSize++;

    // Inserting B into A, C, D swaps it past D and C and stops at A, leaving index 1. When an
    // equal name turns up part way, RemoveExtraDataAt also moves the entries already swapped back
    // down.
    while (uiIndex > 0) {
        const int iOrder =
            NiCompareText(m_ppkExtra[uiIndex - 1]->GetName(), pkExtraData->GetName());
        if (iOrder == 0) {
            // A name already present: the new entry goes again, with its reference.
            RemoveExtraDataAt(uiIndex);
            return false;
        }
        if (iOrder < 0) {
            break;
        }
        std::swap(m_ppkExtra[uiIndex - 1], m_ppkExtra[uiIndex]);
        uiIndex--;
    }
    return true;
}

// Binary search with the same NiCompareText that InsertExtraData sorts by; renaming an entry while
// it is in the array would break the order it depends on.
std::int32_t NiObjectNET::FindExtraData(const char* pcName) const {
    if (!pcName || m_uiExtraDataSize == 0) {
        return -1;
    }
    std::int32_t iLow = 0;
    std::int32_t iHigh = static_cast<std::int32_t>(m_uiExtraDataSize) - 1;
    while (iLow <= iHigh) {
        const std::int32_t iMiddle = (iLow + iHigh) / 2;
        const int iOrder =
            NiCompareText(pcName, m_ppkExtra[static_cast<std::uint32_t>(iMiddle)]->GetName());
        if (iOrder == 0) {
            return iMiddle;
        }
        if (iOrder < 0) {
            iHigh = iMiddle - 1;
        } else {
            iLow = iMiddle + 1;
        }
    }
    return -1;
}
