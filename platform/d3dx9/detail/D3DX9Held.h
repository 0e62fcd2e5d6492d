#pragma once

// One COM reference that D3DX holds while it works (a device, a staging surface or texture),
// released when the holder goes.

#include "platform/system/ComBase.h"

namespace d3dx9 {

template <class T>
class Held {
public:
    // Held
    //   Empty; fill it through Out.
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Reset(); }

    // Reset, Out, Get, Detach, operator->
    //   Release the reference; release it and hand out the slot to fill; the object; hand the
    //   reference over to the caller, leaving the holder empty.
    void Reset() {
        if (m_object != nullptr) {
            m_object->Release();
            m_object = nullptr;
        }
    }
    T** Out() {
        Reset();
        return &m_object;
    }
    T* Get() const { return m_object; }
    T* Detach() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }
    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
};

} // namespace d3dx9
