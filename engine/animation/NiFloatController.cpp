/*
 * Gives a controller its float key data and carries that data through saving, loading, comparison
 * and cloning. Loading takes two steps: LoadBinary reads only a link id, and ResolveLinks turns it
 * into the object, so the keys are not there in between. Cloning does not share the data, since
 * CopyMembers has CopyFloatData rebuild the keys one by one with the key library's operations for
 * their type.
 */
#include "engine/animation/NiFloatController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// CopyFloatData
//   A new float data holding copies of kData's keys (none when it has none or their row
//   cannot copy them).
NiFloatData* CopyFloatData(const NiFloatData& kData) {
    NiFloatData* pkCopy = new NiFloatData;
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    // The call fills in count, type and key size. The type then selects the row of operations, and
    // the size is the stride in both arrays, because the copy keeps the type.
    const NiFloatKey* pkKeys = kData.GetKeys(uiNumKeys, eType, ucKeySize);
    const NiKeyLibrary::Operations& kOps =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType);
    // The result here is an empty data object and not null, so a clone has float data whenever its
    // original has.
    if (!pkKeys || uiNumKeys == 0 || !kOps.NewArray || !kOps.CopyKey) {
        return pkCopy;
    }
    NiAnimKey* pkNewKeys = kOps.NewArray(uiNumKeys);
    for (std::uint32_t ui = 0; ui < uiNumKeys; ui++) {
        kOps.CopyKey(NiKeyLibrary::GetKeyAt(pkNewKeys, ui, ucKeySize),
                     NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize));
    }
    pkCopy->ReplaceKeys(static_cast<NiFloatKey*>(pkNewKeys), uiNumKeys, eType);
    return pkCopy;
}

} // namespace

NiFloatController::NiFloatController(NiFloatData* pkFloatData)
    : m_uiLastIdx(0), m_spFloatData(pkFloatData) {}

NiFloatController::~NiFloatController() = default;

void NiFloatController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiFloatController::ResolveLinks(NiObjectStream& kStream) {
    NiTimeController::ResolveLinks(kStream);
    // Takes the id that LoadBinary read after the base class's part, so the base class must have
    // resolved its own links first.
    m_spFloatData = kStream.GetObjectFromLinkIDAs<NiFloatData>();
}

void NiFloatController::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_spFloatData);
}

bool NiFloatController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTimeController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spFloatData) {
        // The result is dropped on purpose of the contract: the return value speaks for this
        // controller alone, not for its data.
        m_spFloatData->RegisterForSave(kStream);
    }
    return true;
}

bool NiFloatController::IsEqual(NiObject* pkObject) {
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiFloatController* pkOther = NiDynamicCast<NiFloatController>(pkObject);
    if (!pkOther) {
        return false;
    }
    if (!m_spFloatData || !pkOther->m_spFloatData) {
        // With at least one side null the answer is settled here, so the comparison below can
        // count on two objects.
        return !m_spFloatData && !pkOther->m_spFloatData;
    }
    return m_spFloatData->IsEqual(pkOther->m_spFloatData);
}

void NiFloatController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatController"));
}

void NiFloatController::FinishClone(NiCloneContext& kCloning) {
    NiTimeController::FinishClone(kCloning);
    if (m_spFloatData) {
        m_spFloatData->FinishClone(kCloning);
    }
}

NiFloatKey* NiFloatController::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                       std::uint8_t& ucKeySize) const {
    if (!m_spFloatData) {
        // The outputs are set here too, so a caller can loop up to uiNumKeys without testing the
        // pointer first.
        uiNumKeys = 0;
        eType = NiKeyLibrary::NULLKEY;
        ucKeySize = 0;
        return nullptr;
    }
    return m_spFloatData->GetKeys(uiNumKeys, eType, ucKeySize);
}

void NiFloatController::CopyMembers(NiFloatController* pkClone, NiCloneContext& kCloning) {
    NiTimeController::CopyMembers(pkClone, kCloning);
    // CopyFloatData returns a new object that nobody references yet; this assignment makes the
    // clone its holder.
    pkClone->m_spFloatData = m_spFloatData ? CopyFloatData(*m_spFloatData) : nullptr;
}
