#pragma once

// One texture stage of a stored pass: which texture it binds, its texture-stage and sampler
// states (engine codes, translated to Direct3D 9 when a renderer stage is filled) and an
// optional texture transformation, from the stage's own matrix or from a global constant.
//
// Record: name (string), stage index, texture flags (u32), stage states and sampler states
// (optional state groups), texture transform in use (u32 1 or 0), the 16 floats of the matrix
// row by row, texture transform flags (u32), global transform name (string), and from version
// 0x00010009 on the object texture flags (a u32 holding the u16 value).

#include <cstdint>
#include <memory>

#include "engine/shaders/nsb/NSBStateGroup.h"

class NiBinaryStream;
class NiD3DTextureStage;

class NSBTextureStage {
public:
    // The object texture flags are read from this version on.
    static constexpr std::uint32_t VERSION_OBJECT_TEXTURE_FLAGS = 0x00010009;
    // The smallest record: empty strings, both groups absent, the matrix, without (with) the
    // object texture flags.
    static constexpr std::uint32_t MIN_RECORD_BYTES_OLD = 96;
    static constexpr std::uint32_t MIN_RECORD_BYTES = 100;
    // The texture-transform flags' source (top four bits) that takes the matrix from a global
    // constant.
    static constexpr std::uint32_t TTSRC_GLOBAL = 0x1;
    // A state or value that stands for none.
    static constexpr std::uint32_t NO_VALUE = 0x7FFFFFFF;

    // NSBTextureStage
    //   Unnamed stage 0 without groups, flags 0, no transform, an identity matrix.
    NSBTextureStage();
    ~NSBTextureStage();
    NSBTextureStage(const NSBTextureStage&) = delete;
    NSBTextureStage& operator=(const NSBTextureStage&) = delete;

    // GetName / SetName
    //   An owned copy; null or empty clears.
    const char* GetName() const { return m_spName.get(); }
    void SetName(const char* pcName);

    std::uint32_t GetStage() const { return m_uiStage; }
    void SetStage(std::uint32_t uiStage) { m_uiStage = uiStage; }
    std::uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(std::uint32_t uiFlags) { m_uiTextureFlags = uiFlags; }
    std::uint16_t GetObjTextureFlags() const { return m_usObjTextureFlags; }
    void SetObjTextureFlags(std::uint16_t usFlags) { m_usObjTextureFlags = usFlags; }

    // GetTextureStageGroup / GetSamplerStageGroup
    //   The group, made empty on first request.
    NSBStateGroup* GetTextureStageGroup();
    NSBStateGroup* GetSamplerStageGroup();

    // PeekTextureStageGroup / PeekSamplerStageGroup
    //   The group, or null when none was made or read.
    NSBStateGroup* PeekTextureStageGroup() const { return m_spTextureStageGroup.get(); }
    NSBStateGroup* PeekSamplerStageGroup() const { return m_spSamplerStageGroup.get(); }

    bool GetUseTextureTransformation() const { return m_bTextureTransform; }
    void SetUseTextureTransformation(bool bUse) { m_bTextureTransform = bUse; }

    // GetTextureTransformation / SetTextureTransformation
    //   The 16 floats, row by row.
    const float* GetTextureTransformation() const { return m_afTextureTransform; }
    void SetTextureTransformation(const float* pfMatrix);

    // GetTextureTransformFlags / SetTextureTransformFlags
    //   0 for none; TTSRC_GLOBAL in the top four bits takes the matrix from the global
    //   constant named by the global transform name.
    std::uint32_t GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }
    void SetTextureTransformFlags(std::uint32_t uiFlags) { m_uiTextureTransformFlags = uiFlags; }

    // GetGlobalName / SetGlobalName
    //   An owned copy; null or empty clears.
    const char* GetGlobalName() const { return m_spGlobalName.get(); }
    void SetGlobalName(const char* pcName);

    // IsGlobalTransform
    //   Whether the top four bits of the texture-transform flags are TTSRC_GLOBAL.
    bool IsGlobalTransform() const { return (m_uiTextureTransformFlags >> 28) == TTSRC_GLOBAL; }

    // SaveBinary / LoadBinary
    //   The record; loading follows the current NSB version (files before 0x00010009 leave the
    //   object texture flags at 0). Any failing field fails.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // SetupD3DTextureStage
    //   Copies index, texture flags, transform flags with the global name, object texture
    //   flags and matrix into the renderer stage and applies the non-empty state groups
    //   translated to Direct3D 9. A failing group releases the renderer stage's group states
    //   and answers false.
    bool SetupD3DTextureStage(NiD3DTextureStage& kStage) const;

    // The translations of engine codes to Direct3D 9 values; false when there is none.
    // ConvertStageState: the stage state. ConvertStageStateValue: a value of that engine stage
    // state. ConvertTextureOp, ConvertTextureArg, ConvertTexCoordIndex (always true),
    // ConvertTextureTransformFlags (false with the result 0). ConvertSamplerValue: a value of
    // that engine sampler state. ConvertTextureAddress, ConvertTextureFilter.
    static bool ConvertStageState(std::uint32_t uiState, std::uint32_t& uiD3DState);
    static bool ConvertStageStateValue(std::uint32_t uiState, std::uint32_t uiValue,
                                       std::uint32_t& uiD3DValue);
    static bool ConvertTextureOp(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureArg(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTexCoordIndex(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureTransformFlags(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertSamplerValue(std::uint32_t uiState, std::uint32_t uiValue,
                                    std::uint32_t& uiD3DValue);
    static bool ConvertTextureAddress(std::uint32_t uiValue, std::uint32_t& uiD3DValue);
    static bool ConvertTextureFilter(std::uint32_t uiValue, std::uint32_t& uiD3DValue);

private:
    std::unique_ptr<char[]> m_spName;
    std::uint32_t m_uiStage = 0;
    std::uint32_t m_uiTextureFlags = 0;
    std::unique_ptr<NSBStateGroup> m_spTextureStageGroup;
    std::unique_ptr<NSBStateGroup> m_spSamplerStageGroup;
    std::uint16_t m_usObjTextureFlags = 0;
    bool m_bTextureTransform = false;
    float m_afTextureTransform[16];
    std::uint32_t m_uiTextureTransformFlags = 0;
    std::unique_ptr<char[]> m_spGlobalName;
};
