/*
 * Supplies shader code that needs no compiling, from a file or from memory, as a new block and a
 * byte count. Both loaders empty the outputs before anything can fail and fill them only at the
 * end, so a false return leaves null code and size 0. The inherited ResolveProgramFile and
 * CopyCode do the path search and the allocation.
 */
#include "engine/renderer/shader/NiD3DShaderProgramCreatorObj.h"

#include <memory>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

NiD3DShaderProgramCreatorObj::~NiD3DShaderProgramCreatorObj() = default;

bool NiD3DShaderProgramCreatorObj::LoadShaderCodeFromFile(const char* pcFileName,
                                                          std::unique_ptr<DWORD[]>& spCode,
                                                          std::uint32_t& uiCodeSize) {
    spCode.reset();
    uiCodeSize = 0;
    char acPath[NiD3DShaderProgramFactory::MAX_PATH_LENGTH];
    if (!ResolveProgramFile(pcFileName, acPath, sizeof(acPath))) {
        return false;
    }
    std::unique_ptr<NiFile> spFile = NiFile::Open(acPath, NiFile::READ_ONLY);
    if (!spFile || !spFile->IsGood()) {
        NiShaderFactory::ReportError(1, false, "Invalid shader file %s\n", acPath);
        return false;
    }
    // The block holds four zero bytes beyond the file's.
    const std::uint32_t uiFileSize = spFile->GetFileSize();
    // With a null source this makes the block for Read to fill. For a 100-byte file uiCodeSize
    // becomes 100: the four added bytes are not counted.
    std::unique_ptr<DWORD[]> spBlock = CopyCode(nullptr, uiFileSize, 4);
    if (!spBlock) {
        return false;
    }
    const std::uint32_t uiRead = spFile->Read(spBlock.get(), uiFileSize);
    spFile.reset();
    // A short read would leave the tail of the block without file data, so the local block is
    // dropped and spCode stays null.
    if (uiRead < uiFileSize) {
        return false;
    }
    spCode = std::move(spBlock);
    uiCodeSize = uiFileSize;
    return true;
}

bool NiD3DShaderProgramCreatorObj::LoadShaderCodeFromBuffer(const void* pvBuffer,
                                                            std::uint32_t uiBufferSize,
                                                            std::unique_ptr<DWORD[]>& spCode,
                                                            std::uint32_t& uiCodeSize) {
    spCode.reset();
    uiCodeSize = 0;
    if (!pvBuffer || uiBufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return false;
    }
    spCode = CopyCode(pvBuffer, uiBufferSize);
    if (!spCode) {
        return false;
    }
    uiCodeSize = uiBufferSize;
    return true;
}
