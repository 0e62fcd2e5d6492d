/*
 * Implements the shared helpers for paths, owned texts and the length-prefixed records of binary
 * shader files. Each reader mirrors its writer: a u32 length, then that many single bytes. The
 * readers fill a new buffer first and free the caller's old one only after every byte has arrived,
 * so a failed read changes nothing the caller holds. Name lookups and object checks are passed on
 * to NiD3DShaderConstantMap.
 */
#include "engine/renderer/shader/NiD3DUtility.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"

namespace {

// The component size of the bytes after a stored length.
constexpr std::uint32_t kByteComponent = 1;

// Reads a stored length (one u32 component, swapped by a swapping stream); false on a short
// read.
bool ReadLength(NiBinaryStream& kStream, std::uint32_t& uiLength) {
    return NiStreamLoadBinary(kStream, uiLength);
}

// Whether uiLength bytes can follow: the stream must have them left (a stream that cannot
// tell answers UINT64_MAX and the read itself decides).
bool LengthFits(NiBinaryStream& kStream, std::uint32_t uiLength) {
    return uiLength <= kStream.GetRemainingBytes();
}

// Reads uiLength bytes into pvBuffer; true when they all came.
bool ReadBytes(NiBinaryStream& kStream, void* pvBuffer, std::uint32_t uiLength) {
    // A component size of 1 means a swapping stream has nothing to reorder here; only the length
    // before the bytes is swapped.
    return kStream.BinaryRead(pvBuffer, uiLength, &kByteComponent, 1) == uiLength;
}

} // namespace

bool NiD3DUtility::GetSplitPath(const char* pcPath, char* pcDrive, char* pcDir, char* pcFileName,
                                char* pcExt) {
    const NiPathParts kParts(pcPath);
    if (pcDrive) {
        // The buffer sizes are not passed in, so these constants are the only bounds: a caller's
        // buffer must be at least that large.
        BoundedStrcpy(pcDrive, NiPathParts::MAX_DRIVE, kParts.GetDrive());
    }
    if (pcDir) {
        BoundedStrcpy(pcDir, NiPathParts::MAX_DIR, kParts.GetDirectory());
    }
    if (pcFileName) {
        BoundedStrcpy(pcFileName, NiPathParts::MAX_FNAME, kParts.GetFilename());
    }
    if (pcExt) {
        BoundedStrcpy(pcExt, NiPathParts::MAX_EXT, kParts.GetExtension());
    }
    return true;
}

bool NiD3DUtility::GetFilePath(const char* pcPath, char* pcOut, std::uint32_t uiSize) {
    const NiPathParts kParts(pcPath);
    const std::size_t uiDrive = std::strlen(kParts.GetDrive());
    const std::size_t uiDir = std::strlen(kParts.GetDirectory());
    // The extra 1 is for the NUL. For "C:\shaders\a.fx" the drive has 2 characters and the
    // directory 9, so a uiSize of 12 is enough and 11 is refused.
    if (!pcOut || uiDrive + uiDir + 1 > uiSize) {
        return false;
    }
    std::memcpy(pcOut, kParts.GetDrive(), uiDrive);
    std::memcpy(pcOut + uiDrive, kParts.GetDirectory(), uiDir);
    pcOut[uiDrive + uiDir] = '\0';
    return true;
}

bool NiD3DUtility::GetFileName(const char* pcPath, char* pcOut, std::uint32_t uiSize) {
    const NiPathParts kParts(pcPath);
    const std::size_t uiName = std::strlen(kParts.GetFilename());
    if (!pcOut || uiName + 1 > uiSize) {
        return false;
    }
    // Copying uiName + 1 bytes brings the terminator along, so none is written separately.
    std::memcpy(pcOut, kParts.GetFilename(), uiName + 1);
    return true;
}

bool NiD3DUtility::GetFileExtension(const char* pcPath, char* pcOut, std::uint32_t uiSize) {
    const NiPathParts kParts(pcPath);
    if (pcOut) {
        // A short buffer cuts the text here instead of failing as in GetFileName: ".fx" into 3
        // characters gives ".f".
        BoundedStrcpy(pcOut, uiSize, kParts.GetExtension());
    }
    return true;
}

std::uint32_t NiD3DUtility::SetString(char*& pcString, std::uint32_t uiBufferSize,
                                      const char* pcSource) {
    if (!pcSource || pcSource[0] == '\0') {
        delete[] pcString;
        pcString = nullptr;
        return 0;
    }
    const std::size_t uiNeeded = std::strlen(pcSource) + 1;
    // The old buffer is reused only when strictly larger. For "abc", uiNeeded is 4: a buffer of 5
    // is kept and 5 returned, while one of 4 is replaced by a new one of 4. The caller has to keep
    // the returned size for the next call.
    if (pcString && uiBufferSize > uiNeeded) {
        BoundedStrcpy(pcString, uiBufferSize, pcSource);
        return uiBufferSize;
    }
    // A text of 4 GB or more cannot be described by the returned size; texts here are names.
    if (uiNeeded > UINT32_MAX) {
        return uiBufferSize;
    }
    // The old buffer is freed before the copy, so pcSource must not point into pcString.
    delete[] pcString;
    pcString = new char[uiNeeded];
    std::memcpy(pcString, pcSource, uiNeeded);
    return static_cast<std::uint32_t>(uiNeeded);
}

bool NiD3DUtility::WriteString(NiBinaryStream& kStream, const char* pcString) {
    const std::size_t uiLength = pcString ? std::strlen(pcString) : 0;
    if (uiLength > UINT32_MAX) {
        return false;
    }
    const std::uint32_t uiStored = static_cast<std::uint32_t>(uiLength);
    // The length goes first and no NUL follows the characters: "abc" takes 7 bytes, 4 for the
    // length and 3 for the text.
    NiStreamSaveBinary(kStream, uiStored);
    if (uiStored > 0) {
        kStream.BinaryWrite(pcString, uiStored, &kByteComponent, 1);
    }
    return true;
}

bool NiD3DUtility::ReadString(NiBinaryStream& kStream, char*& pcString,
                              std::uint32_t& uiBufferSize) {
    std::uint32_t uiLength = 0;
    if (!ReadLength(kStream, uiLength)) {
        return false;
    }
    if (uiLength == 0) {
        // uiBufferSize keeps its old value here, so a null pcString is what marks the text as
        // empty. SetString tests the pointer before the size and therefore does not copy into a
        // buffer that is gone.
        delete[] pcString;
        pcString = nullptr;
        return true;
    }
    // The length comes from the file: refuse it before it sizes an allocation (L + 1 is
    // computed in 64 bits, so 0xFFFFFFFF cannot wrap to an empty buffer).
    if (!LengthFits(kStream, uiLength)) {
        return false;
    }
    const std::size_t uiAllocated = static_cast<std::size_t>(uiLength) + 1;
    // On a stream that cannot tell how much is left, LengthFits lets any length through, so a huge
    // request can still get here. The nothrow form turns its failure into false instead of an
    // exception.
    char* pcRead = new (std::nothrow) char[uiAllocated];
    if (!pcRead) {
        return false;
    }
    if (!ReadBytes(kStream, pcRead, uiLength)) {
        delete[] pcRead;
        return false;
    }
    // The stored text has no terminator, which is why the buffer has one byte more than the
    // length.
    pcRead[uiLength] = '\0';
    delete[] pcString;
    pcString = pcRead;
    uiBufferSize = uiLength + 1;
    return true;
}

bool NiD3DUtility::WriteData(NiBinaryStream& kStream, const void* pvData, std::uint32_t uiSize) {
    NiStreamSaveBinary(kStream, uiSize);
    // For an empty block the length is the whole record, and only then may pvData be null.
    if (uiSize == 0) {
        return true;
    }
    if (!pvData) {
        return false;
    }
    return kStream.BinaryWrite(pvData, uiSize, &kByteComponent, 1) == uiSize;
}

bool NiD3DUtility::ReadData(NiBinaryStream& kStream, std::uint8_t*& pucData,
                            std::uint32_t& uiSize) {
    std::uint32_t uiRead = 0;
    if (!ReadLength(kStream, uiRead)) {
        return false;
    }
    if (uiRead == 0) {
        delete[] pucData;
        pucData = nullptr;
        // Unlike ReadString, an empty record resets the size too, so pucData and uiSize always
        // agree after a successful read.
        uiSize = 0;
        return true;
    }
    if (!LengthFits(kStream, uiRead)) {
        return false;
    }
    std::uint8_t* pucRead = new (std::nothrow) std::uint8_t[uiRead];
    if (!pucRead) {
        return false;
    }
    if (!ReadBytes(kStream, pucRead, uiRead)) {
        delete[] pucRead;
        return false;
    }
    delete[] pucData;
    pucData = pucRead;
    // The size is the plain byte count, with no extra byte for a NUL: a block of 8 takes 12 bytes
    // in the stream and gives 8 here.
    uiSize = uiRead;
    return true;
}

void NiD3DUtility::Log(const char* pcFormat, ...) {
    char acText[LOG_BUFFER_SIZE];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The text is formatted even though it goes nowhere, so the arguments must still match
    // pcFormat.
    BoundedVsprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    // The text has no destination in this program.
    (void)acText;
}

bool NiD3DUtility::GetPredefinedMapping(const char* pcName, std::uint32_t& uiId,
                                        std::uint32_t& uiExtra) {
    if (!pcName) {
        return false;
    }
    // An index suffix: the first underscore followed by one digit that ends the name.
    const char* pcUnderscore = std::strchr(pcName, '_');
    // The tests run left to right, so a name ending in its underscore stops at the NUL in [1] and
    // [2] is not read. "Abc_3" looks up "Abc" with index 3; "Abc_12" and "A_b_1" fail the test and
    // are looked up whole.
    if (pcUnderscore && pcUnderscore[1] >= '0' && pcUnderscore[1] <= '9' &&
        pcUnderscore[2] == '\0') {
        if (!NiD3DShaderConstantMap::LookUpDefinedName(
                pcName, static_cast<std::size_t>(pcUnderscore - pcName), uiId)) {
            return false;
        }
        // The digit is stored only after the lookup succeeded, so an unknown name leaves uiExtra
        // alone.
        uiExtra = static_cast<std::uint32_t>(pcUnderscore[1] - '0');
        return true;
    }
    const std::size_t uiLength = std::strlen(pcName);
    if (uiLength > MAX_MAPPING_NAME) {
        return false;
    }
    // Success on this path does not set uiExtra, so a caller that reads it must give it a value
    // beforehand.
    return NiD3DShaderConstantMap::LookUpDefinedName(pcName, uiLength, uiId);
}

bool NiD3DUtility::IsObjectSemanticValid(std::uint32_t uiMapping, std::uint32_t uiObjectType) {
    // The table of valid pairs belongs to NiD3DShaderConstantMap, so a new mapping or effect type
    // is added there.
    return NiD3DShaderConstantMap::IsValidObjectType(uiMapping, uiObjectType);
}
