#pragma once

// One attribute of a binary shader: a named, typed parameter with a default value and, for the
// numeric kinds, an allowed range. Constant maps refer to attributes by name; the shader's
// description hands each one to the framework as an NiShaderAttributeInfo.
//
// Record: name and description (strings), flags and type (u32), then the value of the type:
//   1 bool     u32 (any nonzero reads as true)
//   2 string   string; ranged: the u32 high bound
//   3, 4       u32 or float; ranged: low, then high
//   5, 6, 7    2, 3 or 4 floats; ranged: low, then high
//   8, 9       9 or 16 floats
//   10 colour  4 floats; ranged: low, then high
//   11 texture u32 slot, then the default file name (string)
//   14 array   u32 count, type and element size, then count x size / 4 floats; ranged: the
//              high bound, then the low bound, each of the value's shape
// Other types carry no value. Array elements are floats or points (element types 4 to 7) of
// their type's size; the reader refuses any other shape, and any array the bytes left cannot
// hold, before it allocates.

#include <cstdint>
#include <memory>

#include "engine/renderer/shader/NiShaderAttributeInfo.h"

class NiBinaryStream;

class NSBAttributeDesc {
public:
    // The types (those of NiShaderAttributeInfo; 12 and 13 carry no value).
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
    static constexpr std::uint32_t FLAG_RANGED = 0x1;
    static constexpr std::uint32_t FLAG_HIDDEN = 0x2;

    // The smallest record: two empty strings, the flags and the type.
    static constexpr std::uint32_t MIN_RECORD_BYTES = 16;

    // NSBAttributeDesc
    //   No name, type undefined, no flags, every value and bound zero.
    NSBAttributeDesc();

    // NSBAttributeDesc
    //   An attribute of that name and type, hidden when asked.
    NSBAttributeDesc(const char* pcName, std::uint32_t uiType, bool bHidden);

    ~NSBAttributeDesc();
    NSBAttributeDesc(const NSBAttributeDesc&) = delete;
    NSBAttributeDesc& operator=(const NSBAttributeDesc&) = delete;

    // GetName / SetName / GetDescription / SetDescription
    //   Owned copies; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);
    const char* GetDescription() const { return m_spDescription.get(); }
    void SetDescription(const char* pcDescription);

    // GetType / SetType
    //   A change away from string or array frees that storage; a change to string or array
    //   starts with none.
    std::uint32_t GetType() const { return m_uiType; }
    void SetType(std::uint32_t uiType);

    // GetFlags / IsHidden / IsRanged / SetHidden / SetRanged
    std::uint32_t GetFlags() const { return m_uiFlags; }
    bool IsHidden() const { return (m_uiFlags & FLAG_HIDDEN) != 0; }
    bool IsRanged() const { return (m_uiFlags & FLAG_RANGED) != 0; }
    void SetHidden(bool bHidden);
    void SetRanged(bool bRanged);

    // Value setters: each switches to its type first. The float-array forms take 2, 3, 4, 9
    // or 16 floats; false for a null pointer. SetValue_Color takes red, green and blue and sets
    // alpha 1.0. SetValue_Texture copies the file name (reusing the held buffer when it is
    // large enough; empty clears it).
    void SetValue_Bool(bool bValue);
    void SetValue_UnsignedInt(std::uint32_t uiValue);
    void SetValue_Float(float fValue);
    bool SetValue_Point2(const float* pfValue);
    bool SetValue_Point3(const float* pfValue);
    bool SetValue_Point4(const float* pfValue);
    bool SetValue_Matrix3(const float* pfValue);
    bool SetValue_Matrix4(const float* pfValue);
    bool SetValue_Color(const float* pfValue);
    bool SetValue_ColorA(const float* pfValue);
    void SetValue_Texture(std::uint32_t uiSlot, const char* pcFileName);
    void SetValue_String(const char* pcValue);

    // SetValue_Array
    //   uiCount elements of type 4 to 7 (float, point2, point3, point4) of that type's size in
    //   bytes; both bounds start as zeros of the same shape. False, with an empty array, for
    //   any other element type or size, a shape of 4 GB or more, null data or no memory.
    bool SetValue_Array(const float* pfData, std::uint32_t uiElementType,
                        std::uint32_t uiElementSize, std::uint32_t uiCount);

    // Range setters: false for an attribute of another type; the ranged flag is SetRanged's.
    // SetRange_UnsignedInt serves unsigned integers and strings (a string stores only its high
    // bound); SetRange_Color takes three floats per bound and sets both alphas to 1.0;
    // SetRange_Array takes the value's shape of floats per bound.
    bool SetRange_UnsignedInt(std::uint32_t uiLow, std::uint32_t uiHigh);
    bool SetRange_Float(float fLow, float fHigh);
    bool SetRange_Point2(const float* pfLow, const float* pfHigh);
    bool SetRange_Point3(const float* pfLow, const float* pfHigh);
    bool SetRange_Point4(const float* pfLow, const float* pfHigh);
    bool SetRange_Color(const float* pfLow, const float* pfHigh);
    bool SetRange_ColorA(const float* pfLow, const float* pfHigh);
    bool SetRange_Array(const float* pfLow, const float* pfHigh);

    // Value getters: false unless the attribute has the type. GetValue_Matrix3 writes the 9
    // floats row by row; GetValue_Matrix4 copies its 16 floats only into a buffer of at least
    // 64 bytes (a smaller one is left alone, still true); GetValue_Texture gives the slot and
    // the file name (null for none), GetValue_String the text (null for none).
    bool GetValue_Bool(bool& bValue) const;
    bool GetValue_UnsignedInt(std::uint32_t& uiValue) const;
    bool GetValue_Float(float& fValue) const;
    bool GetValue_Point2(float* pfValue) const;
    bool GetValue_Point3(float* pfValue) const;
    bool GetValue_Point4(float* pfValue) const;
    bool GetValue_Color(float* pfValue) const;
    bool GetValue_Matrix3(float* pfValue) const;
    bool GetValue_Matrix4(float* pfValue, std::uint32_t uiBufferBytes) const;
    bool GetValue_Texture(std::uint32_t& uiSlot, const char*& pcFileName) const;
    bool GetValue_String(const char*& pcValue) const;

    // GetValue_Array
    //   The floats (null when empty), element type, element size and count; false for another
    //   type.
    bool GetValue_Array(const float*& pfData, std::uint32_t& uiElementType,
                        std::uint32_t& uiElementSize, std::uint32_t& uiCount) const;

    // Range getters: false for another type. GetRange_Floats gives the first uiCount (at most
    // 4) floats of each bound of a float, point or colour; GetRange_Array both bounds of an
    // array (null when empty).
    bool GetRange_UnsignedInt(std::uint32_t& uiLow, std::uint32_t& uiHigh) const;
    bool GetRange_Floats(float* pfLow, float* pfHigh, std::uint32_t uiCount) const;
    bool GetRange_Array(const float*& pfLow, const float*& pfHigh) const;

    // SaveBinary / LoadBinary
    //   The record; the type is stored as read. False for a short stream, an array of another
    //   element type or shape, or a length or count the bytes left cannot hold.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // GetShaderAttributeDesc
    //   A new framework description with name, description, flags, type and value, and the
    //   bounds of a ranged string, unsigned integer, float, point, colour or array; null for a
    //   type without a value.
    NiShaderAttributeInfoPtr GetShaderAttributeDesc() const;

private:
    // The number of floats of a float, point or colour type (0 for others).
    static std::uint32_t FloatCount(std::uint32_t uiType);
    // The floats of the array's value, or 0 for none.
    std::uint32_t ArrayFloatCount() const;

    void FreeString();
    void FreeArray();
    bool SetFloats(std::uint32_t uiType, const float* pfValue, std::uint32_t uiCount);
    bool SetRangeFloats(std::uint32_t uiType, const float* pfLow, const float* pfHigh,
                        std::uint32_t uiCount);
    bool GetFloats(std::uint32_t uiType, float* pfValue, std::uint32_t uiCount) const;

    // The per-type records of the value.
    bool SaveValue(NiBinaryStream& kStream) const;
    bool LoadValue(NiBinaryStream& kStream);
    bool SaveArray(NiBinaryStream& kStream) const;
    bool LoadArray(NiBinaryStream& kStream);

    std::unique_ptr<char[]> m_spName;
    std::unique_ptr<char[]> m_spDescription;
    std::uint32_t m_uiType;
    std::uint32_t m_uiFlags;

    // The value: a bool, a u32 (also the texture slot), or up to 16 floats (float, points,
    // colour red-green-blue-alpha, the 3 x 3 matrix row by row, the 4 x 4 matrix).
    bool m_bValue;
    std::uint32_t m_uiValue;
    float m_afValue[16];
    std::unique_ptr<char[]> m_spString; // a string value and its buffer size
    std::uint32_t m_uiStringSize;
    std::unique_ptr<char[]> m_spTextureName; // a texture's default file name and buffer size
    std::uint32_t m_uiTextureNameSize;

    // The bounds of u32, string (high only), float, point and colour types.
    std::uint32_t m_uiLow;
    std::uint32_t m_uiHigh;
    float m_afLow[4];
    float m_afHigh[4];

    // An array: element type, size in bytes and count, the values and both bounds.
    std::uint32_t m_uiArrayElementType;
    std::uint32_t m_uiArrayElementSize;
    std::uint32_t m_uiArrayCount;
    std::unique_ptr<float[]> m_spArray;
    std::unique_ptr<float[]> m_spArrayLow;
    std::unique_ptr<float[]> m_spArrayHigh;
};
