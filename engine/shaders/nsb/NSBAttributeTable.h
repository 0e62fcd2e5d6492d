#pragma once

// An ordered table of shader attributes that owns them, with a cursor for walking it. Names
// are unique without regard to letter case: the adds refuse a name the table holds.
//
// Record: u32 count, then that many attribute records in table order.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/shaders/nsb/NSBAttributeDesc.h"

class NiBinaryStream;

class NSBAttributeTable {
public:
    NSBAttributeTable() = default;
    NSBAttributeTable(const NSBAttributeTable&) = delete;
    NSBAttributeTable& operator=(const NSBAttributeTable&) = delete;

    // GetAttributeCount
    //   The number of attributes.
    std::uint32_t GetAttributeCount() const {
        return static_cast<std::uint32_t>(m_kAttributes.size());
    }

    // GetFirstAttribute / GetNextAttribute
    //   Walk the attributes in order with the table's cursor; null past the last.
    NSBAttributeDesc* GetFirstAttribute();
    NSBAttributeDesc* GetNextAttribute();

    // GetAttributeByName
    //   The attribute of that name, compared without regard to case; null when none.
    NSBAttributeDesc* GetAttributeByName(const char* pcName) const;

    // The adds: each appends an attribute of its type with the name, description, hidden flag
    // and value, and false (nothing added) for a name already in the table or a null value.
    // The bounds and the ranged flag are set: always for an unsigned integer; for a float when
    // the high bound is not 0.0; for a point when both bounds are given and a component of the
    // high bound is not zero; for a colour when both bounds are given. Matrices, textures and
    // bools are never ranged.
    bool AddAttribDesc_Bool(const char* pcName, const char* pcDescription, bool bHidden,
                            bool bValue);
    bool AddAttribDesc_UnsignedInt(const char* pcName, const char* pcDescription, bool bHidden,
                                   std::uint32_t uiValue, std::uint32_t uiLow,
                                   std::uint32_t uiHigh);
    bool AddAttribDesc_Float(const char* pcName, const char* pcDescription, bool bHidden,
                             float fValue, float fLow, float fHigh);
    bool AddAttribDesc_Point2(const char* pcName, const char* pcDescription, bool bHidden,
                              const float* pfValue, const float* pfLow = nullptr,
                              const float* pfHigh = nullptr);
    bool AddAttribDesc_Point3(const char* pcName, const char* pcDescription, bool bHidden,
                              const float* pfValue, const float* pfLow = nullptr,
                              const float* pfHigh = nullptr);
    bool AddAttribDesc_Point4(const char* pcName, const char* pcDescription, bool bHidden,
                              const float* pfValue, const float* pfLow = nullptr,
                              const float* pfHigh = nullptr);
    bool AddAttribDesc_Matrix3(const char* pcName, const char* pcDescription, bool bHidden,
                               const float* pfValue);
    bool AddAttribDesc_Matrix4(const char* pcName, const char* pcDescription, bool bHidden,
                               const float* pfValue);
    bool AddAttribDesc_Color(const char* pcName, const char* pcDescription, bool bHidden,
                             const float* pfValue, const float* pfLow = nullptr,
                             const float* pfHigh = nullptr);
    bool AddAttribDesc_ColorA(const char* pcName, const char* pcDescription, bool bHidden,
                              const float* pfValue, const float* pfLow = nullptr,
                              const float* pfHigh = nullptr);
    bool AddAttribDesc_Texture(const char* pcName, const char* pcDescription, bool bHidden,
                               std::uint32_t uiSlot, const char* pcFileName);

    // SaveBinary
    //   The record; false when an attribute fails.
    bool SaveBinary(NiBinaryStream& kStream) const;

    // LoadBinary
    //   Reads the count and appends that many attributes, a failed one too; false when one
    //   failed or the count cannot fit in the bytes left.
    bool LoadBinary(NiBinaryStream& kStream);

private:
    // NewAttribute
    //   A new attribute of that name, type and hidden flag with the description, unless the
    //   name is in the table (null then).
    std::unique_ptr<NSBAttributeDesc> NewAttribute(const char* pcName, const char* pcDescription,
                                                   std::uint32_t uiType, bool bHidden) const;

    // AddPoint
    //   The point adds of uiCount floats.
    bool AddPoint(const char* pcName, const char* pcDescription, bool bHidden, std::uint32_t uiType,
                  std::uint32_t uiCount, const float* pfValue, const float* pfLow,
                  const float* pfHigh);

    // AddColor
    //   The colour adds from three or four floats.
    bool AddColor(const char* pcName, const char* pcDescription, bool bHidden, bool bAlpha,
                  const float* pfValue, const float* pfLow, const float* pfHigh);

    std::vector<std::unique_ptr<NSBAttributeDesc>> m_kAttributes;
    std::size_t m_uiCursor = 0;
};
