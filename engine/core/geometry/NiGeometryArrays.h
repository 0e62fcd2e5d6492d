#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/object/NiObjectStream.h"

// What the model-data classes share to read, copy and compare their arrays: the "array
// follows" field of the stream, arrays of elements that read themselves, copies and
// comparisons.
namespace NiGeometryArrays {

// Files before this version store the "array follows" fields as u32 values.
inline constexpr std::uint32_t BYTE_FLAGS_VERSION = NiStreamVersion(4, 1, 0, 0);

// LoadPresence
//   An "array follows" field: a byte, or in files older than uiByteVersion a u32.
inline bool LoadPresence(NiObjectStream& kStream,
                         std::uint32_t uiByteVersion = BYTE_FLAGS_VERSION) {
    if (kStream.GetFileVersion() < uiByteVersion) {
        std::uint32_t uiPresent = 0;
        kStream.LoadBinary(uiPresent);
        return uiPresent != 0;
    }
    bool bPresent = false;
    kStream.LoadBool(bPresent);
    return bPresent;
}

// LoadArray
//   uiCount elements of uiSize bytes, each read by its own LoadBinary, in a new array; null for
//   0, and null with the stream marked when the input cannot hold them or memory runs out.
template <class T>
std::unique_ptr<T[]> LoadArray(NiObjectStream& kStream, std::uint32_t uiCount,
                               std::uint32_t uiSize) {
    if (uiCount == 0 || !kStream.CanRead(uiCount, uiSize)) {
        return nullptr;
    }
    std::unique_ptr<T[]> spArray(new (std::nothrow) T[uiCount]());
    if (!spArray) {
        kStream.SetReadFailed();
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        spArray[ui].LoadBinary(kStream);
    }
    return spArray;
}

// CopyArray
//   A new copy of uiCount elements of pkSource; null for null or 0.
template <class T>
std::unique_ptr<T[]> CopyArray(const T* pkSource, std::uint32_t uiCount) {
    if (!pkSource || uiCount == 0) {
        return nullptr;
    }
    std::unique_ptr<T[]> spCopy(new T[uiCount]);
    std::copy_n(pkSource, uiCount, spCopy.get());
    return spCopy;
}

// ArraysEqual
//   Both absent, or both present with uiCount equal values.
template <class T>
bool ArraysEqual(const T* pkA, const T* pkB, std::uint32_t uiCount) {
    if ((pkA == nullptr) != (pkB == nullptr)) {
        return false;
    }
    return !pkA || std::equal(pkA, pkA + uiCount, pkB);
}

} // namespace NiGeometryArrays
