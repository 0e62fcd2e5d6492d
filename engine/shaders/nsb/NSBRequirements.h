#pragma once

// What one stored implementation needs of the hardware: shader versions, user version,
// platforms, engine state use, skinning layout, the binormal-tangent method and its wishes for
// software vertex processing. Versions are Direct3D 9 version tokens; 0 means none.
//
// Record: twelve u32 in this order: pixel-shader version, vertex-shader version, user version,
// platform flags, uses NiRenderState, uses NiLightState (0 or 1), bones per partition, bone
// matrix registers, bone calculation method, binormal-tangent method, software vertex
// processing fallback and required (0 or 1). Files before version 0x00010007 end after the
// tenth word and leave both software flags false.

#include <cstdint>

class NiBinaryStream;

class NSBRequirements {
public:
    // The two software flags are stored from this version on.
    static constexpr std::uint32_t VERSION_SOFTWARE_VP = 0x00010007;
    static constexpr std::uint32_t RECORD_BYTES = 48;
    static constexpr std::uint32_t RECORD_BYTES_OLD = 40;

    // The platform flags.
    static constexpr std::uint32_t PLATFORM_DX9 = 0x2;
    static constexpr std::uint32_t PLATFORM_XENON = 0x8;

    NSBRequirements() = default;

    std::uint32_t GetPSVersion() const { return m_uiPSVersion; }
    void SetPSVersion(std::uint32_t uiVersion) { m_uiPSVersion = uiVersion; }
    std::uint32_t GetVSVersion() const { return m_uiVSVersion; }
    void SetVSVersion(std::uint32_t uiVersion) { m_uiVSVersion = uiVersion; }
    std::uint32_t GetUserVersion() const { return m_uiUserVersion; }
    void SetUserVersion(std::uint32_t uiVersion) { m_uiUserVersion = uiVersion; }
    std::uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }
    void SetPlatformFlags(std::uint32_t uiFlags) { m_uiPlatformFlags = uiFlags; }
    bool UsesNiRenderState() const { return m_bUsesNiRenderState; }
    void SetUsesNiRenderState(bool bUses) { m_bUsesNiRenderState = bUses; }
    bool UsesNiLightState() const { return m_bUsesNiLightState; }
    void SetUsesNiLightState(bool bUses) { m_bUsesNiLightState = bUses; }
    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(std::uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(std::uint32_t uiRegisters) {
        m_uiBoneMatrixRegisters = uiRegisters;
    }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(std::uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(std::uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }
    void SetSoftwareVPFallback(bool bFallback) { m_bSoftwareVPFallback = bFallback; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    void SetSoftwareVPRequired(bool bRequired) { m_bSoftwareVPRequired = bRequired; }

    // SaveBinary / LoadBinary
    //   The record; loading follows the current NSB version.
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

private:
    std::uint32_t m_uiPSVersion = 0;
    std::uint32_t m_uiVSVersion = 0;
    std::uint32_t m_uiUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    bool m_bSoftwareVPFallback = false;
    bool m_bSoftwareVPRequired = false;
};
