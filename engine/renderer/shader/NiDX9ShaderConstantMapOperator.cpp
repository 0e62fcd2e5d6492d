// The operator entries of the Direct3D 9 constant map: two other entries of the map fetched
// into the operand slots by their kinds, combined by multiply, divide, add or subtract, and
// the result uploaded (NiD3DShaderOperands.h).

#include <cstring>

#include "engine/renderer/shader/NiD3DShaderOperands.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

} // namespace

// Evaluates a predefined entry into operand slot uiSlot and returns its value type, which
// UploadOperatorResult later needs. A key without a predefined mapping yields type 0, though
// ComputeDefinedValue still runs and may fill the slot.
std::uint32_t NiDX9ShaderConstantMap::FetchDefinedOperand(
    std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkOperand,
    const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects) const {
    NiD3DShaderOperandSlot& kSlot = *GetOperandSlot(uiSlot);
    std::uint32_t uiId = 0;
    std::uint32_t uiRegisters = 0;
    const std::uint32_t uiType = LookUpPredefinedMapping(pkOperand->GetKey(), uiId, uiRegisters)
                                     ? PredefinedType(uiId, uiRegisters)
                                     : 0;
    // The working matrix starts as a copy of the slot's matrix, while the slot's vector is passed
    // directly. A vector result is therefore already in place afterwards, and only a matrix result
    // has to be copied back.
    D3DXMATRIX kMatrix(kSlot.m_afMatrix);
    const DefinedValue eValue = ComputeDefinedValue(uiId, pkOperand, pkGeometry, pkSkin, pkState,
                                                    pkEffects, kMatrix, kSlot.m_afVector);
    if (eValue == DEFINED_VALUE_MATRIX) {
        std::memcpy(kSlot.m_afMatrix, static_cast<const float*>(kMatrix), sizeof(kSlot.m_afMatrix));
    } else if (eValue == DEFINED_VALUE_ENTRY_DATA && pkOperand->GetDataSource() &&
               pkOperand->GetDataSize() >= sizeof(kSlot.m_afVector)) {
        // Entry data replaces the slot's vector only when it is at least as large as the whole
        // vector, so this copy never reads past a shorter source.
        std::memcpy(kSlot.m_afVector, pkOperand->GetDataSource(), sizeof(kSlot.m_afVector));
    }
    return uiType;
}

// Each operand's index is also its slot number, which keeps the order that divide and subtract
// depend on. The transform, the bound and the last argument are not used.
std::uint32_t NiDX9ShaderConstantMap::SetOperatorConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance* pkSkin, const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
    const NiTransform&, const NiBound&, std::uint32_t) {
    NiD3DShaderConstantMapEntry* apkOperands[2] = {};
    if (!FetchOperatorEntries(*this, *pkEntry, apkOperands)) {
        return RESULT_NOTHING;
    }
    std::uint32_t auiTypes[2] = {};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        const NiD3DShaderConstantMapEntry* pkOperand = apkOperands[ui];
        // This type stands only for the kinds that the switch does not fetch; the other cases
        // overwrite it.
        auiTypes[ui] = pkOperand->GetAttributeType();
        switch (pkOperand->GetMapping()) {
        case Entry::MAPPING_DEFINED:
            auiTypes[ui] =
                FetchDefinedOperand(ui, pkOperand, pkGeometry, pkSkin, pkState, pkEffects);
            break;
        case Entry::MAPPING_GLOBAL:
        case Entry::MAPPING_CONSTANT:
            auiTypes[ui] = FetchOperandData(ui, pkOperand);
            break;
        case Entry::MAPPING_ATTRIBUTE:
            auiTypes[ui] = FetchOperandAttribute(ui, pkOperand, pkGeometry);
            break;
        default:
            // Object and operator operands use what the slot holds.
            break;
        }
    }
    return UploadOperatorResult(pkProgram, pkEntry, auiTypes);
}
