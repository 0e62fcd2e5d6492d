#include "engine/collision/NiBoundingVolume.h"

#include "engine/core/object/NiObjectStream.h"

namespace {

// The readers by type number, filled by the collision library's start-up.
NiBoundingVolume::CreateFunction g_apfnCreate[NiBoundingVolume::MAX_BV_TYPES] = {};

NiBoundingVolumeFromPointsFunction g_pfnFromPoints = nullptr;

bool IsTypeNumber(std::int32_t iType) {
    return iType >= 0 && iType < NiBoundingVolume::MAX_BV_TYPES;
}

} // namespace

void NiBoundingVolume::LoadBinary(NiObjectStream& /*kStream*/) {}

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

bool NiBoundingVolume::operator!=(const NiBoundingVolume& kOther) const {
    return !(*this == kOther);
}

NiBoundingVolume* NiBoundingVolume::CreateFromStream(NiObjectStream& kStream) {
    std::uint32_t uiType = 0;
    kStream.LoadBinary(uiType);
    if (kStream.HasReadFailed() || uiType >= MAX_BV_TYPES) {
        return nullptr;
    }
    CreateFunction pfnCreate = g_apfnCreate[uiType];
    return pfnCreate ? pfnCreate(kStream) : nullptr;
}

void NiBoundingVolume::SetCreateFunction(std::int32_t iType, CreateFunction pfnCreate) {
    if (IsTypeNumber(iType)) {
        g_apfnCreate[iType] = pfnCreate;
    }
}

NiBoundingVolume::CreateFunction NiBoundingVolume::GetCreateFunction(std::int32_t iType) {
    return IsTypeNumber(iType) ? g_apfnCreate[iType] : nullptr;
}

void NiSetBoundingVolumeFromPoints(NiBoundingVolumeFromPointsFunction pfnBuild) {
    g_pfnFromPoints = pfnBuild;
}

NiBoundingVolumeFromPointsFunction NiGetBoundingVolumeFromPoints() {
    return g_pfnFromPoints;
}

NiBoundingVolume* NiCreateBoundingVolumeFromPoints(std::uint16_t usCount,
                                                   const NiPoint3* pkPoints) {
    return g_pfnFromPoints ? g_pfnFromPoints(usCount, pkPoints) : nullptr;
}
