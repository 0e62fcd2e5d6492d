#include "engine-ext/RayPicker.h"

// PickResult::PickResult
//   Only the object is set; the colour is opaque black until a hit asks for another.
PickResult::PickResult(NiAVObject* pkObject)
    : m_spObject(pkObject), m_fDistance(0.0f), m_usTriangle(0), m_usVertex0(0), m_usVertex1(0),
      m_usVertex2(0), m_kColor(0.0f, 0.0f, 0.0f, 1.0f), m_iVolumeKind(-1) {}

// RayPicker::RayPicker
//   The defaults; results grow one slot at a time.
RayPicker::RayPicker()
    : m_fVolumeMargin(0.0f), m_ePickType(0), m_eSortType(0), m_eIntersectType(1),
      m_eCoordinateType(1), m_bFrontOnly(1), m_bObserveAppCull(0), m_kResults(0, 1),
      m_pkLastResult(nullptr), m_bReturnTexture(0), m_bReturnNormal(0), m_bUseVertexNormals(0),
      m_bReturnColor(0) {}

// RayPicker::~RayPicker
//   The results are the picker's own; the target is released by its reference.
RayPicker::~RayPicker() {
    ClearResults();
}

// RayPicker::Pick
//   A pick that does not append starts from no results. The hit tests that would fill them
//   come with the collision sets' hit interface; until then no object is hit.
bool RayPicker::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, bool bAppend) {
    static_cast<void>(kOrigin);
    static_cast<void>(kDirection);
    if (!bAppend) {
        ClearResults();
    }
    return false;
}

// RayPicker::ClearResults
//   Deletes each record held, empty slots skipped.
void RayPicker::ClearResults() {
    for (std::uint32_t ui = 0; ui < m_kResults.GetSize(); ui++) {
        delete m_kResults.GetAt(ui);
    }
    m_kResults.RemoveAll();
    m_pkLastResult = nullptr;
}
