#pragma once

// A named vertex layout: which geometry data goes into which vertex stream and input register,
// in which storage type. An implementation names the packing definition its vertex programs
// need; the shader owns the definitions.
//
// Record: name (string), fixed function (u32 1 or 0), u32 entry count, then per entry seven
// u32: stream, register, input, type, tessellator, usage, usage index.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"

class NiBinaryStream;
class NiDX9Renderer;

class NSBPackingDef {
public:
    // The inputs: geometry data, or with INPUT_EXTRADATA set an extra-data channel whose
    // number is in the low bits.
    enum Input : std::uint32_t {
        NIPOSITION = 0,
        NIBLENDWEIGHT = 1,
        NIBLENDINDICES = 2,
        NINORMAL = 3,
        NICOLOR = 4,
        NITEXCOORD0 = 5,
        NITEXCOORD7 = 12,
        NITANGENT = 13,
        NIBINORMAL = 14,
        INPUT_INVALID = 0xFFFFFFFF,
    };
    static constexpr std::uint32_t INPUT_EXTRADATA = 0x80000000;

    // The storage types (0 to 26); only 0 to 19 have names.
    enum ParameterType : std::uint32_t {
        PDT_FLOAT1 = 0,
        PDT_FLOAT2 = 1,
        PDT_FLOAT3 = 2,
        PDT_FLOAT4 = 3,
        PDT_UBYTECOLOR = 4,
        PDT_UBYTE4 = 5,
        PDT_SHORT1 = 6,
        PDT_SHORT2 = 7,
        PDT_SHORT3 = 8,
        PDT_SHORT4 = 9,
        PDT_NORMSHORT1 = 10,
        PDT_NORMSHORT2 = 11,
        PDT_NORMSHORT3 = 12,
        PDT_NORMSHORT4 = 13,
        PDT_NORMPACKED3 = 14,
        PDT_PBYTE1 = 15,
        PDT_PBYTE2 = 16,
        PDT_PBYTE3 = 17,
        PDT_PBYTE4 = 18,
        PDT_FLOAT2H = 19,
        PDT_NORMUBYTE4 = 20,
        PDT_NORMUSHORT2 = 21,
        PDT_NORMUSHORT4 = 22,
        PDT_UDEC3 = 23,
        PDT_NORMDEC3 = 24,
        PDT_FLOAT16_2 = 25,
        PDT_FLOAT16_4 = 26,
        PDT_INVALID = 0x7FFFFFFF,
    };

    // The usage of an entry that gave none.
    static constexpr std::uint32_t USAGE_NONE = 14;

    // The vertex streams a definition can use.
    static constexpr std::uint32_t MAX_STREAMS = 64;

    // The record of one entry.
    static constexpr std::uint32_t ENTRY_RECORD_BYTES = 28;

    // One entry of the layout.
    struct NSBPDEntry {
        std::uint32_t m_uiStream = 0;
        std::uint32_t m_uiRegister = 0;
        std::uint32_t m_uiInput = INPUT_INVALID;
        std::uint32_t m_uiType = PDT_INVALID;
        std::uint32_t m_uiTesselator = 0;
        std::uint32_t m_uiUsage = 0;
        std::uint32_t m_uiUsageIndex = 0;

        bool operator==(const NSBPDEntry&) const = default;
    };

    // NSBPackingDef
    //   An empty definition of that name, not fixed function.
    explicit NSBPackingDef(const char* pcName = nullptr);
    NSBPackingDef(const NSBPackingDef&) = delete;
    NSBPackingDef& operator=(const NSBPackingDef&) = delete;

    // GetName / SetName
    //   An owned copy; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);

    // GetFixedFunction / SetFixedFunction
    bool GetFixedFunction() const { return m_bFixedFunction; }
    void SetFixedFunction(bool bFixedFunction) { m_bFixedFunction = bFixedFunction; }

    // AddPackingEntry
    //   Appends an entry; an entry of the same stream and register is overwritten in place
    //   instead, after both overwrite warnings. True, except for a stream of 64 or more, which
    //   no vertex declaration has (nothing is added then).
    bool AddPackingEntry(std::uint32_t uiStream, std::uint32_t uiRegister, std::uint32_t uiInput,
                         std::uint32_t uiType, std::uint32_t uiTesselator, std::uint32_t uiUsage,
                         std::uint32_t uiUsageIndex);

    // GetEntryCount
    std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }

    // GetFirstEntry / GetNextEntry
    //   Walk the entries in order with the definition's cursor; null past the last.
    const NSBPDEntry* GetFirstEntry();
    const NSBPDEntry* GetNextEntry();

    // GetStreamInfo
    //   The number of distinct streams the entries use and the largest number of entries of
    //   one stream.
    void GetStreamInfo(std::uint32_t& uiStreamCount, std::uint32_t& uiMaxEntryCount) const;

    // GetParameterTypeName
    //   "Float1" to "Float2H" for the types 0 to 19, "UNKNOWN" for any other.
    static const char* GetParameterTypeName(std::uint32_t uiType);

    // GetParameterName
    //   "NiPosition" to "NiBinormal" for the inputs 0 to 14, "ExtraData" for an input with
    //   INPUT_EXTRADATA set, "UNKNOWN" for any other.
    static const char* GetParameterName(std::uint32_t uiInput);

    // GetD3DDataType
    //   The Direct3D 9 declaration type of a storage type; 0xFFFFFFFF for the types without
    //   one (SHORT1, SHORT3, NORMSHORT1, NORMSHORT3, NORMPACKED3, PBYTE1 to 4, FLOAT2H, others).
    static std::uint32_t GetD3DDataType(std::uint32_t uiType);

    // GetShaderDeclaration
    //   A new declaration for the renderer with as many streams as the entries use and the
    //   largest stream's count of entries per stream, filled with the entries in order; an
    //   entry's index restarts at 0 whenever its stream differs from the previous entry's. An
    //   entry without usage takes its input's default usage. Null when the declaration cannot
    //   be made.
    NiD3DShaderDeclarationPtr GetShaderDeclaration(NiDX9Renderer* pkRenderer) const;

    // SaveBinary / LoadBinary
    //   The record; loading appends the entries read (no duplicate check) and fails for a
    //   short stream, an entry count the bytes left cannot hold or a stream number of 64 or
    //   more.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

private:
    std::unique_ptr<char[]> m_spName;
    bool m_bFixedFunction = false;
    std::vector<NSBPDEntry> m_kEntries;
    std::size_t m_uiCursor = 0;
};
