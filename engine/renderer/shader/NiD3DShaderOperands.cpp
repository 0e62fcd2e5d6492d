/*
 * Works out constants that combine two other map entries and sends the result to a shader program.
 * FetchOperatorEntries finds the two operand entries, then a fetch per operand fills slot 0 for A
 * and slot 1 for B and hands back a type code. UploadOperatorResult takes both codes, has
 * EvaluateOperator classify them and pick the arithmetic, and passes the result to the program.
 * The slots hold bare floats with no record of their type, so the codes must come from the fetches
 * that last filled them. Both fetches have to come before the evaluation, and the result has to be
 * used before the next one.
 */
#include "engine/renderer/shader/NiD3DShaderOperands.h"

#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// Values stay here between calls, which is why a fetch that finds no extra data can still let the
// operator run on the earlier contents.
NiD3DShaderOperandSlot g_akSlots[NI_D3D_SHADER_OPERAND_SLOTS] = {};

// The scratch results of an operator.
D3DXMATRIX g_kOperatorMatrix;
// EvaluateOperator returns the address of this vector or of the matrix above, so a caller that
// needs the result beyond the next evaluation must copy it.
D3DXVECTOR4 g_kOperatorVector;

// VectorWords
//   The words a vector type fills in the vector slot; 0 for a type that is no vector.
std::uint32_t VectorWords(std::uint32_t uiType) {
    // The count doubles as the size check in FetchOperandData: three words for a POINT3 mean that
    // at least 12 bytes of source are required.
    switch (uiType) {
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
        return 1;
    case Entry::ATTRIB_TYPE_POINT2:
        return 2;
    case Entry::ATTRIB_TYPE_POINT3:
        return 3;
    case Entry::ATTRIB_TYPE_POINT4:
    case Entry::ATTRIB_TYPE_COLOR:
        return 4;
    default:
        return 0;
    }
}

// HasSlotForm
//   Whether values of the type go into an operand slot.
bool HasSlotForm(std::uint32_t uiType) {
    return VectorWords(uiType) != 0 || uiType == Entry::ATTRIB_TYPE_MATRIX3 ||
           uiType == Entry::ATTRIB_TYPE_MATRIX4;
}

// StoreVector
//   uiWords values into the vector slot; an unsigned int is converted to float.
void StoreVector(NiD3DShaderOperandSlot& kSlot, std::uint32_t uiType, const void* pvValue,
                 std::uint32_t uiWords) {
    // An integer has to be converted by value, since copying its bits would make 2 a tiny denormal
    // instead of 2.0f. Only the first component is written, and the other three keep what they
    // held.
    if (uiType == Entry::ATTRIB_TYPE_UNSIGNEDINT) {
        std::uint32_t uiValue;
        std::memcpy(&uiValue, pvValue, sizeof(uiValue));
        kSlot.m_afVector[0] = static_cast<float>(uiValue);
        return;
    }
    std::memcpy(kSlot.m_afVector, pvValue, uiWords * 4);
}

// StoreMatrix3
//   Rows of three floats, uiSourceStride floats apart, into the matrix slot as a 4x4 matrix
//   with 0 in the fourth column and (0, 0, 0, 1) as the fourth row.
void StoreMatrix3(NiD3DShaderOperandSlot& kSlot, const float* pfRows,
                  std::uint32_t uiSourceStride) {
    // Clearing first supplies the zeros at indices 3, 7, 11 and 12 to 14, which the row copies
    // never touch. Target rows start at 0, 4 and 8; source rows start at 0, 3 and 6 for a stride
    // of 3, or at 0, 4 and 8 for a stride of 4.
    std::memset(kSlot.m_afMatrix, 0, sizeof(kSlot.m_afMatrix));
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        std::memcpy(&kSlot.m_afMatrix[uiRow * 4], pfRows + uiRow * uiSourceStride,
                    3 * sizeof(float));
    }
    kSlot.m_afMatrix[15] = 1.0f;
}

// What an operand type stands for in the operator table.
enum OperandClass { OPERAND_OTHER, OPERAND_SCALAR, OPERAND_VECTOR, OPERAND_MATRIX };

// ClassOf
//   Scalar for unsigned ints and floats, vector for four floats and colours, matrix for 4x4
//   matrices; other for the rest.
OperandClass ClassOf(std::uint32_t uiType) {
    // POINT2, POINT3 and MATRIX3 can be fetched into a slot but fall into the other class here, so
    // an operator given one of them produces no result.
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

// ScaleMatrix
//   A's matrix times a scalar into the result matrix.
OperatorResult ScaleMatrix(const NiD3DShaderOperandSlot& kA, float fScale) {
    for (unsigned int ui = 0; ui < 16; ui++) {
        static_cast<float*>(g_kOperatorMatrix)[ui] = kA.m_afMatrix[ui] * fScale;
    }
    return OPERATOR_RESULT_MATRIX;
}

// ScaleVector
//   A's vector times a scalar into the result vector.
OperatorResult ScaleVector(const NiD3DShaderOperandSlot& kA, float fScale) {
    float* pfOut = g_kOperatorVector;
    for (unsigned int ui = 0; ui < 4; ui++) {
        pfOut[ui] = kA.m_afVector[ui] * fScale;
    }
    return OPERATOR_RESULT_VECTOR;
}

// Multiply
//   A x B for the combinations of the multiply operator.
OperatorResult Multiply(OperandClass eA, OperandClass eB, const NiD3DShaderOperandSlot& kA,
                        const NiD3DShaderOperandSlot& kB) {
    // Operand order matters: a scalar is accepted only as B. Scalar by matrix, scalar by vector
    // and scalar by scalar all reach the final return and give no result.
    if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR) {
        return ScaleMatrix(kA, kB.m_afVector[0]);
    }
    if (eA == OPERAND_MATRIX && eB == OPERAND_VECTOR) {
        const D3DXMATRIX kMatrixA(kA.m_afMatrix);
        const D3DXVECTOR4 kVectorB(kB.m_afVector);
        // D3DXVec4Transform takes the vector as a row and multiplies it from the left, so matrix
        // by vector yields the same four floats as vector by matrix with the same values.
        D3DXVec4Transform(&g_kOperatorVector, &kVectorB, &kMatrixA);
        return OPERATOR_RESULT_VECTOR;
    }
    if (eA == OPERAND_MATRIX && eB == OPERAND_MATRIX) {
        const D3DXMATRIX kMatrixA(kA.m_afMatrix);
        const D3DXMATRIX kMatrixB(kB.m_afMatrix);
        // With row vectors this product applies A first and B second, so swapping the operand
        // entries changes the result.
        D3DXMatrixMultiply(&g_kOperatorMatrix, &kMatrixA, &kMatrixB);
        return OPERATOR_RESULT_MATRIX;
    }
    if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR) {
        return ScaleVector(kA, kB.m_afVector[0]);
    }
    // Two vectors multiply component by component, not as a dot product: (1, 2, 3, 4) by (2, 2, 0,
    // 1) gives (2, 4, 0, 4).
    if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR) {
        float* pfOut = g_kOperatorVector;
        for (unsigned int ui = 0; ui < 4; ui++) {
            pfOut[ui] = kA.m_afVector[ui] * kB.m_afVector[ui];
        }
        return OPERATOR_RESULT_VECTOR;
    }
    if (eA == OPERAND_VECTOR && eB == OPERAND_MATRIX) {
        const D3DXVECTOR4 kVectorA(kA.m_afVector);
        const D3DXMATRIX kMatrixB(kB.m_afMatrix);
        D3DXVec4Transform(&g_kOperatorVector, &kVectorA, &kMatrixB);
        return OPERATOR_RESULT_VECTOR;
    }
    return OPERATOR_RESULT_NONE;
}

// Divide
//   A / B for the combinations of the divide operator.
OperatorResult Divide(OperandClass eA, OperandClass eB, const NiD3DShaderOperandSlot& kA,
                      const NiD3DShaderOperandSlot& kB) {
    if (eA == OPERAND_MATRIX && eB == OPERAND_SCALAR) {
        // The divisor is turned into a reciprocal once and reused for the 16 elements; dividing by
        // 4 scales the matrix by 0.25.
        return ScaleMatrix(kA, 1.0f / kB.m_afVector[0]);
    }
    if (eA == OPERAND_VECTOR && eB == OPERAND_SCALAR) {
        return ScaleVector(kA, 1.0f / kB.m_afVector[0]);
    }
    if (eA == OPERAND_VECTOR && eB == OPERAND_VECTOR) {
        float* pfOut = g_kOperatorVector;
        for (unsigned int ui = 0; ui < 4; ui++) {
            pfOut[ui] = kA.m_afVector[ui] / kB.m_afVector[ui];
        }
        return OPERATOR_RESULT_VECTOR;
    }
    return OPERATOR_RESULT_NONE;
}

// AddOrSubtract
//   A + fSign x B, component by component, a scalar standing for each component.
OperatorResult AddOrSubtract(float fSign, OperandClass eA, OperandClass eB,
                             const NiD3DShaderOperandSlot& kA, const NiD3DShaderOperandSlot& kB) {
    // Matrices take no part in addition or subtraction, not even with another matrix. Past this
    // test both operands are scalars or vectors, so the vector slots hold everything the loop
    // reads.
    if (eA == OPERAND_MATRIX || eB == OPERAND_MATRIX || eA == OPERAND_OTHER ||
        eB == OPERAND_OTHER) {
        return OPERATOR_RESULT_NONE;
    }
    // Scalar with scalar goes over all four components; only the first is defined by them.
    const bool bSameClass = eA == eB;
    float* pfOut = g_kOperatorVector;
    for (unsigned int ui = 0; ui < 4; ui++) {
        // With mixed classes the scalar's first value is repeated. Vector (1, 2, 3, 4) minus
        // scalar 2 gives (-1, 0, 1, 2), and scalar 10 minus that vector gives (9, 8, 7, 6).
        const float fA = bSameClass || eA == OPERAND_VECTOR ? kA.m_afVector[ui] : kA.m_afVector[0];
        const float fB = bSameClass || eB == OPERAND_VECTOR ? kB.m_afVector[ui] : kB.m_afVector[0];
        pfOut[ui] = fA + fSign * fB;
    }
    return OPERATOR_RESULT_VECTOR;
}

} // namespace

NiD3DShaderOperandSlot* GetOperandSlot(std::uint32_t uiSlot) {
    return uiSlot < NI_D3D_SHADER_OPERAND_SLOTS ? &g_akSlots[uiSlot] : nullptr;
}

std::uint32_t FetchOperandData(std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkEntry) {
    NiD3DShaderOperandSlot* pkSlot = GetOperandSlot(uiSlot);
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    // The tests run left to right, so the entry is known to exist before its data is looked up,
    // and size and pointer are used only after the look-up succeeds.
    if (!pkSlot || !pkEntry || !GetCurrentEntryData(pkEntry, uiSize, pvData)) {
        return 0;
    }
    const std::uint32_t uiType = pkEntry->GetAttributeType();
    const std::uint32_t uiWords = VectorWords(uiType);
    if (uiWords != 0) {
        // The length is checked before anything is written, which keeps the slot's earlier
        // contents whole when the fetch fails.
        if (uiSize < uiWords * 4) {
            return 0;
        }
        StoreVector(*pkSlot, uiType, pvData, uiWords);
        return uiType;
    }
    if (uiType == Entry::ATTRIB_TYPE_MATRIX3) {
        if (uiSize < 9 * sizeof(float)) {
            return 0;
        }
        // The entry's own data is packed, nine floats with no fourth column, hence the stride of 3
        // here against 4 in FetchOperandAttribute.
        float afRows[9];
        std::memcpy(afRows, pvData, sizeof(afRows));
        StoreMatrix3(*pkSlot, afRows, 3);
        return uiType;
    }
    if (uiType == Entry::ATTRIB_TYPE_MATRIX4) {
        if (uiSize < sizeof(pkSlot->m_afMatrix)) {
            return 0;
        }
        std::memcpy(pkSlot->m_afMatrix, pvData, sizeof(pkSlot->m_afMatrix));
        return uiType;
    }
    return 0;
}

std::uint32_t FetchOperandAttribute(std::uint32_t uiSlot,
                                    const NiD3DShaderConstantMapEntry* pkEntry,
                                    const NiGeometry* pkGeometry) {
    NiD3DShaderOperandSlot* pkSlot = GetOperandSlot(uiSlot);
    // The type is tested before the geometry is consulted, because the path without extra data
    // returns the type code straight away and must not do so for a type that has no slot form.
    if (!pkSlot || !pkEntry || !HasSlotForm(pkEntry->GetAttributeType())) {
        return 0;
    }
    const std::uint32_t uiType = pkEntry->GetAttributeType();
    const NiExtraData* pkExtra = pkGeometry ? pkGeometry->GetExtraData(pkEntry->GetKey()) : nullptr;
    if (!pkExtra) {
        // Nothing to fetch: the operator goes on with what the slot holds.
        return uiType;
    }
    const void* pvValue = ConstantFromExtraData(pkEntry, pkExtra);
    if (!pvValue) {
        return 0;
    }
    const std::uint32_t uiWords = VectorWords(uiType);
    if (uiWords != 0) {
        StoreVector(*pkSlot, uiType, pvValue, uiWords);
    } else if (uiType == Entry::ATTRIB_TYPE_MATRIX3) {
        // The converted value is three rows of four.
        float afRows[12];
        // All twelve floats are copied, and the stride of 4 then steps over the fourth float of
        // each row, which StoreMatrix3 replaces with 0.
        std::memcpy(afRows, pvValue, sizeof(afRows));
        StoreMatrix3(*pkSlot, afRows, 4);
    } else {
        // HasSlotForm has already turned away other types, so only a 4x4 matrix can arrive here
        // and 16 floats are copied.
        std::memcpy(pkSlot->m_afMatrix, pvValue, sizeof(pkSlot->m_afMatrix));
    }
    return uiType;
}

bool FetchOperatorEntries(NiD3DShaderConstantMap& kMap, const NiD3DShaderConstantMapEntry& kEntry,
                          NiD3DShaderConstantMapEntry* (&apkOperands)[2]) {
    const std::uint32_t uiWord = kEntry.GetExtra();
    // One word carries both indices. A's field sits in the lowest bits and needs only its mask,
    // while B's has to be shifted down after masking.
    apkOperands[0] = kMap.GetEntryAtIndex(uiWord & Map::OPERATOR_ENTRY_A_MASK);
    apkOperands[1] =
        kMap.GetEntryAtIndex((uiWord & Map::OPERATOR_ENTRY_B_MASK) >> Map::OPERATOR_ENTRY_B_SHIFT);
    if (!apkOperands[0] || !apkOperands[1]) {
        NiShaderFactory::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return false;
    }
    return true;
}

const void* EvaluateOperator(std::uint32_t uiWord, std::uint32_t uiTypeA, std::uint32_t uiTypeB) {
    const OperandClass eA = ClassOf(uiTypeA);
    const OperandClass eB = ClassOf(uiTypeB);
    const NiD3DShaderOperandSlot& kA = g_akSlots[0];
    const NiD3DShaderOperandSlot& kB = g_akSlots[1];
    OperatorResult eResult = OPERATOR_RESULT_NONE;
    // The operator code is one field of the same word that holds the operand indices and the
    // inverse and transpose bits. An unlisted code leaves the result at none and ends in a null
    // return.
    switch ((uiWord & Map::OPERATOR_MASK) >> Map::OPERATOR_SHIFT) {
    case Map::OPERATOR_MULTIPLY:
        eResult = Multiply(eA, eB, kA, kB);
        break;
    case Map::OPERATOR_DIVIDE:
        eResult = Divide(eA, eB, kA, kB);
        break;
    case Map::OPERATOR_ADD:
        eResult = AddOrSubtract(1.0f, eA, eB, kA, kB);
        break;
    case Map::OPERATOR_SUBTRACT:
        eResult = AddOrSubtract(-1.0f, eA, eB, kA, kB);
        break;
    default:
        break;
    }
    // Vectors leave before the inverse and transpose bits are looked at, so those bits have no
    // effect on them.
    if (eResult == OPERATOR_RESULT_VECTOR) {
        return &g_kOperatorVector;
    }
    if (eResult != OPERATOR_RESULT_MATRIX) {
        return nullptr;
    }
    if (uiWord & Map::OPERATOR_INVERSE) {
        // Source and destination are the same matrix, which the D3DX functions permit. With both
        // bits set the outcome is the inverse transpose.
        D3DXMatrixInverse(&g_kOperatorMatrix, nullptr, &g_kOperatorMatrix);
    }
    if (uiWord & Map::OPERATOR_TRANSPOSE) {
        D3DXMatrixTranspose(&g_kOperatorMatrix, &g_kOperatorMatrix);
    }
    return &g_kOperatorMatrix;
}

std::uint32_t UploadOperatorResult(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry,
                                   const std::uint32_t (&auiTypes)[2]) {
    // Zero is the failure code of both fetches, so this catches an operand that could not be
    // loaded before its slot is read.
    if (auiTypes[0] == 0 || auiTypes[1] == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return Map::RESULT_NOTHING;
    }
    const void* pvValue = EvaluateOperator(pkEntry->GetExtra(), auiTypes[0], auiTypes[1]);
    if (!pvValue) {
        return Map::RESULT_NOTHING;
    }
    // The count of 0 leaves the number of registers to the entry. A null program is reported as a
    // failed set, not as nothing to do.
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, 0) ? Map::RESULT_OK
                                                                          : Map::RESULT_SET_FAILED;
}
