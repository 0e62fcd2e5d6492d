#include "engine/animation/NiBoneLODController.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The bytes a set needs at least in a file (its count), and a skin record (two links).
constexpr std::uint32_t SET_BYTES = 4;
constexpr std::uint32_t SKIN_RECORD_BYTES = 8;

// SameObject
//   Both absent, or both present and equal.
bool SameObject(NiObject* pkA, NiObject* pkB) {
    if (!pkA || !pkB) {
        return !pkA && !pkB;
    }
    return pkA->IsEqual(pkB);
}

// ClonedOrSelf
//   The clone the run made of pkObject, or pkObject itself when it made none (null for null).
template <class T>
T* ClonedOrSelf(T* pkObject, NiCloneContext& kCloning) {
    NiObject* pkFound = nullptr;
    if (pkObject && kCloning.m_kCloneMap.GetAt(pkObject, pkFound)) {
        if (T* pkClone = NiDynamicCast<T>(pkFound)) {
            return pkClone;
        }
    }
    return pkObject;
}

// SetSize
//   The number of entries of a set; 0 for an absent one.
template <class TSet>
std::uint32_t SetSize(const TSet* pkSet) {
    return pkSet ? pkSet->GetSize() : 0;
}

// SetAtLevel
//   Level uiLOD's set of kLevels, made first (the array grown to reach it) when absent; null
//   for the level 0xFFFFFFFF, which no array can reach.
template <class TSet>
TSet* SetAtLevel(NiPtrArray<TSet*>& kLevels, std::uint32_t uiLOD) {
    TSet* pkSet = kLevels.GetAt(uiLOD);
    if (!pkSet && uiLOD != 0xFFFFFFFFu) {
        if (uiLOD >= kLevels.GetAllocatedSize()) {
            kLevels.SetSize(uiLOD + 1);
        }
        pkSet = new TSet;
        kLevels.SetAt(uiLOD, pkSet);
    }
    return pkSet;
}

} // namespace

std::int32_t NiBoneLODController::ms_iRequestedLOD = -1;

NiBoneLODController::NiBoneLODController() : m_iLOD(-1), m_uiNumLODs(0), m_bComparing(false) {}

NiBoneLODController::~NiBoneLODController() {
    RemoveAllSets();
}

NiObject* NiBoneLODController::CreateObject() {
    return new NiBoneLODController;
}

void NiBoneLODController::RemoveAllSets() {
    for (std::uint32_t ui = 0; ui < m_kBoneLevels.GetSize(); ui++) {
        delete m_kBoneLevels.GetAt(ui);
    }
    m_kBoneLevels.SetSize(0);
    for (std::uint32_t ui = 0; ui < m_kSkinLevels.GetSize(); ui++) {
        delete m_kSkinLevels.GetAt(ui);
    }
    m_kSkinLevels.SetSize(0);
    m_kShapeLevels.Reallocate(0);
}

NiObject* NiBoneLODController::MakeClone(NiCloneContext& kCloning) {
    NiBoneLODController* pkClone = new NiBoneLODController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_iLOD = m_iLOD;
    pkClone->m_uiNumLODs = m_uiNumLODs;
    return pkClone;
}

void NiBoneLODController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    kStream.LoadBinary(m_iLOD);
    kStream.LoadBinary(m_uiNumLODs);

    std::uint32_t uiBoneSets = 0;
    kStream.LoadBinary(uiBoneSets);
    if (!kStream.CanRead(uiBoneSets, SET_BYTES)) {
        uiBoneSets = 0;
    }
    kStream.SetNumberOfLinkIDs(uiBoneSets);
    for (std::uint32_t ui = 0; ui < uiBoneSets; ui++) {
        kStream.ReadMultipleLinkIDs();
    }

    std::uint32_t uiSkinSets = 0;
    kStream.LoadBinary(uiSkinSets);
    if (!kStream.CanRead(uiSkinSets, SET_BYTES)) {
        uiSkinSets = 0;
    }
    kStream.SetNumberOfLinkIDs(uiSkinSets);
    for (std::uint32_t ui = 0; ui < uiSkinSets; ui++) {
        std::uint32_t uiRecords = 0;
        kStream.LoadBinary(uiRecords);
        if (!kStream.CanRead(uiRecords, SKIN_RECORD_BYTES)) {
            uiRecords = 0;
        }
        kStream.SetNumberOfLinkIDs(uiRecords);
        for (std::uint32_t uiRecord = 0; uiRecord < uiRecords; uiRecord++) {
            kStream.ReadLinkID();
            kStream.ReadLinkID();
        }
    }

    kStream.ReadMultipleLinkIDs();
}

void NiBoneLODController::ResolveLinks(NiObjectStream& kStream) {
    NiTimeController::ResolveLinks(kStream);
    RemoveAllSets();

    // The counts were checked against the bytes of the file when they were read.
    const std::uint32_t uiBoneSets = kStream.GetNumberOfLinkIDs();
    m_kBoneLevels.SetSize(uiBoneSets);
    for (std::uint32_t ui = 0; ui < uiBoneSets; ui++) {
        const std::uint32_t uiBones = kStream.GetNumberOfLinkIDs();
        BoneSet* pkSet = new BoneSet(uiBones);
        for (std::uint32_t uiBone = 0; uiBone < uiBones; uiBone++) {
            if (NiNode* pkBone = kStream.GetObjectFromLinkIDAs<NiNode>()) {
                pkSet->Add(pkBone);
            }
        }
        m_kBoneLevels.SetAt(ui, pkSet);
    }

    const std::uint32_t uiSkinSets = kStream.GetNumberOfLinkIDs();
    m_kSkinLevels.SetSize(uiSkinSets);
    for (std::uint32_t ui = 0; ui < uiSkinSets; ui++) {
        const std::uint32_t uiRecords = kStream.GetNumberOfLinkIDs();
        SkinSet* pkSet = new SkinSet(uiRecords);
        for (std::uint32_t uiRecord = 0; uiRecord < uiRecords; uiRecord++) {
            SkinRecord kRecord;
            kRecord.m_pkShape = kStream.GetObjectFromLinkIDAs<NiGeometry>();
            kRecord.m_spSkinInstance = kStream.GetObjectFromLinkIDAs<NiSkinInstance>();
            if (kRecord.m_pkShape) {
                pkSet->Add(kRecord);
            }
        }
        m_kSkinLevels.SetAt(ui, pkSet);
    }

    const std::uint32_t uiShapes = kStream.GetNumberOfLinkIDs();
    m_kShapeLevels.Reallocate(uiShapes);
    for (std::uint32_t ui = 0; ui < uiShapes; ui++) {
        if (NiGeometry* pkShape = kStream.GetObjectFromLinkIDAs<NiGeometry>()) {
            m_kShapeLevels.Add(pkShape);
        }
    }
}

void NiBoneLODController::AfterLink(NiObjectStream& kStream) {
    NiTimeController::AfterLink(kStream);

    // Bones and shapes are not held here: one the load does not keep would be gone once it
    // ends. A skin instance that names vertices its shape lacks would skin past its arrays.
    bool bSound = true;
    for (std::uint32_t ui = 0; bSound && ui < m_kBoneLevels.GetSize(); ui++) {
        const BoneSet* pkSet = m_kBoneLevels.GetAt(ui);
        for (std::uint32_t uiBone = 0; bSound && uiBone < SetSize(pkSet); uiBone++) {
            bSound = NiAVObject::IsKeptByLoad(kStream, pkSet->GetAt(uiBone));
        }
    }
    for (std::uint32_t ui = 0; bSound && ui < m_kSkinLevels.GetSize(); ui++) {
        const SkinSet* pkSet = m_kSkinLevels.GetAt(ui);
        for (std::uint32_t uiRecord = 0; bSound && uiRecord < SetSize(pkSet); uiRecord++) {
            const SkinRecord kRecord = pkSet->GetAt(uiRecord);
            const NiGeometryData* pkData = kRecord.m_pkShape->GetModelData();
            bSound = NiAVObject::IsKeptByLoad(kStream, kRecord.m_pkShape) &&
                     (!kRecord.m_spSkinInstance || !pkData ||
                      kRecord.m_spSkinInstance->IsValidForModelData(*pkData));
        }
    }
    for (std::uint32_t ui = 0; bSound && ui < m_kShapeLevels.GetSize(); ui++) {
        bSound = NiAVObject::IsKeptByLoad(kStream, m_kShapeLevels.GetAt(ui));
    }
    if (!bSound) {
        kStream.SetReadFailed();
        return;
    }

    const std::int32_t iStored = m_iLOD;
    m_iLOD = -1;
    SetBoneLOD(iStored);
}

bool NiBoneLODController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTimeController::RegisterForSave(kStream)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kSkinLevels.GetSize(); ui++) {
        const SkinSet* pkSet = m_kSkinLevels.GetAt(ui);
        for (std::uint32_t uiRecord = 0; uiRecord < SetSize(pkSet); uiRecord++) {
            if (NiSkinInstance* pkSkin = pkSet->GetAt(uiRecord).m_spSkinInstance) {
                pkSkin->RegisterForSave(kStream);
            }
        }
    }
    return true;
}

void NiBoneLODController::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveBinary(m_iLOD);
    kStream.SaveBinary(m_uiNumLODs);

    kStream.SaveBinary(m_kBoneLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kBoneLevels.GetSize(); ui++) {
        const BoneSet* pkSet = m_kBoneLevels.GetAt(ui);
        kStream.SaveBinary(SetSize(pkSet));
        for (std::uint32_t uiBone = 0; uiBone < SetSize(pkSet); uiBone++) {
            kStream.SaveLinkID(pkSet->GetAt(uiBone));
        }
    }

    kStream.SaveBinary(m_kSkinLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kSkinLevels.GetSize(); ui++) {
        const SkinSet* pkSet = m_kSkinLevels.GetAt(ui);
        kStream.SaveBinary(SetSize(pkSet));
        for (std::uint32_t uiRecord = 0; uiRecord < SetSize(pkSet); uiRecord++) {
            const SkinRecord kRecord = pkSet->GetAt(uiRecord);
            kStream.SaveLinkID(kRecord.m_pkShape);
            kStream.SaveLinkID(kRecord.m_spSkinInstance);
        }
    }

    kStream.SaveBinary(m_kShapeLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kShapeLevels.GetSize(); ui++) {
        kStream.SaveLinkID(m_kShapeLevels.GetAt(ui));
    }
}

bool NiBoneLODController::IsEqual(NiObject* pkObject) {
    if (m_bComparing) {
        // A bone, shape or skin led back here: the comparison already running decides.
        return true;
    }
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiBoneLODController* pkOther = NiDynamicCast<NiBoneLODController>(pkObject);
    if (!pkOther || m_iLOD != pkOther->m_iLOD || m_uiNumLODs != pkOther->m_uiNumLODs ||
        m_kBoneLevels.GetSize() != pkOther->m_kBoneLevels.GetSize() ||
        m_kSkinLevels.GetSize() != pkOther->m_kSkinLevels.GetSize() ||
        m_kShapeLevels.GetSize() != pkOther->m_kShapeLevels.GetSize()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kBoneLevels.GetSize(); ui++) {
        if (SetSize(m_kBoneLevels.GetAt(ui)) != SetSize(pkOther->m_kBoneLevels.GetAt(ui))) {
            return false;
        }
    }
    for (std::uint32_t ui = 0; ui < m_kSkinLevels.GetSize(); ui++) {
        if (SetSize(m_kSkinLevels.GetAt(ui)) != SetSize(pkOther->m_kSkinLevels.GetAt(ui))) {
            return false;
        }
    }

    m_bComparing = true;
    bool bEqual = true;
    for (std::uint32_t ui = 0; bEqual && ui < m_kBoneLevels.GetSize(); ui++) {
        const BoneSet* pkMine = m_kBoneLevels.GetAt(ui);
        const BoneSet* pkTheirs = pkOther->m_kBoneLevels.GetAt(ui);
        for (std::uint32_t uiBone = 0; bEqual && uiBone < SetSize(pkMine); uiBone++) {
            bEqual = SameObject(pkMine->GetAt(uiBone), pkTheirs->GetAt(uiBone));
        }
    }
    for (std::uint32_t ui = 0; bEqual && ui < m_kSkinLevels.GetSize(); ui++) {
        const SkinSet* pkMine = m_kSkinLevels.GetAt(ui);
        const SkinSet* pkTheirs = pkOther->m_kSkinLevels.GetAt(ui);
        for (std::uint32_t uiRecord = 0; bEqual && uiRecord < SetSize(pkMine); uiRecord++) {
            const SkinRecord kMine = pkMine->GetAt(uiRecord);
            const SkinRecord kTheirs = pkTheirs->GetAt(uiRecord);
            bEqual = SameObject(kMine.m_pkShape, kTheirs.m_pkShape) &&
                     SameObject(kMine.m_spSkinInstance, kTheirs.m_spSkinInstance);
        }
    }
    for (std::uint32_t ui = 0; bEqual && ui < m_kShapeLevels.GetSize(); ui++) {
        bEqual = SameObject(m_kShapeLevels.GetAt(ui), pkOther->m_kShapeLevels.GetAt(ui));
    }
    m_bComparing = false;
    return bEqual;
}

void NiBoneLODController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString(GetTypeRecord()->GetName()));
    kStrings.Add(NiMakeIntString("m_iLOD", m_iLOD));
    kStrings.Add(NiMakeUIntString("m_uiNumLODs", m_uiNumLODs));
}

void NiBoneLODController::FinishClone(NiCloneContext& kCloning) {
    NiTimeController::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkFound)) {
        return;
    }
    NiBoneLODController* pkClone = NiDynamicCast<NiBoneLODController>(pkFound);
    if (!pkClone || pkClone == this) {
        return;
    }
    pkClone->RemoveAllSets();

    pkClone->m_kBoneLevels.SetSize(m_kBoneLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kBoneLevels.GetSize(); ui++) {
        const BoneSet* pkSet = m_kBoneLevels.GetAt(ui);
        if (!pkSet) {
            continue;
        }
        BoneSet* pkCloneSet = new BoneSet(pkSet->GetSize());
        for (std::uint32_t uiBone = 0; uiBone < pkSet->GetSize(); uiBone++) {
            pkCloneSet->Add(ClonedOrSelf(pkSet->GetAt(uiBone), kCloning));
        }
        pkClone->m_kBoneLevels.SetAt(ui, pkCloneSet);
    }

    pkClone->m_kSkinLevels.SetSize(m_kSkinLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kSkinLevels.GetSize(); ui++) {
        const SkinSet* pkSet = m_kSkinLevels.GetAt(ui);
        if (!pkSet) {
            continue;
        }
        SkinSet* pkCloneSet = new SkinSet(pkSet->GetSize());
        for (std::uint32_t uiRecord = 0; uiRecord < pkSet->GetSize(); uiRecord++) {
            const SkinRecord kRecord = pkSet->GetAt(uiRecord);
            SkinRecord kCloneRecord;
            kCloneRecord.m_pkShape = ClonedOrSelf(kRecord.m_pkShape, kCloning);
            kCloneRecord.m_spSkinInstance =
                ClonedOrSelf(static_cast<NiSkinInstance*>(kRecord.m_spSkinInstance), kCloning);
            pkCloneSet->Add(kCloneRecord);
        }
        pkClone->m_kSkinLevels.SetAt(ui, pkCloneSet);
    }

    pkClone->m_kShapeLevels.Reallocate(m_kShapeLevels.GetSize());
    for (std::uint32_t ui = 0; ui < m_kShapeLevels.GetSize(); ui++) {
        pkClone->m_kShapeLevels.Add(ClonedOrSelf(m_kShapeLevels.GetAt(ui), kCloning));
    }
}

void NiBoneLODController::Update(float /*fTime*/) {
    const std::int32_t iRequest = ms_iRequestedLOD;
    if (iRequest == -1 || iRequest == m_iLOD) {
        return;
    }
    std::int64_t iLevel = iRequest;
    if (iLevel >= static_cast<std::int64_t>(m_uiNumLODs)) {
        iLevel = static_cast<std::int64_t>(m_uiNumLODs) - 1;
    }
    // The request is an i32, so the last level below it fits one too.
    if (iLevel != m_iLOD) {
        SetBoneLOD(static_cast<std::int32_t>(iLevel));
    }
}

bool NiBoneLODController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiNode::GetStaticTypeRecord(), pkTarget) != nullptr;
}

bool NiBoneLODController::SetBoneLOD(std::int32_t iLOD) {
    if (m_uiNumLODs == 0 || iLOD == m_iLOD) {
        return false;
    }
    if (iLOD != -1 && (iLOD < 0 || static_cast<std::uint32_t>(iLOD) >= m_uiNumLODs)) {
        return false;
    }

    // The sets run from the finest level to the coarsest: a level keeps the bones of its own
    // set and of every later one.
    for (std::uint32_t ui = 0; ui < m_kBoneLevels.GetSize(); ui++) {
        const BoneSet* pkSet = m_kBoneLevels.GetAt(ui);
        const bool bOn = iLOD != -1 && ui >= static_cast<std::uint32_t>(iLOD);
        for (std::uint32_t uiBone = 0; uiBone < SetSize(pkSet); uiBone++) {
            pkSet->GetAt(uiBone)->SetSelectiveUpdate(bOn);
        }
    }

    for (std::uint32_t ui = 0; ui < m_kShapeLevels.GetSize(); ui++) {
        NiGeometry* pkShape = m_kShapeLevels.GetAt(ui);
        pkShape->SetAppCulled(true);
        pkShape->SetSelectiveUpdate(false);
    }
    if (iLOD != -1) {
        const SkinSet* pkSet = m_kSkinLevels.GetAt(static_cast<std::uint32_t>(iLOD));
        for (std::uint32_t uiRecord = 0; uiRecord < SetSize(pkSet); uiRecord++) {
            const SkinRecord kRecord = pkSet->GetAt(uiRecord);
            kRecord.m_pkShape->SetAppCulled(false);
            kRecord.m_pkShape->SetSelectiveUpdate(true);
            kRecord.m_pkShape->SetSkinInstance(kRecord.m_spSkinInstance);
        }
    }

    m_iLOD = iLOD;
    return true;
}

void NiBoneLODController::AddBone(std::uint32_t uiLOD, NiNode* pkBone) {
    BoneSet* pkSet = pkBone ? SetAtLevel(m_kBoneLevels, uiLOD) : nullptr;
    if (pkSet) {
        pkSet->Add(pkBone);
    }
}

void NiBoneLODController::AddSkin(std::uint32_t uiLOD, NiGeometry* pkShape,
                                  NiSkinInstance* pkSkinInstance) {
    SkinSet* pkSet = pkShape ? SetAtLevel(m_kSkinLevels, uiLOD) : nullptr;
    if (pkSet) {
        SkinRecord kRecord;
        kRecord.m_pkShape = pkShape;
        kRecord.m_spSkinInstance = pkSkinInstance;
        pkSet->Add(kRecord);
    }
}

void NiBoneLODController::AddShape(NiGeometry* pkShape) {
    if (pkShape) {
        m_kShapeLevels.Add(pkShape);
    }
}

bool NiBoneLODController::ReplaceSkin(std::uint32_t uiLOD, NiGeometry* pkOld, NiGeometry* pkNew,
                                      NiSkinInstance* pkSkinInstance) {
    SkinSet* pkSet = m_kSkinLevels.GetAt(uiLOD);
    if (pkSet == nullptr || pkNew == nullptr) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < pkSet->GetSize(); ui++) {
        SkinRecord kRecord = pkSet->GetAt(ui);
        if (kRecord.m_pkShape == pkOld) {
            kRecord.m_pkShape = pkNew;
            kRecord.m_spSkinInstance = pkSkinInstance;
            return pkSet->SetAt(ui, kRecord);
        }
    }
    return false;
}

bool NiBoneLODController::ReplaceShape(NiGeometry* pkOld, NiGeometry* pkNew) {
    if (pkNew == nullptr) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kShapeLevels.GetSize(); ui++) {
        if (m_kShapeLevels.GetAt(ui) == pkOld) {
            return m_kShapeLevels.SetAt(ui, pkNew);
        }
    }
    return false;
}
