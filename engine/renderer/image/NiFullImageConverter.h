#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/renderer/image/NiDXTDecoder.h"

class NiPixelData;
class NiPixelFormat;

// The image converter the application installs in place of the core's: it reads image files
// through a chain of readers chosen by extension, converts pixel data between the predefined
// formats with the pixel row converters, expands block-compressed images with the DXT decoder,
// builds mipmap chains with a 2 x 2 box filter, turns height maps into bump maps and assembles
// one image from one file per mipmap level. Every operation reports failure by its result
// (false or null) and changes nothing else; images made on the way are released.
//
// The reader list is searched from the head. The constructor puts in, in search order, the
// reader of pixel data in scene files (".nif") and the TGA, SGI, DDS and BMP readers; AddReader
// puts a reader ahead of them. The list is changed only at start-up, so it takes no lock; each
// reader serialises its own reads. A file that is not read is logged as the base converter
// logs it; when several readers refused it, the last one's reason is given.
class NiFullImageConverter : public NiImageConverter {
public:
    using ReaderList = NiPointerList<NiImageFileReader*>;

    // The level argument of ConvertPixelDataInto that asks for every level of the destination.
    static constexpr int ALL_LEVELS = -1;
    // File names are cut to this many characters (and a terminator) before they are split.
    static constexpr std::uint32_t MAX_PATH_CHARS = 260;
    // Files are read through a buffer of this size.
    static constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

    // NiFullImageConverter
    //   The DXT decoder and the readers of the list above.
    NiFullImageConverter();

    // ~NiFullImageConverter
    //   Deletes the readers from the head one by one.
    ~NiFullImageConverter() override;

    // ReadImageFileInfo
    //   The header of an image file through the first reader that takes its extension and
    //   accepts it: format, mipmapping, level-0 size and face count. False when no reader takes
    //   the extension or all that do refuse the file, and at once when the file does not open.
    bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat, bool& bMipmap,
                           std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                           std::uint32_t& uiFaces) override;

    // ReadImageFile
    //   The image of a file (read into pkOptionalDest where the reader can), found as
    //   ReadImageFileInfo finds the header; null where it answers false.
    NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptionalDest) override;

    // CanConvertPixelData
    //   Whether ConvertPixelData can make kDestFmt from kSrcFmt.
    bool CanConvertPixelData(const NiPixelFormat& kSrcFmt, const NiPixelFormat& kDestFmt) override;

    // ConvertPixelData
    //   kSrc in kDestFmt, mipmapped when bMipmap asks and the size allows: pkOptionalDest when it
    //   has the format (and levels enough) and could be filled, else a new image (no reference
    //   taken); null when the conversion is not possible.
    NiPixelData* ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt,
                                  NiPixelData* pkOptionalDest, bool bMipmap) override;

    // CanReadImageFile
    //   Whether some reader takes the file's extension and the file opens.
    virtual bool CanReadImageFile(const char* pcFileName);

    // IsMipmappable / IsMipmappableWithAlpha / IsMipmappableOpaque
    //   Whether GenerateMipmaps takes the format: PALA4, PALA8 or RGBA32 (with alpha), PAL4,
    //   PAL8 or RGB24 (opaque).
    virtual bool IsMipmappable(const NiPixelFormat& kFormat);
    virtual bool IsMipmappableWithAlpha(const NiPixelFormat& kFormat);
    virtual bool IsMipmappableOpaque(const NiPixelFormat& kFormat);

    // GenerateMipmaps
    //   A full mipmap chain of kSrc's level 0 in RGBA32 (formats with alpha) or RGB24 (opaque
    //   ones), made with a 2 x 2 box filter: in pkOptionalDest when it has that format, two
    //   levels or more and kSrc's faces (kSrc itself may be it), else in a new image. Null for
    //   formats that are not mipmappable and when level 0 cannot be converted.
    virtual NiPixelData* GenerateMipmaps(const NiPixelData& kSrc, NiPixelData* pkOptionalDest);

    // ReadMipmapFiles
    //   One image of uiCount levels, level i read from ppcFileNames[i] (level 0 from pkLevel0
    //   when given). Every file must hold one face of the first file's format whose first level
    //   has exactly level i's size; null otherwise.
    virtual NiPixelData* ReadMipmapFiles(const char* const* ppcFileNames, std::uint32_t uiCount,
                                         NiPixelData* pkLevel0);

    // ConvertPixelDataInto
    //   Fills levels of kDest from kSrc (every level of kDest for ALL_LEVELS, else the one
    //   level); both must have the same level-0 size, face count and level sizes. False when
    //   the formats cannot be converted.
    virtual bool ConvertPixelDataInto(NiPixelData& kDest, const NiPixelData& kSrc,
                                      int iMipmapLevel);

    // MakeBumpMap
    //   Signed offsets from the height field in the red byte of an RGBA32 or RGB24 image:
    //   BUMPLUMA32 for RGBA32 (luminance from alpha) and for RGB24 asked for BUMPLUMA32
    //   (luminance 255), else BUMP16; one face. Null for other sources.
    virtual NiPixelData* MakeBumpMap(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt);

    // AddReader
    //   Puts a reader at the head of the list, to be asked first; the converter owns it.
    virtual void AddReader(std::unique_ptr<NiImageFileReader> spReader);

    // GetPreferredFormat
    //   Mode 0: kCandidate (RGBA32 for a palettised or 16-bit candidate with the bump-map
    //   layout); mode 4: ChooseFormatForLayout (kPrefs, kSrcFmt, kCandidate); other modes:
    //   kCandidate.
    virtual const NiPixelFormat* GetPreferredFormat(std::uint32_t uiMode,
                                                    const NiTexture::FormatPrefs& kPrefs,
                                                    const NiPixelFormat& kSrcFmt,
                                                    const NiPixelFormat& kCandidate);

    // ConvertToPreferredFormat
    //   kSrc in the format GetPreferredFormat chooses: kSrc itself when it already has it, a
    //   new image otherwise; null when the conversion is not possible.
    virtual NiPixelData* ConvertToPreferredFormat(std::uint32_t uiMode,
                                                  const NiTexture::FormatPrefs& kPrefs,
                                                  NiPixelData& kSrc,
                                                  const NiPixelFormat& kCandidate);

    // GetReaderList
    //   The readers, in search order.
    virtual ReaderList& GetReaderList();

    // ChooseFormatForLayout
    //   The predefined format for the preferences' pixel layout, given whether kAlphaSrcFmt has
    //   alpha and what kSrcFmt is.
    virtual const NiPixelFormat* ChooseFormatForLayout(const NiTexture::FormatPrefs& kPrefs,
                                                       const NiPixelFormat& kAlphaSrcFmt,
                                                       const NiPixelFormat& kSrcFmt);

private:
    // MipmapInDestinationLayout
    //   What ConvertPixelData makes of kWorking with mipmaps when kDestFmt keeps 8-bit channels
    //   at byte positions: level 0 converted, the chain filtered in kDestFmt itself. The filter
    //   works byte by byte, so it gives the same bytes as filtering before a conversion that
    //   only moves bytes and writes constants, without the working copy. Null when kDestFmt is
    //   not such a layout, kWorking cannot be mipmapped or the image cannot be made.
    NiPixelData* MipmapInDestinationLayout(const NiPixelData& kWorking,
                                           const NiPixelFormat& kDestFmt);

    // ConvertLevels
    //   The row-converter part of ConvertPixelDataInto for levels uiFirst to uiLast.
    bool ConvertLevels(NiPixelData& kDest, const NiPixelData& kSrc, std::uint32_t uiFirst,
                       std::uint32_t uiLast);

    NiDXTDecoder m_kDXTDecoder;
    ReaderList m_kReaders;
};

using NiFullImageConverterPtr = NiRefPtr<NiFullImageConverter>;
