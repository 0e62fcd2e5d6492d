#pragma once

// One counted reference to a COM object (a Direct3D device, resource, shader, declaration, a
// D3DX buffer ...), released when the holder lets go of it. It is one pointer wide and reads
// like the engine's NiRefPtr: made from a raw pointer it adds a reference of its own, and it
// converts to the raw pointer that Direct3D calls take. A reference a creating call hands out
// is taken over without another AddRef, through Out() or Adopt().

#include <cstddef>
#include <type_traits>
#include <utility>

namespace d3d9 {

template <class T>
class ComRef {
public:
    // ComRef
    //   Empty, or holding pkObject with a reference of its own (null holds nothing).
    ComRef() = default;
    ComRef(std::nullptr_t) {}
    ComRef(T* pkObject) : m_pkObject(pkObject) { AddRefHeld(); }

    // ComRef (copy, converting)
    //   The same object with one more reference; from holders of derived interfaces too.
    ComRef(const ComRef& kOther) : m_pkObject(kOther.m_pkObject) { AddRefHeld(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> ComRef(const ComRef<U>& kOther)
        : m_pkObject(kOther.Get()) {
        AddRefHeld();
    }

    // ComRef (move)
    //   Takes over the other holder's reference; the other is empty afterwards.
    ComRef(ComRef&& kOther) noexcept : m_pkObject(std::exchange(kOther.m_pkObject, nullptr)) {}

    // ~ComRef
    //   Releases the held reference.
    ~ComRef() { Reset(); }

    // operator=
    //   Holds the other object (a reference of its own; null or {} holds nothing; a holder of
    //   a derived interface too) or takes
    //   over a moved one; the old one is released after the new one is held, so assigning an
    //   object to itself is safe.
    ComRef& operator=(const ComRef& kOther) {
        ComRef kHeld(kOther);
        Swap(kHeld);
        return *this;
    }
    ComRef& operator=(ComRef&& kOther) noexcept {
        ComRef kHeld(std::move(kOther));
        Swap(kHeld);
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ComRef& operator=(const ComRef<U>& kOther) {
        ComRef kHeld(kOther);
        Swap(kHeld);
        return *this;
    }
    ComRef& operator=(T* pkObject) {
        ComRef kHeld(pkObject);
        Swap(kHeld);
        return *this;
    }

    // Adopt
    //   A holder taking over a reference the caller already owns (no AddRef); null is empty.
    static ComRef Adopt(T* pkObject) {
        ComRef kHeld;
        kHeld.m_pkObject = pkObject;
        return kHeld;
    }

    // Reset
    //   Releases the held reference; the holder is empty afterwards.
    void Reset() {
        if (T* pkObject = std::exchange(m_pkObject, nullptr)) {
            pkObject->Release();
        }
    }

    // Out
    //   Releases the held reference and hands out the slot a creating call fills with a new
    //   one ("CreateTexture(..., kTexture.Out(), ...)"); the holder owns what it writes there.
    T** Out() {
        Reset();
        return &m_pkObject;
    }

    // Detach
    //   Hands the held reference to the caller, who must release it; the holder is empty.
    T* Detach() { return std::exchange(m_pkObject, nullptr); }

    // Get, operator T*, operator->
    //   The held object, or null; the caller gains no reference.
    T* Get() const { return m_pkObject; }
    operator T*() const { return m_pkObject; }
    T* operator->() const { return m_pkObject; }

    // Swap
    //   Exchanges the held objects of two holders.
    void Swap(ComRef& kOther) noexcept { std::swap(m_pkObject, kOther.m_pkObject); }

private:
    void AddRefHeld() {
        if (m_pkObject) {
            m_pkObject->AddRef();
        }
    }

    T* m_pkObject = nullptr;
};

// AdoptRef
//   ComRef<T>::Adopt with the interface read from the pointer: a holder taking over the
//   reference a creating call returned ("AdoptRef(Direct3DCreate9(D3D_SDK_VERSION))").
template <class T>
ComRef<T> AdoptRef(T* pkObject) {
    return ComRef<T>::Adopt(pkObject);
}

} // namespace d3d9
