#include <new>

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// CopyTransform
//   A new transform built from pkSource's fields (its matrix computed), or null for null.
NiTextureTransform* CopyTransform(const NiTextureTransform* pkSource) {
    if (!pkSource) {
        return nullptr;
    }
    return new (std::nothrow)
        NiTextureTransform(pkSource->GetTranslate(), pkSource->GetRotate(), pkSource->GetScale(),
                           pkSource->GetCenter(), pkSource->GetTransformMethod());
}

} // namespace

NiTexturingProperty::Map::Map()
    : m_eClampMode(WRAP_S_WRAP_T), m_eFilterMode(FILTER_BILERP), m_uiIndex(0) {}

NiTexturingProperty::Map::Map(NiTexture* pkTexture, std::uint32_t uiIndex, ClampMode eClampMode,
                              FilterMode eFilterMode, NiTextureTransform* pkTransform)
    : m_spTexture(pkTexture), m_eClampMode(eClampMode), m_eFilterMode(eFilterMode),
      m_uiIndex(uiIndex), m_spTransform(pkTransform) {}

NiTexturingProperty::Map::Map(const Map& kMap)
    : m_spTexture(kMap.m_spTexture), m_eClampMode(kMap.m_eClampMode),
      m_eFilterMode(kMap.m_eFilterMode), m_uiIndex(kMap.m_uiIndex),
      m_spTransform(CopyTransform(kMap.m_spTransform.get())) {}

NiTexturingProperty::Map::~Map() = default;

void NiTexturingProperty::Map::LoadBinary(NiObjectStream& kStream) {
    kStream.ReadLinkID();
    std::uint32_t uiValue = 0;
    kStream.LoadBinary(uiValue);
    m_eClampMode = static_cast<ClampMode>(uiValue);
    kStream.LoadBinary(uiValue);
    m_eFilterMode = static_cast<FilterMode>(uiValue);
    kStream.LoadBinary(m_uiIndex);

    if (kStream.GetFileVersion() < OLD_MAP_FIELDS_VERSION) {
        std::uint16_t usDropped = 0;
        kStream.LoadBinary(usDropped);
        kStream.LoadBinary(usDropped);
    }

    if (kStream.GetFileVersion() >= TRANSFORM_VERSION) {
        std::uint8_t ucHasTransform = 0;
        kStream.LoadBinary(ucHasTransform);
        if (ucHasTransform == 1) {
            NiTextureTransform* pkTransform = new (std::nothrow) NiTextureTransform;
            if (!pkTransform) {
                // The transform's bytes cannot be skipped without it.
                kStream.SetReadFailed();
                return;
            }
            pkTransform->LoadBinary(kStream);
            m_spTransform.reset(pkTransform);
        }
    }
}

void NiTexturingProperty::Map::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveLinkID(m_spTexture);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eClampMode));
    kStream.SaveBinary(static_cast<std::uint32_t>(m_eFilterMode));
    kStream.SaveBinary(m_uiIndex);
    kStream.SaveBool(m_spTransform != nullptr);
    if (m_spTransform) {
        m_spTransform->SaveBinary(kStream);
    }
}

bool NiTexturingProperty::Map::IsEqual(const Map* pkOther) const {
    if (!pkOther) {
        return false;
    }
    if (m_spTexture || pkOther->m_spTexture) {
        if (!m_spTexture || !pkOther->m_spTexture || !m_spTexture->IsEqual(pkOther->m_spTexture)) {
            return false;
        }
    }
    if (m_eClampMode != pkOther->m_eClampMode || m_eFilterMode != pkOther->m_eFilterMode ||
        m_uiIndex != pkOther->m_uiIndex) {
        return false;
    }
    if (m_spTransform || pkOther->m_spTransform) {
        return m_spTransform && pkOther->m_spTransform &&
               !(*m_spTransform != *pkOther->m_spTransform);
    }
    return true;
}

NiTexturingProperty::Map* NiTexturingProperty::Map::Duplicate() const {
    return new (std::nothrow) Map(*this);
}

void NiTexturingProperty::Map::SetTextureTransform(NiTextureTransform* pkTransform) {
    if (pkTransform != m_spTransform.get()) {
        m_spTransform.reset(pkTransform);
    }
}

NiTexturingProperty::BumpMap::BumpMap()
    : m_fLumaScale(1.0f), m_fLumaOffset(0.0f), m_fBumpMat00(0.5f), m_fBumpMat01(0.0f),
      m_fBumpMat10(0.0f), m_fBumpMat11(0.5f) {}

NiTexturingProperty::BumpMap::BumpMap(NiTexture* pkTexture, std::uint32_t uiIndex,
                                      ClampMode eClampMode, FilterMode eFilterMode,
                                      NiTextureTransform* pkTransform, float fLumaScale,
                                      float fLumaOffset, float fBumpMat00, float fBumpMat01,
                                      float fBumpMat10, float fBumpMat11)
    : Map(pkTexture, uiIndex, eClampMode, eFilterMode, pkTransform), m_fLumaScale(fLumaScale),
      m_fLumaOffset(fLumaOffset), m_fBumpMat00(fBumpMat00), m_fBumpMat01(fBumpMat01),
      m_fBumpMat10(fBumpMat10), m_fBumpMat11(fBumpMat11) {}

NiTexturingProperty::BumpMap::BumpMap(const BumpMap& kMap)
    : Map(kMap), m_fLumaScale(kMap.m_fLumaScale), m_fLumaOffset(kMap.m_fLumaOffset),
      m_fBumpMat00(kMap.m_fBumpMat00), m_fBumpMat01(kMap.m_fBumpMat01),
      m_fBumpMat10(kMap.m_fBumpMat10), m_fBumpMat11(kMap.m_fBumpMat11) {}

void NiTexturingProperty::BumpMap::LoadBinary(NiObjectStream& kStream) {
    Map::LoadBinary(kStream);
    kStream.LoadBinary(m_fLumaScale);
    kStream.LoadBinary(m_fLumaOffset);
    kStream.LoadBinary(m_fBumpMat00);
    kStream.LoadBinary(m_fBumpMat01);
    kStream.LoadBinary(m_fBumpMat10);
    kStream.LoadBinary(m_fBumpMat11);
}

void NiTexturingProperty::BumpMap::SaveBinary(NiObjectStream& kStream) const {
    Map::SaveBinary(kStream);
    kStream.SaveBinary(m_fLumaScale);
    kStream.SaveBinary(m_fLumaOffset);
    kStream.SaveBinary(m_fBumpMat00);
    kStream.SaveBinary(m_fBumpMat01);
    kStream.SaveBinary(m_fBumpMat10);
    kStream.SaveBinary(m_fBumpMat11);
}

bool NiTexturingProperty::BumpMap::IsEqual(const Map* pkOther) const {
    const BumpMap* pkBump = dynamic_cast<const BumpMap*>(pkOther);
    return pkBump && Map::IsEqual(pkOther) && m_fLumaScale == pkBump->m_fLumaScale &&
           m_fLumaOffset == pkBump->m_fLumaOffset && m_fBumpMat00 == pkBump->m_fBumpMat00 &&
           m_fBumpMat01 == pkBump->m_fBumpMat01 && m_fBumpMat10 == pkBump->m_fBumpMat10 &&
           m_fBumpMat11 == pkBump->m_fBumpMat11;
}

NiTexturingProperty::Map* NiTexturingProperty::BumpMap::Duplicate() const {
    return new (std::nothrow) BumpMap(*this);
}

NiTexturingProperty::ShaderMap::ShaderMap() : m_uiID(0) {}

NiTexturingProperty::ShaderMap::ShaderMap(NiTexture* pkTexture, std::uint32_t uiIndex,
                                          ClampMode eClampMode, FilterMode eFilterMode,
                                          std::uint32_t uiID)
    : Map(pkTexture, uiIndex, eClampMode, eFilterMode, nullptr), m_uiID(uiID) {}

NiTexturingProperty::ShaderMap::ShaderMap(const ShaderMap& kMap) : Map(kMap), m_uiID(kMap.m_uiID) {}

void NiTexturingProperty::ShaderMap::LoadBinary(NiObjectStream& kStream) {
    Map::LoadBinary(kStream);
    kStream.LoadBinary(m_uiID);
}

void NiTexturingProperty::ShaderMap::SaveBinary(NiObjectStream& kStream) const {
    Map::SaveBinary(kStream);
    kStream.SaveBinary(m_uiID);
}

bool NiTexturingProperty::ShaderMap::IsEqual(const Map* pkOther) const {
    const ShaderMap* pkShader = dynamic_cast<const ShaderMap*>(pkOther);
    return pkShader && Map::IsEqual(pkOther) && m_uiID == pkShader->m_uiID;
}

NiTexturingProperty::Map* NiTexturingProperty::ShaderMap::Duplicate() const {
    return new (std::nothrow) ShaderMap(*this);
}
