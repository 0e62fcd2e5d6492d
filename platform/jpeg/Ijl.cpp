#include "platform/jpeg/Ijl.h"

#include <turbojpeg.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/ClientPath.h"

namespace {

// Closes a C file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// CheckProperties
//   IJL_OK when the record describes a picture the encoder takes, else the reason.
IJLERR CheckProperties(const JPEG_CORE_PROPERTIES& props) {
    if (props.DIBBytes == nullptr || props.JPGFile == nullptr) {
        return IJL_NULL_POINTER;
    }
    if (props.DIBChannels != 3 || props.JPGChannels != 3) {
        return IJL_UNSUPPORTED_BYTES_PER_PIXEL;
    }
    if (props.JPGSubsampling != IJL_411) {
        return IJL_UNSUPPORTED_SUBSAMPLING;
    }
    // TurboJPEG takes sizes and pitches as int.
    constexpr std::uint32_t kLargest = 0xFFFF; // JPEG frames store 16-bit sizes
    if (props.DIBWidth == 0 || props.DIBWidth > kLargest || props.DIBHeight <= 0 ||
        static_cast<std::uint32_t>(props.DIBHeight) > kLargest ||
        props.JPGWidth != props.DIBWidth ||
        props.JPGHeight != static_cast<std::uint32_t>(props.DIBHeight) ||
        props.DIBPadBytes > 0x10000u || props.DIBColor != IJL_RGB || props.JPGColor != IJL_YCBCR ||
        props.jquality < 1 || props.jquality > 100) {
        return IJL_INVALID_JPEG_PROPERTIES;
    }
    return IJL_OK;
}

// WriteWholeFile
//   Writes size bytes as the file at the Linux path; false, with no file left, on failure.
bool WriteWholeFile(const std::string& path, const unsigned char* data, unsigned long size) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    bool written = std::fwrite(data, 1, size, file.get()) == size;
    written = std::fflush(file.get()) == 0 && written;
    written = std::fclose(file.release()) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

} // namespace

IJLERR ijlInit(JPEG_CORE_PROPERTIES* jcprops) {
    if (jcprops == nullptr) {
        return IJL_NULL_POINTER;
    }
    *jcprops = JPEG_CORE_PROPERTIES{};
    jcprops->jprops = tjInitCompress();
    return jcprops->jprops != nullptr ? IJL_OK : IJL_MEMORY_ERROR;
}

IJLERR ijlWrite(JPEG_CORE_PROPERTIES* jcprops, IJLIOTYPE iotype) {
    if (jcprops == nullptr) {
        return IJL_NULL_POINTER;
    }
    if (iotype != IJL_JFILE_WRITEWHOLEIMAGE) {
        return IJL_UNSUPPORTED_FRAME;
    }
    if (jcprops->jprops == nullptr) {
        return IJL_INVALID_ENCODER;
    }
    const IJLERR checked = CheckProperties(*jcprops);
    if (checked != IJL_OK) {
        return checked;
    }
    // The mapped path's storage is kept for the thread's next picture, as the buffer below.
    thread_local std::string path;
    if (!MapClientPath(jcprops->JPGFile, path)) {
        return IJL_INVALID_FILENAME;
    }
    const int width = static_cast<int>(jcprops->DIBWidth);
    const int height = jcprops->DIBHeight;
    const int pitch = static_cast<int>(jcprops->DIBWidth * 3 + jcprops->DIBPadBytes);
    // One buffer of the largest size the picture can take, so the encoder never grows it. It
    // is kept for the thread's next picture: fresh memory of that size costs more to touch
    // than the encoding of a screen takes.
    const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
    if (capacity == static_cast<unsigned long>(-1)) {
        return IJL_INVALID_JPEG_PROPERTIES;
    }
    thread_local std::vector<unsigned char> buffer;
    if (buffer.size() < capacity) {
        buffer.clear();
        buffer.shrink_to_fit();
        buffer.resize(capacity);
    }
    unsigned char* out = buffer.data();
    unsigned long size = capacity;
    auto* encoder = static_cast<tjhandle>(jcprops->jprops);
    if (tjCompress2(encoder, jcprops->DIBBytes, width, pitch, height, TJPF_BGR, &out, &size,
                    TJSAMP_420, static_cast<int>(jcprops->jquality), TJFLAG_NOREALLOC) != 0) {
        return IJL_EXCEPTION_DETECTED;
    }
    return WriteWholeFile(path, out, size) ? IJL_OK : IJL_FILE_ERROR;
}

IJLERR ijlFree(JPEG_CORE_PROPERTIES* jcprops) {
    if (jcprops == nullptr) {
        return IJL_NULL_POINTER;
    }
    if (jcprops->jprops != nullptr) {
        tjDestroy(static_cast<tjhandle>(jcprops->jprops));
        jcprops->jprops = nullptr;
    }
    return IJL_OK;
}
