/*
 * Stores the requirement record as a flat run of 32-bit words, so saving and loading must agree on
 * the word order. Saving emits the full twelve words, while loading takes its length from the
 * published read version, which NSBShader::LoadHead sets before any record is read.
 */
#include "engine/shaders/nsb/NSBRequirements.h"

#include "engine/core/object/NiBinaryStream.h"
#include "engine/shaders/nsb/NSBFile.h"

bool NSBRequirements::SaveBinary(NiBinaryStream& kStream) const {
    const std::uint32_t auiWords[12] = {m_uiPSVersion,
                                        m_uiVSVersion,
                                        m_uiUserVersion,
                                        m_uiPlatformFlags,
                                        m_bUsesNiRenderState ? 1u : 0u,
                                        m_bUsesNiLightState ? 1u : 0u,
                                        m_uiBonesPerPartition,
                                        m_uiBoneMatrixRegisters,
                                        m_uiBoneCalcMethod,
                                        m_uiBinormalTangentMethod,
                                        m_bSoftwareVPFallback ? 1u : 0u,
                                        m_bSoftwareVPRequired ? 1u : 0u};
    return NiStreamSaveBinary(kStream, auiWords, 12);
}

// Words go to a local array first, so a failed read leaves every member as it was.
bool NSBRequirements::LoadBinary(NiBinaryStream& kStream) {
    // Older files end after the binormal-tangent method.
    const bool bSoftwareWords = NSBGetReadVersion() >= VERSION_SOFTWARE_VP;
    const std::uint32_t uiCount = bSoftwareWords ? 12 : 10;
    std::uint32_t auiWords[12] = {};
    if (!NiStreamLoadBinary(kStream, auiWords, uiCount)) {
        return false;
    }
    m_uiPSVersion = auiWords[0];
    m_uiVSVersion = auiWords[1];
    m_uiUserVersion = auiWords[2];
    m_uiPlatformFlags = auiWords[3];
    // Any non-zero word counts as true, although SaveBinary writes only 0 or 1.
    m_bUsesNiRenderState = auiWords[4] != 0;
    m_bUsesNiLightState = auiWords[5] != 0;
    m_uiBonesPerPartition = auiWords[6];
    m_uiBoneMatrixRegisters = auiWords[7];
    m_uiBoneCalcMethod = auiWords[8];
    m_uiBinormalTangentMethod = auiWords[9];
    // With a ten-word record the two flags keep their present values, which are false in a newly
    // made object.
    if (bSoftwareWords) {
        m_bSoftwareVPFallback = auiWords[10] != 0;
        m_bSoftwareVPRequired = auiWords[11] != 0;
    }
    return true;
}
