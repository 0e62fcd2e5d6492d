/*
 * Turns morph weights into vertex positions in two stages: Update decides whether a blend is due,
 * and OnPreDisplay evaluates the interpolators, sums the targets into the geometry's vertex array
 * and clears m_bDirty. The weights live in the morph data, while this class holds one interpolator
 * slot per target. SetMorphData rebuilds those slots empty, so cloning and link resolving set the
 * data first and fill the slots afterwards. Access to the slots is bounded by GetTargetCount,
 * directly or through GetInterpolatorCount, which keeps an index valid for both the targets and
 * the slots.
 */
#include "engine/animation/NiGeomMorpherController.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <new>

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiStoredControllerFlags.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version the morph flags have a field of their own.
constexpr std::uint32_t FLAGS_FIELD_VERSION = NiStreamVersion(10, 0, 1, 2);
// Where older files keep the morph flags in the controller's flags word.
constexpr std::uint16_t OLD_FLAGS_MASK = 0x07E0;
// The shift brings the masked bits down to bit 0. A stored word of 0x002C gives 0x0020 after the
// mask and 1 after the shift, which is UPDATE_NORMALS_MASK.
constexpr std::uint16_t OLD_FLAGS_POS = 5;
// From this version the force-each-frame byte is stored.
constexpr std::uint32_t FORCE_BYTE_VERSION = NiStreamVersion(4, 0, 0, 2);
// Before this version the interpolators' keys need not cover the controller's key range.
constexpr std::uint32_t KEY_RANGE_VERSION = NiStreamVersion(4, 1, 0, 13);
// From this version the controller links its interpolators; before it the targets own them.
constexpr std::uint32_t INTERPOLATOR_LINKS_VERSION = NiStreamVersion(10, 1, 0, 104);

// TargetData
//   The model data of pkTarget when it is a geometry; null otherwise.
NiGeometryData* TargetData(NiObjectNET* pkTarget) {
    // The data is looked up again at each use and not cached, so a geometry that has been given
    // other model data is handled without notice to the controller.
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkTarget);
    return pkGeometry ? pkGeometry->GetModelData() : nullptr;
}

// PointBound
//   The bound of a target's uiCount vertices (the zero bound for none).
NiBound PointBound(std::uint32_t uiCount, const NiPoint3* pkPoints) {
    NiBound kBound;
    // ComputeFromData takes a signed count, so the value is capped at INT_MAX before the cast; a
    // larger one could turn negative.
    kBound.ComputeFromData(static_cast<int>(std::min<std::uint32_t>(uiCount, INT_MAX)), pkPoints);
    return kBound;
}

} // namespace

// The slot count of 0 matches the empty slot array, so GetTargetCount gives 0 and the slots stay
// untouched until SetMorphData makes some.
NiGeomMorpherController::NiGeomMorpherController()
    : m_usFlags(0), m_uiInterpolatorSlots(0), m_bDirty(false), m_bForceEachFrame(false) {}

NiGeomMorpherController::~NiGeomMorpherController() = default;

NiObject* NiGeomMorpherController::CreateObject() {
    return new NiGeomMorpherController;
}

void NiGeomMorpherController::Update(float fTime) {
    if (!m_spMorphData) {
        return;
    }
    // Under a manager fTime is ignored and the skip test is not asked, so each update makes the
    // vertices due. UpdateVertices later hands the stored -FLT_MAX to the interpolators as their
    // time.
    if (GetManagerControlled()) {
        m_bDirty = true;
        m_fLastScaledTime = -FLT_MAX;
        return;
    }
    // The skip test runs first: it stores the scaled time even when the update is forced.
    if (!ShouldSkipUpdate(fTime) || m_bForceEachFrame) {
        m_bDirty = true;
    }
}

void NiGeomMorpherController::OnPreDisplay() {
    // Several updates between two displays lead to a single blend, at the scaled time stored last.
    if (!m_bDirty) {
        return;
    }
    NiGeometryData* pkData = TargetData(m_pTarget);
    if (pkData && m_spMorphData) {
        UpdateVertices(m_fLastScaledTime);
        pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
        // The normals are derived from vertex positions, so this has to follow UpdateVertices.
        // Geometry without a normal array has nothing to recompute and is passed over.
        if ((m_usFlags & UPDATE_NORMALS_MASK) != 0 && pkData->GetNormals()) {
            pkData->CalculateNormals();
        }
    }
    // The flag is cleared even when the target has no data, so the work is not tried again until
    // another update asks for it.
    m_bDirty = false;
}

// Works in two passes, all weights first and then the sum. The weights are stored in the morph
// data, where MakePoseInterpolator and PoseFromTarget read them later. Clones share that data, so
// a weight that is not refreshed here is the one stored last by whichever controller wrote it.
void NiGeomMorpherController::UpdateVertices(float fTime) {
    const std::uint32_t uiTargets = GetTargetCount();
    const bool bRelative = m_spMorphData->GetRelativeTargets();
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        NiMorphData::MorphTarget* pkTarget = m_spMorphData->GetTarget(ui);
        // With relative targets, target 0 is the base shape and the others are offsets from it, so
        // it counts in full and its interpolator is not evaluated. A base x of 2 and an offset x
        // of 4 weighted 0.5 give 2 + 0.5 * 4 = 4.
        if (ui == 0 && bRelative) {
            pkTarget->SetWeight(1.0f);
            continue;
        }
        NiInterpolator* pkInterp = m_pkInterpolators[ui];
        float fWeight = 0.0f;
        if (pkInterp && pkInterp->UpdateFloat(fTime, m_pTarget, fWeight)) {
            pkTarget->SetWeight(fWeight);
        }
    }

    // The weights are already stored at this point, so they stay current even when there are no
    // vertices to write. GetTargetVertices is virtual, so its result is tested apart from the
    // geometry data.
    NiPoint3* pkVerts = GetTargetVertices();
    NiGeometryData* pkData = TargetData(m_pTarget);
    if (!pkVerts || !pkData) {
        return;
    }
    const std::uint32_t uiVerts = pkData->GetVertexCount();
    // A file may give the targets more or fewer vertices than the geometry has.
    const std::uint32_t uiSummed = std::min(uiVerts, m_spMorphData->GetNumVertsPerTarget());
    // The sum below accumulates, so the previous blend has to be wiped first. All vertices are
    // cleared, not just the summed ones: with 10 vertices and targets of 8, the last two end at
    // the origin.
    for (std::uint32_t uj = 0; uj < uiVerts; uj++) {
        pkVerts[uj].x = 0.0f;
        pkVerts[uj].y = 0.0f;
        pkVerts[uj].z = 0.0f;
    }
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        const NiMorphData::MorphTarget* pkTarget = m_spMorphData->GetTarget(ui);
        const float fWeight = pkTarget->GetWeight();
        const NiPoint3* pkSource = pkTarget->GetTargetVerts();
        // Negative weights count as well as positive ones: -0.5 is applied, 0.0005 is skipped and
        // exactly WEIGHT_EPSILON is applied. The negated form also skips a NaN weight, for which
        // both comparisons are false, so it cannot spread into the vertices.
        if (!(fWeight >= WEIGHT_EPSILON || fWeight <= -WEIGHT_EPSILON) || !pkSource) {
            continue;
        }
        for (std::uint32_t uj = 0; uj < uiSummed; uj++) {
            pkVerts[uj].x += fWeight * pkSource[uj].x;
            pkVerts[uj].y += fWeight * pkSource[uj].y;
            pkVerts[uj].z += fWeight * pkSource[uj].z;
        }
    }
}

void NiGeomMorpherController::SetTarget(NiObjectNET* pkTarget) {
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkTarget);
    if (!pkGeometry) {
        // Null is passed on in place of the unsuitable object, so the previous target is dropped
        // too and does not stay in use.
        NiInterpController::SetTarget(nullptr);
        return;
    }
    NiInterpController::SetTarget(pkGeometry);
    // The bound belongs to the target's geometry data, so it can be set only after the base class
    // has stored the new target.
    if (m_spMorphData) {
        UpdateMorphBound();
    }
}

bool NiGeomMorpherController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiGeometry>(pkTarget) != nullptr;
}

bool NiGeomMorpherController::IsVertexController() const {
    return true;
}

std::uint32_t NiGeomMorpherController::GetTargetCount() const {
    // The smaller of the two counts is used because an index must be valid in both places: 5
    // targets with 3 slots give 3.
    return m_spMorphData ? std::min(m_spMorphData->GetNumTargets(), m_uiInterpolatorSlots) : 0;
}

std::uint16_t NiGeomMorpherController::GetInterpolatorCount() const {
    // The count is capped before it is narrowed; a plain cast would turn 65537 targets into 1.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(GetTargetCount(), 0xFFFF));
}

const char* NiGeomMorpherController::GetInterpolatorName(std::uint16_t usIndex) const {
    return usIndex < GetTargetCount() ? m_spMorphData->GetTarget(usIndex)->GetName() : nullptr;
}

std::uint16_t NiGeomMorpherController::FindInterpolatorIndex(const char* pcID) const {
    if (!pcID) {
        return INVALID_INDEX;
    }
    const std::uint16_t usCount = GetInterpolatorCount();
    for (std::uint16_t us = 0; us < usCount; us++) {
        const char* pcName = m_spMorphData->GetTarget(us)->GetName();
        // An unnamed target cannot match and is passed over, since strcmp needs two real strings.
        if (pcName && std::strcmp(pcName, pcID) == 0) {
            return us;
        }
    }
    return INVALID_INDEX;
}

NiInterpolator* NiGeomMorpherController::GetInterpolator(std::uint16_t usIndex) const {
    return usIndex < GetTargetCount() ? static_cast<NiInterpolator*>(m_pkInterpolators[usIndex])
                                      : nullptr;
}

void NiGeomMorpherController::SetInterpolator(NiInterpolator* pkInterpolator,
                                              std::uint16_t usIndex) {
    // The key range of the controller is not touched here; ResetKeyTimeRange has to run before the
    // keys of the new interpolator count in it.
    if (usIndex < GetTargetCount()) {
        m_pkInterpolators[usIndex] = pkInterpolator;
    }
}

void NiGeomMorpherController::ResetKeyTimeRange() {
    if (GetManagerControlled()) {
        return;
    }
    // The range starts inverted so that the first interpolator replaces both ends. Key ranges of
    // (0, 2) and (-1, 1) then give (-1, 2).
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    const std::uint32_t uiTargets = GetTargetCount();
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        if (!m_pkInterpolators[ui]) {
            continue;
        }
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        m_pkInterpolators[ui]->GetKeyTimeRange(fBegin, fEnd);
        m_fLoKeyTime = std::min(m_fLoKeyTime, fBegin);
        m_fHiKeyTime = std::max(m_fHiKeyTime, fEnd);
    }
}

NiInterpolator* NiGeomMorpherController::MakePoseInterpolator(std::uint16_t usIndex) {
    // This is the weight stored in the target, as the last blend or another caller left it; the
    // interpolator in the slot is not evaluated.
    const float fWeight =
        usIndex < GetTargetCount() ? m_spMorphData->GetTarget(usIndex)->GetWeight() : 0.0f;
    return new NiFloatInterpolator(fWeight);
}

void NiGeomMorpherController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                             std::uint16_t usIndex) {
    NiFloatInterpolator* pkPose = NiDynamicCast<NiFloatInterpolator>(pkInterpolator);
    if (!pkPose) {
        return;
    }
    // An index past the targets still changes the pose, to a weight of 0.
    pkPose->SetPoseValue(usIndex < GetTargetCount() ? m_spMorphData->GetTarget(usIndex)->GetWeight()
                                                    : 0.0f);
}

NiBlendInterpolator* NiGeomMorpherController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                    bool bManagerControlled,
                                                                    bool /*bAccumulate*/,
                                                                    float fWeightThreshold,
                                                                    std::uint8_t ucArraySize) {
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

void NiGeomMorpherController::EnsureTimeRange(float fStart, float fEnd) {
    const std::uint32_t uiTargets = GetTargetCount();
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        if (m_pkInterpolators[ui]) {
            m_pkInterpolators[ui]->AddRangeEndKeys(fStart, fEnd);
        }
    }
}

bool NiGeomMorpherController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                  std::uint16_t /*usIndex*/) const {
    // Blend and key interpolators alike are judged by what they deliver, whereas PoseFromTarget
    // takes only an NiFloatInterpolator.
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

NiPoint3* NiGeomMorpherController::GetTargetVertices() const {
    NiGeometryData* pkData = TargetData(m_pTarget);
    return pkData ? pkData->GetVertices() : nullptr;
}

// The weights play no part in the bound, so it is computed when the target or the morph data
// changes and not at each blend.
void NiGeomMorpherController::UpdateMorphBound() {
    NiGeometryData* pkData = TargetData(m_pTarget);
    if (!pkData) {
        return;
    }
    NiBound kBound;
    // The count comes from the morph data and not from GetTargetCount, so the bound covers each
    // target whether or not it has an interpolator slot.
    const std::uint32_t uiTargets = m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
    if (uiTargets > 0) {
        const std::uint32_t uiVerts = m_spMorphData->GetNumVertsPerTarget();
        // Target 0 seeds the bound, which keeps the default bound out of the merge; the loop
        // therefore starts at 1.
        kBound = PointBound(uiVerts, m_spMorphData->GetTarget(0)->GetTargetVerts());
        for (std::uint32_t ui = 1; ui < uiTargets; ui++) {
            kBound.Merge(PointBound(uiVerts, m_spMorphData->GetTarget(ui)->GetTargetVerts()));
        }
    }
    pkData->SetBound(kBound);
}

void NiGeomMorpherController::SetMorphData(NiMorphData* pkData, bool bUpdateBound) {
    // The old slots go first: they may hold the last references to objects of the new data.
    NiMorphDataPtr spData = pkData;
    m_pkInterpolators.reset();
    // The count falls together with the array, so GetTargetCount cannot report slots that are
    // gone. Setting the data already held empties the slots as well, and the interpolators must
    // then be set again.
    m_uiInterpolatorSlots = 0;
    m_spMorphData = spData;
    const std::uint32_t uiTargets = spData ? spData->GetNumTargets() : 0;
    if (uiTargets > 0) {
        // The nothrow form reports a failed allocation as null, which is tested next. The slot
        // count is raised only once the array exists.
        m_pkInterpolators.reset(new (std::nothrow) NiInterpolatorPtr[uiTargets]);
        if (m_pkInterpolators) {
            m_uiInterpolatorSlots = uiTargets;
        } else {
            // Data whose weights cannot be held is no use to the controller.
            m_spMorphData = nullptr;
        }
    }
    // This comes last because m_spMorphData may have been dropped just above; the bound then
    // matches what the controller really holds.
    if (bUpdateBound) {
        UpdateMorphBound();
    }
}

NiObject* NiGeomMorpherController::MakeClone(NiCloneContext& kCloning) {
    NiGeomMorpherController* pkClone = new NiGeomMorpherController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiGeomMorpherController::CopyMembers(NiGeomMorpherController* pkClone,
                                          NiCloneContext& kCloning) {
    NiInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_bForceEachFrame = m_bForceEachFrame;
    // This call makes the clone's slots and has to precede the loop that fills them; called later,
    // it would release the cloned interpolators. The base class's copy runs earlier because it
    // decides whether the clone has a target whose bound needs updating.
    pkClone->SetMorphData(m_spMorphData, pkClone->m_pTarget != nullptr);
    // The clone may have fewer slots than this controller, down to none when its allocation
    // failed, so both counts limit the loop.
    const std::uint32_t uiTargets = std::min(GetTargetCount(), pkClone->GetTargetCount());
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        if (m_pkInterpolators[ui]) {
            NiObject* pkCloned = m_pkInterpolators[ui]->GetClone(kCloning);
            pkClone->m_pkInterpolators[ui] = NiDynamicCast<NiInterpolator>(pkCloned);
        }
    }
}

void NiGeomMorpherController::FinishClone(NiCloneContext& kCloning) {
    NiInterpController::FinishClone(kCloning);
    const std::uint32_t uiTargets = GetTargetCount();
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        if (m_pkInterpolators[ui]) {
            m_pkInterpolators[ui]->FinishClone(kCloning);
        }
    }
}

void NiGeomMorpherController::LoadBinary(NiObjectStream& kStream) {
    NiInterpController::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= FLAGS_FIELD_VERSION) {
        kStream.LoadBinary(m_usFlags);
    } else {
        m_usFlags = static_cast<std::uint16_t>(
            (NiStoredControllerFlags(kStream) & OLD_FLAGS_MASK) >> OLD_FLAGS_POS);
    }
    // Links are only noted while loading. ResolveLinks takes them back in the same order, the
    // morph data before the interpolators, so the two methods must change together.
    kStream.ReadLinkID(); // the morph data
    // For older files the member keeps the false it was constructed with.
    if (uiVersion >= FORCE_BYTE_VERSION) {
        kStream.LoadBool(m_bForceEachFrame);
    }
    if (uiVersion >= INTERPOLATOR_LINKS_VERSION) {
        kStream.ReadMultipleLinkIDs();
    }
}

void NiGeomMorpherController::ResolveLinks(NiObjectStream& kStream) {
    NiInterpController::ResolveLinks(kStream);
    // The base class's links come first, both because they precede this one in the stream and
    // because m_pTarget decides about the bound. The slots made here are needed by the loops
    // below.
    SetMorphData(kStream.GetObjectFromLinkIDAs<NiMorphData>(), m_pTarget != nullptr);

    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const std::uint32_t uiTargets = GetTargetCount();
    if (uiVersion < INTERPOLATOR_LINKS_VERSION) {
        for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
            // The slot and the morph target then refer to the same interpolator; no copy is made.
            m_pkInterpolators[ui] = m_spMorphData->GetTarget(ui)->GetInterpolator();
        }
    } else {
        // The number of links comes from the file and need not match the targets. With 5 links and
        // 3 targets, three fill slots and two are only consumed, so that the links read next stay
        // in step. With 2 links the third slot stays null.
        const std::uint32_t uiLinks = kStream.GetNumberOfLinkIDs();
        for (std::uint32_t ui = 0; ui < uiLinks; ui++) {
            if (ui < uiTargets) {
                m_pkInterpolators[ui] = kStream.GetObjectFromLinkIDAs<NiInterpolator>();
            } else {
                // A link past the targets has no target to weigh: it is taken and dropped.
                kStream.GetObjectFromLinkID();
            }
        }
    }

    // These versions also lie before INTERPOLATOR_LINKS_VERSION, so the keys go into the
    // interpolators taken from the morph targets. The slots must be filled by now, since
    // EnsureTimeRange passes over empty ones.
    if (uiVersion < KEY_RANGE_VERSION && m_spMorphData) {
        EnsureTimeRange(m_fLoKeyTime, m_fHiKeyTime);
    }
}

bool NiGeomMorpherController::RegisterForSave(NiObjectStream& kStream) {
    // Stopping here on a repeated registration keeps the objects below from being walked again and
    // ends any cycle that leads back to this controller.
    if (!NiInterpController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spMorphData) {
        m_spMorphData->RegisterForSave(kStream);
    }
    // The count is the one SaveBinary uses, so each interpolator it links has been registered.
    const std::uint16_t usCount = GetInterpolatorCount();
    for (std::uint16_t us = 0; us < usCount; us++) {
        if (m_pkInterpolators[us]) {
            m_pkInterpolators[us]->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiGeomMorpherController::SaveBinary(NiObjectStream& kStream) {
    NiInterpController::SaveBinary(kStream);
    // No version is tested when saving. The fields follow the order in which LoadBinary reads them
    // for the newest files.
    kStream.SaveBinary(m_usFlags);
    kStream.SaveLinkID(m_spMorphData);
    kStream.SaveBool(m_bForceEachFrame);
    const std::uint16_t usCount = GetInterpolatorCount();
    // The count is widened to 32 bits for the stream and must equal the number of links that
    // follow.
    kStream.SaveBinary(std::uint32_t{usCount});
    for (std::uint16_t us = 0; us < usCount; us++) {
        // An empty slot is written as well, because its position ties a link to its target: slots
        // holding A, null and B give three links, and leaving out the null would move B to target
        // 1.
        kStream.SaveLinkID(m_pkInterpolators[us]);
    }
}

bool NiGeomMorpherController::IsEqual(NiObject* pkObject) {
    if (!NiInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiGeomMorpherController* pkOther = NiDynamicCast<NiGeomMorpherController>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Null is sorted out before the contents are compared: two absent data objects match, and one
    // absent object is a difference.
    if (!m_spMorphData || !pkOther->m_spMorphData) {
        if (m_spMorphData || pkOther->m_spMorphData) {
            return false;
        }
    } else if (!m_spMorphData->IsEqual(pkOther->m_spMorphData)) {
        return false;
    }
    const std::uint32_t uiTargets = GetTargetCount();
    // The loop indexes both slot arrays with the same number, so equal counts have to be
    // established first.
    if (uiTargets != pkOther->GetTargetCount()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiTargets; ui++) {
        // Interpolators are compared by content and not by address, so a clone holding its own
        // copies can still be equal. An empty slot matches only another empty slot.
        NiInterpolator* pkMine = m_pkInterpolators[ui];
        NiInterpolator* pkTheirs = pkOther->m_pkInterpolators[ui];
        if (!pkMine || !pkTheirs) {
            if (pkMine || pkTheirs) {
                return false;
            }
        } else if (!pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }
    return true;
}

void NiGeomMorpherController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpController::GetDebugStrings(kStrings);
}
