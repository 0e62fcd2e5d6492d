#pragma once

// The reader of image files the renderer library gives D3DX at start-up, so that textures
// loaded straight from files (LoadDirect) are read by the engine's own TGA, BMP and DDS
// readers. A file is recognised by its first bytes ("DDS ", "BM"; any other file is offered to
// the TGA reader, whose format has no mark). Block-compressed and floating-point images keep
// their format and bytes; every other image comes out as 32-bit colour, X8R8G8B8 when it has
// no alpha and A8R8G8B8 when it has.

#include <cstddef>
#include <cstdint>

#include "engine/renderer/image/NiBMPImageReader.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/NiTGAImageReader.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"

class NiPixelFormat;

class NiDX9ImageFileDecoder : public d3dx9::ImageDecoder {
public:
    NiDX9ImageFileDecoder();
    virtual ~NiDX9ImageFileDecoder();
    NiDX9ImageFileDecoder(const NiDX9ImageFileDecoder&) = delete;
    NiDX9ImageFileDecoder& operator=(const NiDX9ImageFileDecoder&) = delete;

    // ReadInfo
    //   The description of a DDS, BMP or TGA file from its header: Decoded; NotThisFormat for
    //   a file none of the three takes; Damaged for a DDS or BMP file its reader refuses.
    d3dx9::DecodeResult ReadInfo(const std::uint8_t* pucData, std::size_t uiSize,
                                 D3DXIMAGE_INFO& kInfo) override;

    // Decode
    //   The description and every level of every face of the file, results as ReadInfo's.
    d3dx9::DecodeResult Decode(const std::uint8_t* pucData, std::size_t uiSize,
                               d3dx9::DecodedImage& kImage) override;

    // DeviceFormatOf
    //   The Direct3D format a decoded image of that engine format has; 0 for formats the
    //   decoder does not give (palettised and packed formats become 32-bit colour first).
    static D3DFORMAT DeviceFormatOf(const NiPixelFormat& kFormat, bool bAlpha);

private:
    enum class FileKind { DDS, BMP, TGA };

    // KindOf
    //   The kind of file by its first bytes.
    static FileKind KindOf(const std::uint8_t* pucData, std::size_t uiSize);

    // ReaderOf
    //   The engine reader of that kind.
    NiImageFileReader& ReaderOf(FileKind eKind);

    // Refused
    //   What a refusal of the file by the reader of that kind means: a TGA refusal is a file of
    //   another format, a DDS or BMP one a damaged file.
    static d3dx9::DecodeResult Refused(FileKind eKind);

    NiDDSImageReader m_kDDSReader;
    NiBMPImageReader m_kBMPReader;
    NiTGAImageReader m_kTGAReader;
    // Turns palettised and other 8-bit-channel images into the 32-bit colour the device takes.
    NiFullImageConverterPtr m_spConverter;
};
