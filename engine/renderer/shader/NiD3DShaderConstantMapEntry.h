#pragma once

// One entry of a shader constant map: where a value comes from (its kind and key), what it is
// (its data type) and where it goes (the first constant register and the register count, or a
// variable of a compiled program). The map fills the entry when it is added; the programs read
// it when they upload the value.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiD3DShaderConstantMapEntry : public NiRefObject {
public:
    // Where the value comes from: bits 28-31 of the flags.
    enum Mapping : std::uint32_t {
        MAPPING_CONSTANT = 1,  // the entry's own data
        MAPPING_DEFINED = 2,   // an engine value chosen by the key
        MAPPING_ATTRIBUTE = 3, // the geometry's extra data named by the key
        MAPPING_GLOBAL = 4,    // a process-wide global constant named by the key
        MAPPING_OPERATOR = 5,  // an operator applied to two other entries
        MAPPING_OBJECT = 6,    // a light or texture effect of the geometry
    };

    // What the value is: bits 0-7 of the flags, read through the attribute type table.
    enum AttributeType : std::uint32_t {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8, // three registers of four floats
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_ARRAY = 12,
        ATTRIB_TYPE_COUNT = 13,
    };

    // Which effect an object entry reads: bits 8-15 of the flags, read through the object type
    // table.
    enum ObjectType : std::uint32_t {
        OBJECT_INVALID = 0,
        OBJECT_GENERALLIGHT = 1,
        OBJECT_POINTLIGHT = 2,
        OBJECT_DIRECTIONALLIGHT = 3,
        OBJECT_SPOTLIGHT = 4,
        OBJECT_ENVIRONMENTMAP = 5,
        OBJECT_PROJECTEDSHADOWMAP = 6,
        OBJECT_PROJECTEDLIGHTMAP = 7,
        OBJECT_FOGMAP = 8,
        OBJECT_COUNT = 9,
    };

    // The parts of the flags word.
    static constexpr std::uint32_t ATTRIB_TYPE_MASK = 0x000000FF;
    static constexpr std::uint32_t OBJECT_TYPE_MASK = 0x0000FF00;
    static constexpr std::uint32_t OBJECT_TYPE_SHIFT = 8;
    static constexpr std::uint32_t MAPPING_MASK = 0xF0000000;
    static constexpr std::uint32_t MAPPING_SHIFT = 28;

    // The register of an entry that the program finds by its variable name.
    static constexpr std::uint32_t NO_REGISTER = 0xFFFFFFFF;

    // NiD3DShaderConstantMapEntry / ~NiD3DShaderConstantMapEntry
    //   An entry with no key, no variable name, no data and every number 0; going, it frees the
    //   key, the variable name and the data it owns.
    NiD3DShaderConstantMapEntry();
    ~NiD3DShaderConstantMapEntry() override;

    NiD3DShaderConstantMapEntry(const NiD3DShaderConstantMapEntry&) = delete;
    NiD3DShaderConstantMapEntry& operator=(const NiD3DShaderConstantMapEntry&) = delete;

    // GetKey / SetKey
    //   The key, or null. SetKey copies the text into the present buffer when it fits, else
    //   into a new one of its exact length; a null or empty text clears the key.
    const char* GetKey() const { return m_pcKey.get(); }
    void SetKey(const char* pcKey);

    // GetInternal / SetInternal
    //   The defined-constant or object-constant id the map's set-up found for the key.
    std::uint32_t GetInternal() const { return m_uiInternal; }
    void SetInternal(std::uint32_t uiInternal) { m_uiInternal = uiInternal; }

    // GetFlags / SetFlags
    //   The flags word, whole: mapping, object type and data type.
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t uiFlags) { m_uiFlags = uiFlags; }

    // GetExtra / SetExtra
    //   The kind-specific word: map number, bone count, operator word or object index.
    std::uint32_t GetExtra() const { return m_uiExtra; }
    void SetExtra(std::uint32_t uiExtra) { m_uiExtra = uiExtra; }

    // GetShaderRegister / SetShaderRegister
    //   The first constant register; NO_REGISTER when the program finds the variable by name.
    std::uint32_t GetShaderRegister() const { return m_uiShaderRegister; }
    void SetShaderRegister(std::uint32_t uiRegister) { m_uiShaderRegister = uiRegister; }

    // GetRegisterCount / SetRegisterCount
    //   The registers the value takes.
    std::uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(std::uint32_t uiCount) { m_uiRegisterCount = uiCount; }

    // GetVariableName / SetVariableName
    //   The variable of a compiled program's constant table, or null; set as SetKey.
    const char* GetVariableName() const { return m_pcVariableName.get(); }
    void SetVariableName(const char* pcName);

    // GetDataSize / GetDataStride / GetDataSource / GetOwnData
    //   The bytes of data, the bytes per element, the data (null when none) and whether the
    //   entry owns it.
    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    std::uint32_t GetDataStride() const { return m_uiDataStride; }
    void* GetDataSource() const { return m_pvDataSource; }
    bool GetOwnData() const { return m_bOwnData; }

    // SetData
    //   With bCopy, a copy of uiSize bytes of pvData in a buffer the entry owns; otherwise
    //   pvData itself, which the caller keeps alive. Owned data held before is freed. A null
    //   source, or a copy of 0 bytes or one that cannot be allocated, leaves no data (and a size
    //   of 0 for a failed copy).
    void SetData(std::uint32_t uiSize, std::uint32_t uiStride, void* pvData, bool bCopy);

    // GetMapping
    //   The kind of the entry: bits 28-31 of the flags.
    std::uint32_t GetMapping() const { return (m_uiFlags & MAPPING_MASK) >> MAPPING_SHIFT; }

    // GetAttributeType / SetAttributeType
    //   The data type code of the flags' low byte (ATTRIB_TYPE_UNDEFINED for a byte past the
    //   table); SetAttributeType replaces that byte.
    AttributeType GetAttributeType() const;
    void SetAttributeType(std::uint32_t uiType);

    // GetObjectType
    //   The object type code of flags bits 8-15 (OBJECT_INVALID for a value past the table).
    ObjectType GetObjectType() const;

    // The data type tests: bool, unsigned integer, float, two, three and four floats, 3x4 and
    // 4x4 matrix, colour and texture.
    bool IsBool() const { return GetAttributeType() == ATTRIB_TYPE_BOOL; }
    bool IsUnsignedInt() const { return GetAttributeType() == ATTRIB_TYPE_UNSIGNEDINT; }
    bool IsFloat() const { return GetAttributeType() == ATTRIB_TYPE_FLOAT; }
    bool IsPoint2() const { return GetAttributeType() == ATTRIB_TYPE_POINT2; }
    bool IsPoint3() const { return GetAttributeType() == ATTRIB_TYPE_POINT3; }
    bool IsPoint4() const { return GetAttributeType() == ATTRIB_TYPE_POINT4; }
    bool IsMatrix3() const { return GetAttributeType() == ATTRIB_TYPE_MATRIX3; }
    bool IsMatrix4() const { return GetAttributeType() == ATTRIB_TYPE_MATRIX4; }
    bool IsColor() const { return GetAttributeType() == ATTRIB_TYPE_COLOR; }
    bool IsTexture() const { return GetAttributeType() == ATTRIB_TYPE_TEXTURE; }

    // LookUpAttributeType
    //   The data type code of a flags type byte through the attribute type table (identity
    //   over 0 to 13, built on first use); ATTRIB_TYPE_UNDEFINED past the table.
    static AttributeType LookUpAttributeType(std::uint32_t uiTypeByte);

    // LookUpObjectType
    //   The object type code of a flags object byte through the object type table (identity
    //   over 0 to 8, built on first use); OBJECT_INVALID past the table.
    static ObjectType LookUpObjectType(std::uint32_t uiObjectByte);

private:
    // FreeData
    //   Frees owned data and forgets the data pointer.
    void FreeData();

    std::unique_ptr<char[]> m_pcKey;
    std::uint32_t m_uiInternal;
    std::uint32_t m_uiFlags;
    std::uint32_t m_uiExtra;
    std::uint32_t m_uiShaderRegister;
    std::uint32_t m_uiRegisterCount;
    std::unique_ptr<char[]> m_pcVariableName;
    std::uint32_t m_uiDataSize;
    std::uint32_t m_uiDataStride;
    void* m_pvDataSource;
    bool m_bOwnData;
};

using NiD3DShaderConstantMapEntryPtr = NiRefPtr<NiD3DShaderConstantMapEntry>;
