// The constant writers of the high-level programs: an entry's value goes to the registers of
// the variable its name finds in the program's constant table.

#include <cstring>

#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3dx9/D3DX9ConstantTable.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

// The predefined mappings of bone matrices, already in register layout.
constexpr std::uint32_t kFirstBoneMapping = 33;
// Both ends belong to the range, so mappings 33, 34, 35 and 36 count as bones and their values
// must stay adjacent.
constexpr std::uint32_t kLastBoneMapping = 36;

// VariableName
//   The entry's variable name, else its key.
const char* VariableName(const NiD3DShaderConstantMapEntry* pkEntry) {
    // The result is null when the key is null too, which is why both writers test it before the
    // lookup.
    const char* pcName = pkEntry->GetVariableName();
    return pcName ? pcName : pkEntry->GetKey();
}

// LoadMatrix
//   The matrix of uiRows rows of four floats at pvData (at most four), the rows it lacks
//   taken from the identity, transposed when asked.
D3DXMATRIX LoadMatrix(const void* pvData, std::uint32_t uiRows, bool bTranspose) {
    D3DXMATRIX kMatrix(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                       0.0f, 0.0f, 1.0f);
    // A row is 16 bytes, so 3 rows copy 48 bytes and leave the last row at 0, 0, 0, 1, while 4 or
    // more copy 64, the size of the whole matrix.
    std::memcpy(&kMatrix.m[0][0], pvData, std::size_t{uiRows < 4 ? uiRows : 4} * 16);
    if (!bTranspose) {
        return kMatrix;
    }
    // After the transpose register r holds column r of the source: the element at row 1, column 2
    // ends in register 2, component 1.
    D3DXMATRIX kTransposed;
    D3DXMatrixTranspose(&kTransposed, &kMatrix);
    return kTransposed;
}

// MatrixRegisters
//   The registers a matrix write fills: the variable's count, at most the matrix's four.
std::uint32_t MatrixRegisters(const D3DXCONSTANT_DESC& kDesc) {
    // A variable of 3 registers gets only 3, because a fourth would land in the register of
    // whatever follows it.
    return kDesc.RegisterCount < 4 ? kDesc.RegisterCount : 4;
}

// ReportMissing
//   The "variable not found" text of the caller.
void ReportMissing(const char* pcCaller, const char* pcProgram, const char* pcVariable) {
    NiDX9DebugText("%s - %s - variable %s not found\n", pcCaller, pcProgram ? pcProgram : "",
                   pcVariable ? pcVariable : "");
}

} // namespace

// The destination is the register index the table reports for the variable; the value class of the
// entry only decides how the data is laid out on the way there.
bool NiD3DShaderProgram::WriteNamedConstant(bool bVertex, ID3DXConstantTable* pkTable,
                                            NiD3DShaderConstantMapEntry* pkEntry,
                                            const void* pvData, const char* pcCaller) const {
    if (!pkTable || !m_spD3DDevice || !pkEntry) {
        return false;
    }
    if (!pvData) {
        pvData = pkEntry->GetDataSource();
    }
    const char* pcVariable = VariableName(pkEntry);
    const D3DXHANDLE hConstant =
        pcVariable ? pkTable->GetConstantByName(nullptr, pcVariable) : nullptr;
    if (!hConstant) {
        ReportMissing(pcCaller, GetName(), pcVariable);
        return false;
    }
    D3DXCONSTANT_DESC kDesc{};
    // GetConstantDesc reads this as the room available and overwrites it with the number of
    // descriptions filled in.
    UINT uiDescCount = 1;
    const bool bDesc = SUCCEEDED(pkTable->GetConstantDesc(hConstant, &kDesc, &uiDescCount));
    // Tested after the lookup, so an unknown variable is reported even when neither the caller nor
    // the entry has data.
    if (!pvData) {
        return false;
    }

    bool bWritten = false;
    const std::uint32_t uiValueClass = GetValueClass(pkEntry);
    switch (uiValueClass) {
    case VALUE_MATRIX3:
    case VALUE_MATRIX4: {
        // The rows read follow the entry's value class and the registers written follow the
        // variable, so the two may differ. A four-row matrix for a variable of 3 registers is
        // loaded and transposed whole, then its first three transposed rows are written.
        const D3DXMATRIX kMatrix = LoadMatrix(pvData, GetRegistersPerElement(uiValueClass), true);
        bWritten = WriteRegisters(bVertex, VALUE_POINT4, kDesc.RegisterIndex, &kMatrix.m[0][0],
                                  MatrixRegisters(kDesc));
        break;
    }
    case VALUE_FLOAT:
    case VALUE_POINT2:
    case VALUE_POINT3:
    case VALUE_POINT4:
    case VALUE_COLOR:
    case VALUE_UINT:
    case VALUE_BOOL: {
        // No more registers than the entry's data holds.
        const std::uint32_t uiHeld = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;
        // The smaller of the two sizes wins, and an entry count of 0 is taken as 1. With 2 held
        // and a variable of 4 registers, 2 are written; with 4 held and a variable of 1, just 1.
        bWritten = WriteRegisters(bVertex, uiValueClass, kDesc.RegisterIndex, pvData,
                                  kDesc.RegisterCount < uiHeld ? kDesc.RegisterCount : uiHeld);
        break;
    }
    default:
        return false;
    }
    return bWritten ? true : bDesc;
}

bool NiD3DShaderProgram::WriteNamedConstantArray(bool bVertex, ID3DXConstantTable* pkTable,
                                                 NiD3DShaderConstantMapEntry* pkEntry,
                                                 const void* pvData, std::uint32_t uiCount,
                                                 std::uint32_t uiRegistersPerElement,
                                                 const std::uint16_t* pusIndexList,
                                                 bool bKeepBoneLayout, const char* pcCaller) const {
    const std::uint32_t uiValueClass = GetValueClass(pkEntry);
    if (!pkTable || !m_spD3DDevice ||
        (uiValueClass != VALUE_MATRIX3 && uiValueClass != VALUE_MATRIX4)) {
        return false;
    }
    if (!pvData) {
        pvData = pkEntry->GetDataSource();
    }
    const char* pcVariable = VariableName(pkEntry);
    const D3DXHANDLE hArray =
        pcVariable ? pkTable->GetConstantByName(nullptr, pcVariable) : nullptr;
    if (!hArray) {
        ReportMissing(pcCaller, GetName(), pcVariable);
        return false;
    }
    D3DXCONSTANT_DESC kArrayDesc{};
    UINT uiDescCount = 1;
    // This description of the whole array serves only the bone path; the indexed path reads one
    // for each element.
    pkTable->GetConstantDesc(hArray, &kArrayDesc, &uiDescCount);
    if (!pvData) {
        return false;
    }

    const std::uint32_t uiMapping = pkEntry->GetInternal();
    // Two things must agree: the caller allows the layout (vertex programs pass true, pixel
    // programs false) and the entry's mapping lies in the bone range.
    const bool bBoneLayout =
        bKeepBoneLayout && uiMapping >= kFirstBoneMapping && uiMapping <= kLastBoneMapping;
    if (!pusIndexList) {
        if (bBoneLayout) {
            // No more registers than the matrices given hold.
            const std::uint64_t uiGiven = std::uint64_t{uiCount} * uiRegistersPerElement;
            // The product is 64 bits wide so that a large count cannot wrap to a small one, and it
            // is cast back only when it is no larger than the variable's 32-bit count. 20 matrices
            // of 3 registers give 60: a variable of 90 registers gets 60, one of 45 gets 45.
            const std::uint32_t uiRegisters = kArrayDesc.RegisterCount < uiGiven
                                                  ? kArrayDesc.RegisterCount
                                                  : static_cast<std::uint32_t>(uiGiven);
            return WriteRegisters(bVertex, VALUE_POINT4, kArrayDesc.RegisterIndex, pvData,
                                  uiRegisters);
        }
        // SetMatrixArray reads full matrices of 64 bytes and lays them out as the table describes
        // the variable, so uiRegistersPerElement has no say on this path.
        return SUCCEEDED(pkTable->SetMatrixArray(m_spD3DDevice, hArray,
                                                 static_cast<const D3DXMATRIX*>(pvData), uiCount));
    }

    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pvData);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // ui names the destination element and pusIndexList[ui] the source matrix, so one source
        // can feed several elements.
        const D3DXHANDLE hElement = pkTable->GetConstantElement(hArray, ui);
        D3DXCONSTANT_DESC kDesc{};
        // Set again on each turn because the previous call wrote to it.
        uiDescCount = 1;
        if (!hElement || FAILED(pkTable->GetConstantDesc(hElement, &kDesc, &uiDescCount))) {
            return false;
        }
        // With 3 registers per element, index 5 starts at byte 5 * 3 * 16 = 240. Bone matrices
        // skip the transpose, being in register order already.
        const D3DXMATRIX kMatrix =
            LoadMatrix(pucData + std::size_t{pusIndexList[ui]} * uiRegistersPerElement * 16,
                       uiRegistersPerElement, !bBoneLayout);
        // A failure ends the loop at once, and the elements before it keep their new values on the
        // device.
        if (!WriteRegisters(bVertex, VALUE_POINT4, kDesc.RegisterIndex, &kMatrix.m[0][0],
                            MatrixRegisters(kDesc))) {
            return false;
        }
    }
    return true;
}
