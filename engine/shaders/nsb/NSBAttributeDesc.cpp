/*
 * Keeps one attribute's type, value and bounds, moves them to and from a binary record, and copies
 * them into a framework description. The type number decides which storage counts: a bool, a u32,
 * up to 16 floats, an owned text or an owned float array. Value setters switch the type
 * themselves, while range setters and getters refuse an attribute of another type, so a value has
 * to be set before its range. The ranged flag is kept apart from the bounds, and it alone decides
 * whether bounds are saved, loaded and handed on. Saving and loading walk the same switch over the
 * types, so a change to one side's layout must be made on the other.
 */
#include "engine/shaders/nsb/NSBAttributeDesc.h"

#include <cstring>
#include <new>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/shaders/nsb/NSBFile.h"

namespace {

// CopyText
//   Makes spText an owned copy of pcText with uiSize its buffer size: none (size 0) for a null
//   or empty text; the held buffer when it is larger than the text; else a new one.
void CopyText(std::unique_ptr<char[]>& spText, std::uint32_t& uiSize, const char* pcText) {
    if (!pcText || pcText[0] == '\0') {
        spText.reset();
        uiSize = 0;
        return;
    }
    const std::size_t uiNeeded = std::strlen(pcText) + 1;
    // uiSize is the size of the buffer, not of the text, and it keeps its old value when the
    // buffer is reused. With a held size of 8, "abc" needs 4 bytes and is copied in place; a text
    // of 7 characters needs 8, which is not smaller than 8, so a new buffer is made.
    if (!spText || uiSize <= uiNeeded) {
        spText = std::make_unique<char[]>(uiNeeded);
        uiSize = static_cast<std::uint32_t>(uiNeeded);
    }
    std::memcpy(spText.get(), pcText, uiNeeded);
}

// NewZeroFloats
//   uiCount zeroed floats, or null when they cannot be had.
std::unique_ptr<float[]> NewZeroFloats(std::uint64_t uiCount) {
    // The trailing parentheses zero the floats, and the nothrow form turns a failed allocation
    // into null, which both callers test for.
    return std::unique_ptr<float[]>(new (std::nothrow) float[uiCount]());
}

// The size of one element of an array of element type 4 to 7; 0 for any other type.
std::uint32_t ElementSizeOf(std::uint32_t uiElementType) {
    // The subtraction below is unsigned, so types under 4 have to be turned away first or they
    // would wrap round to a huge size.
    if (uiElementType < NSBAttributeDesc::ATTRIB_TYPE_FLOAT ||
        uiElementType > NSBAttributeDesc::ATTRIB_TYPE_POINT4) {
        return 0;
    }
    // Types 4 to 7 hold 1 to 4 floats in order. A point3 is type 6: 4 * (6 - 4 + 1) = 12 bytes.
    return 4 * (uiElementType - NSBAttributeDesc::ATTRIB_TYPE_FLOAT + 1);
}

} // namespace

NSBAttributeDesc::NSBAttributeDesc()
    : m_uiType(ATTRIB_TYPE_UNDEFINED), m_uiFlags(0), m_bValue(false), m_uiValue(0), m_afValue{},
      m_uiStringSize(0), m_uiTextureNameSize(0), m_uiLow(0), m_uiHigh(0), m_afLow{}, m_afHigh{},
      m_uiArrayElementType(0), m_uiArrayElementSize(0), m_uiArrayCount(0) {}

// The delegated constructor has already zeroed every value and bound, so SetType starts from the
// undefined type with nothing to free.
NSBAttributeDesc::NSBAttributeDesc(const char* pcName, std::uint32_t uiType, bool bHidden)
    : NSBAttributeDesc() {
    SetName(pcName);
    SetType(uiType);
    SetHidden(bHidden);
}

NSBAttributeDesc::~NSBAttributeDesc() = default;

void NSBAttributeDesc::SetName(const char* pcName) {
    std::uint32_t uiSize = 0;
    // Dropping the old name first means CopyText finds no buffer to reuse and allocates exactly
    // what the text needs; that is why the size can be a throwaway local.
    m_spName.reset();
    CopyText(m_spName, uiSize, pcName);
}

void NSBAttributeDesc::SetDescription(const char* pcDescription) {
    std::uint32_t uiSize = 0;
    m_spDescription.reset();
    CopyText(m_spDescription, uiSize, pcDescription);
}

// Frees only string and array storage. The bool, the u32, the floats, the scalar bounds and the
// texture name stay as they were, so an attribute switched by SetType alone shows whatever those
// shared fields last held.
void NSBAttributeDesc::SetType(std::uint32_t uiType) {
    // Setting the same type again keeps the value. SetValue_Array therefore has to clear an
    // existing array itself.
    if (uiType == m_uiType) {
        return;
    }
    if (m_uiType == ATTRIB_TYPE_STRING || uiType == ATTRIB_TYPE_STRING) {
        FreeString();
    }
    if (m_uiType == ATTRIB_TYPE_ARRAY || uiType == ATTRIB_TYPE_ARRAY) {
        FreeArray();
    }
    m_uiType = uiType;
}

void NSBAttributeDesc::SetHidden(bool bHidden) {
    m_uiFlags = bHidden ? (m_uiFlags | FLAG_HIDDEN) : (m_uiFlags & ~FLAG_HIDDEN);
}

void NSBAttributeDesc::SetRanged(bool bRanged) {
    m_uiFlags = bRanged ? (m_uiFlags | FLAG_RANGED) : (m_uiFlags & ~FLAG_RANGED);
}

void NSBAttributeDesc::FreeString() {
    m_spString.reset();
    m_uiStringSize = 0;
}

// Clears the shape together with the buffers, so ArrayFloatCount gives 0 whenever the pointers are
// null.
void NSBAttributeDesc::FreeArray() {
    m_spArray.reset();
    m_spArrayLow.reset();
    m_spArrayHigh.reset();
    m_uiArrayElementType = 0;
    m_uiArrayElementSize = 0;
    m_uiArrayCount = 0;
}

// Sizes the value and both bounds of a type in the record. Matrices count as 0 because they have
// no bounds; their 9 or 16 floats are written out by number where they are needed.
std::uint32_t NSBAttributeDesc::FloatCount(std::uint32_t uiType) {
    switch (uiType) {
    case ATTRIB_TYPE_FLOAT:
        return 1;
    case ATTRIB_TYPE_POINT2:
        return 2;
    case ATTRIB_TYPE_POINT3:
        return 3;
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        return 4;
    default:
        return 0;
    }
}

std::uint32_t NSBAttributeDesc::ArrayFloatCount() const {
    // The shape was checked when the array was made: count x size fits a u32.
    return m_uiArrayCount * (m_uiArrayElementSize / 4);
}

void NSBAttributeDesc::SetValue_Bool(bool bValue) {
    SetType(ATTRIB_TYPE_BOOL);
    m_bValue = bValue;
}

void NSBAttributeDesc::SetValue_UnsignedInt(std::uint32_t uiValue) {
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_uiValue = uiValue;
}

void NSBAttributeDesc::SetValue_Float(float fValue) {
    SetType(ATTRIB_TYPE_FLOAT);
    m_afValue[0] = fValue;
}

// Shared by the float-array setters. uiCount must not exceed the 16 floats of m_afValue, which the
// fixed counts passed by the callers ensure.
bool NSBAttributeDesc::SetFloats(std::uint32_t uiType, const float* pfValue,
                                 std::uint32_t uiCount) {
    // Tested before SetType, so a null pointer leaves both the old type and the old value in
    // place.
    if (!pfValue) {
        return false;
    }
    SetType(uiType);
    std::memcpy(m_afValue, pfValue, uiCount * sizeof(float));
    return true;
}

bool NSBAttributeDesc::SetValue_Point2(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT2, pfValue, 2);
}

bool NSBAttributeDesc::SetValue_Point3(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT3, pfValue, 3);
}

bool NSBAttributeDesc::SetValue_Point4(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_POINT4, pfValue, 4);
}

bool NSBAttributeDesc::SetValue_Matrix3(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_MATRIX3, pfValue, 9);
}

bool NSBAttributeDesc::SetValue_Matrix4(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_MATRIX4, pfValue, 16);
}

bool NSBAttributeDesc::SetValue_Color(const float* pfValue) {
    if (!SetFloats(ATTRIB_TYPE_COLOR, pfValue, 3)) {
        return false;
    }
    // Only three floats were copied, so the fourth could still hold part of an earlier value; the
    // getter and the record both use all four.
    m_afValue[3] = 1.0f;
    return true;
}

bool NSBAttributeDesc::SetValue_ColorA(const float* pfValue) {
    return SetFloats(ATTRIB_TYPE_COLOR, pfValue, 4);
}

void NSBAttributeDesc::SetValue_Texture(std::uint32_t uiSlot, const char* pcFileName) {
    SetType(ATTRIB_TYPE_TEXTURE);
    // The slot shares m_uiValue with unsigned integers, so setting one overwrites the other.
    m_uiValue = uiSlot;
    CopyText(m_spTextureName, m_uiTextureNameSize, pcFileName);
}

void NSBAttributeDesc::SetValue_String(const char* pcValue) {
    SetType(ATTRIB_TYPE_STRING);
    CopyText(m_spString, m_uiStringSize, pcValue);
}

// Checks the shape, fills three new buffers, and only then stores them with the shape. The type is
// already array by the time anything can fail, so a false return leaves an empty array and the
// former value is gone.
bool NSBAttributeDesc::SetValue_Array(const float* pfData, std::uint32_t uiElementType,
                                      std::uint32_t uiElementSize, std::uint32_t uiCount) {
    SetType(ATTRIB_TYPE_ARRAY);
    // SetType returns early when the attribute is already an array, so the old buffers and shape
    // are dropped here.
    FreeArray();
    // The product is taken in 64 bits because 16 bytes * 0x10000000 elements is exactly 2^32,
    // which would come out as 0 in 32 bits and slip past the limit.
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiElementSize) * uiCount;
    if (ElementSizeOf(uiElementType) == 0 || uiElementSize != ElementSizeOf(uiElementType) ||
        uiBytes > UINT32_MAX || (uiCount > 0 && !pfData)) {
        return false;
    }
    const std::uint64_t uiFloats = uiBytes / 4;
    // A count of 0 is valid: the element type and size are recorded, the three pointers stay null
    // and the call succeeds.
    if (uiFloats > 0) {
        std::unique_ptr<float[]> spValue = NewZeroFloats(uiFloats);
        // The bounds are allocated even for an attribute without a range, so SetRange_Array can
        // copy straight into them later.
        std::unique_ptr<float[]> spLow = NewZeroFloats(uiFloats);
        std::unique_ptr<float[]> spHigh = NewZeroFloats(uiFloats);
        if (!spValue || !spLow || !spHigh) {
            return false;
        }
        std::memcpy(spValue.get(), pfData, static_cast<std::size_t>(uiBytes));
        m_spArray = std::move(spValue);
        m_spArrayLow = std::move(spLow);
        m_spArrayHigh = std::move(spHigh);
    }
    m_uiArrayElementType = uiElementType;
    m_uiArrayElementSize = uiElementSize;
    m_uiArrayCount = uiCount;
    return true;
}

bool NSBAttributeDesc::SetRange_UnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh) {
    // A string is accepted too. Both numbers are kept in memory, but its record stores only the
    // high one.
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    m_uiLow = uiLow;
    m_uiHigh = uiHigh;
    return true;
}

bool NSBAttributeDesc::SetRange_Float(float fLow, float fHigh) {
    return SetRangeFloats(ATTRIB_TYPE_FLOAT, &fLow, &fHigh, 1);
}

// Unlike SetFloats this never changes the type: bounds for a point3 on a point2 attribute are
// refused and the old bounds stay. uiCount is at most 4, the size of the bound arrays.
bool NSBAttributeDesc::SetRangeFloats(std::uint32_t uiType, const float* pfLow, const float* pfHigh,
                                      std::uint32_t uiCount) {
    if (m_uiType != uiType || !pfLow || !pfHigh) {
        return false;
    }
    std::memcpy(m_afLow, pfLow, uiCount * sizeof(float));
    std::memcpy(m_afHigh, pfHigh, uiCount * sizeof(float));
    return true;
}

bool NSBAttributeDesc::SetRange_Point2(const float* pfLow, const float* pfHigh) {
    return SetRangeFloats(ATTRIB_TYPE_POINT2, pfLow, pfHigh, 2);
}

bool NSBAttributeDesc::SetRange_Point3(const float* pfLow, const float* pfHigh) {
    return SetRangeFloats(ATTRIB_TYPE_POINT3, pfLow, pfHigh, 3);
}

bool NSBAttributeDesc::SetRange_Point4(const float* pfLow, const float* pfHigh) {
    return SetRangeFloats(ATTRIB_TYPE_POINT4, pfLow, pfHigh, 4);
}

bool NSBAttributeDesc::SetRange_Color(const float* pfLow, const float* pfHigh) {
    if (!SetRangeFloats(ATTRIB_TYPE_COLOR, pfLow, pfHigh, 3)) {
        return false;
    }
    // With both alphas at 1.0 the range allows just the alpha that SetValue_Color stores.
    // SetRange_ColorA is the form that gives alpha a range of its own.
    m_afLow[3] = 1.0f;
    m_afHigh[3] = 1.0f;
    return true;
}

bool NSBAttributeDesc::SetRange_ColorA(const float* pfLow, const float* pfHigh) {
    return SetRangeFloats(ATTRIB_TYPE_COLOR, pfLow, pfHigh, 4);
}

bool NSBAttributeDesc::SetRange_Array(const float* pfLow, const float* pfHigh) {
    if (m_uiType != ATTRIB_TYPE_ARRAY || !pfLow || !pfHigh) {
        return false;
    }
    // The caller's two arrays must each hold this many floats; no length is passed that could be
    // checked against it.
    const std::uint32_t uiFloats = ArrayFloatCount();
    // An empty array has null bound buffers, so the copy is skipped and the call still succeeds.
    if (uiFloats > 0) {
        std::memcpy(m_spArrayLow.get(), pfLow, uiFloats * sizeof(float));
        std::memcpy(m_spArrayHigh.get(), pfHigh, uiFloats * sizeof(float));
    }
    return true;
}

bool NSBAttributeDesc::GetValue_Bool(bool& bValue) const {
    if (m_uiType != ATTRIB_TYPE_BOOL) {
        return false;
    }
    bValue = m_bValue;
    return true;
}

bool NSBAttributeDesc::GetValue_UnsignedInt(std::uint32_t& uiValue) const {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    uiValue = m_uiValue;
    return true;
}

bool NSBAttributeDesc::GetValue_Float(float& fValue) const {
    return GetFloats(ATTRIB_TYPE_FLOAT, &fValue, 1);
}

// Shared by the fixed-size float getters. On a false return the caller's buffer has not been
// touched.
bool NSBAttributeDesc::GetFloats(std::uint32_t uiType, float* pfValue,
                                 std::uint32_t uiCount) const {
    if (m_uiType != uiType || !pfValue) {
        return false;
    }
    std::memcpy(pfValue, m_afValue, uiCount * sizeof(float));
    return true;
}

bool NSBAttributeDesc::GetValue_Point2(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT2, pfValue, 2);
}

bool NSBAttributeDesc::GetValue_Point3(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT3, pfValue, 3);
}

bool NSBAttributeDesc::GetValue_Point4(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_POINT4, pfValue, 4);
}

bool NSBAttributeDesc::GetValue_Color(float* pfValue) const {
    // All four floats are given, alpha included, so the caller needs room for four even when the
    // colour was set from three.
    return GetFloats(ATTRIB_TYPE_COLOR, pfValue, 4);
}

bool NSBAttributeDesc::GetValue_Matrix3(float* pfValue) const {
    return GetFloats(ATTRIB_TYPE_MATRIX3, pfValue, 9);
}

bool NSBAttributeDesc::GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferBytes) const {
    if (m_uiType != ATTRIB_TYPE_MATRIX4 || !pfValue) {
        return false;
    }
    // The return value tells only that the type matched. A caller passing fewer than 64 bytes gets
    // true with nothing written, so it has to check its own size.
    if (uiBufferBytes >= 16 * sizeof(float)) {
        std::memcpy(pfValue, m_afValue, 16 * sizeof(float));
    }
    return true;
}

bool NSBAttributeDesc::GetValue_Texture(std::uint32_t& uiSlot, const char*& pcFileName) const {
    if (m_uiType != ATTRIB_TYPE_TEXTURE) {
        return false;
    }
    uiSlot = m_uiValue;
    // The pointer is borrowed from this attribute. Setting another texture name or loading a
    // record can replace the buffer behind it.
    pcFileName = m_spTextureName.get();
    return true;
}

bool NSBAttributeDesc::GetValue_String(const char*& pcValue) const {
    if (m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    pcValue = m_spString.get();
    return true;
}

bool NSBAttributeDesc::GetValue_Array(const float*& pfData, std::uint32_t& uiElementType,
                                      std::uint32_t& uiElementSize, std::uint32_t& uiCount) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    // Also borrowed: SetValue_Array, LoadBinary or a switch to another type frees these floats.
    pfData = m_spArray.get();
    uiElementType = m_uiArrayElementType;
    uiElementSize = m_uiArrayElementSize;
    uiCount = m_uiArrayCount;
    return true;
}

bool NSBAttributeDesc::GetRange_UnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const {
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    uiLow = m_uiLow;
    uiHigh = m_uiHigh;
    return true;
}

bool NSBAttributeDesc::GetRange_Floats(float* pfLow, float* pfHigh, std::uint32_t uiCount) const {
    // The count is tested against the four slots of the bound arrays, not against the type.
    // Matrices, whose FloatCount is 0, are refused here along with the types that hold no floats.
    if (FloatCount(m_uiType) == 0 || uiCount > 4 || !pfLow || !pfHigh) {
        return false;
    }
    std::memcpy(pfLow, m_afLow, uiCount * sizeof(float));
    std::memcpy(pfHigh, m_afHigh, uiCount * sizeof(float));
    return true;
}

bool NSBAttributeDesc::GetRange_Array(const float*& pfLow, const float*& pfHigh) const {
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    pfLow = m_spArrayLow.get();
    pfHigh = m_spArrayHigh.get();
    return true;
}

bool NSBAttributeDesc::SaveBinary(NiBinaryStream& kStream) const {
    if (!NSBWriteString(kStream, m_spName.get()) ||
        !NSBWriteString(kStream, m_spDescription.get())) {
        return false;
    }
    NSBWriteU32(kStream, m_uiFlags);
    if (!NSBWriteU32(kStream, m_uiType)) {
        return false;
    }
    return SaveValue(kStream);
}

// Reads the four leading fields, then the value they call for. A failure among those fields leaves
// type and value alone, though the name, description or flags may already be new; a later failure
// leaves the new type with an incomplete value.
bool NSBAttributeDesc::LoadBinary(NiBinaryStream& kStream) {
    std::uint32_t uiType = 0;
    if (!NSBReadString(kStream, m_spName) || !NSBReadString(kStream, m_spDescription) ||
        !NSBReadU32(kStream, m_uiFlags) || !NSBReadU32(kStream, uiType)) {
        return false;
    }
    // The type is assigned directly, since SetType would keep the old text or array when the
    // record has the same type. Both kinds of storage are therefore emptied by hand first.
    FreeString();
    FreeArray();
    m_uiType = uiType;
    return LoadValue(kStream);
}

bool NSBAttributeDesc::SaveValue(NiBinaryStream& kStream) const {
    // The flags decide how long the record is, so they are written before the value and the reader
    // has them in time. A ranged colour takes 4 + 4 + 4 floats, 48 bytes, and an unranged one 16.
    const bool bRanged = IsRanged();
    const std::uint32_t uiFloats = FloatCount(m_uiType);
    switch (m_uiType) {
    case ATTRIB_TYPE_BOOL:
        return NSBWriteU32(kStream, m_bValue ? 1 : 0);
    case ATTRIB_TYPE_STRING:
        if (!NSBWriteString(kStream, m_spString.get())) {
            return false;
        }
        // A string's low bound is not stored.
        return !bRanged || NSBWriteU32(kStream, m_uiHigh);
    case ATTRIB_TYPE_UNSIGNEDINT:
        if (!NSBWriteU32(kStream, m_uiValue)) {
            return false;
        }
        return !bRanged || (NSBWriteU32(kStream, m_uiLow) && NSBWriteU32(kStream, m_uiHigh));
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        if (!NSBWriteFloats(kStream, m_afValue, uiFloats)) {
            return false;
        }
        return !bRanged || (NSBWriteFloats(kStream, m_afLow, uiFloats) &&
                            NSBWriteFloats(kStream, m_afHigh, uiFloats));
    case ATTRIB_TYPE_MATRIX3:
        return NSBWriteFloats(kStream, m_afValue, 9);
    case ATTRIB_TYPE_MATRIX4:
        return NSBWriteFloats(kStream, m_afValue, 16);
    case ATTRIB_TYPE_TEXTURE:
        return NSBWriteU32(kStream, m_uiValue) && NSBWriteString(kStream, m_spTextureName.get());
    case ATTRIB_TYPE_ARRAY:
        return SaveArray(kStream);
    default:
        // Types without a value add nothing to the record and count as saved.
        return true;
    }
}

bool NSBAttributeDesc::LoadValue(NiBinaryStream& kStream) {
    const bool bRanged = IsRanged();
    const std::uint32_t uiFloats = FloatCount(m_uiType);
    switch (m_uiType) {
    case ATTRIB_TYPE_BOOL: {
        std::uint32_t uiValue = 0;
        if (!NSBReadU32(kStream, uiValue)) {
            return false;
        }
        // Saving writes 1 for true, so a stored 7 loads as true and goes out again as 1.
        m_bValue = uiValue != 0;
        return true;
    }
    case ATTRIB_TYPE_STRING:
        if (!NSBReadString(kStream, m_spString, &m_uiStringSize)) {
            return false;
        }
        // Only the high bound is in the record, so m_uiLow keeps what it held before the load,
        // which is 0 in a new attribute.
        return !bRanged || NSBReadU32(kStream, m_uiHigh);
    case ATTRIB_TYPE_UNSIGNEDINT:
        if (!NSBReadU32(kStream, m_uiValue)) {
            return false;
        }
        return !bRanged || (NSBReadU32(kStream, m_uiLow) && NSBReadU32(kStream, m_uiHigh));
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR:
        if (!NSBReadFloats(kStream, m_afValue, uiFloats)) {
            return false;
        }
        return !bRanged || (NSBReadFloats(kStream, m_afLow, uiFloats) &&
                            NSBReadFloats(kStream, m_afHigh, uiFloats));
    case ATTRIB_TYPE_MATRIX3:
        return NSBReadFloats(kStream, m_afValue, 9);
    case ATTRIB_TYPE_MATRIX4:
        return NSBReadFloats(kStream, m_afValue, 16);
    case ATTRIB_TYPE_TEXTURE:
        return NSBReadU32(kStream, m_uiValue) &&
               NSBReadString(kStream, m_spTextureName, &m_uiTextureNameSize);
    case ATTRIB_TYPE_ARRAY:
        return LoadArray(kStream);
    default:
        // An unknown type number is accepted with no value, and reading goes on right after the
        // type field. GetShaderAttributeDesc gives null for such an attribute.
        return true;
    }
}

bool NSBAttributeDesc::SaveArray(NiBinaryStream& kStream) const {
    NSBWriteU32(kStream, m_uiArrayCount);
    NSBWriteU32(kStream, m_uiArrayElementType);
    if (!NSBWriteU32(kStream, m_uiArrayElementSize)) {
        return false;
    }
    // An attribute switched to array but never given values has element type 0 and fails here,
    // after the three shape fields have been written.
    if (ElementSizeOf(m_uiArrayElementType) == 0 ||
        m_uiArrayElementSize != ElementSizeOf(m_uiArrayElementType)) {
        return false;
    }
    const std::uint32_t uiFloats = ArrayFloatCount();
    if (uiFloats == 0) {
        return true;
    }
    if (!NSBWriteFloats(kStream, m_spArray.get(), uiFloats)) {
        return false;
    }
    // Arrays store the high bound before the low one, the reverse of the scalar types. LoadArray
    // reads them in this same order, and swapping one side alone would exchange the bounds.
    return !IsRanged() || (NSBWriteFloats(kStream, m_spArrayHigh.get(), uiFloats) &&
                           NSBWriteFloats(kStream, m_spArrayLow.get(), uiFloats));
}

bool NSBAttributeDesc::LoadArray(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    std::uint32_t uiElementType = 0;
    std::uint32_t uiElementSize = 0;
    if (!NSBReadU32(kStream, uiCount) || !NSBReadU32(kStream, uiElementType) ||
        !NSBReadU32(kStream, uiElementSize)) {
        return false;
    }
    // The element size comes from the file: it must be the element type's, and the values
    // (and a ranged array's two bounds) must fit in what is left before anything is made.
    if (ElementSizeOf(uiElementType) == 0 || uiElementSize != ElementSizeOf(uiElementType)) {
        return false;
    }
    // Worked out in 64 bits so that a large count cannot wrap to a small size. Two ranged point3
    // elements make 24 bytes of values and 72 bytes stored.
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiCount) * uiElementSize;
    const std::uint64_t uiStored = IsRanged() ? 3 * uiBytes : uiBytes;
    if (uiBytes > UINT32_MAX || !NSBFits(kStream, uiStored)) {
        return false;
    }
    const std::uint32_t uiFloats = static_cast<std::uint32_t>(uiBytes / 4);
    // Everything is read into locals and moved into the members at the end. LoadBinary has already
    // emptied the array, so a failed read leaves it empty, with no shape that lacks its floats.
    std::unique_ptr<float[]> spValue;
    std::unique_ptr<float[]> spLow;
    std::unique_ptr<float[]> spHigh;
    if (uiFloats > 0) {
        spValue = NewZeroFloats(uiFloats);
        spLow = NewZeroFloats(uiFloats);
        spHigh = NewZeroFloats(uiFloats);
        if (!spValue || !spLow || !spHigh || !NSBReadFloats(kStream, spValue.get(), uiFloats)) {
            return false;
        }
        // Without the ranged flag the record holds no bounds, and the zeros from NewZeroFloats
        // stand in for them.
        if (IsRanged() && (!NSBReadFloats(kStream, spHigh.get(), uiFloats) ||
                           !NSBReadFloats(kStream, spLow.get(), uiFloats))) {
            return false;
        }
    }
    m_spArray = std::move(spValue);
    m_spArrayLow = std::move(spLow);
    m_spArrayHigh = std::move(spHigh);
    m_uiArrayElementType = uiElementType;
    m_uiArrayElementSize = uiElementSize;
    m_uiArrayCount = uiCount;
    return true;
}

NiShaderAttributeInfoPtr NSBAttributeDesc::GetShaderAttributeDesc() const {
    NiShaderAttributeInfoPtr spDesc = new NiShaderAttributeInfo;
    spDesc->SetName(m_spName.get());
    spDesc->SetDescription(m_spDescription.get());
    // The whole flag word is handed over, so the hidden and ranged bits both reach the
    // description.
    spDesc->SetFlags(m_uiFlags);
    spDesc->SetType(m_uiType);
    const bool bRanged = IsRanged();
    switch (m_uiType) {
    case ATTRIB_TYPE_BOOL:
        spDesc->SetValue_Bool(m_bValue);
        break;
    case ATTRIB_TYPE_STRING:
        spDesc->SetValue_String(m_spString.get());
        if (bRanged) {
            // For a string loaded from a record only the high number comes from the stream.
            spDesc->SetRange_UnsignedInt(m_uiLow, m_uiHigh);
        }
        break;
    case ATTRIB_TYPE_UNSIGNEDINT:
        spDesc->SetValue_UnsignedInt(m_uiValue);
        if (bRanged) {
            spDesc->SetRange_UnsignedInt(m_uiLow, m_uiHigh);
        }
        break;
    case ATTRIB_TYPE_FLOAT:
        spDesc->SetValue_Float(m_afValue[0]);
        if (bRanged) {
            spDesc->SetRange_Float(m_afLow[0], m_afHigh[0]);
        }
        break;
    case ATTRIB_TYPE_POINT2:
        spDesc->SetValue_Point2(m_afValue);
        if (bRanged) {
            spDesc->SetRange_Point2(m_afLow, m_afHigh);
        }
        break;
    case ATTRIB_TYPE_POINT3:
        spDesc->SetValue_Point3(m_afValue);
        if (bRanged) {
            spDesc->SetRange_Point3(m_afLow, m_afHigh);
        }
        break;
    case ATTRIB_TYPE_POINT4:
        spDesc->SetValue_Point4(m_afValue);
        if (bRanged) {
            spDesc->SetRange_Point4(m_afLow, m_afHigh);
        }
        break;
    case ATTRIB_TYPE_COLOR:
        // The four-float forms are used for value and range so that alpha is carried over as
        // stored, not replaced by 1.0.
        spDesc->SetValue_ColorA(m_afValue);
        if (bRanged) {
            spDesc->SetRange_ColorA(m_afLow, m_afHigh);
            spDesc->SetRanged(true);
        }
        break;
    case ATTRIB_TYPE_MATRIX3:
        spDesc->SetValue_Matrix3(m_afValue);
        break;
    case ATTRIB_TYPE_MATRIX4:
        spDesc->SetValue_Matrix4(m_afValue);
        break;
    case ATTRIB_TYPE_TEXTURE:
        spDesc->SetValue_Texture(m_uiValue, m_spTextureName.get());
        break;
    case ATTRIB_TYPE_ARRAY:
        // An empty array passes a null data pointer with a count of 0, and null bounds too if it
        // is ranged.
        spDesc->SetValue_Array(m_spArray.get(), m_uiArrayElementType, m_uiArrayElementSize,
                               m_uiArrayCount);
        if (bRanged) {
            spDesc->SetRange_Array(m_uiArrayElementSize, m_uiArrayCount, m_spArrayLow.get(),
                                   m_spArrayHigh.get());
            spDesc->SetRanged(true);
        }
        break;
    default:
        // Reached for the undefined type and for unknown numbers, which LoadBinary lets through,
        // so callers must be ready for null even after a successful load.
        return nullptr;
    }
    return spDesc;
}
