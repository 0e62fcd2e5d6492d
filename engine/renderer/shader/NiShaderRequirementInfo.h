#pragma once

#include <cstdint>

#include "engine/renderer/shader/NiNamedShaderInfo.h"

// What a shader implementation needs of the device: the vertex, pixel and user-defined version
// ranges, the platform flags, the bones per partition, the binormal-tangent method and the
// software vertex processing wishes. A library or shader record sums the requirements of
// everything it holds by widening the ranges with each version it adds.
class NiShaderRequirementInfo : public NiNamedShaderInfo {
public:
    // NiShaderRequirementInfo
    //   Empty ranges (each minimum 0xFFFFFFFF, each maximum 0, so the first version added sets
    //   both), no flags, 0 bones, method 0, both software wishes false.
    NiShaderRequirementInfo();
    ~NiShaderRequirementInfo() override;

    // GetMinVertexShaderVersion / GetMaxVertexShaderVersion / GetMinPixelShaderVersion /
    // GetMaxPixelShaderVersion / GetMinUserVersion / GetMaxUserVersion
    //   The ends of the three ranges.
    virtual std::uint32_t GetMinVertexShaderVersion() const;
    virtual std::uint32_t GetMaxVertexShaderVersion() const;
    virtual std::uint32_t GetMinPixelShaderVersion() const;
    virtual std::uint32_t GetMaxPixelShaderVersion() const;
    virtual std::uint32_t GetMinUserVersion() const;
    virtual std::uint32_t GetMaxUserVersion() const;

    // GetPlatformFlags
    //   The platform flags.
    virtual std::uint32_t GetPlatformFlags() const;

    // GetPlatformBit2 / GetPlatformBit8
    //   Whether the flag bit of value 2 (8) is set.
    virtual bool GetPlatformBit2() const;
    virtual bool GetPlatformBit8() const;

    // AddVertexShaderVersion / AddPixelShaderVersion / AddUserVersion
    //   Widen the range to take uiVersion in; return uiVersion.
    virtual std::uint32_t AddVertexShaderVersion(std::uint32_t uiVersion);
    virtual std::uint32_t AddPixelShaderVersion(std::uint32_t uiVersion);
    virtual std::uint32_t AddUserVersion(std::uint32_t uiVersion);

    // AddPlatformFlags / RemovePlatformFlags
    //   Set (clear) the given flag bits.
    virtual void AddPlatformFlags(std::uint32_t uiFlags);
    virtual void RemovePlatformFlags(std::uint32_t uiFlags);

    // SetPlatformBit2 / SetPlatformBit8
    //   Set or clear the flag bit of value 2 (8).
    virtual void SetPlatformBit2(bool bSet);
    virtual void SetPlatformBit8(bool bSet);

    // SetBonesPerPartition / SetBinormalTangentMethod / SetSoftwareVPRequired /
    // SetSoftwareVPFallback
    //   Store the value.
    virtual void SetBonesPerPartition(std::uint32_t uiBones);
    virtual void SetBinormalTangentMethod(std::uint32_t uiMethod);
    virtual void SetSoftwareVPRequired(bool bRequired);
    virtual void SetSoftwareVPFallback(bool bFallback);

    // GetBonesPerPartition / GetBinormalTangentMethod / GetSoftwareVPRequired /
    // GetSoftwareVPFallback
    //   The stored values.
    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }

private:
    std::uint32_t m_uiMinVertexShaderVersion;
    std::uint32_t m_uiMaxVertexShaderVersion;
    std::uint32_t m_uiMinPixelShaderVersion;
    std::uint32_t m_uiMaxPixelShaderVersion;
    std::uint32_t m_uiMinUserVersion;
    std::uint32_t m_uiMaxUserVersion;
    std::uint32_t m_uiPlatformFlags;
    std::uint32_t m_uiBonesPerPartition;
    std::uint32_t m_uiBinormalTangentMethod;
    bool m_bSoftwareVPRequired;
    bool m_bSoftwareVPFallback;
};

using NiShaderRequirementInfoPtr = NiRefPtr<NiShaderRequirementInfo>;
