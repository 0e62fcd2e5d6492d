#include "engine/core/object/NiRefObject.h"

namespace {

// AddAtomically
//   Adds one to *puiValue (iDelta 1) or takes one from it (iDelta -1) in one atomic step and
//   returns the new value, as InterlockedIncrement and InterlockedDecrement do, but in line:
//   counts change on every hold and release.
inline std::uint32_t AddAtomically(volatile std::uint32_t* puiValue, int iDelta) {
    return iDelta > 0 ? __atomic_add_fetch(puiValue, 1u, __ATOMIC_SEQ_CST)
                      : __atomic_sub_fetch(puiValue, 1u, __ATOMIC_SEQ_CST);
}

} // namespace

// Constant-initialised, so objects built by other static initialisers are counted too.
volatile std::uint32_t NiRefObject::ms_uiObjects = 0;

NiRefObject::NiRefObject() : m_uiRefCount(0) {
    AddAtomically(&ms_uiObjects, 1);
}

NiRefObject::NiRefObject(const NiRefObject& /*kOther*/) : m_uiRefCount(0) {
    AddAtomically(&ms_uiObjects, 1);
}

NiRefObject& NiRefObject::operator=(const NiRefObject& /*kOther*/) {
    return *this;
}

NiRefObject::~NiRefObject() {
    AddAtomically(&ms_uiObjects, -1);
}

void NiRefObject::IncRefCount() {
    AddAtomically(&m_uiRefCount, 1);
}

std::uint32_t NiRefObject::DecRefCount() {
    // Only the caller that reaches 0 sees 0, so the object is deleted exactly once.
    const std::uint32_t uiCount = AddAtomically(&m_uiRefCount, -1);
    if (uiCount == 0) {
        delete this;
    }
    return uiCount;
}

std::uint32_t NiRefObject::GetRefCount() const {
    return m_uiRefCount;
}

std::uint32_t NiRefObject::GetLiveObjectCount() {
    return ms_uiObjects;
}
