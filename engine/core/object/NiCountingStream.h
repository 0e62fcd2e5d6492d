#pragma once

#include <cstdint>

#include "engine/core/object/NiBinaryStream.h"

class NiMemStream;

// A stream for writing that counts the bytes written, so a save can learn its output size
// before it allocates the output. While the count stays within a limit it passes each write on
// to a memory stream, so a small output is complete after the one pass. It reads nothing.
class NiCountingStream : public NiBinaryStream {
public:
    // NiCountingStream
    //   A stream with nothing counted yet that passes writes on to pkKeep (may be null) while
    //   the count stays at most uiKeepLimit bytes.
    NiCountingStream(NiMemStream* pkKeep, std::uint32_t uiKeepLimit);

    // IsGood
    //   Always true.
    bool IsGood() override;

    // SetEndianSwap
    //   Records the setting and sets it on the kept stream; the count is the same either way.
    void SetEndianSwap(bool bDoSwap) override;

    // GetCount
    //   The bytes written so far.
    std::uint64_t GetCount() const { return m_uiCount; }

    // IsKeptWhole
    //   True while every byte written so far went on to the kept stream.
    bool IsKeptWhole() const { return m_pkKeep && m_uiCount <= m_uiKeepLimit; }

private:
    static std::uint32_t CountRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                   const std::uint32_t* puiComponentSizes,
                                   std::uint32_t uiNumComponents);
    static std::uint32_t CountWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                    std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                    std::uint32_t uiNumComponents);

    NiMemStream* m_pkKeep;
    std::uint32_t m_uiKeepLimit;
    std::uint64_t m_uiCount;
};
