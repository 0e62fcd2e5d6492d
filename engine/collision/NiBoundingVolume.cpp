/*
 * Answers collision queries between bounding volumes, and creates volumes, by calling functions
 * registered from outside. The queries take the type numbers of their arguments, look up a routine
 * in file-level tables and forward the call; streams, spheres and boxes go through similar
 * function pointers. All of this state is shared by the whole program and starts out null, so
 * registration must come before use. An empty slot is not reported as an error: queries then
 * return false and creators return null.
 */
#include "engine/collision/NiBoundingVolume.h"

#include "engine/collision/NiBox.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The size of every table here, and the factor in PairIndex, so tables and index calculation grow
// together when a type is added.
constexpr std::int32_t TYPES = NiBoundingVolume::MAX_BV_TYPES;

// The readers by type number, filled by the collision library's start-up.
NiBoundingVolume::CreateFunction g_apfnCreate[TYPES] = {};

// The pair tables, indexed by type(A) x 6 + type(B), and the triangle tables by type; the
// start-up fills them and the shutdown empties them.
NiBVTestFunction g_apfnTest[TYPES * TYPES] = {};
NiBVFindFunction g_apfnFind[TYPES * TYPES] = {};
NiBVTriTestFunction g_apfnTriTest[TYPES] = {};
NiBVTriFindFunction g_apfnTriFind[TYPES] = {};

// The hooks stay null until set, even though Default functions for them exist below; those take
// effect only once they are installed.
NiBoundingVolume::SphereHook g_pfnConvertToSphere = nullptr;
NiBoundingVolume::SphereHook g_pfnCreateSphere = nullptr;
NiBoundingVolume::BoxFromPointsHook g_pfnCreateBoxFromPoints = nullptr;

// Independent of the box hook above: setting one does not change the other.
NiBoundingVolumeFromPointsFunction g_pfnFromPoints = nullptr;

// The setters, getters and queries check types with this before indexing, as the tables themselves
// have no bounds check.
bool IsTypeNumber(std::int32_t iType) {
    return iType >= 0 && iType < TYPES;
}

// PairIndex
//   The table index of the ordered pair; both types must be type numbers.
std::int32_t PairIndex(std::int32_t iTypeA, std::int32_t iTypeB) {
    return iTypeA * TYPES + iTypeB;
}

} // namespace

// The base has no data to read; the type number in the stream has already been consumed by
// CreateFromStream.
void NiBoundingVolume::LoadBinary(NiObjectStream& /*kStream*/) {}

// Writes the number as 32 unsigned bits, the form CreateFromStream reads back. It must precede the
// volume's other data, because it selects the reader for them.
void NiBoundingVolume::SaveBinary(NiObjectStream& kStream) {
    kStream.SaveBinary(static_cast<std::uint32_t>(GetType()));
}

NiBoundingVolume::~NiBoundingVolume() = default;

std::int32_t NiBoundingVolume::GetType() const {
    return BASE_BV;
}

std::uint32_t NiBoundingVolume::GetHitChild() const {
    return 0;
}

// Defined through operator==, so the two cannot disagree.
bool NiBoundingVolume::operator!=(const NiBoundingVolume& kOther) const {
    return !(*this == kOther);
}

// Reads the type number and lets the reader registered for it build the volume. Since the number
// is unsigned, a stored -1 arrives as 4294967295 and fails the same upper check as any other
// unknown type. When null comes back for a bad type or an empty slot, only the type number has
// been consumed, and the volume's data are not skipped.
NiBoundingVolume* NiBoundingVolume::CreateFromStream(NiObjectStream& kStream) {
    std::uint32_t uiType = 0;
    kStream.LoadBinary(uiType);
    if (kStream.HasReadFailed() || uiType >= MAX_BV_TYPES) {
        return nullptr;
    }
    CreateFunction pfnCreate = g_apfnCreate[uiType];
    return pfnCreate ? pfnCreate(kStream) : nullptr;
}

// A type out of range is ignored without notice; passing null clears the slot.
void NiBoundingVolume::SetCreateFunction(std::int32_t iType, CreateFunction pfnCreate) {
    if (IsTypeNumber(iType)) {
        g_apfnCreate[iType] = pfnCreate;
    }
}

NiBoundingVolume::CreateFunction NiBoundingVolume::GetCreateFunction(std::int32_t iType) {
    return IsTypeNumber(iType) ? g_apfnCreate[iType] : nullptr;
}

// Looks for a routine for (A, B) first and then for (B, A), so one registration serves both
// orders. If only (0, 1) is registered and A has type 1 and B type 0, slot 6 is empty, slot 1 is
// found, and the routine gets B first. False can mean no hit or no routine.
bool NiBoundingVolume::TestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const std::int32_t iTypeA = kA.GetType();
    const std::int32_t iTypeB = kB.GetType();
    if (!IsTypeNumber(iTypeA) || !IsTypeNumber(iTypeB)) {
        return false;
    }
    if (NiBVTestFunction pfnTest = g_apfnTest[PairIndex(iTypeA, iTypeB)]) {
        return pfnTest(fDt, kA, kVelocityA, kB, kVelocityB);
    }
    if (NiBVTestFunction pfnTest = g_apfnTest[PairIndex(iTypeB, iTypeA)]) {
        // Each velocity must move together with its volume, since the routine expects its first
        // argument to be of its first type.
        return pfnTest(fDt, kB, kVelocityB, kA, kVelocityA);
    }
    return false;
}

// Uses the same two-step lookup as TestIntersect. When no routine is found, fTime, kPoint and both
// normals are left as the caller passed them.
bool NiBoundingVolume::FindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                     NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                     NiPoint3& kNormalB) {
    const std::int32_t iTypeA = kA.GetType();
    const std::int32_t iTypeB = kB.GetType();
    if (!IsTypeNumber(iTypeA) || !IsTypeNumber(iTypeB)) {
        return false;
    }
    if (NiBVFindFunction pfnFind = g_apfnFind[PairIndex(iTypeA, iTypeB)]) {
        return pfnFind(fDt, kA, kVelocityA, kB, kVelocityB, fTime, kPoint, bCalcNormals, kNormalA,
                       kNormalB);
    }
    if (NiBVFindFunction pfnFind = g_apfnFind[PairIndex(iTypeB, iTypeA)]) {
        // The routine's first normal is B's: it goes to the caller's normal B.
        return pfnFind(fDt, kB, kVelocityB, kA, kVelocityA, fTime, kPoint, bCalcNormals, kNormalB,
                       kNormalA);
    }
    return false;
}

// The volume is always the first argument, so one slot for each type is enough and no mirrored
// lookup is needed.
bool NiBoundingVolume::TestTriIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                        const NiPoint3& kP0, const NiPoint3& kP1,
                                        const NiPoint3& kP2, const NiPoint3& kVelocityTri) {
    const std::int32_t iType = kV.GetType();
    NiBVTriTestFunction pfnTest = IsTypeNumber(iType) ? g_apfnTriTest[iType] : nullptr;
    return pfnTest ? pfnTest(fDt, kV, kVelocityV, kP0, kP1, kP2, kVelocityTri) : false;
}

// Without a routine for the type the result is false and the output parameters stay untouched.
bool NiBoundingVolume::FindTriIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                                        const NiPoint3& kP0, const NiPoint3& kP1,
                                        const NiPoint3& kP2, const NiPoint3& kVelocityTri,
                                        float& fTime, NiPoint3& kPoint, bool bCalcNormals,
                                        NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    const std::int32_t iType = kV.GetType();
    NiBVTriFindFunction pfnFind = IsTypeNumber(iType) ? g_apfnTriFind[iType] : nullptr;
    return pfnFind ? pfnFind(fDt, kV, kVelocityV, kP0, kP1, kP2, kVelocityTri, fTime, kPoint,
                             bCalcNormals, kNormalV, kNormalTri)
                   : false;
}

// Fills only the slot for this order. If the mirrored slot is filled too, each order uses its own
// routine.
void NiBoundingVolume::SetTestFunction(std::int32_t iTypeA, std::int32_t iTypeB,
                                       NiBVTestFunction pfnTest) {
    if (IsTypeNumber(iTypeA) && IsTypeNumber(iTypeB)) {
        g_apfnTest[PairIndex(iTypeA, iTypeB)] = pfnTest;
    }
}

// Reports the exact order only. Null here does not mean that TestIntersect has no answer, because
// that also tries the mirrored slot.
NiBVTestFunction NiBoundingVolume::GetTestFunction(std::int32_t iTypeA, std::int32_t iTypeB) {
    return IsTypeNumber(iTypeA) && IsTypeNumber(iTypeB) ? g_apfnTest[PairIndex(iTypeA, iTypeB)]
                                                        : nullptr;
}

void NiBoundingVolume::SetFindFunction(std::int32_t iTypeA, std::int32_t iTypeB,
                                       NiBVFindFunction pfnFind) {
    if (IsTypeNumber(iTypeA) && IsTypeNumber(iTypeB)) {
        g_apfnFind[PairIndex(iTypeA, iTypeB)] = pfnFind;
    }
}

NiBVFindFunction NiBoundingVolume::GetFindFunction(std::int32_t iTypeA, std::int32_t iTypeB) {
    return IsTypeNumber(iTypeA) && IsTypeNumber(iTypeB) ? g_apfnFind[PairIndex(iTypeA, iTypeB)]
                                                        : nullptr;
}

void NiBoundingVolume::SetTriTestFunction(std::int32_t iType, NiBVTriTestFunction pfnTest) {
    if (IsTypeNumber(iType)) {
        g_apfnTriTest[iType] = pfnTest;
    }
}

NiBVTriTestFunction NiBoundingVolume::GetTriTestFunction(std::int32_t iType) {
    return IsTypeNumber(iType) ? g_apfnTriTest[iType] : nullptr;
}

void NiBoundingVolume::SetTriFindFunction(std::int32_t iType, NiBVTriFindFunction pfnFind) {
    if (IsTypeNumber(iType)) {
        g_apfnTriFind[iType] = pfnFind;
    }
}

NiBVTriFindFunction NiBoundingVolume::GetTriFindFunction(std::int32_t iType) {
    return IsTypeNumber(iType) ? g_apfnTriFind[iType] : nullptr;
}

void NiBoundingVolume::SetConvertToSphereHook(SphereHook pfnHook) {
    g_pfnConvertToSphere = pfnHook;
}

NiBoundingVolume::SphereHook NiBoundingVolume::GetConvertToSphereHook() {
    return g_pfnConvertToSphere;
}

void NiBoundingVolume::SetCreateSphereHook(SphereHook pfnHook) {
    g_pfnCreateSphere = pfnHook;
}

NiBoundingVolume::SphereHook NiBoundingVolume::GetCreateSphereHook() {
    return g_pfnCreateSphere;
}

void NiBoundingVolume::SetCreateBoxFromPointsHook(BoxFromPointsHook pfnHook) {
    g_pfnCreateBoxFromPoints = pfnHook;
}

NiBoundingVolume::BoxFromPointsHook NiBoundingVolume::GetCreateBoxFromPointsHook() {
    return g_pfnCreateBoxFromPoints;
}

// The hook takes the radius before the centre. Whether the result may be kept depends on the
// installed hook; the default one returns a shared object.
NiSphereBV* NiBoundingVolume::ConvertToSphere(const NiBound& kBound) {
    return g_pfnConvertToSphere ? g_pfnConvertToSphere(kBound.GetRadius(), kBound.GetCenter())
                                : nullptr;
}

NiSphereBV* NiBoundingVolume::CreateSphere(const NiBound& kBound) {
    return g_pfnCreateSphere ? g_pfnCreateSphere(kBound.GetRadius(), kBound.GetCenter()) : nullptr;
}

NiBoundingVolume* NiBoundingVolume::CreateBoxFromPoints(std::uint16_t usCount,
                                                        const NiPoint3* pkPoints) {
    return g_pfnCreateBoxFromPoints ? g_pfnCreateBoxFromPoints(usCount, pkPoints) : nullptr;
}

// Returns the same static sphere on each call. The caller must not delete it, and the next call
// overwrites its values, so two results cannot be held side by side.
NiSphereBV* NiBoundingVolume::DefaultConvertToSphere(float fRadius, const NiPoint3& kCenter) {
    static NiSphereBV s_kSphere;
    s_kSphere.SetRadius(fRadius);
    s_kSphere.SetCenter(kCenter);
    return &s_kSphere;
}

// Unlike DefaultConvertToSphere, this allocates a new sphere on each call, which the caller then
// owns.
NiSphereBV* NiBoundingVolume::DefaultCreateSphere(float fRadius, const NiPoint3& kCenter) {
    return new NiSphereBV(fRadius, kCenter);
}

NiBoundingVolume* NiBoundingVolume::DefaultCreateBoxFromPoints(std::uint16_t usCount,
                                                               const NiPoint3* pkPoints) {
    // An empty or null point list has nothing to fit a box to, so it gives null before anything is
    // allocated.
    if (usCount < 1 || !pkPoints) {
        return nullptr;
    }
    NiBox kBox;
    kBox.FitToPoints(usCount, pkPoints);
    NiBoxBV* pkBox = new NiBoxBV;
    pkBox->SetBox(kBox);
    // The new volume passes to the caller, who must release it.
    return pkBox;
}

// Replaces the single program-wide builder; null switches it off, after which
// NiCreateBoundingVolumeFromPoints returns null.
void NiSetBoundingVolumeFromPoints(NiBoundingVolumeFromPointsFunction pfnBuild) {
    g_pfnFromPoints = pfnBuild;
}

NiBoundingVolumeFromPointsFunction NiGetBoundingVolumeFromPoints() {
    return g_pfnFromPoints;
}

// Forwards the points unchecked, so handling a zero count or a null pointer is up to the installed
// builder.
NiBoundingVolume* NiCreateBoundingVolumeFromPoints(std::uint16_t usCount,
                                                   const NiPoint3* pkPoints) {
    return g_pfnFromPoints ? g_pfnFromPoints(usCount, pkPoints) : nullptr;
}
