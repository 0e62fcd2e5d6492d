#include "engine/collision/NiCollisionData.h"

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Files from this version on store the collision mode apart from the propagation mode.
constexpr std::uint32_t COLLISION_MODE_VERSION = NiStreamVersion(10, 0, 1, 6);
// Files before this version leave keeping the geometry data to the link step.
constexpr std::uint32_t KEEP_DATA_VERSION = NiStreamVersion(10, 0, 1, 16);

bool g_bComputeWorldVelocity = false;

const char* PropagationName(std::uint32_t uiMode) {
    switch (uiMode) {
    case NiCollisionData::PROPAGATE_ON_SUCCESS:
        return "PROPAGATE_ON_SUCCESS";
    case NiCollisionData::PROPAGATE_ON_FAILURE:
        return "PROPAGATE_ON_FAILURE";
    case NiCollisionData::PROPAGATE_ALWAYS:
        return "PROPAGATE_ALWAYS";
    case NiCollisionData::PROPAGATE_NEVER:
        return "PROPAGATE_NEVER";
    default:
        return "UNKNOWN!!!";
    }
}

const char* CollisionName(std::uint32_t uiMode) {
    switch (uiMode) {
    case NiCollisionData::USE_OBB:
        return "USE_OBB";
    case NiCollisionData::USE_TRI:
        return "USE_TRI";
    case NiCollisionData::USE_ABV:
        return "USE_ABV";
    case NiCollisionData::NOTEST:
        return "NOTEST";
    case NiCollisionData::USE_NIBOUND:
        return "USE_NIBOUND";
    default:
        return "UNKNOWN!!!";
    }
}

// "label = NAME" for an enumerated member.
char* MakeEnumString(const char* pcLabel, const char* pcName) {
    return NiMakeSizedString(NiLabelLength(pcLabel) + 32, "%s = %s", NiLabelText(pcLabel), pcName);
}

} // namespace

NiCollisionData::NiCollisionData(NiAVObject* pkSceneObject)
    : NiCollisionObject(pkSceneObject), m_ePropagationMode(PROPAGATE_ALWAYS),
      m_eCollisionMode(NOTEST) {}

NiCollisionData::~NiCollisionData() = default;

NiObject* NiCollisionData::CreateObject() {
    return new NiCollisionData;
}

NiObject* NiCollisionData::MakeClone(NiCloneContext& kCloning) {
    NiCollisionData* pkClone = new NiCollisionData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiCollisionData::CopyMembers(NiCollisionData* pkClone, NiCloneContext& kCloning) {
    NiCollisionObject::CopyMembers(pkClone, kCloning);
    pkClone->m_ePropagationMode = m_ePropagationMode;
    pkClone->m_eCollisionMode = m_eCollisionMode;
    if (m_pkModelABV) {
        pkClone->SetModelVolume(m_pkModelABV->Clone());
    }
}

void NiCollisionData::LoadBinary(NiObjectStream& kStream) {
    NiCollisionObject::LoadBinary(kStream);

    std::uint32_t uiPropagation = 0;
    kStream.LoadBinary(uiPropagation);
    m_ePropagationMode = static_cast<PropagationMode>(uiPropagation);
    if (kStream.GetFileVersion() >= COLLISION_MODE_VERSION) {
        std::uint32_t uiCollision = 0;
        kStream.LoadBinary(uiCollision);
        m_eCollisionMode = static_cast<CollisionMode>(uiCollision);
    }

    bool bHasVolume = false;
    kStream.LoadBool(bHasVolume);
    if (bHasVolume && !kStream.HasReadFailed()) {
        m_pkModelABV.reset(NiBoundingVolume::CreateFromStream(kStream));
        m_pkWorldABV.reset(m_pkModelABV ? m_pkModelABV->Create() : nullptr);
    }
}

void NiCollisionData::ResolveLinks(NiObjectStream& kStream) {
    NiCollisionObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < KEEP_DATA_VERSION) {
        KeepGeometryData(GetSceneObject(), m_eCollisionMode);
    }
}

void NiCollisionData::SaveBinary(NiObjectStream& kStream) {
    NiCollisionObject::SaveBinary(kStream);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_ePropagationMode));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eCollisionMode));
    kStream.SaveBool(m_pkModelABV != nullptr);
    if (m_pkModelABV) {
        m_pkModelABV->SaveBinary(kStream);
    }
}

bool NiCollisionData::IsEqual(NiObject* pkObject) {
    if (!NiCollisionObject::IsEqual(pkObject)) {
        return false;
    }
    NiCollisionData* pkOther = NiDynamicCast<NiCollisionData>(pkObject);
    if (!pkOther || m_eCollisionMode != pkOther->m_eCollisionMode ||
        m_ePropagationMode != pkOther->m_ePropagationMode) {
        return false;
    }
    if (m_pkModelABV && pkOther->m_pkModelABV) {
        return m_pkModelABV->GetType() == pkOther->m_pkModelABV->GetType();
    }
    return !m_pkModelABV && !pkOther->m_pkModelABV;
}

void NiCollisionData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiCollisionObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiCollisionData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(MakeEnumString("m_ePropagationMode", PropagationName(m_ePropagationMode)));
    kStrings.Add(MakeEnumString("m_eCollisionMode", CollisionName(m_eCollisionMode)));
    if (m_pkModelABV) {
        m_pkModelABV->AddViewerStrings("m_pkModelABV->Type", kStrings);
    }
    kStrings.Add(m_kLocalVelocity.DebugString("m_kLocalVelocity"));
    kStrings.Add(m_kWorldVelocity.DebugString("m_kWorldVelocity"));
}

void NiCollisionData::SetSceneObject(NiAVObject* pkSceneObject) {
    NiCollisionObject::SetSceneObject(pkSceneObject);
    KeepGeometryData(pkSceneObject, m_eCollisionMode);
}

bool NiCollisionData::UpdateWorldData() {
    NiAVObject* pkScene = GetSceneObject();
    if (!pkScene) {
        return false;
    }
    if (m_pkModelABV && m_pkWorldABV) {
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, pkScene->GetWorldTransform());
    }

    if (g_bComputeWorldVelocity) {
        NiNode* pkParent = pkScene->GetParent();
        if (pkParent) {
            NiPoint3 kVelocity = pkParent->GetWorldRotate().TimesPoint(m_kLocalVelocity);
            NiAVObject* pkAncestor = FindAncestorWithCollisionData(pkScene);
            NiCollisionData* pkAncestorData =
                pkAncestor ? NiDynamicCast<NiCollisionData>(pkAncestor->GetCollisionObject())
                           : nullptr;
            if (pkAncestorData) {
                kVelocity += pkAncestorData->m_kWorldVelocity;
            }
            m_kWorldVelocity = kVelocity;
        } else {
            m_kWorldVelocity = m_kLocalVelocity;
        }
    }
    return true;
}

void NiCollisionData::NotifyModelDataReplaced() {}

void NiCollisionData::LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord) {
    SetSceneObject(kRecord.m_pkSceneObject);
    m_ePropagationMode = static_cast<PropagationMode>(kRecord.m_usPropagation);
    if (kRecord.m_bHasBoundingVolume && kRecord.m_pkStream) {
        SetModelVolume(NiBoundingVolume::CreateFromStream(*kRecord.m_pkStream));
    }
}

void NiCollisionData::ConvertForVersion(std::uint32_t uiVersion, std::uint32_t /*uiZero*/) {
    if (uiVersion >= COLLISION_MODE_VERSION) {
        return;
    }
    // Old files keep one value, in the propagation mode, that says both.
    const CollisionMode eTested = m_pkModelABV ? USE_ABV : USE_OBB;
    switch (static_cast<std::uint32_t>(m_ePropagationMode)) {
    case 0:
        m_ePropagationMode = PROPAGATE_NEVER;
        SetCollisionMode(eTested);
        break;
    case 1:
        m_ePropagationMode = PROPAGATE_NEVER;
        break;
    case 2:
        m_ePropagationMode = PROPAGATE_ON_SUCCESS;
        SetCollisionMode(eTested);
        break;
    case 3:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        SetCollisionMode(eTested);
        break;
    case 4:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        break;
    default:
        break;
    }
}

void NiCollisionData::SetCollisionMode(CollisionMode eMode) {
    m_eCollisionMode = eMode;
    KeepGeometryData(GetSceneObject(), eMode);
}

void NiCollisionData::SetModelVolume(NiBoundingVolume* pkVolume) {
    if (pkVolume != m_pkModelABV.get()) {
        m_pkModelABV.reset(pkVolume);
    }
    m_pkWorldABV.reset(m_pkModelABV ? m_pkModelABV->Create() : nullptr);
    NiAVObject* pkScene = GetSceneObject();
    if (m_pkWorldABV && pkScene) {
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, pkScene->GetWorldTransform());
    }
}

void NiCollisionData::KeepGeometryData(NiAVObject* pkObject, CollisionMode eMode) {
    if (!pkObject || (eMode != USE_OBB && eMode != USE_TRI)) {
        return;
    }
    // Only geometry keeps model data, and no geometry class is part of the engine yet, so
    // there is nothing to keep for any other object.
}

NiAVObject* NiCollisionData::FindAncestorWithCollisionData(NiAVObject* pkObject) {
    for (NiNode* pkWalk = pkObject ? pkObject->GetParent() : nullptr; pkWalk;
         pkWalk = pkWalk->GetParent()) {
        if (pkWalk->GetCollisionObject()) {
            return pkWalk;
        }
    }
    return nullptr;
}

bool NiCollisionData::GetComputeWorldVelocity() {
    return g_bComputeWorldVelocity;
}

void NiCollisionData::SetComputeWorldVelocity(bool bCompute) {
    g_bComputeWorldVelocity = bCompute;
}
