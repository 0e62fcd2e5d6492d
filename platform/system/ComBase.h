#pragma once

// The little of COM that the client's interfaces rest on: result codes, interface ids and
// IUnknown. Objects count their own references and free themselves on the last Release, so
// they are never deleted from outside (the destructor is protected).

#include <cstring>

#include "platform/system/Win32Types.h"

using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// SUCCEEDED
//   True for every result that is not negative, S_FALSE included.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}

// FAILED
//   True for the negative results.
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// IsEqualGUID
//   True when all 128 bits agree.
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// operator==
//   IsEqualGUID, for code that compares ids directly.
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
public:
    // QueryInterface
    //   S_OK with a new reference in *ppvObject; E_NOINTERFACE (and null) for an id not served,
    //   E_POINTER for a null ppvObject.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;

    // AddRef, Release
    //   The reference count after the change; the object is gone once Release answers 0.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    IUnknown() = default;
    IUnknown(const IUnknown&) = default;
    IUnknown& operator=(const IUnknown&) = default;
    virtual ~IUnknown() = default;
};
