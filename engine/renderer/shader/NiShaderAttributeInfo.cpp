/*
 * Holds one shader attribute as a type tag plus the storage for that type's value, with an
 * optional range. Value setters switch the tag through SetType, which releases string or array
 * storage when the type changes; range setters and all getters instead demand that the tag already
 * matches, so a value must be set before its range. Floats, points, colors and matrices share one
 * float buffer, while strings, texture names and arrays have owned buffers. CopyFrom rebuilds
 * another attribute through these same setters, so the two never share a buffer.
 */
#include "engine/renderer/shader/NiShaderAttributeInfo.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// Stores a copy of pcText into pcBuffer with the buffer rule of attribute texts: the buffer
// stays when its capacity is above the text's length, else a new one of length + 1 replaces
// it. A null or empty text frees the buffer.
void StoreText(std::unique_ptr<char[]>& pcBuffer, std::uint32_t& uiCapacity, const char* pcText) {
    // Clearing also zeroes the capacity, so that it always describes the buffer actually held.
    if (!pcText || pcText[0] == '\0') {
        pcBuffer.reset();
        uiCapacity = 0;
        return;
    }
    const std::size_t uiLength = std::strlen(pcText);
    // The capacity counts the terminator: with 6 bytes held, a text of 5 characters fits and
    // reuses the buffer, while one of 6 gets a new buffer of 7.
    if (!pcBuffer || uiCapacity <= uiLength) {
        pcBuffer.reset(new char[uiLength + 1]);
        uiCapacity = static_cast<std::uint32_t>(uiLength + 1);
    }
    std::memcpy(pcBuffer.get(), pcText, uiLength + 1);
}

// A copy of uiBytes bytes of pvData, or null when it cannot be allocated.
std::unique_ptr<std::uint8_t[]> CopyBytes(const void* pvData, std::uint32_t uiBytes) {
    // The nothrow form turns a failed allocation into a null result that the array setters report
    // as false. Both of them deal with zero bytes before calling.
    std::unique_ptr<std::uint8_t[]> pucCopy(new (std::nothrow) std::uint8_t[uiBytes]);
    if (pucCopy) {
        std::memcpy(pucCopy.get(), pvData, uiBytes);
    }
    return pucCopy;
}

// The types whose bounds GetRange_Floats may read. A single float has its own range getter, and
// matrices have no range setter.
bool IsFloatsType(std::uint32_t uiType) {
    return uiType == NiShaderAttributeInfo::ATTRIB_TYPE_POINT2 ||
           uiType == NiShaderAttributeInfo::ATTRIB_TYPE_POINT3 ||
           uiType == NiShaderAttributeInfo::ATTRIB_TYPE_POINT4 ||
           uiType == NiShaderAttributeInfo::ATTRIB_TYPE_COLOR;
}

// The stored floats of a 3 x 3 matrix: three rows of four.
constexpr std::uint32_t kMatrix3RowStride = 4;

} // namespace

NiShaderAttributeInfo::NiShaderAttributeInfo()
    : m_uiType(ATTRIB_TYPE_UNDEFINED), m_uiFlags(0), m_bValue(false), m_uiValue(0), m_afValue{},
      m_uiArrayElementType(0), m_uiArrayElementSize(0), m_uiSizeOrCount(0), m_uiMin(0),
      m_uiMax(0), m_afMin{}, m_afMax{}, m_uiTextureMapCapacity(0) {}

NiShaderAttributeInfo::~NiShaderAttributeInfo() = default;

// For a string, m_uiSizeOrCount is the buffer's capacity, so it must drop to 0 together with the
// buffer.
void NiShaderAttributeInfo::FreeString() {
    m_pcString.reset();
    m_uiSizeOrCount = 0;
}

// Drops the bounds along with the value, since they are only meaningful for the same element size
// and count.
void NiShaderAttributeInfo::FreeArray() {
    m_pucArray.reset();
    m_pucArrayMin.reset();
    m_pucArrayMax.reset();
    m_uiArrayElementType = 0;
    m_uiArrayElementSize = 0;
    m_uiSizeOrCount = 0;
}

// Setting the current type again changes nothing, which lets SetValue_String reuse its buffer. It
// also means that the array setter has to free its old data itself.
void NiShaderAttributeInfo::SetType(std::uint32_t uiType) {
    if (uiType == m_uiType) {
        return;
    }
    // m_uiSizeOrCount is a capacity for strings but an element count for arrays. Without this
    // release, the capacity 6 of a stored "hello" would be read as six elements after a switch to
    // an array.
    if (m_uiType == ATTRIB_TYPE_STRING) {
        FreeString();
    } else if (m_uiType == ATTRIB_TYPE_ARRAY) {
        FreeArray();
    }
    if (uiType == ATTRIB_TYPE_STRING) {
        FreeString();
    } else if (uiType == ATTRIB_TYPE_ARRAY) {
        FreeArray();
    }
    m_uiType = uiType;
}

void NiShaderAttributeInfo::SetHidden(bool bHidden) {
    m_uiFlags = bHidden ? (m_uiFlags | FLAG_HIDDEN) : (m_uiFlags & ~FLAG_HIDDEN);
}

void NiShaderAttributeInfo::SetRanged(bool bRanged) {
    m_uiFlags = bRanged ? (m_uiFlags | FLAG_RANGED) : (m_uiFlags & ~FLAG_RANGED);
}

bool NiShaderAttributeInfo::SetValue_Bool(bool bValue) {
    SetType(ATTRIB_TYPE_BOOL);
    m_bValue = bValue;
    return true;
}

bool NiShaderAttributeInfo::SetValue_UnsignedInt(std::uint32_t uiValue) {
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = uiValue;
    return true;
}

bool NiShaderAttributeInfo::SetValue_Float(float fValue) {
    SetType(ATTRIB_TYPE_FLOAT);
    m_afValue[0] = fValue;
    return true;
}

// The null check comes before SetType, so a rejected call leaves both the old type and the old
// value intact. Callers pass counts from 2 to 16, and m_afValue has to hold the largest.
bool NiShaderAttributeInfo::SetFloats(std::uint32_t uiType, const float* pfValue,
                                      std::uint32_t uiCount) {
    if (!pfValue) {
        return false;
    }
    SetType(uiType);
    std::memcpy(m_afValue, pfValue, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeInfo::SetValue_Point2(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT2, pfValue, 2);
}

bool NiShaderAttributeInfo::SetValue_Point3(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT3, pfValue, 3);
}

bool NiShaderAttributeInfo::SetValue_Point4(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT4, pfValue, 4);
}

// Takes nine packed floats and spreads them over rows of four: input 3 to 5 goes to stored 4 to 6,
// and input 6 to 8 to stored 8 to 10. Stored floats 3, 7 and 11 are not written.
bool NiShaderAttributeInfo::SetValue_Matrix3(const float* pfValue) {
    if (!pfValue) {
        return false;
    }
    SetType(ATTRIB_TYPE_MATRIX3);
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        std::memcpy(m_afValue + uiRow * kMatrix3RowStride, pfValue + uiRow * 3, 3 * sizeof(float));
    }
    return true;
}

bool NiShaderAttributeInfo::SetValue_Matrix4(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_MATRIX4, pfValue, 16);
}

// Reads only three floats and makes the color opaque; SetValue_ColorA takes the alpha from the
// caller. Both store the same type, so GetValue_Color returns four floats either way.
bool NiShaderAttributeInfo::SetValue_Color(const float* pfValue) {
    if (!SetFloats(ATTRIB_TYPE_COLOR, pfValue, 3)) {
        return false;
    }
    m_afValue[3] = 1.0f;
    return true;
}

bool NiShaderAttributeInfo::SetValue_ColorA(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_COLOR, pfValue, 4);
}

// A null or empty text still succeeds: the attribute is then a string whose value is null.
bool NiShaderAttributeInfo::SetValue_String(const char* pcValue) {
    SetType(ATTRIB_TYPE_STRING);
    StoreText(m_pcString, m_uiSizeOrCount, pcValue);
    return true;
}

// The slot number shares m_uiValue with unsigned integers, but the map name has its own buffer and
// capacity, apart from those of string values.
bool NiShaderAttributeInfo::SetValue_Texture(std::uint32_t uiSlot, const char* pcMapName) {
    SetType(ATTRIB_TYPE_TEXTURE);
    m_uiValue = uiSlot;
    StoreText(m_pcTextureMap, m_uiTextureMapCapacity, pcMapName);
    return true;
}

// The attribute becomes an array even when the call fails, in which case it is left empty with
// count 0. The old array is freed before the copy, so pvData must not point into it.
bool NiShaderAttributeInfo::SetValue_Array(const void* pvData, std::uint32_t uiElementType,
                                           std::uint32_t uiElementSize, std::uint32_t uiCount) {
    SetType(ATTRIB_TYPE_ARRAY);
    FreeArray();
    // The product is taken in 64 bits so that overflow can be seen: 65536 elements of 65536 bytes
    // would wrap to 0 in 32 bits, but here exceed UINT32_MAX and are refused.
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiElementSize) * uiCount;
    if (uiBytes > UINT32_MAX || (uiBytes > 0 && !pvData)) {
        return false;
    }
    // An empty array needs no buffer and accepts a null pvData; its element type and size are
    // still recorded below.
    if (uiBytes > 0) {
        m_pucArray = CopyBytes(pvData, static_cast<std::uint32_t>(uiBytes));
        if (!m_pucArray) {
            return false;
        }
    }
    // These are stored only once the copy exists, so a nonzero count never accompanies a failed
    // allocation.
    m_uiArrayElementType = uiElementType;
    m_uiArrayElementSize = uiElementSize;
    m_uiSizeOrCount = uiCount;
    return true;
}

// Strings accept this range too, and share m_uiMin and m_uiMax with unsigned integers.
bool NiShaderAttributeInfo::SetRange_UnsignedInt(std::uint32_t uiMin, std::uint32_t uiMax) {
    if (m_uiType != ATTRIB_TYPE_STRING && m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    m_uiMin = uiMin;
    m_uiMax = uiMax;
    SetRanged(true);
    return true;
}

bool NiShaderAttributeInfo::SetRange_Float(float fMin, float fMax) {
    if (m_uiType != ATTRIB_TYPE_FLOAT) {
        return false;
    }
    m_afMin[0] = fMin;
    m_afMax[0] = fMax;
    SetRanged(true);
    return true;
}

// Unlike SetFloats, this never changes the type: a mismatch or a null bound is refused and the
// earlier range stays.
bool NiShaderAttributeInfo::SetRangeFloats(std::uint32_t uiType, const float* pfMin,
                                           const float* pfMax, std::uint32_t uiCount) {
    if (m_uiType != uiType || !pfMin || !pfMax) {
        return false;
    }
    std::memcpy(m_afMin, pfMin, uiCount * sizeof(float));
    std::memcpy(m_afMax, pfMax, uiCount * sizeof(float));
    SetRanged(true);
    return true;
}

bool NiShaderAttributeInfo::SetRange_Point2(const float* pfMin, const float* pfMax) {
    return SetRangeFloats(ATTRIB_TYPE_POINT2, pfMin, pfMax, 2);
}

bool NiShaderAttributeInfo::SetRange_Point3(const float* pfMin, const float* pfMax) {
    return SetRangeFloats(ATTRIB_TYPE_POINT3, pfMin, pfMax, 3);
}

bool NiShaderAttributeInfo::SetRange_Point4(const float* pfMin, const float* pfMax) {
    return SetRangeFloats(ATTRIB_TYPE_POINT4, pfMin, pfMax, 4);
}

bool NiShaderAttributeInfo::SetRange_Color(const float* pfMin, const float* pfMax) {
    if (!SetRangeFloats(ATTRIB_TYPE_COLOR, pfMin, pfMax, 3)) {
        return false;
    }
    // Both alpha bounds match the alpha of 1.0 that SetValue_Color stores.
    m_afMin[3] = 1.0f;
    m_afMax[3] = 1.0f;
    return true;
}

bool NiShaderAttributeInfo::SetRange_ColorA(const float* pfMin, const float* pfMax) {
    return SetRangeFloats(ATTRIB_TYPE_COLOR, pfMin, pfMax, 4);
}

// The size and count must equal those of the stored array, because the bounds are kept as whole
// arrays of the same shape. Passing null for either bound removes the range and counts as success.
bool NiShaderAttributeInfo::SetRange_Array(std::uint32_t uiElementSize, std::uint32_t uiCount,
                                           const void* pvMin, const void* pvMax) {
    if (m_uiType != ATTRIB_TYPE_ARRAY || uiElementSize != m_uiArrayElementSize ||
        uiCount != m_uiSizeOrCount) {
        return false;
    }
    m_pucArrayMin.reset();
    m_pucArrayMax.reset();
    if (!pvMin || !pvMax) {
        SetRanged(false);
        return true;
    }
    // The element size is in bytes: the range has exactly the value's bytes. The value's
    // setter already checked that the product fits a u32.
    const std::uint32_t uiBytes = uiElementSize * uiCount;
    // An empty array can be ranged, but its bounds stay null.
    if (uiBytes == 0) {
        SetRanged(true);
        return true;
    }
    // Both copies are made before either is stored, so the attribute has both bounds or neither,
    // even when memory runs out.
    std::unique_ptr<std::uint8_t[]> pucMin = CopyBytes(pvMin, uiBytes);
    std::unique_ptr<std::uint8_t[]> pucMax = CopyBytes(pvMax, uiBytes);
    if (!pucMin || !pucMax) {
        SetRanged(false);
        return false;
    }
    m_pucArrayMin = std::move(pucMin);
    m_pucArrayMax = std::move(pucMax);
    SetRanged(true);
    return true;
}

bool NiShaderAttributeInfo::GetValue_Bool(bool& bValue) const {
    if (m_uiType != ATTRIB_TYPE_BOOL) {
        return false;
    }
    bValue = m_bValue;
    return true;
}

// The pointer still belongs to the attribute, so it is good only until the string is replaced or
// the type changes. It is null for an empty string.
bool NiShaderAttributeInfo::GetValue_String(const char*& pcValue) const {
    if (m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    pcValue = m_pcString.get();
    return true;
}

bool NiShaderAttributeInfo::GetValue_UnsignedInt(std::uint32_t& uiValue) const {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    uiValue = m_uiValue;
    return true;
}

bool NiShaderAttributeInfo::GetValue_Float(float& fValue) const {
    if (m_uiType != ATTRIB_TYPE_FLOAT) {
        return false;
    }
    fValue = m_afValue[0];
    return true;
}

bool NiShaderAttributeInfo::GetFloats(std::uint32_t uiType, float* pfValue,
                                      std::uint32_t uiCount) const {
    if (m_uiType != uiType || !pfValue) {
        return false;
    }
    std::memcpy(pfValue, m_afValue, uiCount * sizeof(float));
    return true;
}

bool NiShaderAttributeInfo::GetValue_Point2(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT2, pfValue, 2);
}

bool NiShaderAttributeInfo::GetValue_Point3(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT3, pfValue, 3);
}

bool NiShaderAttributeInfo::GetValue_Point4(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT4, pfValue, 4);
}

bool NiShaderAttributeInfo::GetValue_Color(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_COLOR, pfValue, 4);
}

// Undoes the row padding of SetValue_Matrix3, so the caller's buffer needs nine floats, not
// twelve.
bool NiShaderAttributeInfo::GetValue_Matrix3(float* pfValue) const {
    if (m_uiType != ATTRIB_TYPE_MATRIX3 || !pfValue) {
        return false;
    }
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        std::memcpy(pfValue + uiRow * 3, m_afValue + uiRow * kMatrix3RowStride, 3 * sizeof(float));
    }
    return true;
}

// uiBufferSize is in bytes. Below 64, nothing is written to pfValue and the result is still true,
// so true alone does not mean that the matrix was delivered.
bool NiShaderAttributeInfo::GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferSize) const {
    if (m_uiType != ATTRIB_TYPE_MATRIX4 || !pfValue) {
        return false;
    }
    if (uiBufferSize < 16 * sizeof(float)) {
        return true;
    }
    std::memcpy(pfValue, m_afValue, 16 * sizeof(float));
    return true;
}

bool NiShaderAttributeInfo::GetValue_Texture(std::uint32_t& uiSlot, const char*& pcMapName) const {
    if (m_uiType != ATTRIB_TYPE_TEXTURE) {
        return false;
    }
    uiSlot = m_uiValue;
    pcMapName = m_pcTextureMap.get();
    return true;
}

// pvData points at the attribute's own storage and is null for an empty array. Replacing the array
// or changing the type ends its life.
bool NiShaderAttributeInfo::GetValue_Array(const void*& pvData, std::uint32_t& uiElementType,
                                           std::uint32_t& uiElementSize,
                                           std::uint32_t& uiCount) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    pvData = m_pucArray.get();
    uiElementType = m_uiArrayElementType;
    uiElementSize = m_uiArrayElementSize;
    uiCount = m_uiSizeOrCount;
    return true;
}

// The range getters check the type but not the ranged flag, so success does not show that a range
// was set. Bounds that were never set read as 0.
bool NiShaderAttributeInfo::GetRange_UnsignedInt(std::uint32_t& uiMin, std::uint32_t& uiMax) const {
    if (m_uiType != ATTRIB_TYPE_STRING && m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    uiMin = m_uiMin;
    uiMax = m_uiMax;
    return true;
}

bool NiShaderAttributeInfo::GetRange_Float(float& fMin, float& fMax) const {
    if (m_uiType != ATTRIB_TYPE_FLOAT) {
        return false;
    }
    fMin = m_afMin[0];
    fMax = m_afMax[0];
    return true;
}

// The limit of 4 is the most that any range setter stores. The count is not checked against the
// type, so asking for 4 on a two-float point also returns components that its range setter did not
// write.
bool NiShaderAttributeInfo::GetRange_Floats(float* pfMin, float* pfMax,
                                            std::uint32_t uiCount) const {
    if (!IsFloatsType(m_uiType) || !pfMin || !pfMax || uiCount > 4) {
        return false;
    }
    std::memcpy(pfMin, m_afMin, uiCount * sizeof(float));
    std::memcpy(pfMax, m_afMax, uiCount * sizeof(float));
    return true;
}

// Both pointers come back null when the array has no range or is empty.
bool NiShaderAttributeInfo::GetRange_Array(const void*& pvMin, const void*& pvMax) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    pvMin = m_pucArrayMin.get();
    pvMax = m_pucArrayMax.get();
    return true;
}

// Copies the name, description, value, range and flags. Copying from itself must stop here,
// because the steps below free buffers that they would then read.
void NiShaderAttributeInfo::CopyFrom(const NiShaderAttributeInfo& kOther) {
    if (&kOther == this) {
        return;
    }
    SetName(kOther.GetName());
    SetDescription(kOther.GetDescription());
    // Needed for types without a case below, such as the undefined one, where no setter would
    // change the tag.
    SetType(kOther.m_uiType);
    // SetType does not release the map name, so an old one would otherwise outlive a change to
    // another type.
    m_pcTextureMap.reset();
    m_uiTextureMapCapacity = 0;

    switch (kOther.m_uiType) {
    case ATTRIB_TYPE_BOOL:
        SetValue_Bool(kOther.m_bValue);
        break;
    case ATTRIB_TYPE_STRING:
        SetValue_String(kOther.m_pcString.get());
        SetRange_UnsignedInt(kOther.m_uiMin, kOther.m_uiMax);
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        // In each ranged case the value goes first, since the range setter checks the type, and
        // for arrays also the size and count.
        SetValue_UnsignedInt(kOther.m_uiValue);
        SetRange_UnsignedInt(kOther.m_uiMin, kOther.m_uiMax);
        break;
    case ATTRIB_TYPE_FLOAT:
        SetValue_Float(kOther.m_afValue[0]);
        SetRange_Float(kOther.m_afMin[0], kOther.m_afMax[0]);
        break;
    case ATTRIB_TYPE_POINT2:
        SetValue_Point2(kOther.m_afValue);
        SetRange_Point2(kOther.m_afMin, kOther.m_afMax);
        break;
    case ATTRIB_TYPE_POINT3:
        SetValue_Point3(kOther.m_afValue);
        SetRange_Point3(kOther.m_afMin, kOther.m_afMax);
        break;
    case ATTRIB_TYPE_POINT4:
        SetValue_Point4(kOther.m_afValue);
        SetRange_Point4(kOther.m_afMin, kOther.m_afMax);
        break;
    case ATTRIB_TYPE_COLOR:
        // The four-float forms keep the source's alpha, where SetValue_Color and SetRange_Color
        // would force it to 1.0.
        SetValue_ColorA(kOther.m_afValue);
        SetRange_ColorA(kOther.m_afMin, kOther.m_afMax);
        break;
    case ATTRIB_TYPE_MATRIX3: {
        // The setter expects packed rows, so the padded storage goes through nine packed floats
        // first. Passing m_afValue directly would shift the second and third rows.
        float afMatrix[9];
        kOther.GetValue_Matrix3(afMatrix);
        SetValue_Matrix3(afMatrix);
        break;
    }
    case ATTRIB_TYPE_MATRIX4:
        SetValue_Matrix4(kOther.m_afValue);
        break;
    case ATTRIB_TYPE_TEXTURE:
        SetValue_Texture(kOther.m_uiValue, kOther.m_pcTextureMap.get());
        break;
    case ATTRIB_TYPE_ARRAY:
        SetValue_Array(kOther.m_pucArray.get(), kOther.m_uiArrayElementType,
                       kOther.m_uiArrayElementSize, kOther.m_uiSizeOrCount);
        // Null bounds from an unranged source simply clear the copy's range.
        SetRange_Array(kOther.m_uiArrayElementSize, kOther.m_uiSizeOrCount,
                       kOther.m_pucArrayMin.get(), kOther.m_pucArrayMax.get());
        break;
    default:
        break;
    }
    // The range setters mark the copy ranged; the other's flags are what it is.
    m_uiFlags = kOther.m_uiFlags;
}
