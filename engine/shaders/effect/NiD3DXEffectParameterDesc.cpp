/*
 * Resets the parameter records to their empty state and derives, from a vector's or array's shape,
 * the type and byte size of its value. A Clear runs ClearBase first and then restores the defaults
 * its own fields are declared with; the kind set by the constructor is left alone, so one record
 * can be refilled for parameter after parameter. A field not reset here would carry its value over
 * from the previous parameter. The shape queries just read the row, column and colour fields, so
 * their answers mean something once those are filled in.
 */
#include "engine/shaders/effect/NiD3DXEffectParameterDesc.h"

#include <algorithm>
#include <iterator>

void NiD3DXEffectParameterMatrixDesc::Clear() {
    ClearBase();
    std::fill(std::begin(m_afInitValue), std::end(m_afInitValue), 0.0f);
    m_uiNumRows = 0;
    m_uiNumCols = 0;
    m_bHidden = false;
}

void NiD3DXEffectParameterVectorDesc::Clear() {
    ClearBase();
    std::fill(std::begin(m_afInitValue), std::end(m_afInitValue), 0.0f);
    std::fill(std::begin(m_afMaxValue), std::end(m_afMaxValue), 0.0f);
    std::fill(std::begin(m_afMinValue), std::end(m_afMinValue), 0.0f);
    m_uiNumRows = 0;
    m_uiNumCols = 0;
    m_uiNumAtomicElements = 0;
    m_bHidden = false;
    m_bColor = false;
}

// Tests m_uiNumAtomicElements, not m_uiNumCols, so the two must be filled in together. One row of
// 3 answers TYPE_POINT3; a cleared record has 0 rows and answers TYPE_POINT4.
std::uint32_t NiD3DXEffectParameterVectorDesc::GetVectorType() const {
    if (m_uiNumRows == 1 && m_uiNumAtomicElements == 2) {
        return TYPE_POINT2;
    }
    if (m_uiNumRows == 1 && m_uiNumAtomicElements == 3) {
        return TYPE_POINT3;
    }
    return TYPE_POINT4;
}

void NiD3DXEffectParameterFloatDesc::Clear() {
    ClearBase();
    m_fInitValue = 0.0f;
    m_fMaxValue = 0.0f;
    m_fMinValue = 0.0f;
    m_bHidden = false;
}

void NiD3DXEffectParameterBooleanDesc::Clear() {
    ClearBase();
    m_bInitValue = false;
    m_bHidden = false;
}

void NiD3DXEffectParameterIntegerDesc::Clear() {
    ClearBase();
    m_iInitValue = 0;
    m_iMaxValue = 0;
    m_iMinValue = 0;
    m_bHidden = false;
}

void NiD3DXEffectParameterTextureDesc::Clear() {
    ClearBase();
    m_spTexture.Reset();
    m_bHidden = false;
    m_uiTextureType = TT_OTHER;
    m_pcTextureName = nullptr;
    m_pcTextureFunction = nullptr;
    m_pcTextureTarget = nullptr;
    m_iWidth = -1;
    m_iHeight = -1;
    m_iDepth = -1;
    m_pcTextureMap = nullptr;
    // -1 stands for "no index given"; 0 would be a valid map index.
    m_iTextureMapIndex = -1;
    m_uiObjectType = 0;
    m_uiObjectIndex = 0;
}

void NiD3DXEffectParameterPredefinedDesc::Clear() {
    ClearBase();
    m_pcPredefined = nullptr;
    m_uiMapping = 0;
    m_uiArrayCount = 0;
    m_uiTextureMapIndex = 0;
}

void NiD3DXEffectParameterObjectDesc::Clear() {
    ClearBase();
    m_uiMapping = 0;
    m_uiObjectType = 0;
    m_uiObjectIndex = 0;
}

void NiD3DXEffectParameterArrayDesc::Clear() {
    ClearBase();
    std::fill(std::begin(m_afInitValue), std::end(m_afInitValue), 0.0f);
    std::fill(std::begin(m_afMaxValue), std::end(m_afMaxValue), 0.0f);
    std::fill(std::begin(m_afMinValue), std::end(m_afMinValue), 0.0f);
    std::fill(std::begin(m_afScratch), std::end(m_afScratch), 0.0f);
    m_uiNumRows = 0;
    m_uiNumCols = 0;
    m_uiNumElements = 0;
    m_bHidden = false;
    m_bColor = false;
}

std::uint32_t NiD3DXEffectParameterArrayDesc::GetElementType() const {
    if (m_uiNumRows != 1) {
        return TYPE_POINT4;
    }
    switch (m_uiNumCols) {
    case 1:
        return TYPE_FLOAT;
    case 2:
        return TYPE_POINT2;
    case 3:
        return TYPE_POINT3;
    default:
        // The colour flag counts only here: a flagged array of 3 columns is still TYPE_POINT3.
        return m_bColor ? TYPE_COLOR : TYPE_POINT4;
    }
}

// The branches run parallel to GetElementType, so change the two together. Colour makes no
// difference, as both four-float types take 16 bytes.
std::uint32_t NiD3DXEffectParameterArrayDesc::GetElementSize() const {
    if (m_uiNumRows != 1) {
        return 16;
    }
    switch (m_uiNumCols) {
    case 1:
        return 4;
    case 2:
        return 8;
    case 3:
        return 12;
    default:
        return 16;
    }
}
