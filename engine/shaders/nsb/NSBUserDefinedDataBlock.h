#pragma once

// A named block of typed values that a shader file attaches to a shader, an implementation or
// a pass for the game or its tools; the shader does not use them when drawing. Each value is a
// constant-map entry whose key is the value's name, so a block is a constant map with a name
// that makes no renderer map.
//
// Record: the name (string), then the constant-map record.

#include <cstdint>
#include <memory>

#include "engine/shaders/nsb/NSBConstantMap.h"

class NSBUserDefinedDataBlock : public NSBConstantMap {
public:
    // NSBUserDefinedDataBlock
    //   An empty block of that name (null: none).
    explicit NSBUserDefinedDataBlock(const char* pcName = nullptr);
    ~NSBUserDefinedDataBlock() override;

    // GetName / SetName
    //   An owned copy; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);

    using NSBConstantMap::AddEntry;

    // AddEntry
    //   A value: an entry of that key, type flags and data (copied with bCopyData), extra 0,
    //   no register (0xFFFFFFFF), one register and no variable name. False, after the report,
    //   for a key the block holds or an entry that cannot be made.
    virtual bool AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiDataSize,
                          std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData);

    // GetD3DSCM_Pixel / GetD3DSCM_Vertex
    //   Null: a block feeds no program.
    NiD3DShaderConstantMapPtr GetD3DSCM_Pixel(NiDX9Renderer* pkRenderer,
                                              NiShaderInfo* pkShaderDesc) override;
    NiD3DShaderConstantMapPtr GetD3DSCM_Vertex(NiDX9Renderer* pkRenderer,
                                               NiShaderInfo* pkShaderDesc) override;

    // SaveBinary / LoadBinary
    //   The name, then the constant-map record.
    bool SaveBinary(NiBinaryStream& kStream) override;
    bool LoadBinary(NiBinaryStream& kStream) override;

    // The smallest record: an empty name, the program type and one empty list.
    static constexpr std::uint32_t MIN_RECORD_BYTES = 12;

private:
    std::unique_ptr<char[]> m_spName;
};

using NSBUserDefinedDataBlockPtr = NiRefPtr<NSBUserDefinedDataBlock>;
