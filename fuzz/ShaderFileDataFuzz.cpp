// Arbitrary bytes as the texts and data blocks of a binary shader file. The first byte chooses
// the byte order (bit 0 set: a big-endian stream); then each record is one kind byte (bit 0
// set: a data block, clear: a text) followed by the stored text or block. Reading stops at the
// first refused record. The reads stay inside the bytes, a text ends with its NUL at the
// buffer size - 1, what was read equals the input's bytes, and writing it back gives them
// again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/object/NiMemStream.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "platform/system/LittleEndian.h"

namespace {

// The length field of a record at pucRecord as the stream reads it.
std::uint32_t StoredLength(const std::uint8_t* pucRecord, bool bSwap) {
    const std::uint32_t uiLittle = LittleEndian::LoadU32(pucRecord);
    if (!bSwap) {
        return uiLittle;
    }
    return ((uiLittle & 0xFFu) << 24) | ((uiLittle & 0xFF00u) << 8) | ((uiLittle >> 8) & 0xFF00u) |
           (uiLittle >> 24);
}

// The bytes a writing stream holds must equal uiSize bytes at pucExpected.
void ExpectWritten(NiMemStream& kOut, const std::uint8_t* pucExpected, std::uint32_t uiSize) {
    const std::uint32_t uiWritten = kOut.GetSize();
    std::unique_ptr<char[]> spBuffer = kOut.GetBuffer();
    if (uiWritten != uiSize || (uiSize > 0 && std::memcmp(spBuffer.get(), pucExpected, uiSize))) {
        std::abort(); // a record read must write back as it came
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    if (uiSize < 1 || uiSize > 0xFFFFFFFFu) {
        return 0;
    }
    const bool bSwap = (pucData[0] & 1) != 0;
    const std::uint8_t* pucStart = pucData + 1;
    const std::uint32_t uiBytes = static_cast<std::uint32_t>(uiSize - 1);

    // The kind bytes sit between the records, so each record gets a stream of its own over
    // the rest of the input.
    std::uint32_t uiPos = 0;
    char* pcText = nullptr;
    std::uint32_t uiTextSize = 0;
    std::uint8_t* pucBlock = nullptr;
    std::uint32_t uiBlockSize = 0;
    while (uiPos < uiBytes) {
        const bool bBlock = (pucStart[uiPos] & 1) != 0;
        uiPos++;
        const std::uint8_t* pucRecord = pucStart + uiPos;
        const std::uint32_t uiLeft = uiBytes - uiPos;
        NiMemStream kIn(pucRecord, uiLeft);
        kIn.SetEndianSwap(bSwap);
        const bool bRead = bBlock ? NiD3DUtility::ReadData(kIn, pucBlock, uiBlockSize)
                                  : NiD3DUtility::ReadString(kIn, pcText, uiTextSize);
        const std::uint32_t uiUsed = kIn.GetPosition();
        if (!bRead) {
            // Refused: either the length is short or more than the rest holds.
            if (uiLeft >= 4 && StoredLength(pucRecord, bSwap) <= uiLeft - 4) {
                std::abort(); // a record that fits must be read
            }
            break;
        }
        const std::uint32_t uiLength = StoredLength(pucRecord, bSwap);
        if (uiUsed != 4 + uiLength) {
            std::abort(); // a read takes its length and exactly that many bytes
        }

        NiMemStream kOut;
        kOut.SetEndianSwap(bSwap);
        if (bBlock) {
            if (uiBlockSize != uiLength || (uiLength > 0) != (pucBlock != nullptr) ||
                (uiLength > 0 && std::memcmp(pucBlock, pucRecord + 4, uiLength))) {
                std::abort();
            }
            if (!NiD3DUtility::WriteData(kOut, pucBlock, uiBlockSize)) {
                std::abort();
            }
            ExpectWritten(kOut, pucRecord, uiUsed);
        } else if (uiLength > 0) {
            if (!pcText || uiTextSize != uiLength + 1 || pcText[uiLength] != '\0' ||
                std::memcmp(pcText, pucRecord + 4, uiLength)) {
                std::abort();
            }
            // A text with a NUL inside writes back shorter; one without writes back whole.
            if (std::strlen(pcText) == uiLength) {
                NiD3DUtility::WriteString(kOut, pcText);
                ExpectWritten(kOut, pucRecord, uiUsed);
            }
        } else if (pcText) {
            std::abort(); // a length of 0 leaves no text
        }
        uiPos += uiUsed;
    }
    delete[] pcText;
    delete[] pucBlock;
    return 0;
}
