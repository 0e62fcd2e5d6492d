/*
 * Holds a scene object's collision settings: two modes, a velocity and a model bounding volume
 * with its world counterpart, which is refilled from the model volume and the object's world
 * transform. Loading goes in steps: LoadBinary reads the values, ResolveLinks marks geometry data
 * to be kept for older files, and ConvertForVersion splits the one mode value of still older files
 * into two. Choosing a mode that reads triangles also marks the geometry's arrays to be kept. For
 * a pair of objects GetCollisionCase gives the handler number, and ReportCollision runs the
 * callbacks of both sides.
 */
#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiOBBTree.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriBasedGeom.h"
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

// Shared by all collision data. While it is false, UpdateWorldData leaves the world velocities at
// their last values.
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
    // The 32 covers " = ", the longest name passed in (20 characters) and the terminating null, 24
    // in all. A longer enumerator name has to be checked against it.
    return NiMakeSizedString(NiLabelLength(pcLabel) + 32, "%s = %s", NiLabelText(pcLabel), pcName);
}

// The keep bits of the model data that the triangle tests read: positions, normals, indices
// and bone data.
constexpr std::uint8_t TRIANGLE_KEEP_FLAGS = NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_NORM |
                                             NiGeometryData::KEEP_INDICES |
                                             NiGeometryData::KEEP_BONEDATA;

// The handler case of each pair of tested modes, indexed by their ranks (OBB, TRI, ABV,
// NIBOUND), the smaller first.
constexpr std::int32_t COLLISION_CASES[4][4] = {
    {0, 1, 2, 3}, {1, 4, 5, 6}, {2, 5, 7, 8}, {3, 6, 8, 9}};

// The case of a pair that is not tested.
constexpr std::int32_t NO_TEST_CASE = 10;

// ModeRank
//   The rank of a tested collision mode in COLLISION_CASES; -1 for NOTEST and unknown modes.
int ModeRank(std::uint32_t uiMode) {
    switch (uiMode) {
    case NiCollisionData::USE_OBB:
        return 0;
    case NiCollisionData::USE_TRI:
        return 1;
    case NiCollisionData::USE_ABV:
        return 2;
    case NiCollisionData::USE_NIBOUND:
        return 3;
    default:
        return -1;
    }
}

// DataOf
//   The collision data of pkObject, or null.
NiCollisionData* DataOf(NiAVObject* pkObject) {
    // A collision object of another class also gives null, so callers treat it like an object
    // without collision data.
    return pkObject ? NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject()) : nullptr;
}

// CallSide
//   Calls the callback of side A of kRecord: that of geometry object A's collision data, or
//   registered object A's when that has none; 0 without a callback.
std::int32_t CallSide(NiCollisionRecord& kRecord) {
    NiCollisionData* pkData = DataOf(kRecord.m_pkGeometryA);
    NiCollisionCallback pfnCallback = pkData ? pkData->GetCollideCallback() : nullptr;
    // The fallback is taken when the geometry has no collision data and also when it has data
    // without a callback.
    if (!pfnCallback) {
        pkData = DataOf(kRecord.m_pkRegisteredA);
        pfnCallback = pkData ? pkData->GetCollideCallback() : nullptr;
    }
    return pfnCallback ? pfnCallback(kRecord) : 0;
}

} // namespace

// The NOTEST default matters for old files: LoadBinary leaves it in place when the file has no
// collision mode, and ConvertForVersion relies on it for the values 1 and 4.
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
        // The clone gets its own copy of the volume, because SetModelVolume takes ownership of
        // what it is given.
        pkClone->SetModelVolume(m_pkModelABV->Clone());
    }
    // The tree is not copied: the clone builds its own from its own world vertices, and only if
    // this object has one.
    if (m_pkOBBTree) {
        pkClone->CreateWorldVertices();
        pkClone->UpdateWorldVertices();
        pkClone->CreateOBBTree(1);
    }
}

void NiCollisionData::LoadBinary(NiObjectStream& kStream) {
    NiCollisionObject::LoadBinary(kStream);

    std::uint32_t uiPropagation = 0;
    kStream.LoadBinary(uiPropagation);
    m_ePropagationMode = static_cast<PropagationMode>(uiPropagation);
    // Older files hold no such field; reading it anyway would consume the bytes of the volume flag
    // that follows.
    if (kStream.GetFileVersion() >= COLLISION_MODE_VERSION) {
        std::uint32_t uiCollision = 0;
        kStream.LoadBinary(uiCollision);
        m_eCollisionMode = static_cast<CollisionMode>(uiCollision);
    }

    bool bHasVolume = false;
    kStream.LoadBool(bHasVolume);
    // A flag from a failed read says nothing about a volume, so the stream's state is checked as
    // well.
    if (bHasVolume && !kStream.HasReadFailed()) {
        m_pkModelABV.reset(NiBoundingVolume::CreateFromStream(kStream));
        // Creates an object of the same volume type with default values. UpdateWorldData fills it,
        // so it holds no world position yet.
        m_pkWorldABV.reset(m_pkModelABV ? m_pkModelABV->Create() : nullptr);
    }
}

void NiCollisionData::ResolveLinks(NiObjectStream& kStream) {
    NiCollisionObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < KEEP_DATA_VERSION) {
        // Done after the base class has resolved its links, because the geometry is reached
        // through the scene object.
        KeepGeometryData(GetSceneObject(), m_eCollisionMode);
    }
}

void NiCollisionData::SaveBinary(NiObjectStream& kStream) {
    NiCollisionObject::SaveBinary(kStream);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_ePropagationMode));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eCollisionMode));
    // The flag tells LoadBinary whether a volume follows. The two modes are written without asking
    // for a version, so the output has the newer layout.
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
    // Two volumes count as equal when their types match; centres and sizes are not compared. One
    // volume against none is unequal.
    if (m_pkModelABV && pkOther->m_pkModelABV) {
        return m_pkModelABV->GetType() == pkOther->m_pkModelABV->GetType();
    }
    return !m_pkModelABV && !pkOther->m_pkModelABV;
}

void NiCollisionData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiCollisionObject::GetDebugStrings(kStrings);
    AddDebugStrings(kStrings);
}

void NiCollisionData::AddDebugStrings(NiPtrArray<char*>& kStrings) {
    NiCollisionObject::AddDebugStrings(kStrings);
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
    if (pkSceneObject != GetSceneObject()) {
        // World vertices and tree belong to the former object's geometry.
        DropWorldData();
    }
    NiCollisionObject::SetSceneObject(pkSceneObject);
    // Repeated here because the mode may have been set before there was an object whose data could
    // be marked.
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
            // The local velocity is given in the parent's frame, so the parent's rotation takes it
            // to the world.
            NiPoint3 kVelocity = pkParent->GetWorldRotate().TimesPoint(m_kLocalVelocity);
            NiAVObject* pkAncestor = FindAncestorWithCollisionData(pkScene);
            NiCollisionData* pkAncestorData =
                pkAncestor ? NiDynamicCast<NiCollisionData>(pkAncestor->GetCollisionObject())
                           : nullptr;
            if (pkAncestorData) {
                // Adds the ancestor's stored world velocity, so ancestors must be updated before
                // their descendants or an old value is used. A local (1, 0, 0) under an unrotated
                // parent with an ancestor at (0, 2, 0) gives (1, 2, 0).
                kVelocity += pkAncestorData->m_kWorldVelocity;
            }
            m_kWorldVelocity = kVelocity;
        } else {
            m_kWorldVelocity = m_kLocalVelocity;
        }
    }
    // The vertices are only marked as out of date here, not recomputed.
    m_bWorldVerticesNeedUpdate = true;
    return true;
}

void NiCollisionData::NotifyModelDataReplaced() {
    DropWorldData();
}

void NiCollisionData::LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord) {
    // The object is set first, so that SetModelVolume below can place the world volume with its
    // transform.
    SetSceneObject(kRecord.m_pkSceneObject);
    // The number is stored as read from the record, without the translation that ConvertForVersion
    // does.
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
    // The switch reads the old numbering from the member it then overwrites, so a second call
    // would take the translated mode for an old value.
    switch (static_cast<std::uint32_t>(m_ePropagationMode)) {
    case 0:
        m_ePropagationMode = PROPAGATE_NEVER;
        SetCollisionMode(eTested);
        break;
    // Values 1 and 4 set no collision mode, so a freshly loaded object stays at NOTEST.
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
    // Resetting the pointer to the volume it already holds would delete that volume while it is
    // still in use.
    if (pkVolume != m_pkModelABV.get()) {
        m_pkModelABV.reset(pkVolume);
    }
    // Rebuilt even for the same volume; a null volume clears the world volume too.
    m_pkWorldABV.reset(m_pkModelABV ? m_pkModelABV->Create() : nullptr);
    NiAVObject* pkScene = GetSceneObject();
    if (m_pkWorldABV && pkScene) {
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, pkScene->GetWorldTransform());
    }
}

void NiCollisionData::KeepGeometryData(NiAVObject* pkObject, CollisionMode eMode) {
    // The other modes do not read triangles, so their geometry data needs no marking.
    if (!pkObject || (eMode != USE_OBB && eMode != USE_TRI)) {
        return;
    }
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (pkData) {
        // The bits are added to those already set, so data kept for other reasons stays kept.
        pkData->SetKeepFlags(
            static_cast<std::uint8_t>(pkData->GetKeepFlags() | TRIANGLE_KEEP_FLAGS));
    }
}

std::int32_t NiCollisionData::GetCollisionCase(NiAVObject* pkA, NiAVObject* pkB) {
    NiCollisionData* pkDataA = DataOf(pkA);
    NiCollisionData* pkDataB = DataOf(pkB);
    if (!pkDataA || !pkDataB) {
        return NO_TEST_CASE;
    }
    const int iRankA = ModeRank(pkDataA->m_eCollisionMode);
    const int iRankB = ModeRank(pkDataB->m_eCollisionMode);
    if (iRankA < 0 || iRankB < 0) {
        return NO_TEST_CASE;
    }
    // The table is symmetric, so the order of the objects does not change the case: USE_TRI with
    // USE_ABV is row 1, column 2, and the reverse is row 2, column 1, both case 5.
    return COLLISION_CASES[iRankA][iRankB];
}

std::int32_t NiCollisionData::ReportCollision(NiCollisionRecord& kRecord, PropagationMode eModeA,
                                              PropagationMode eModeB) {
    const auto kNoReport = [](PropagationMode eMode) {
        return eMode == PROPAGATE_ON_SUCCESS || eMode == PROPAGATE_ON_FAILURE;
    };
    // One side with either of these modes silences both callbacks.
    if (kNoReport(eModeA) || kNoReport(eModeB)) {
        return 0;
    }
    const std::int32_t iResultA = CallSide(kRecord);
    // CallSide looks at side A, so the record is turned round for the second call, and that
    // callback sees its own object as A. The swap after it gives the caller the record back in its
    // first order.
    kRecord.SwapSides();
    const std::int32_t iResultB = CallSide(kRecord);
    kRecord.SwapSides();
    // Both callbacks have run by now, whatever the first returned. A 1 from either side wins;
    // otherwise any other nonzero value becomes 2. So 2 and 1 give 1, while 0 and 5 give 2.
    if (iResultA == 1 || iResultB == 1) {
        return 1;
    }
    return iResultA != 0 || iResultB != 0 ? 2 : 0;
}

void NiCollisionData::CreateOverSubtree(NiAVObject* pkObject, CollisionMode eMode) {
    if (NiIsKindOf(NiTriBasedGeom::GetStaticTypeRecord(), pkObject)) {
        // An object that already has a collision object keeps it unchanged, so repeating the call
        // on a subtree adds nothing twice.
        if (!pkObject->GetCollisionObject()) {
            NiCollisionData* pkData = new NiCollisionData(pkObject);
            pkData->SetPropagationMode(PROPAGATE_NEVER);
            pkData->SetCollisionMode(eMode);
            KeepGeometryData(pkObject, eMode);
        }
        return;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (!pkNode) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        // Child slots can be empty and are skipped. Nodes are walked through but get no collision
        // data themselves.
        if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
            CreateOverSubtree(pkChild, eMode);
        }
    }
}

NiAVObject* NiCollisionData::FindAncestorWithCollisionData(NiAVObject* pkObject) {
    // The walk starts at the parent, so an object never finds itself.
    for (NiNode* pkWalk = pkObject ? pkObject->GetParent() : nullptr; pkWalk;
         pkWalk = pkWalk->GetParent()) {
        // Accepts a collision object of any class, so the caller has to cast it, as
        // UpdateWorldData does.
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
