#include "client/services/ZFileInflater.h"

#include <cstring>

#include "platform/system/PlatformFile.h"

ZFileInflater::ZFileInflater() : m_stream{}, m_input{}, m_chunk{}, m_resultArea{} {}

ZFileInflater::~ZFileInflater() = default;

void ZFileInflater::OnResult(const char* /*text*/) {}

std::int32_t ZFileInflater::UncompressFile(const char* path) {
    std::memset(m_resultArea, 0, sizeof(m_resultArea));
    m_resultSize = 0;
    m_stream = z_stream{};
    m_stream.next_out = m_chunk;
    m_stream.avail_out = kAreaSize;
    m_file = PlatformFile::Open(path, "rb");
    if (!m_file) {
        m_lastResult = kOpenFailed;
        OnResult("Zlib Error");
        return m_lastResult;
    }

    // inflateInit calls inflateInit_ with the version and sizeof(z_stream) of the zlib built
    // against: a fixed version with the size of a 32-bit build's stream (56) is refused on
    // 64-bit hosts.
    m_lastResult = inflateInit(&m_stream);
    if (m_lastResult == Z_OK) {
        Inflate();
        inflateEnd(&m_stream);
    }
    if (m_lastResult == Z_OK || m_lastResult == Z_STREAM_END) {
        m_lastResult = 0;
        OnResult("Success");
    } else {
        OnResult("Zlib Error");
    }
    m_file.reset();
    return m_lastResult;
}

void ZFileInflater::Inflate() {
    for (;;) {
        if (m_stream.avail_in == 0) {
            const std::size_t read = m_file->Read(m_input, kAreaSize);
            if (read == 0) {
                break;
            }
            m_stream.next_in = m_input;
            m_stream.avail_in = static_cast<uInt>(read);
        }
        Step(Z_NO_FLUSH);
        if (m_lastResult != Z_OK) {
            return;
        }
    }
    // The file is used up: drain what the stream still holds.
    std::uint32_t made = 0;
    do {
        made = Step(Z_FINISH);
    } while (made != 0 && m_lastResult == Z_OK);
}

std::uint32_t ZFileInflater::Step(int flush) {
    m_stream.next_out = m_chunk;
    m_stream.avail_out = kAreaSize;
    m_lastResult = inflate(&m_stream, flush);
    const std::uint32_t made = kAreaSize - m_stream.avail_out;
    const std::uint32_t room = kAreaSize - m_resultSize;
    if (made > room) {
        // Past the result area: keep what fits and stop.
        std::memcpy(m_resultArea + m_resultSize, m_chunk, room);
        m_resultSize = kAreaSize;
        m_lastResult = Z_BUF_ERROR;
        return made;
    }
    std::memcpy(m_resultArea + m_resultSize, m_chunk, made);
    m_resultSize += made;
    return made;
}
