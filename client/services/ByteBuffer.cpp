/*
 * Holds one heap array and its length, and moves whole files in and out of it. Resize is the one
 * place that sets the pointer and size, so the two agree; LoadFile measures the file, resizes,
 * then reads. The scrambled variants run the same load and save on a local buffer, with the
 * scrambler converting between it and this object.
 */
#include "client/services/ByteBuffer.h"

#include <cstdio>
#include <limits>
#include <new>

#include "client/services/KeyTextScrambler.h"
#include "platform/system/PlatformFile.h"

ByteBuffer::ByteBuffer() : m_uiSize(0) {}

ByteBuffer::~ByteBuffer() = default;

bool ByteBuffer::Resize(std::uint32_t uiSize) {
    // The old bytes go before the new allocation, so a failed one leaves null data with size 0.
    m_pucData.reset();
    m_uiSize = 0;
    if (uiSize == 0) {
        return true;
    }
    // The size comes from files; a size that cannot be had leaves the buffer empty.
    m_pucData.reset(new (std::nothrow) std::uint8_t[uiSize]);
    if (m_pucData == nullptr) {
        return false;
    }
    m_uiSize = uiSize;
    return true;
}

bool ByteBuffer::LoadFile(const char* pcPath) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rb");
    if (spFile == nullptr) {
        return false;
    }
    if (!spFile->Seek(0, SEEK_END)) {
        return false;
    }
    const std::int64_t iSize = spFile->Tell();
    // The rewind is tested last; without it the read would start at the file's end.
    if (iSize < 0 || iSize > std::numeric_limits<std::uint32_t>::max() ||
        !spFile->Seek(0, SEEK_SET)) {
        return false;
    }
    const auto uiSize = static_cast<std::uint32_t>(iSize);
    if (!Resize(uiSize)) {
        return false;
    }
    return spFile->Read(m_pucData.get(), uiSize) == uiSize;
}

bool ByteBuffer::SaveFile(const char* pcPath) const {
    if (m_uiSize == 0 || m_pucData == nullptr) {
        return false;
    }
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "wb");
    if (spFile == nullptr) {
        return false;
    }
    // The write result is stored first so that Flush runs even after a short write.
    const bool bWritten = spFile->Write(m_pucData.get(), m_uiSize) == m_uiSize;
    return spFile->Flush() && bWritten;
}

bool ByteBuffer::SaveScrambled(const char* pcPath, const KeyTextScrambler& kScrambler) const {
    ByteBuffer kScrambled;
    return kScrambler.Encode(kScrambled, *this) && kScrambled.SaveFile(pcPath);
}

bool ByteBuffer::LoadScrambled(const char* pcPath, const KeyTextScrambler& kScrambler) {
    ByteBuffer kScrambled;
    return kScrambled.LoadFile(pcPath) && kScrambler.Decode(*this, kScrambled);
}
