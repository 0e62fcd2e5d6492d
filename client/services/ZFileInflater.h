#pragma once

// Inflates a small zlib-compressed file into a fixed result area and reports the outcome as a
// text through OnResult ("Success" or "Zlib Error"), which a subclass may show. The file is
// opened through the client path mapping. Content past the result area is not kept: the
// inflation stops there with Z_BUF_ERROR.

#include <cstdint>
#include <memory>

#include <zlib.h>

class PlatformFile;

class ZFileInflater {
public:
    // The size of the input and output staging areas and of the result area.
    static constexpr std::uint32_t kAreaSize = 4096;

    // The result for a file that does not open.
    static constexpr std::int32_t kOpenFailed = -1;

    // ZFileInflater
    //   An empty result area; last result 0.
    ZFileInflater();

    // ~ZFileInflater
    //   Nothing to release: every operation closes its file.
    virtual ~ZFileInflater();

    ZFileInflater(const ZFileInflater&) = delete;
    ZFileInflater& operator=(const ZFileInflater&) = delete;

    // OnResult
    //   Told the outcome text of each UncompressFile; does nothing here.
    virtual void OnResult(const char* text);

    // UncompressFile
    //   Inflates the file at path into the result area. 0 on success; kOpenFailed when the
    //   file does not open; Z_BUF_ERROR when the content does not fit the result area (the
    //   first kAreaSize bytes are kept) or the stream is cut short; else zlib's code. Every
    //   outcome is reported through OnResult.
    std::int32_t UncompressFile(const char* path);

    // GetResult / GetResultSize
    //   The decompressed content and its length in bytes.
    const std::uint8_t* GetResult() const { return m_resultArea; }
    std::uint32_t GetResultSize() const { return m_resultSize; }

    // GetLastResult
    //   The result of the last UncompressFile (0 before any).
    std::int32_t GetLastResult() const { return m_lastResult; }

private:
    // Inflate
    //   Reads the open file in pieces and inflates them into the result area.
    void Inflate();

    // Step
    //   One inflate call with flush into the whole chunk, its output kept; the bytes it made.
    //   Output past the result area sets the last result to Z_BUF_ERROR.
    std::uint32_t Step(int flush);

    z_stream m_stream;
    std::unique_ptr<PlatformFile> m_file;
    std::int32_t m_lastResult = 0;
    std::uint8_t m_input[kAreaSize];
    std::uint8_t m_chunk[kAreaSize];
    std::uint8_t m_resultArea[kAreaSize];
    std::uint32_t m_resultSize = 0;
};
