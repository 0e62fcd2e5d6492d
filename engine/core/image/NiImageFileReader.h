#pragma once

#include <cstdint>

#include "engine/core/object/NiCriticalSection.h"

class NiFile;
class NiPixelData;
class NiPixelFormat;

// Turns one kind of image file into pixel data. The image converter asks each of its readers
// whether it reads a file's extension and hands the first that does the opened file. A reader
// that is not safe to enter twice takes its lock around its work.
class NiImageFileReader {
public:
    NiImageFileReader() = default;
    virtual ~NiImageFileReader() = default;
    NiImageFileReader(const NiImageFileReader&) = delete;
    NiImageFileReader& operator=(const NiImageFileReader&) = delete;

    // CanRead
    //   Whether the reader reads files of that extension (the text includes the dot).
    virtual bool CanRead(const char* pcExtension) const = 0;

    // ReadFile
    //   The image of kFile (opened for reading, at its start), read into pkOptionalDest when
    //   the reader can reuse it, else into new pixel data; null when the file is refused.
    virtual NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) = 0;

    // ReadHeader
    //   The size, format, mipmapping and face count of kFile's image; false when refused.
    virtual bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                            NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) = 0;

protected:
    NiCriticalSection m_kReadCriticalSection;
};
