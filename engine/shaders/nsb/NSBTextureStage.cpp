#include "engine/shaders/nsb/NSBTextureStage.h"

#include <cstring>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "platform/d3d9/D3D9StageStates.h"

namespace {

// CopyText
//   An owned copy of pcText into spText; null or empty leaves none.
void CopyText(std::unique_ptr<char[]>& spText, const char* pcText) {
    if (!pcText || pcText[0] == '\0') {
        spText.reset();
        return;
    }
    const std::size_t uiSize = std::strlen(pcText) + 1;
    spText = std::make_unique<char[]>(uiSize);
    std::memcpy(spText.get(), pcText, uiSize);
}

// The Direct3D stage state of each engine stage state, by engine code.
constexpr std::uint32_t kauiStageStates[] = {
    D3DTSS_COLOROP,               // TSS_COLOROP
    D3DTSS_COLORARG0,             // TSS_COLORARG0
    D3DTSS_COLORARG1,             // TSS_COLORARG1
    D3DTSS_COLORARG2,             // TSS_COLORARG2
    D3DTSS_ALPHAOP,               // TSS_ALPHAOP
    D3DTSS_ALPHAARG0,             // TSS_ALPHAARG0
    D3DTSS_ALPHAARG1,             // TSS_ALPHAARG1
    D3DTSS_ALPHAARG2,             // TSS_ALPHAARG2
    D3DTSS_RESULTARG,             // TSS_RESULTARG
    D3DTSS_BUMPENVMAT00,          // TSS_BUMPENVMAT00
    D3DTSS_BUMPENVMAT01,          // TSS_BUMPENVMAT01
    D3DTSS_BUMPENVMAT10,          // TSS_BUMPENVMAT10
    D3DTSS_BUMPENVMAT11,          // TSS_BUMPENVMAT11
    D3DTSS_BUMPENVLSCALE,         // TSS_BUMPENVLSCALE
    D3DTSS_BUMPENVLOFFSET,        // TSS_BUMPENVLOFFSET
    D3DTSS_TEXCOORDINDEX,         // TSS_TEXCOORDINDEX
    D3DTSS_TEXTURETRANSFORMFLAGS, // TSS_TEXTURETRANSFORMFLAGS
};

// The engine stage states that pick a value translation: the operations, the arguments
// (TSS_COLORARG0 up to TSS_RESULTARG apart from TSS_ALPHAOP), the unchanged bump values, the
// coordinate index and the transform flags.
enum StageStateCode : std::uint32_t {
    TSS_COLOROP = 0,
    TSS_ALPHAOP = 4,
    TSS_RESULTARG = 8,
    TSS_BUMPENVMAT00 = 9,
    TSS_BUMPENVLOFFSET = 14,
    TSS_TEXCOORDINDEX = 15,
    TSS_TEXTURETRANSFORMFLAGS = 16,
};

// The Direct3D selector of each engine texture argument selector.
constexpr std::uint32_t kauiTextureArgs[] = {
    D3DTA_CURRENT,    // TA_CURRENT
    D3DTA_DIFFUSE,    // TA_DIFFUSE
    D3DTA_SELECTMASK, // TA_SELECTMASK
    D3DTA_SPECULAR,   // TA_SPECULAR
    D3DTA_TEMP,       // TA_TEMP
    D3DTA_TEXTURE,    // TA_TEXTURE
    D3DTA_TFACTOR,    // TA_TFACTOR
};
constexpr std::uint32_t TA_SELECTOR_MASK = 0x0FFFFFFF;
constexpr std::uint32_t TA_ALPHAREPLICATE = 0x40000000;
constexpr std::uint32_t TA_COMPLEMENT = 0x80000000;

// The Direct3D generation bits of each engine generation code, which sits in the top four
// bits of a coordinate index.
constexpr std::uint32_t kauiTexCoordGeneration[] = {
    D3DTSS_TCI_PASSTHRU,                    // TCI_PASSTHRU
    D3DTSS_TCI_CAMERASPACENORMAL,           // TCI_CAMERASPACENORMAL
    D3DTSS_TCI_CAMERASPACEPOSITION,         // TCI_CAMERASPACEPOSITION
    D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, // TCI_CAMERASPACEREFLECTIONVECTOR
    D3DTSS_TCI_SPHEREMAP,                   // TCI_SPHEREMAP
};
constexpr std::uint32_t TCI_SET_MASK = 0x0FFFFFFF;

// The engine texture operations run from TOP_DISABLE (0) to TOP_LERP (25) in the order of the
// Direct3D ones.
constexpr std::uint32_t TOP_LERP = 25;

// The engine sampler states that pick a value translation: TSAMP_ADDRESSU to TSAMP_ADDRESSW
// take addresses, TSAMP_MAGFILTER to TSAMP_MIPFILTER filters; TSAMP_BORDERCOLOR and
// TSAMP_MIPMAPLODBIAS to TSAMP_DMAPOFFSET (TSAMP_MAXMIPLEVEL, TSAMP_MAXANISOTROPY,
// TSAMP_SRGBTEXTURE, TSAMP_ELEMENTINDEX between) keep their values.
enum SamplerStateCode : std::uint32_t {
    TSAMP_ADDRESSW = 2,
    TSAMP_BORDERCOLOR = 3,
    TSAMP_MAGFILTER = 4,
    TSAMP_MIPFILTER = 6,
    TSAMP_MIPMAPLODBIAS = 7,
    TSAMP_DMAPOFFSET = 12,
};

// TADDR_WRAP, TADDR_MIRROR, TADDR_CLAMP, TADDR_BORDER and TADDR_MIRRORONCE (0 to 4) are the
// Direct3D modes less one; TADDR_CLAMPTOEDGE (5) has no Direct3D 9 mode.
constexpr std::uint32_t TADDR_MIRRORONCE = 4;

// The Direct3D filter of each engine filter.
constexpr std::uint32_t kauiTextureFilters[] = {
    D3DTEXF_NONE,          // TEXF_NONE
    D3DTEXF_POINT,         // TEXF_POINT
    D3DTEXF_LINEAR,        // TEXF_LINEAR
    D3DTEXF_ANISOTROPIC,   // TEXF_ANISOTROPIC
    D3DTEXF_PYRAMIDALQUAD, // TEXF_PYRAMIDALQUAD
    D3DTEXF_GAUSSIANQUAD,  // TEXF_QUASSIANQUAD
};

template <class T, std::size_t N>
constexpr std::uint32_t CountOf(const T (&)[N]) {
    return static_cast<std::uint32_t>(N);
}

constexpr float kafIdentity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

NSBTextureStage::NSBTextureStage() {
    std::memcpy(m_afTextureTransform, kafIdentity, sizeof(m_afTextureTransform));
}

NSBTextureStage::~NSBTextureStage() = default;

void NSBTextureStage::SetName(const char* pcName) {
    CopyText(m_spName, pcName);
}

void NSBTextureStage::SetGlobalName(const char* pcName) {
    CopyText(m_spGlobalName, pcName);
}

NSBStateGroup* NSBTextureStage::GetTextureStageGroup() {
    if (!m_spTextureStageGroup) {
        m_spTextureStageGroup = std::make_unique<NSBStateGroup>();
    }
    return m_spTextureStageGroup.get();
}

NSBStateGroup* NSBTextureStage::GetSamplerStageGroup() {
    if (!m_spSamplerStageGroup) {
        m_spSamplerStageGroup = std::make_unique<NSBStateGroup>();
    }
    return m_spSamplerStageGroup.get();
}

void NSBTextureStage::SetTextureTransformation(const float* pfMatrix) {
    if (pfMatrix) {
        std::memcpy(m_afTextureTransform, pfMatrix, sizeof(m_afTextureTransform));
    }
}

bool NSBTextureStage::SaveBinary(NiBinaryStream& kStream) const {
    if (!NSBWriteString(kStream, m_spName.get()) || !NSBWriteU32(kStream, m_uiStage) ||
        !NSBWriteU32(kStream, m_uiTextureFlags) ||
        !NSBSaveOptionalStateGroup(kStream, m_spTextureStageGroup.get()) ||
        !NSBSaveOptionalStateGroup(kStream, m_spSamplerStageGroup.get())) {
        return false;
    }
    return NSBWriteU32(kStream, m_bTextureTransform ? 1 : 0) &&
           NSBWriteFloats(kStream, m_afTextureTransform, 16) &&
           NSBWriteU32(kStream, m_uiTextureTransformFlags) &&
           NSBWriteString(kStream, m_spGlobalName.get()) &&
           NSBWriteU32(kStream, m_usObjTextureFlags);
}

bool NSBTextureStage::LoadBinary(NiBinaryStream& kStream) {
    if (!NSBReadString(kStream, m_spName) || !NSBReadU32(kStream, m_uiStage) ||
        !NSBReadU32(kStream, m_uiTextureFlags) ||
        !NSBLoadOptionalStateGroup(kStream, m_spTextureStageGroup) ||
        !NSBLoadOptionalStateGroup(kStream, m_spSamplerStageGroup)) {
        return false;
    }
    std::uint32_t uiInUse = 0;
    if (!NSBReadU32(kStream, uiInUse) || !NSBReadFloats(kStream, m_afTextureTransform, 16) ||
        !NSBReadU32(kStream, m_uiTextureTransformFlags) ||
        !NSBReadString(kStream, m_spGlobalName)) {
        return false;
    }
    m_bTextureTransform = uiInUse != 0;
    if (NSBGetReadVersion() < VERSION_OBJECT_TEXTURE_FLAGS) {
        m_usObjTextureFlags = 0;
        return true;
    }
    std::uint32_t uiObjFlags = 0;
    if (!NSBReadU32(kStream, uiObjFlags)) {
        return false;
    }
    m_usObjTextureFlags = static_cast<std::uint16_t>(uiObjFlags);
    return true;
}

bool NSBTextureStage::SetupD3DTextureStage(NiD3DTextureStage& kStage) const {
    kStage.SetStage(m_uiStage);
    kStage.SetTextureFlags(m_uiTextureFlags);
    kStage.SetTextureTransformFlags(m_uiTextureTransformFlags, m_spGlobalName.get());
    kStage.SetObjTextureFlags(m_usObjTextureFlags);
    NiD3DTextureStageGroup* pkGroup = kStage.GetTextureStageGroup();
    const bool bStageStates = m_spTextureStageGroup && m_spTextureStageGroup->GetStateCount() > 0;
    const bool bSamplers = m_spSamplerStageGroup && m_spSamplerStageGroup->GetStateCount() > 0;
    if ((bStageStates || bSamplers) && !pkGroup) {
        return false;
    }
    if ((bStageStates && !m_spTextureStageGroup->SetupTextureStageGroup(*pkGroup)) ||
        (bSamplers && !m_spSamplerStageGroup->SetupSamplerGroup(*pkGroup))) {
        // Nothing half set stays behind.
        pkGroup->RemoveAllStageStates();
        pkGroup->RemoveAllSamplerStates();
        return false;
    }
    D3DMATRIX kMatrix;
    std::memcpy(kMatrix.m, m_afTextureTransform, sizeof(kMatrix.m));
    kStage.SetTextureTransformation(kMatrix);
    return true;
}

bool NSBTextureStage::ConvertStageState(std::uint32_t uiState, std::uint32_t& uiD3DState) {
    if (uiState >= CountOf(kauiStageStates)) {
        return false;
    }
    uiD3DState = kauiStageStates[uiState];
    return true;
}

bool NSBTextureStage::ConvertStageStateValue(std::uint32_t uiState, std::uint32_t uiValue,
                                             std::uint32_t& uiD3DValue) {
    if (uiState == TSS_COLOROP || uiState == TSS_ALPHAOP) {
        return ConvertTextureOp(uiValue, uiD3DValue);
    }
    if (uiState <= TSS_RESULTARG) {
        return ConvertTextureArg(uiValue, uiD3DValue);
    }
    if (uiState >= TSS_BUMPENVMAT00 && uiState <= TSS_BUMPENVLOFFSET) {
        uiD3DValue = uiValue;
        return true;
    }
    if (uiState == TSS_TEXCOORDINDEX) {
        return ConvertTexCoordIndex(uiValue, uiD3DValue);
    }
    if (uiState == TSS_TEXTURETRANSFORMFLAGS) {
        return ConvertTextureTransformFlags(uiValue, uiD3DValue);
    }
    return false;
}

bool NSBTextureStage::ConvertTextureOp(std::uint32_t uiValue, std::uint32_t& uiD3DValue) {
    if (uiValue > TOP_LERP) {
        return false;
    }
    uiD3DValue = uiValue + 1;
    return true;
}

// ConvertTextureArg
//   A selector past TA_TFACTOR has no Direct3D argument and fails like the value for none.
bool NSBTextureStage::ConvertTextureArg(std::uint32_t uiValue, std::uint32_t& uiD3DValue) {
    const std::uint32_t uiSelector = uiValue & TA_SELECTOR_MASK;
    if (uiValue == NO_VALUE || uiSelector >= CountOf(kauiTextureArgs)) {
        return false;
    }
    uiD3DValue = kauiTextureArgs[uiSelector];
    if (uiValue & TA_ALPHAREPLICATE) {
        uiD3DValue |= D3DTA_ALPHAREPLICATE;
    }
    if (uiValue & TA_COMPLEMENT) {
        uiD3DValue |= D3DTA_COMPLEMENT;
    }
    return true;
}

bool NSBTextureStage::ConvertTexCoordIndex(std::uint32_t uiValue, std::uint32_t& uiD3DValue) {
    const std::uint32_t uiGeneration = uiValue >> 28;
    uiD3DValue = uiValue & TCI_SET_MASK;
    if (uiGeneration < CountOf(kauiTexCoordGeneration)) {
        uiD3DValue |= kauiTexCoordGeneration[uiGeneration];
    }
    return true;
}

// ConvertTextureTransformFlags
//   TTFF_DISABLE, TTFF_COUNT1 ... TTFF_COUNT4 and TTFF_PROJECTED have the Direct3D numbers.
bool NSBTextureStage::ConvertTextureTransformFlags(std::uint32_t uiValue,
                                                   std::uint32_t& uiD3DValue) {
    const std::uint32_t uiCount = uiValue & ~static_cast<std::uint32_t>(D3DTTFF_PROJECTED);
    if (uiCount > D3DTTFF_COUNT4) {
        uiD3DValue = 0;
        return false;
    }
    uiD3DValue = uiValue;
    return true;
}

bool NSBTextureStage::ConvertSamplerValue(std::uint32_t uiState, std::uint32_t uiValue,
                                          std::uint32_t& uiD3DValue) {
    if (uiState <= TSAMP_ADDRESSW) {
        return ConvertTextureAddress(uiValue, uiD3DValue);
    }
    if (uiState >= TSAMP_MAGFILTER && uiState <= TSAMP_MIPFILTER) {
        return ConvertTextureFilter(uiValue, uiD3DValue);
    }
    if (uiState == TSAMP_BORDERCOLOR ||
        (uiState >= TSAMP_MIPMAPLODBIAS && uiState <= TSAMP_DMAPOFFSET)) {
        uiD3DValue = uiValue;
        return true;
    }
    return false;
}

bool NSBTextureStage::ConvertTextureAddress(std::uint32_t uiValue, std::uint32_t& uiD3DValue) {
    if (uiValue > TADDR_MIRRORONCE) {
        return false;
    }
    uiD3DValue = uiValue + D3DTADDRESS_WRAP;
    return true;
}

bool NSBTextureStage::ConvertTextureFilter(std::uint32_t uiValue, std::uint32_t& uiD3DValue) {
    if (uiValue >= CountOf(kauiTextureFilters)) {
        return false;
    }
    uiD3DValue = kauiTextureFilters[uiValue];
    return true;
}
