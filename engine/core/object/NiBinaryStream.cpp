/*
 * Implements the parts of a byte stream that do not depend on where the bytes live. Public
 * transfers check their arguments and then call the installed read or write function, which a
 * derived class supplies in a raw or a swapping form. Line and text helpers are built on
 * single-byte Read and Write, so swapping does not affect them. SwapEndian is the reordering step
 * that a swapping function can apply to a block.
 */
#include "engine/core/object/NiBinaryStream.h"

#include <algorithm>
#include <cstring>

namespace {

// A list of one component of size 1, which SwapEndian leaves alone. It is a named object because
// the transfer functions take the list by address.
const std::uint32_t BYTE_COMPONENT = 1;

// A stream whose class has not yet installed its functions moves nothing.
std::uint32_t NullRead(NiBinaryStream*, void*, std::uint32_t, const std::uint32_t*, std::uint32_t) {
    return 0;
}

std::uint32_t NullWrite(NiBinaryStream*, const void*, std::uint32_t, const std::uint32_t*,
                        std::uint32_t) {
    return 0;
}

} // namespace

NiBinaryStream::NiBinaryStream()
    : m_pfnRead(&NullRead), m_pfnWrite(&NullWrite), m_bEndianSwap(false) {}

NiBinaryStream::~NiBinaryStream() = default;

std::uint32_t NiBinaryStream::Read(void* pvBuffer, std::uint32_t uiBytes) {
    if (!pvBuffer || !uiBytes) {
        return 0;
    }
    return m_pfnRead(this, pvBuffer, uiBytes, &BYTE_COMPONENT, 1);
}

std::uint32_t NiBinaryStream::Write(const void* pvBuffer, std::uint32_t uiBytes) {
    if (!pvBuffer || !uiBytes) {
        return 0;
    }
    return m_pfnWrite(this, pvBuffer, uiBytes, &BYTE_COMPONENT, 1);
}

std::uint32_t NiBinaryStream::BinaryRead(void* pvBuffer, std::uint32_t uiBytes,
                                         const std::uint32_t* puiComponentSizes,
                                         std::uint32_t uiNumComponents) {
    if (!pvBuffer || !uiBytes) {
        return 0;
    }
    // Without a list the count is forced to 0, so the installed function never sees a count with
    // no sizes behind it.
    if (!puiComponentSizes) {
        uiNumComponents = 0;
    }
    return m_pfnRead(this, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
}

std::uint32_t NiBinaryStream::BinaryWrite(const void* pvBuffer, std::uint32_t uiBytes,
                                          const std::uint32_t* puiComponentSizes,
                                          std::uint32_t uiNumComponents) {
    if (!pvBuffer || !uiBytes) {
        return 0;
    }
    if (!puiComponentSizes) {
        uiNumComponents = 0;
    }
    return m_pfnWrite(this, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
}

std::uint32_t NiBinaryStream::ReadLine(char* pcBuffer, std::uint32_t uiMaxBytes) {
    if (!pcBuffer || !uiMaxBytes) {
        return 0;
    }
    std::uint32_t uiBytesRead = 0;
    std::uint32_t uiKept = 0;
    // One place is kept for the terminator. With uiMaxBytes 4, "ab\r\n" yields "ab" and returns 4,
    // as dropped bytes count too. "abc\n" stops after "abc" and returns 3; the line feed stays
    // unread, and the next call returns 1 with an empty text.
    while (uiKept + 1 < uiMaxBytes) {
        char c = 0;
        if (Read(&c, 1) != 1) {
            break;
        }
        uiBytesRead++;
        if (c == '\n') {
            break;
        }
        if (c != '\r') {
            pcBuffer[uiKept++] = c;
        }
    }
    pcBuffer[uiKept] = '\0';
    return uiBytesRead;
}

std::uint32_t NiBinaryStream::WriteText(const char* pcText) {
    if (!pcText) {
        return 0;
    }
    std::uint32_t uiWritten = 0;
    for (const char* pc = pcText; *pc; pc++) {
        // One byte at a time, so the count is exact when the stream stops accepting; a result
        // below the text's length means a partial write.
        if (Write(pc, 1) != 1) {
            break;
        }
        uiWritten++;
    }
    return uiWritten;
}

std::uint64_t NiBinaryStream::GetRemainingBytes() {
    // With this default, a check of a count against the remaining bytes refuses nothing; a stream
    // that knows its length overrides it.
    return UINT64_MAX;
}

void NiBinaryStream::SwapEndian(void* pvBuffer, std::uint32_t uiBytes,
                                const std::uint32_t* puiComponentSizes,
                                std::uint32_t uiNumComponents) {
    if (!pvBuffer || !puiComponentSizes) {
        return;
    }
    // A list of zero sizes would never advance.
    bool bAdvances = false;
    // One nonzero size is enough, as in (0, 4). An empty list also ends here, since the loop never
    // sets the flag.
    for (std::uint32_t ui = 0; ui < uiNumComponents; ui++) {
        bAdvances = bAdvances || puiComponentSizes[ui] != 0;
    }
    if (!bAdvances) {
        return;
    }
    char* pcBytes = static_cast<char*>(pvBuffer);
    std::uint32_t uiAt = 0;
    while (uiAt < uiBytes) {
        for (std::uint32_t ui = 0; ui < uiNumComponents; ui++) {
            const std::uint32_t uiSize = puiComponentSizes[ui];
            // A component cut off by a short transfer stays as it came.
            if (uiSize > uiBytes - uiAt) {
                return;
            }
            if (uiSize == 2 || uiSize == 4 || uiSize == 8) {
                std::reverse(pcBytes + uiAt, pcBytes + uiAt + uiSize);
            }
            uiAt += uiSize;
        }
    }
}

std::uint32_t NiBinaryStreamRead4(NiBinaryStream& kStream, void* pvValue) {
    std::uint32_t uiSize = 4;
    // Unlike NiStreamLoadBinary, this does no little-endian conversion and does not zero the value
    // on a short read, so the caller has to check for a result of 4.
    return kStream.BinaryRead(pvValue, 4, &uiSize, 1);
}

std::uint32_t NiBinaryStreamWrite4(NiBinaryStream& kStream, const void* pvValue) {
    std::uint32_t uiSize = 4;
    // The bytes go to the stream in the host's memory order, without the conversion that
    // NiStreamSaveBinary makes on a big-endian host.
    return kStream.BinaryWrite(pvValue, 4, &uiSize, 1);
}
