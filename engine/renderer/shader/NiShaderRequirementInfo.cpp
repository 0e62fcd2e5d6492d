/*
 * Gathers what shaders need of a device: three version ranges that can only widen, a word of
 * platform flag bits, and settings that are simply stored. The three version adders share one
 * helper and the two single-bit setters another, so each rule is kept in one place. Until a first
 * version is added, a range reads back with its minimum above its maximum.
 */
#include "engine/renderer/shader/NiShaderRequirementInfo.h"

namespace {

// The platform flag bits with an accessor of their own.
constexpr std::uint32_t kPlatformBit2 = 2;
constexpr std::uint32_t kPlatformBit8 = 8;

// Widens [uiMin, uiMax] to take uiVersion in; returns uiVersion.
std::uint32_t Widen(std::uint32_t& uiMin, std::uint32_t& uiMax, std::uint32_t uiVersion) {
    // Two separate tests rather than an else: on the empty range (0xFFFFFFFF, 0) a first version
    // of 0x200 is both below the minimum and above the maximum, so both ends become 0x200. Adding
    // 0x300 afterwards moves the maximum alone.
    if (uiVersion < uiMin) {
        uiMin = uiVersion;
    }
    if (uiVersion > uiMax) {
        uiMax = uiVersion;
    }
    return uiVersion;
}

// Sets or clears uiBit in uiFlags.
void SetBit(std::uint32_t& uiFlags, std::uint32_t uiBit, bool bSet) {
    // The complement spares the other bits: clearing 8 in 10 leaves 2.
    uiFlags = bSet ? (uiFlags | uiBit) : (uiFlags & ~uiBit);
}

} // namespace

NiShaderRequirementInfo::NiShaderRequirementInfo()
    : m_uiMinVertexShaderVersion(0xFFFFFFFFu), m_uiMaxVertexShaderVersion(0),
      m_uiMinPixelShaderVersion(0xFFFFFFFFu), m_uiMaxPixelShaderVersion(0),
      m_uiMinUserVersion(0xFFFFFFFFu), m_uiMaxUserVersion(0), m_uiPlatformFlags(0),
      m_uiBonesPerPartition(0), m_uiBinormalTangentMethod(0), m_bSoftwareVPRequired(false),
      m_bSoftwareVPFallback(false) {}

NiShaderRequirementInfo::~NiShaderRequirementInfo() = default;

std::uint32_t NiShaderRequirementInfo::GetMinVertexShaderVersion() const {
    return m_uiMinVertexShaderVersion;
}

std::uint32_t NiShaderRequirementInfo::GetMaxVertexShaderVersion() const {
    return m_uiMaxVertexShaderVersion;
}

std::uint32_t NiShaderRequirementInfo::GetMinPixelShaderVersion() const {
    return m_uiMinPixelShaderVersion;
}

std::uint32_t NiShaderRequirementInfo::GetMaxPixelShaderVersion() const {
    return m_uiMaxPixelShaderVersion;
}

std::uint32_t NiShaderRequirementInfo::GetMinUserVersion() const {
    return m_uiMinUserVersion;
}

std::uint32_t NiShaderRequirementInfo::GetMaxUserVersion() const {
    return m_uiMaxUserVersion;
}

std::uint32_t NiShaderRequirementInfo::GetPlatformFlags() const {
    return m_uiPlatformFlags;
}

bool NiShaderRequirementInfo::GetPlatformBit2() const {
    return (m_uiPlatformFlags & kPlatformBit2) != 0;
}

bool NiShaderRequirementInfo::GetPlatformBit8() const {
    return (m_uiPlatformFlags & kPlatformBit8) != 0;
}

std::uint32_t NiShaderRequirementInfo::AddVertexShaderVersion(std::uint32_t uiVersion) {
    return Widen(m_uiMinVertexShaderVersion, m_uiMaxVertexShaderVersion, uiVersion);
}

std::uint32_t NiShaderRequirementInfo::AddPixelShaderVersion(std::uint32_t uiVersion) {
    return Widen(m_uiMinPixelShaderVersion, m_uiMaxPixelShaderVersion, uiVersion);
}

std::uint32_t NiShaderRequirementInfo::AddUserVersion(std::uint32_t uiVersion) {
    return Widen(m_uiMinUserVersion, m_uiMaxUserVersion, uiVersion);
}

// Flags accumulate: adding 2 and then 8 gives 10, and adding 8 again changes nothing.
void NiShaderRequirementInfo::AddPlatformFlags(std::uint32_t uiFlags) {
    m_uiPlatformFlags |= uiFlags;
}

// Bits that were not set are ignored: removing 8 from 2 leaves 2.
void NiShaderRequirementInfo::RemovePlatformFlags(std::uint32_t uiFlags) {
    m_uiPlatformFlags &= ~uiFlags;
}

void NiShaderRequirementInfo::SetPlatformBit2(bool bSet) {
    SetBit(m_uiPlatformFlags, kPlatformBit2, bSet);
}

void NiShaderRequirementInfo::SetPlatformBit8(bool bSet) {
    SetBit(m_uiPlatformFlags, kPlatformBit8, bSet);
}

// Replaces the former value instead of combining with it as the ranges and flags do, so the last
// call wins.
void NiShaderRequirementInfo::SetBonesPerPartition(std::uint32_t uiBones) {
    m_uiBonesPerPartition = uiBones;
}

void NiShaderRequirementInfo::SetBinormalTangentMethod(std::uint32_t uiMethod) {
    m_uiBinormalTangentMethod = uiMethod;
}

void NiShaderRequirementInfo::SetSoftwareVPRequired(bool bRequired) {
    m_bSoftwareVPRequired = bRequired;
}

void NiShaderRequirementInfo::SetSoftwareVPFallback(bool bFallback) {
    m_bSoftwareVPFallback = bFallback;
}
