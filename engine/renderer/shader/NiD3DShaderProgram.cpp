/*
 * Holds what vertex and pixel programs have in common and writes constant-map values to shader
 * registers. The base versions of the virtual setters refuse, and a derived program overrides
 * those of its own kind. For register-based programs a value passes through WriteRegisterConstant,
 * or WriteRegisterConstantArray for matrix lists, which settle the data, count and target register
 * from the entry. Both end in WriteRegisters, which picks the register bank and hands the values
 * to the renderer's constant cache. That cache is reached through the render state taken in the
 * constructor, so a program made without a renderer keeps its texts and code but cannot write
 * constants.
 */
#include "engine/renderer/shader/NiD3DShaderProgram.h"

#include <cstring>

#include "engine/core/object/NiHeapText.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

namespace {

// CopyProgramText
//   A copy of the text; null for a null or empty one.
std::unique_ptr<char[]> CopyProgramText(const char* pcText) {
    // Folding empty text into null means a getter returns either null or a text with at least one
    // character, so callers need only a null test.
    return (pcText && *pcText) ? NiCopyText(pcText) : nullptr;
}

// ValueBytes
//   The bytes of one value of the class that is smaller than a register (1 to 3 floats, an
//   integer); 0 for the classes that fill their registers.
std::uint32_t ValueBytes(std::uint32_t uiValueClass) {
    // A POINT3, for example, is 12 bytes while a float register takes 16. Booleans are absent
    // because a boolean register takes a single BOOL and needs no padding.
    switch (uiValueClass) {
    case NiD3DShaderProgram::VALUE_FLOAT:
    case NiD3DShaderProgram::VALUE_UINT:
        return 4;
    case NiD3DShaderProgram::VALUE_POINT2:
        return 8;
    case NiD3DShaderProgram::VALUE_POINT3:
        return 12;
    default:
        return 0;
    }
}

} // namespace

NiD3DShaderProgram::NiD3DShaderProgram(NiDX9Renderer* pkRenderer) {
    // Leaving early keeps the null defaults of the members, and WriteRegisters later relies on the
    // null render state to refuse.
    if (!pkRenderer) {
        return;
    }
    m_pkD3DRenderer = pkRenderer;
    m_pkD3DRenderState = pkRenderer->GetRenderState();
    m_spD3DDevice = pkRenderer->GetD3DDevice();
}

NiD3DShaderProgram::~NiD3DShaderProgram() = default;

const char* NiD3DShaderProgram::GetName() const {
    return m_spName.get();
}

void NiD3DShaderProgram::SetName(const char* pcName) {
    // The copy is complete before the old text is freed, so passing in the pointer that GetName
    // returned works.
    m_spName = CopyProgramText(pcName);
}

const char* NiD3DShaderProgram::GetFileName() const {
    return m_spFileName.get();
}

void NiD3DShaderProgram::SetFileName(const char* pcFileName) {
    m_spFileName = CopyProgramText(pcFileName);
}

std::uint32_t NiD3DShaderProgram::GetCodeSize() const {
    return m_uiCodeSize;
}

const DWORD* NiD3DShaderProgram::GetCode() const {
    return m_spCode.get();
}

void NiD3DShaderProgram::SetCode(std::uint32_t uiSize, std::unique_ptr<DWORD[]> spCode) {
    m_spCode = std::move(spCode);
    // The test reads the member because the parameter is null after the move. A null block
    // therefore records a size of 0 whatever uiSize says.
    m_uiCodeSize = m_spCode ? uiSize : 0;
}

NiD3DShaderProgramCreator* NiD3DShaderProgram::GetCreator() const {
    return m_pkCreator;
}

void NiD3DShaderProgram::SetCreator(NiD3DShaderProgramCreator* pkCreator) {
    m_pkCreator = pkCreator;
}

bool NiD3DShaderProgram::SetVertexShaderConstant(NiD3DShaderConstantMapEntry*, const void*,
                                                 std::uint32_t) {
    return false;
}

bool NiD3DShaderProgram::SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry*, const void*,
                                                      std::uint32_t, std::uint32_t,
                                                      const std::uint16_t*) {
    return false;
}

bool NiD3DShaderProgram::SetPixelShaderConstant(NiD3DShaderConstantMapEntry*, const void*,
                                                std::uint32_t) {
    return false;
}

bool NiD3DShaderProgram::SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry*, const void*,
                                                     std::uint32_t, std::uint32_t,
                                                     const std::uint16_t*) {
    return false;
}

// Callers that do not know the program's kind, such as UploadOperatorResult, come in here and
// depend on the override to choose the vertex or pixel bank.
bool NiD3DShaderProgram::SetShaderConstant(NiD3DShaderConstantMapEntry*, const void*,
                                           std::uint32_t) {
    return false;
}

bool NiD3DShaderProgram::SetBoneMatrices(NiD3DShaderConstantMapEntry*, const void*, std::uint32_t,
                                         std::uint32_t, const std::uint16_t*) {
    return false;
}

// The base holds no Direct3D shader; the vertex and pixel classes own theirs and override this
// pair.
void NiD3DShaderProgram::DestroyRendererData() {}

bool NiD3DShaderProgram::RecreateRendererData() {
    return false;
}

// The first test that holds decides the class. Mapping a null entry to VALUE_NONE lets
// WriteRegisterConstantArray use this call as its null check too.
std::uint32_t NiD3DShaderProgram::GetValueClass(const NiD3DShaderConstantMapEntry* pkEntry) {
    if (!pkEntry) {
        return VALUE_NONE;
    }
    if (pkEntry->IsBool()) {
        return VALUE_BOOL;
    }
    if (pkEntry->IsUnsignedInt()) {
        return VALUE_UINT;
    }
    if (pkEntry->IsFloat()) {
        return VALUE_FLOAT;
    }
    if (pkEntry->IsPoint2()) {
        return VALUE_POINT2;
    }
    if (pkEntry->IsPoint3()) {
        return VALUE_POINT3;
    }
    if (pkEntry->IsPoint4()) {
        return VALUE_POINT4;
    }
    if (pkEntry->IsMatrix3()) {
        return VALUE_MATRIX3;
    }
    if (pkEntry->IsMatrix4()) {
        return VALUE_MATRIX4;
    }
    if (pkEntry->IsColor()) {
        return VALUE_COLOR;
    }
    return VALUE_NONE;
}

// The result is never 0, which the loop in WriteRegisterConstant needs because it advances by this
// amount.
std::uint32_t NiD3DShaderProgram::GetRegistersPerElement(std::uint32_t uiValueClass) {
    if (uiValueClass == VALUE_MATRIX3) {
        return 3;
    }
    return uiValueClass == VALUE_MATRIX4 ? 4 : 1;
}

bool NiD3DShaderProgram::WriteRegisters(bool bVertex, std::uint32_t uiValueClass,
                                        std::uint32_t uiRegister, const void* pvData,
                                        std::uint32_t uiCount) const {
    NiDX9ShaderConstantCache* pkCache =
        m_pkD3DRenderState ? m_pkD3DRenderState->GetShaderConstantCache() : nullptr;
    if (!pkCache) {
        return false;
    }
    // A value smaller than one register goes out in a register of its own, zero-filled.
    DWORD auiPadded[4] = {0, 0, 0, 0};
    const std::uint32_t uiValueBytes = ValueBytes(uiValueClass);
    // Passing a short value straight on would have the cache read past its end, since float and
    // integer registers are four components wide. A POINT2 (5, 7) goes out as (5, 7, 0, 0). The
    // buffer is declared at function level so that it is still alive when the cache reads it.
    if (pvData && uiCount == 1 && uiValueBytes != 0) {
        std::memcpy(auiPadded, pvData, uiValueBytes);
        pvData = auiPadded;
    }
    if (uiValueClass == VALUE_BOOL) {
        const BOOL* pbData = static_cast<const BOOL*>(pvData);
        return bVertex ? pkCache->SetVertexShaderConstantB(uiRegister, pbData, uiCount, false)
                       : pkCache->SetPixelShaderConstantB(uiRegister, pbData, uiCount, false);
    }
    if (uiValueClass == VALUE_UINT) {
        const int* piData = static_cast<const int*>(pvData);
        return bVertex ? pkCache->SetVertexShaderConstantI(uiRegister, piData, uiCount, false)
                       : pkCache->SetPixelShaderConstantI(uiRegister, piData, uiCount, false);
    }
    // Points, colours, matrices and single floats all share the float bank; for them uiCount means
    // registers of four floats.
    const float* pfData = static_cast<const float*>(pvData);
    return bVertex ? pkCache->SetVertexShaderConstantF(uiRegister, pfData, uiCount, false)
                   : pkCache->SetPixelShaderConstantF(uiRegister, pfData, uiCount, false);
}

bool NiD3DShaderProgram::WriteRegisterConstant(bool bVertex, NiD3DShaderConstantMapEntry* pkEntry,
                                               const void* pvData, std::uint32_t uiCount) const {
    if (!pkEntry) {
        return false;
    }
    // Data given by the caller wins over the entry's own, which is how an operator result replaces
    // a stored value.
    if (!pvData) {
        pvData = pkEntry->GetDataSource();
    }
    if (!pvData) {
        return false;
    }
    // The fallbacks run in order: the caller's count, the entry's register count, then 1, so at
    // least one register is written.
    if (uiCount == 0) {
        uiCount = pkEntry->GetRegisterCount();
    }
    if (uiCount == 0) {
        uiCount = 1;
    }
    const std::uint32_t uiValueClass = GetValueClass(pkEntry);
    const std::uint32_t uiPerElement = GetRegistersPerElement(uiValueClass);
    const std::uint32_t uiRegister = pkEntry->GetShaderRegister();
    if (uiCount == uiPerElement) {
        return WriteRegisters(bVertex, uiValueClass, uiRegister, pvData, uiCount);
    }
    // The same value again for each group of registers the count covers.
    bool bResult = true;
    // For a 4x4 matrix with a count of 8 the groups start at offsets 0 and 4 and both receive the
    // same matrix. A float with a count of 3 fills three registers, each zero-padded. A refused
    // group does not stop the later ones, but the call then returns false.
    for (std::uint32_t ui = 0; ui < uiCount; ui += uiPerElement) {
        if (!WriteRegisters(bVertex, uiValueClass, uiRegister + ui, pvData, uiPerElement)) {
            bResult = false;
        }
    }
    return bResult;
}

bool NiD3DShaderProgram::WriteRegisterConstantArray(bool bVertex,
                                                    NiD3DShaderConstantMapEntry* pkEntry,
                                                    const void* pvData, std::uint32_t uiCount,
                                                    std::uint32_t uiRegistersPerElement,
                                                    const std::uint16_t* pusIndexList) const {
    const std::uint32_t uiValueClass = GetValueClass(pkEntry);
    // A null entry has class VALUE_NONE and leaves here, so the entry can be used freely below.
    // The class is checked before the count, so a non-matrix entry fails even when the count is 0.
    if (uiValueClass != VALUE_MATRIX3 && uiValueClass != VALUE_MATRIX4) {
        return false;
    }
    if (uiCount == 0) {
        return true;
    }
    if (!pvData) {
        pvData = pkEntry->GetDataSource();
    }
    if (!pvData) {
        return false;
    }
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pvData);
    const std::uint32_t uiRegister = pkEntry->GetShaderRegister();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The index list picks the source matrix only, while targets stay consecutive. With 3
        // registers per element, ui = 2 and a list value of 5, the write goes to the entry's
        // register + 6 and reads from byte 5 x 3 x 16 = 240.
        const std::uint32_t uiIndex = pusIndexList ? pusIndexList[ui] : ui;
        // The matrix rows are sent as plain four-float registers, so both matrix classes share
        // this path and the caller's uiRegistersPerElement sets the spacing in source and target.
        WriteRegisters(bVertex, VALUE_POINT4, uiRegister + ui * uiRegistersPerElement,
                       pucData + std::size_t{uiIndex} * uiRegistersPerElement * 16,
                       uiRegistersPerElement);
    }
    return true;
}
