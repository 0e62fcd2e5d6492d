#include "engine/core/object/NiMemStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "platform/system/LargePages.h"

namespace {

// Single bytes and odd sizes come out of a swap unchanged, so their writes skip the copy.
bool SwapChangesBytes(const std::uint32_t* puiComponentSizes, std::uint32_t uiNumComponents) {
    for (std::uint32_t ui = 0; ui < uiNumComponents; ui++) {
        const std::uint32_t uiSize = puiComponentSizes[ui];
        if (uiSize == 2 || uiSize == 4 || uiSize == 8) {
            return true;
        }
    }
    return false;
}

} // namespace

NiMemStream::NiMemStream()
    : m_pcBuffer(nullptr), m_spOwnBuffer(new (std::nothrow) char[INITIAL_CAPACITY]), m_uiPos(0),
      m_uiSize(0), m_uiCapacity(m_spOwnBuffer ? INITIAL_CAPACITY : 0), m_uiKeepLimit(UINT32_MAX),
      m_uiLargeWrite(UINT32_MAX), m_uiCount(0), m_bReturned(false), m_bCountingOnly(false) {
    m_pcBuffer = m_spOwnBuffer.get();
    m_pfnRead = &MemRead;
    m_pfnWrite = &MemWrite;
}

NiMemStream::NiMemStream(const void* pvBuffer, std::uint32_t uiSize)
    : m_pcBuffer(static_cast<const char*>(pvBuffer)), m_uiPos(0), m_uiSize(pvBuffer ? uiSize : 0),
      m_uiCapacity(0), m_uiKeepLimit(UINT32_MAX), m_uiLargeWrite(UINT32_MAX), m_uiCount(0),
      m_bReturned(false), m_bCountingOnly(false) {
    m_pfnRead = &MemRead;
    m_pfnWrite = &MemWrite;
}

NiMemStream::~NiMemStream() = default;

bool NiMemStream::IsGood() {
    return true;
}

void NiMemStream::SetEndianSwap(bool bDoSwap) {
    m_bEndianSwap = bDoSwap;
    m_pfnRead = bDoSwap ? &MemReadSwap : &MemRead;
    m_pfnWrite = m_bCountingOnly ? &MemCount : bDoSwap ? &MemWriteSwap : &MemWrite;
}

bool NiMemStream::SetKeepLimit(std::uint32_t uiLimit, std::uint32_t uiLargeWrite) {
    // Growth never passes the limit, so only a write that needs to grow can cross it and the
    // write path without growth checks nothing more.
    if (!m_uiCapacity || m_uiCapacity > uiLimit) {
        return false;
    }
    m_uiKeepLimit = uiLimit;
    m_uiLargeWrite = uiLargeWrite;
    return true;
}

std::uint32_t NiMemStream::StartCounting(std::uint32_t uiBytes) {
    m_uiCount = static_cast<std::uint64_t>(m_uiSize) + uiBytes;
    m_bCountingOnly = true;
    m_spOwnBuffer.reset();
    m_pcBuffer = nullptr;
    m_uiCapacity = 0;
    m_uiSize = 0;
    m_uiPos = 0;
    m_pfnWrite = &MemCount;
    return uiBytes;
}

std::unique_ptr<char[]> NiMemStream::GetBuffer() {
    if (m_bReturned || !m_spOwnBuffer) {
        return nullptr;
    }
    m_bReturned = true;
    m_pcBuffer = nullptr;
    m_uiCapacity = 0;
    m_uiPos = 0;
    return std::move(m_spOwnBuffer);
}

std::uint64_t NiMemStream::GetRemainingBytes() {
    return m_pcBuffer ? m_uiSize - m_uiPos : 0;
}

std::uint32_t NiMemStream::ReadBytes(void* pvBuffer, std::uint32_t uiBytes) {
    if (!m_pcBuffer) {
        return 0;
    }
    const std::uint32_t uiRead = std::min(uiBytes, m_uiSize - m_uiPos);
    // Most reads are single fields of a few bytes: memcpy at once, without a further call.
    if (uiRead) {
        std::memcpy(pvBuffer, m_pcBuffer + m_uiPos, uiRead);
    }
    m_uiPos += uiRead;
    return uiRead;
}

bool NiMemStream::Reserve(std::uint32_t uiCapacity) {
    if (!m_uiCapacity) {
        return false;
    }
    return uiCapacity <= m_uiCapacity || Regrow(uiCapacity);
}

bool NiMemStream::Regrow(std::uint32_t uiCapacity) {
    std::unique_ptr<char[]> spNewBuffer(new (std::nothrow) char[uiCapacity]);
    if (!spNewBuffer) {
        return false;
    }
    // A buffer this large is mostly untouched memory: large pages make writing it cheaper.
    if (uiCapacity >= kLargeBufferBytes) {
        AdviseLargePages(spNewBuffer.get(), uiCapacity);
    }
    NiMemcpy(spNewBuffer.get(), m_spOwnBuffer.get(), m_uiSize);
    m_spOwnBuffer = std::move(spNewBuffer);
    m_pcBuffer = m_spOwnBuffer.get();
    m_uiCapacity = uiCapacity;
    return true;
}

std::uint32_t NiMemStream::WriteBytes(const void* pvBuffer, std::uint32_t uiBytes) {
    // Over a caller's buffer, or once the buffer is handed out, there is no room to grow.
    if (!m_uiCapacity) {
        return 0;
    }
    const std::uint32_t uiRoom = m_uiCapacity - m_uiSize;
    if (uiBytes > uiRoom) {
        if (static_cast<std::uint64_t>(m_uiSize) + uiBytes > m_uiKeepLimit ||
            uiBytes >= m_uiLargeWrite) {
            return StartCounting(uiBytes);
        }
        const std::uint64_t uiNewCapacity =
            std::min<std::uint64_t>(uiBytes > static_cast<std::uint64_t>(m_uiCapacity) + uiRoom
                                        ? static_cast<std::uint64_t>(m_uiSize) + uiBytes
                                        : static_cast<std::uint64_t>(m_uiCapacity) * 2,
                                    m_uiKeepLimit);
        if (uiNewCapacity > UINT32_MAX || !Regrow(static_cast<std::uint32_t>(uiNewCapacity))) {
            return 0;
        }
    }
    if (uiBytes) {
        std::memcpy(m_spOwnBuffer.get() + m_uiSize, pvBuffer, uiBytes);
    }
    m_uiSize += uiBytes;
    return uiBytes;
}

std::uint32_t NiMemStream::MemRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                   const std::uint32_t*, std::uint32_t) {
    return static_cast<NiMemStream*>(pkStream)->ReadBytes(pvBuffer, uiBytes);
}

std::uint32_t NiMemStream::MemReadSwap(NiBinaryStream* pkStream, void* pvBuffer,
                                       std::uint32_t uiBytes,
                                       const std::uint32_t* puiComponentSizes,
                                       std::uint32_t uiNumComponents) {
    const std::uint32_t uiRead = static_cast<NiMemStream*>(pkStream)->ReadBytes(pvBuffer, uiBytes);
    SwapEndian(pvBuffer, uiRead, puiComponentSizes, uiNumComponents);
    return uiRead;
}

std::uint32_t NiMemStream::MemWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                    std::uint32_t uiBytes, const std::uint32_t*, std::uint32_t) {
    return static_cast<NiMemStream*>(pkStream)->WriteBytes(pvBuffer, uiBytes);
}

std::uint32_t NiMemStream::MemCount(NiBinaryStream* pkStream, const void*, std::uint32_t uiBytes,
                                    const std::uint32_t*, std::uint32_t) {
    static_cast<NiMemStream*>(pkStream)->m_uiCount += uiBytes;
    return uiBytes;
}

std::uint32_t NiMemStream::MemWriteSwap(NiBinaryStream* pkStream, const void* pvBuffer,
                                        std::uint32_t uiBytes,
                                        const std::uint32_t* puiComponentSizes,
                                        std::uint32_t uiNumComponents) {
    NiMemStream* pkMem = static_cast<NiMemStream*>(pkStream);
    if (!SwapChangesBytes(puiComponentSizes, uiNumComponents)) {
        return pkMem->WriteBytes(pvBuffer, uiBytes);
    }
    // The caller's values stay as they are; the swapped copy is what goes out.
    std::unique_ptr<char[]> spCopy(new (std::nothrow) char[uiBytes]);
    if (!spCopy) {
        return 0;
    }
    NiMemcpy(spCopy.get(), pvBuffer, uiBytes);
    SwapEndian(spCopy.get(), uiBytes, puiComponentSizes, uiNumComponents);
    return pkMem->WriteBytes(spCopy.get(), uiBytes);
}
