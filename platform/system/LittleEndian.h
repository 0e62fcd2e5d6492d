#pragma once

// Little-endian loads and stores: the one place where the client assembles a file or network
// field from bytes. Every field is copied with memcpy (no cast of a buffer to a wider type) and
// swapped only on a big-endian host. The plain forms take a pointer the caller has checked; the
// checked forms take the buffer's size and fail on a short buffer without touching the value.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace LittleEndian {

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE-754 widths");
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "mixed-endian hosts are not supported");

// A field the header can load and store: an integer of 1, 2, 4 or 8 bytes, or a float or double.
template <typename T>
concept Field = (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                 (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8)) ||
                std::is_same_v<T, float> || std::is_same_v<T, double>;

namespace detail {

template <std::size_t N>
struct UnsignedOf;
template <>
struct UnsignedOf<1> {
    using Type = std::uint8_t;
};
template <>
struct UnsignedOf<2> {
    using Type = std::uint16_t;
};
template <>
struct UnsignedOf<4> {
    using Type = std::uint32_t;
};
template <>
struct UnsignedOf<8> {
    using Type = std::uint64_t;
};

template <typename U>
constexpr U Swap(U uiValue) {
    U uiResult = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        uiResult = static_cast<U>((uiResult << 8) | (uiValue & 0xFF));
        uiValue = static_cast<U>(uiValue >> 8);
    }
    return uiResult;
}

template <typename U>
constexpr U ToLittle(U uiValue) {
    if constexpr (sizeof(U) == 1 || std::endian::native == std::endian::little) {
        return uiValue;
    } else {
        return Swap(uiValue);
    }
}

// Fits a checked access: sizeof(T) bytes at uiOffset lie within uiSize.
template <typename T>
constexpr bool Fits(std::size_t uiSize, std::size_t uiOffset) {
    return uiOffset <= uiSize && uiSize - uiOffset >= sizeof(T);
}

} // namespace detail

// Load
//   The T stored little-endian in the sizeof(T) bytes at pvData.
template <Field T>
T Load(const void* pvData) {
    using U = typename detail::UnsignedOf<sizeof(T)>::Type;
    U uiBits;
    std::memcpy(&uiBits, pvData, sizeof(U));
    return std::bit_cast<T>(detail::ToLittle(uiBits));
}

// Store
//   Writes tValue little-endian into the sizeof(T) bytes at pvData.
template <Field T>
void Store(void* pvData, T tValue) {
    using U = typename detail::UnsignedOf<sizeof(T)>::Type;
    const U uiBits = detail::ToLittle(std::bit_cast<U>(tValue));
    std::memcpy(pvData, &uiBits, sizeof(U));
}

// Load (checked)
//   Reads the T at uiOffset of the uiSize bytes at pvData into tValue and returns true; false,
//   with tValue untouched, when the field does not lie wholly inside the buffer.
template <Field T>
bool Load(const void* pvData, std::size_t uiSize, std::size_t uiOffset, T& tValue) {
    if (pvData == nullptr || !detail::Fits<T>(uiSize, uiOffset)) {
        return false;
    }
    tValue = Load<T>(static_cast<const std::uint8_t*>(pvData) + uiOffset);
    return true;
}

// Store (checked)
//   Writes tValue at uiOffset of the uiSize bytes at pvData and returns true; false, writing
//   nothing, when the field does not fit.
template <Field T>
bool Store(void* pvData, std::size_t uiSize, std::size_t uiOffset, T tValue) {
    if (pvData == nullptr || !detail::Fits<T>(uiSize, uiOffset)) {
        return false;
    }
    Store<T>(static_cast<std::uint8_t*>(pvData) + uiOffset, tValue);
    return true;
}

// FromLittleInPlace
//   Turns uiCount values just copied byte for byte from little-endian data into host values;
//   nothing to do on a little-endian host, so a block of numbers costs one copy.
template <Field T>
void FromLittleInPlace(T* ptValues, std::size_t uiCount) {
    if constexpr (sizeof(T) > 1 && std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < uiCount; ++i) {
            ptValues[i] = Load<T>(ptValues + i);
        }
    } else {
        (void)ptValues;
        (void)uiCount;
    }
}

// IsLittleHost
//   Whether host values already are their little-endian bytes, so a block can be written as it
//   stands.
constexpr bool IsLittleHost() {
    return std::endian::native == std::endian::little;
}

// The named forms of the fields the formats use.
inline std::uint16_t LoadU16(const void* pvData) {
    return Load<std::uint16_t>(pvData);
}
inline std::uint32_t LoadU32(const void* pvData) {
    return Load<std::uint32_t>(pvData);
}
inline std::uint64_t LoadU64(const void* pvData) {
    return Load<std::uint64_t>(pvData);
}
inline std::int16_t LoadI16(const void* pvData) {
    return Load<std::int16_t>(pvData);
}
inline std::int32_t LoadI32(const void* pvData) {
    return Load<std::int32_t>(pvData);
}
inline float LoadFloat(const void* pvData) {
    return Load<float>(pvData);
}
inline void StoreU16(void* pvData, std::uint16_t usValue) {
    Store(pvData, usValue);
}
inline void StoreU32(void* pvData, std::uint32_t uiValue) {
    Store(pvData, uiValue);
}
inline void StoreU64(void* pvData, std::uint64_t ulValue) {
    Store(pvData, ulValue);
}
inline void StoreFloat(void* pvData, float fValue) {
    Store(pvData, fValue);
}

} // namespace LittleEndian
