#include "client/services/KtRayPicker.h"

namespace {

// The intersection tests the game asks for.
constexpr std::int32_t kBoundTest = 0;
constexpr std::int32_t kTriangleTest = 1;
constexpr std::int32_t kCollisionVolumeTest = 2;

} // namespace

// KtRayPicker::InitAllHits
//   The other switches keep the engine's defaults.
std::unique_ptr<KtRayPicker> KtRayPicker::InitAllHits() {
    std::unique_ptr<KtRayPicker> pkPicker = std::make_unique<KtRayPicker>();
    pkPicker->m_ePickType = 0;
    pkPicker->m_eSortType = 0;
    pkPicker->m_eIntersectType = kBoundTest;
    return pkPicker;
}

// KtRayPicker::Destroy
//   The owner's pointer goes with the picker.
void KtRayPicker::Destroy(std::unique_ptr<KtRayPicker>& pkPicker) {
    pkPicker.reset();
}

// KtRayPicker::PickTriangles
//   Triangle hits, nearest first.
bool KtRayPicker::PickTriangles(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    return PickWith(kTriangleTest, kOrigin, kDirection);
}

// KtRayPicker::PickSorted
//   Collision-volume hits where objects have them, nearest first.
bool KtRayPicker::PickSorted(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    return PickWith(kCollisionVolumeTest, kOrigin, kDirection);
}

// KtRayPicker::PickNearest
//   Triangle hits, only the nearest kept.
bool KtRayPicker::PickNearest(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_ePickType = 1;
    m_eSortType = 0;
    m_eIntersectType = kTriangleTest;
    return Pick(kOrigin, kDirection, false);
}

// KtRayPicker::GetResult
//   Null past the results or for an empty slot.
NiAVObject* KtRayPicker::GetResult(std::uint32_t uiIndex) const {
    const PickResult* pkResult = FindResult(uiIndex);
    return pkResult != nullptr ? static_cast<NiAVObject*>(pkResult->m_spObject) : nullptr;
}

// KtRayPicker::GetHitPoint
//   False past the results or for an empty slot.
bool KtRayPicker::GetHitPoint(NiPoint3& kPoint, std::uint32_t uiIndex) const {
    const PickResult* pkResult = FindResult(uiIndex);
    if (pkResult == nullptr) {
        return false;
    }
    kPoint = pkResult->m_kIntersection;
    return true;
}

// KtRayPicker::GetHitNormal
//   False past the results or for an empty slot.
bool KtRayPicker::GetHitNormal(NiPoint3& kNormal, std::uint32_t uiIndex) const {
    const PickResult* pkResult = FindResult(uiIndex);
    if (pkResult == nullptr) {
        return false;
    }
    kNormal = pkResult->m_kNormal;
    return true;
}

// KtRayPicker::GetHitDistance
//   -1.0 past the results or for an empty slot.
float KtRayPicker::GetHitDistance(std::uint32_t uiIndex) const {
    const PickResult* pkResult = FindResult(uiIndex);
    return pkResult != nullptr ? pkResult->m_fDistance : -1.0f;
}

// KtRayPicker::FindResult
//   The index is checked against the count of results held, not the array's size.
const PickResult* KtRayPicker::FindResult(std::uint32_t uiIndex) const {
    if (uiIndex >= m_kResults.GetEffectiveSize()) {
        return nullptr;
    }
    return m_kResults.GetAt(uiIndex);
}

// KtRayPicker::PickWith
//   The modes are set before every cast.
bool KtRayPicker::PickWith(std::int32_t iIntersectType, const NiPoint3& kOrigin,
                           const NiPoint3& kDirection) {
    m_ePickType = 0;
    m_eSortType = 0;
    m_eIntersectType = iIntersectType;
    return Pick(kOrigin, kDirection, false);
}
