// The operator entries of the Direct3D 9 constant map: two other entries of the map fetched
// into the operand slots, combined by multiply, divide, add or subtract, and the result
// uploaded.

#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderOperands.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// The scratch results of an operator.
D3DXMATRIX g_kOperatorMatrix;
D3DXVECTOR4 g_kOperatorVector;

// What an operand type stands for in the operator table.
enum OperandClass { OPERAND_OTHER, OPERAND_SCALAR, OPERAND_VECTOR, OPERAND_MATRIX };

// ClassOf
//   Scalar for unsigned ints and floats, vector for four floats and colours, matrix for 4x4
//   matrices; other for the rest.
OperandClass ClassOf(std::uint32_t uiType) {
    switch (uiType) {
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
        return OPERAND_SCALAR;
    case Entry::ATTRIB_TYPE_POINT4:
    case Entry::ATTRIB_TYPE_COLOR:
        return OPERAND_VECTOR;
    case Entry::ATTRIB_TYPE_MATRIX4:
        return OPERAND_MATRIX;
    default:
        return OPERAND_OTHER;
    }
}

// What an operator produced.
enum OperatorResult { OPERATOR_RESULT_NONE, OPERATOR_RESULT_MATRIX, OPERATOR_RESULT_VECTOR };

// Evaluate
//   The operator applied to slots A and B of the given classes, into the scratch results.
OperatorResult Evaluate(std::uint32_t uiOperator, OperandClass eA, OperandClass eB,
                        const NiD3DShaderOperandSlot& kA, const NiD3DShaderOperandSlot& kB) {
    const D3DXMATRIX kMatrixA(kA.m_afMatrix);
    const D3DXMATRIX kMatrixB(kB.m_afMatrix);
    const D3DXVECTOR4 kVectorA(kA.m_afVector);
    const D3DXVECTOR4 kVectorB(kB.m_afVector);
    const float fScalarA = kA.m_afVector[0];
    const float fScalarB = kB.m_afVector[0];
    float* pfOut = g_kOperatorVector;

    switch (uiOperator) {
    case Map::OPERATOR_MULTIPLY:
        if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR) {
            for (unsigned int ui = 0; ui < 16; ui++) {
                static_cast<float*>(g_kOperatorMatrix)[ui] = kA.m_afMatrix[ui] * fScalarB;
            }
            return OPERATOR_RESULT_MATRIX;
        }
        if (eA == OPERAND_MATRIX && eB == OPERAND_VECTOR) {
            D3DXVec4Transform(&g_kOperatorVector, &kVectorB, &kMatrixA);
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_MATRIX && eB == OPERAND_MATRIX) {
            D3DXMatrixMultiply(&g_kOperatorMatrix, &kMatrixA, &kMatrixB);
            return OPERATOR_RESULT_MATRIX;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] * fScalarB;
            }
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] * kB.m_afVector[ui];
            }
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_MATRIX) {
            D3DXVec4Transform(&g_kOperatorVector, &kVectorA, &kMatrixB);
            return OPERATOR_RESULT_VECTOR;
        }
        return OPERATOR_RESULT_NONE;
    case Map::OPERATOR_DIVIDE:
        if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR) {
            const float fInverse = 1.0f / fScalarB;
            for (unsigned int ui = 0; ui < 16; ui++) {
                static_cast<float*>(g_kOperatorMatrix)[ui] = kA.m_afMatrix[ui] * fInverse;
            }
            return OPERATOR_RESULT_MATRIX;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR) {
            const float fInverse = 1.0f / fScalarB;
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] * fInverse;
            }
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] / kB.m_afVector[ui];
            }
            return OPERATOR_RESULT_VECTOR;
        }
        return OPERATOR_RESULT_NONE;
    case Map::OPERATOR_ADD:
    case Map::OPERATOR_SUBTRACT: {
        const float fSign = uiOperator == Map::OPERATOR_ADD ? 1.0f : -1.0f;
        if ((eA == OPERAND_SCALAR && eB == OPERAND_SCALAR) ||
            (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR)) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] + fSign * kB.m_afVector[ui];
            }
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_SCALAR && eB == OPERAND_VECTOR) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = fScalarA + fSign * kB.m_afVector[ui];
            }
            return OPERATOR_RESULT_VECTOR;
        }
        if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR) {
            for (unsigned int ui = 0; ui < 4; ui++) {
                pfOut[ui] = kA.m_afVector[ui] + fSign * fScalarB;
            }
            return OPERATOR_RESULT_VECTOR;
        }
        return OPERATOR_RESULT_NONE;
    }
    default:
        return OPERATOR_RESULT_NONE;
    }
}

} // namespace

std::uint32_t NiDX9ShaderConstantMap::SetOperatorConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance* pkSkin, const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
    const NiTransform&, const NiBound&, std::uint32_t) {
    const std::uint32_t uiWord = pkEntry->GetExtra();
    NiD3DShaderConstantMapEntry* apkOperands[2] = {
        GetEntryAtIndex(uiWord & OPERATOR_ENTRY_A_MASK),
        GetEntryAtIndex((uiWord & OPERATOR_ENTRY_B_MASK) >> OPERATOR_ENTRY_B_SHIFT)};
    if (!apkOperands[0] || !apkOperands[1]) {
        NiShaderFactory::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return RESULT_NOTHING;
    }

    std::uint32_t auiTypes[2] = {};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiD3DShaderConstantMapEntry* pkOperand = apkOperands[ui];
        NiD3DShaderOperandSlot& kSlot = *GetOperandSlot(ui);
        auiTypes[ui] = pkOperand->GetAttributeType();
        switch (pkOperand->GetMapping()) {
        case Entry::MAPPING_DEFINED: {
            std::uint32_t uiId = 0;
            std::uint32_t uiRegisters = 0;
            auiTypes[ui] = LookUpPredefinedMapping(pkOperand->GetKey(), uiId, uiRegisters)
                               ? PredefinedType(uiId, uiRegisters)
                               : 0;
            D3DXMATRIX kMatrix(kSlot.m_afMatrix);
            const DefinedValue eValue = ComputeDefinedValue(
                uiId, pkOperand, pkGeometry, pkSkin, pkState, pkEffects, kMatrix, kSlot.m_afVector);
            if (eValue == DEFINED_VALUE_MATRIX) {
                std::memcpy(kSlot.m_afMatrix, static_cast<const float*>(kMatrix),
                            sizeof(kSlot.m_afMatrix));
            } else if (eValue == DEFINED_VALUE_ENTRY_DATA && pkOperand->GetDataSource() &&
                       pkOperand->GetDataSize() >= sizeof(kSlot.m_afVector)) {
                std::memcpy(kSlot.m_afVector, pkOperand->GetDataSource(), sizeof(kSlot.m_afVector));
            }
            break;
        }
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
    if (auiTypes[0] == 0 || auiTypes[1] == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return RESULT_NOTHING;
    }

    const OperatorResult eResult =
        Evaluate((uiWord & OPERATOR_MASK) >> OPERATOR_SHIFT, ClassOf(auiTypes[0]),
                 ClassOf(auiTypes[1]), *GetOperandSlot(0), *GetOperandSlot(1));
    const void* pvValue = nullptr;
    if (eResult == OPERATOR_RESULT_MATRIX) {
        if (uiWord & OPERATOR_INVERSE) {
            D3DXMatrixInverse(&g_kOperatorMatrix, nullptr, &g_kOperatorMatrix);
        }
        if (uiWord & OPERATOR_TRANSPOSE) {
            D3DXMatrixTranspose(&g_kOperatorMatrix, &g_kOperatorMatrix);
        }
        pvValue = &g_kOperatorMatrix;
    } else if (eResult == OPERATOR_RESULT_VECTOR) {
        pvValue = &g_kOperatorVector;
    } else {
        return RESULT_NOTHING;
    }
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, 0) ? RESULT_OK
                                                                          : RESULT_SET_FAILED;
}
