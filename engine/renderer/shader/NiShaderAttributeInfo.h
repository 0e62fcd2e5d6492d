#pragma once

#include <cstdint>
#include <memory>

#include "engine/renderer/shader/NiNamedShaderInfo.h"

// The description of one shader attribute: its type, flags, value and range, and for a texture
// the name of the map it samples. A value setter switches the attribute to its own type
// (freeing a string or array held before); a value getter or range setter answers false when
// the attribute is of another type.
class NiShaderAttributeInfo : public NiNamedShaderInfo {
public:
    // The attribute types (12 and 13 have no setters here).
    static constexpr std::uint32_t ATTRIB_TYPE_UNDEFINED = 0;
    static constexpr std::uint32_t ATTRIB_TYPE_BOOL = 1;
    static constexpr std::uint32_t ATTRIB_TYPE_STRING = 2;
    static constexpr std::uint32_t ATTRIB_TYPE_UNSIGNEDINT = 3;
    static constexpr std::uint32_t ATTRIB_TYPE_FLOAT = 4;
    static constexpr std::uint32_t ATTRIB_TYPE_POINT2 = 5;
    static constexpr std::uint32_t ATTRIB_TYPE_POINT3 = 6;
    static constexpr std::uint32_t ATTRIB_TYPE_POINT4 = 7;
    static constexpr std::uint32_t ATTRIB_TYPE_MATRIX3 = 8;
    static constexpr std::uint32_t ATTRIB_TYPE_MATRIX4 = 9;
    static constexpr std::uint32_t ATTRIB_TYPE_COLOR = 10;
    static constexpr std::uint32_t ATTRIB_TYPE_TEXTURE = 11;
    static constexpr std::uint32_t ATTRIB_TYPE_ARRAY = 14;

    // The flag bits.
    static constexpr std::uint32_t FLAG_RANGED = 1;
    static constexpr std::uint32_t FLAG_HIDDEN = 2;

    // NiShaderAttributeInfo
    //   Undefined type, no flags, zero value and range.
    NiShaderAttributeInfo();
    ~NiShaderAttributeInfo() override;

    // CopyFrom
    //   Makes this attribute a copy of kOther: name, description, type, flags, value, range and
    //   texture-map name.
    virtual void CopyFrom(const NiShaderAttributeInfo& kOther);

    // GetType / SetType
    //   The type. A change frees a string or array (with its range) held before.
    std::uint32_t GetType() const { return m_uiType; }
    void SetType(std::uint32_t uiType);

    // GetFlags / SetFlags / SetHidden / SetRanged / IsHidden / IsRanged
    //   The flag word and its two bits.
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t uiFlags) { m_uiFlags = uiFlags; }
    void SetHidden(bool bHidden);
    void SetRanged(bool bRanged);
    bool IsHidden() const { return (m_uiFlags & FLAG_HIDDEN) != 0; }
    bool IsRanged() const { return (m_uiFlags & FLAG_RANGED) != 0; }

    // SetValue_Bool / SetValue_UnsignedInt / SetValue_Float
    //   Switch to the type and store the value; true.
    bool SetValue_Bool(bool bValue);
    bool SetValue_UnsignedInt(std::uint32_t uiValue);
    bool SetValue_Float(float fValue);

    // SetValue_Point2 / SetValue_Point3 / SetValue_Point4 / SetValue_Matrix3 /
    // SetValue_Matrix4 / SetValue_ColorA
    //   Switch to the type and store 2, 3, 4, 9, 16 or 4 floats; false (type unchanged) for a
    //   null pointer.
    bool SetValue_Point2(const float* pfValue);
    bool SetValue_Point3(const float* pfValue);
    bool SetValue_Point4(const float* pfValue);
    bool SetValue_Matrix3(const float* pfValue);
    bool SetValue_Matrix4(const float* pfValue);
    bool SetValue_ColorA(const float* pfValue);

    // SetValue_Color
    //   Switches to colour and stores red, green and blue with alpha 1.0; false for a null
    //   pointer.
    bool SetValue_Color(const float* pfValue);

    // SetValue_String
    //   Switches to string and stores a copy of pcValue (null or empty: no text), reusing the
    //   buffer when it is larger than the text; true.
    bool SetValue_String(const char* pcValue);

    // SetValue_Texture
    //   Switches to texture and stores the slot and a copy of the map name (null or empty: no
    //   name); true.
    bool SetValue_Texture(std::uint32_t uiSlot, const char* pcMapName);

    // SetValue_Array
    //   Switches to array and stores a copy of uiElementSize x uiCount bytes of pvData with the
    //   element type, size and count. False, with the array empty, when the bytes exceed a u32,
    //   the data is null or the copy cannot be allocated.
    bool SetValue_Array(const void* pvData, std::uint32_t uiElementType,
                        std::uint32_t uiElementSize, std::uint32_t uiCount);

    // SetRange_UnsignedInt
    //   The range of an unsigned integer, or of a string's length; false for other types.
    bool SetRange_UnsignedInt(std::uint32_t uiMin, std::uint32_t uiMax);

    // SetRange_Float / SetRange_Point2 / SetRange_Point3 / SetRange_Point4 / SetRange_ColorA
    //   The range of the type's floats; false for another type or a null pointer.
    bool SetRange_Float(float fMin, float fMax);
    bool SetRange_Point2(const float* pfMin, const float* pfMax);
    bool SetRange_Point3(const float* pfMin, const float* pfMax);
    bool SetRange_Point4(const float* pfMin, const float* pfMax);
    bool SetRange_ColorA(const float* pfMin, const float* pfMax);

    // SetRange_Color
    //   A colour range from red, green and blue, alpha 1.0 at both ends; false for another type
    //   or a null pointer.
    bool SetRange_Color(const float* pfMin, const float* pfMax);

    // SetRange_Array
    //   For an array of exactly uiElementSize x uiCount: with both data given, minimum and
    //   maximum become copies of that many bytes each; otherwise both are cleared. False for
    //   another type or shape, or when the copies cannot be allocated.
    bool SetRange_Array(std::uint32_t uiElementSize, std::uint32_t uiCount, const void* pvMin,
                        const void* pvMax);

    // GetValue_Bool / GetValue_String / GetValue_UnsignedInt / GetValue_Float
    //   The value; false for another type or a null output. A string without text gives null.
    bool GetValue_Bool(bool& bValue) const;
    bool GetValue_String(const char*& pcValue) const;
    bool GetValue_UnsignedInt(std::uint32_t& uiValue) const;
    bool GetValue_Float(float& fValue) const;

    // GetValue_Point2 / GetValue_Point3 / GetValue_Point4 / GetValue_Color
    //   Write 2, 3, 4 or 4 floats; false for another type or a null pointer.
    bool GetValue_Point2(float* pfValue) const;
    bool GetValue_Point3(float* pfValue) const;
    bool GetValue_Point4(float* pfValue) const;
    bool GetValue_Color(float* pfValue) const;

    // GetValue_Matrix3
    //   Writes the 9 floats, row by row; false for another type or a null pointer.
    bool GetValue_Matrix3(float* pfValue) const;

    // GetValue_Matrix4
    //   Writes the 16 floats when uiBufferSize holds 64 bytes; a smaller buffer is left alone
    //   and the answer is still true. False for another type or a null pointer.
    bool GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferSize) const;

    // GetValue_Texture
    //   The slot and the map name (null when none); false for another type.
    bool GetValue_Texture(std::uint32_t& uiSlot, const char*& pcMapName) const;

    // GetValue_Array
    //   The data (null when empty), element type, element size and count; false for another
    //   type.
    bool GetValue_Array(const void*& pvData, std::uint32_t& uiElementType,
                        std::uint32_t& uiElementSize, std::uint32_t& uiCount) const;

    // GetRange_UnsignedInt / GetRange_Float
    //   The range as stored; false for a type whose range setter would refuse it.
    bool GetRange_UnsignedInt(std::uint32_t& uiMin, std::uint32_t& uiMax) const;
    bool GetRange_Float(float& fMin, float& fMax) const;

    // GetRange_Floats
    //   The first uiCount (at most 4) floats of the minimum and maximum of a point or colour;
    //   false for another type, a null pointer or a count above 4.
    bool GetRange_Floats(float* pfMin, float* pfMax, std::uint32_t uiCount) const;

    // GetRange_Array
    //   The array's minimum and maximum (both null when cleared); false for another type.
    bool GetRange_Array(const void*& pvMin, const void*& pvMax) const;

private:
    // Frees what a string or array type owns (value, range) and zeroes its fields.
    void FreeString();
    void FreeArray();

    // Stores uiCount floats in the value (after switching to uiType); false for null.
    bool SetFloats(std::uint32_t uiType, const float* pfValue, std::uint32_t uiCount);
    // Stores uiCount floats of each end of the range when the type is uiType.
    bool SetRangeFloats(std::uint32_t uiType, const float* pfMin, const float* pfMax,
                        std::uint32_t uiCount);
    // Writes uiCount floats of the value when the type is uiType.
    bool GetFloats(std::uint32_t uiType, float* pfValue, std::uint32_t uiCount) const;

    std::uint32_t m_uiType;
    std::uint32_t m_uiFlags;

    // The value. Floats hold a float, a point, a colour (red, green, blue, alpha), a 3 x 3
    // matrix as three rows of four (the fourth of each row unused) or a 4 x 4 matrix.
    bool m_bValue;
    std::uint32_t m_uiValue; // an unsigned integer or a texture slot
    float m_afValue[16];
    std::unique_ptr<char[]> m_pcString;
    std::unique_ptr<std::uint8_t[]> m_pucArray;
    std::uint32_t m_uiArrayElementType;
    std::uint32_t m_uiArrayElementSize;

    // The string's buffer capacity, or the array's element count.
    std::uint32_t m_uiSizeOrCount;

    // The range, in the value's layout.
    std::uint32_t m_uiMin;
    std::uint32_t m_uiMax;
    float m_afMin[16];
    float m_afMax[16];
    std::unique_ptr<std::uint8_t[]> m_pucArrayMin;
    std::unique_ptr<std::uint8_t[]> m_pucArrayMax;

    std::unique_ptr<char[]> m_pcTextureMap;
    std::uint32_t m_uiTextureMapCapacity;
};

using NiShaderAttributeInfoPtr = NiRefPtr<NiShaderAttributeInfo>;
