#include "engine/core/object/NiRefObject.h"

#include "platform/system/Interlocked.h"

// Constant-initialised, so objects built by other static initialisers are counted too.
volatile std::uint32_t NiRefObject::ms_uiObjects = 0;

NiRefObject::NiRefObject() : m_uiRefCount(0) {
    InterlockedIncrement(&ms_uiObjects);
}

NiRefObject::NiRefObject(const NiRefObject& /*kOther*/) : m_uiRefCount(0) {
    InterlockedIncrement(&ms_uiObjects);
}

NiRefObject& NiRefObject::operator=(const NiRefObject& /*kOther*/) {
    return *this;
}

NiRefObject::~NiRefObject() {
    InterlockedDecrement(&ms_uiObjects);
}

void NiRefObject::IncRefCount() {
    InterlockedIncrement(&m_uiRefCount);
}

std::uint32_t NiRefObject::DecRefCount() {
    // Only the caller that reaches 0 sees 0, so the object is deleted exactly once.
    const std::uint32_t uiCount = InterlockedDecrement(&m_uiRefCount);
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
