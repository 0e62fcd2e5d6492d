#include "engine/renderer/shader/NiD3DShaderOperands.h"

#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

NiD3DShaderOperandSlot g_akSlots[NI_D3D_SHADER_OPERAND_SLOTS] = {};

// VectorWords
//   The words a vector type fills in the vector slot; 0 for a type that is no vector.
std::uint32_t VectorWords(std::uint32_t uiType) {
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

// StoreMatrix3
//   Rows of three floats, uiSourceStride floats apart, into the matrix slot as a 4x4 matrix
//   with 0 in the fourth column and (0, 0, 0, 1) as the fourth row.
void StoreMatrix3(NiD3DShaderOperandSlot& kSlot, const float* pfRows,
                  std::uint32_t uiSourceStride) {
    std::memset(kSlot.m_afMatrix, 0, sizeof(kSlot.m_afMatrix));
    for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
        std::memcpy(&kSlot.m_afMatrix[uiRow * 4], pfRows + uiRow * uiSourceStride,
                    3 * sizeof(float));
    }
    kSlot.m_afMatrix[15] = 1.0f;
}

} // namespace

NiD3DShaderOperandSlot* GetOperandSlot(std::uint32_t uiSlot) {
    return uiSlot < NI_D3D_SHADER_OPERAND_SLOTS ? &g_akSlots[uiSlot] : nullptr;
}

std::uint32_t FetchOperandData(std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkEntry) {
    NiD3DShaderOperandSlot* pkSlot = GetOperandSlot(uiSlot);
    if (!pkSlot || !pkEntry || !pkEntry->GetDataSource()) {
        return 0;
    }
    const std::uint32_t uiType = pkEntry->GetAttributeType();
    const std::uint32_t uiSize = pkEntry->GetDataSize();
    const void* pvData = pkEntry->GetDataSource();

    const std::uint32_t uiWords = VectorWords(uiType);
    if (uiWords != 0) {
        if (uiSize < uiWords * 4) {
            return 0;
        }
        // Words unconverted: an unsigned int keeps its bits.
        std::memcpy(pkSlot->m_afVector, pvData, uiWords * 4);
        return uiType;
    }
    if (uiType == Entry::ATTRIB_TYPE_MATRIX3) {
        if (uiSize < 9 * sizeof(float)) {
            return 0;
        }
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
    if (!pkGeometry) {
        return 1;
    }
    NiD3DShaderOperandSlot* pkSlot = GetOperandSlot(uiSlot);
    if (!pkSlot || !pkEntry) {
        return 0;
    }
    const NiExtraData* pkExtra = pkGeometry->GetExtraData(pkEntry->GetKey());
    if (!pkExtra) {
        return 0x80000010;
    }
    const void* pvValue = ConstantFromExtraData(pkEntry, pkExtra);
    if (!pvValue) {
        return 0;
    }
    const std::uint32_t uiType = pkEntry->GetAttributeType();
    if (uiType == Entry::ATTRIB_TYPE_UNSIGNEDINT) {
        std::uint32_t uiValue;
        std::memcpy(&uiValue, pvValue, sizeof(uiValue));
        pkSlot->m_afVector[0] = static_cast<float>(uiValue);
        return uiType;
    }
    const std::uint32_t uiWords = VectorWords(uiType);
    if (uiWords != 0) {
        std::memcpy(pkSlot->m_afVector, pvValue, uiWords * 4);
        return uiType;
    }
    if (uiType == Entry::ATTRIB_TYPE_MATRIX3) {
        // The converted value is three rows of four.
        float afRows[12];
        std::memcpy(afRows, pvValue, sizeof(afRows));
        StoreMatrix3(*pkSlot, afRows, 4);
        return uiType;
    }
    if (uiType == Entry::ATTRIB_TYPE_MATRIX4) {
        std::memcpy(pkSlot->m_afMatrix, pvValue, sizeof(pkSlot->m_afMatrix));
        return uiType;
    }
    return 0;
}
