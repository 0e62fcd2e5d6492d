#pragma once

#include <cstdint>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/object/NiObjectStream.h"

// Reads pixel data stored in a scene file (".nif") whose only top-level object is an
// NiPixelData. One stream serves every read, so reads are serialised by the reader's lock; the
// object read stays held by the stream until the next read. A refused file's reason is the
// stream's error text, or what the file holds instead of one pixel data.
class NiNifPixelDataReader : public NiImageFileReader {
public:
    NiNifPixelDataReader() = default;
    ~NiNifPixelDataReader() override = default;

    // CanRead
    //   True for ".nif" in any letter case.
    bool CanRead(const char* pcExtension) const override;

    // ReadFile
    //   The file's one top-level object when it is pixel data; null for anything else. The
    //   destination offered is not used. The caller takes its own reference.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override;

    // ReadHeader
    //   Reads the file and answers its level-0 size, format, mipmapping (more than one level)
    //   and faces; false when ReadFile gives null.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override;

private:
    // The stream, with its last failure forgotten at the start of each read, so that the
    // reason a read gives is that read's own.
    class PixelDataStream : public NiObjectStream {
    public:
        void ClearError() { SetError(ERROR_NONE, ""); }
    };

    PixelDataStream m_kStream;
};
