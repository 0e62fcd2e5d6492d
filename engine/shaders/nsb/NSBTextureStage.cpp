#include "engine/shaders/nsb/NSBTextureStage.h"

#include <cstring>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/shaders/nsb/NSBFile.h"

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
