#pragma once

// What the layer's COM objects share: the reference count with which an object owns itself,
// answering QueryInterface, handing out and rebinding references, and copying out records.

#include <algorithm>
#include <initializer_list>

#include "platform/d3d9/D3D9Results.h"
#include "platform/system/ComBase.h"

namespace d3d9 {

// The user reference count of an object that frees itself on the last Release.
template <class Interface>
class RefCounted : public Interface {
public:
    // AddRef, Release
    //   The count after the change; the last Release hands over to OnLastRelease.
    ULONG AddRef() override { return ++m_refs; }

    ULONG Release() override {
        const ULONG refs = --m_refs;
        if (refs == 0) {
            OnLastRelease();
        }
        return refs;
    }

protected:
    // OnLastRelease
    //   What the last Release does: free the object, unless a kind keeps it for its owner.
    virtual void OnLastRelease() { delete this; }

    ULONG m_refs = 1;
};

// HandOut
//   Stores the object with a new reference in *out (null stays null); INVALIDCALL for a null
//   out.
template <class Interface>
HRESULT HandOut(Interface* object, Interface** out) {
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (object != nullptr) {
        object->AddRef();
    }
    *out = object;
    return D3D_OK;
}

// Rebind
//   Replaces a held reference: the new object gains one, the old one loses one.
template <class Interface>
void Rebind(Interface*& slot, Interface* object) {
    if (object != nullptr) {
        object->AddRef();
    }
    Interface* old = slot;
    slot = object;
    if (old != nullptr) {
        old->Release();
    }
}

// AnswerQuery
//   QueryInterface of an object that is IUnknown and the interfaces of ids: self with a new
//   reference in *out and S_OK; E_NOINTERFACE with *out null for another id; E_POINTER for a
//   null out.
template <class Interface>
HRESULT AnswerQuery(Interface* self, REFIID riid, void** out, std::initializer_list<IID> ids) {
    if (out == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || std::find(ids.begin(), ids.end(), riid) != ids.end()) {
        self->AddRef();
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// CopyOut
//   Stores a copy of value in *out and answers D3D_OK; INVALIDCALL for a null out.
template <class T>
HRESULT CopyOut(const T& value, T* out) {
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *out = value;
    return D3D_OK;
}

} // namespace d3d9
