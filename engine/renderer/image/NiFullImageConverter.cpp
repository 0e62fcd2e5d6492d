// The full image converter: construction, the reader chain, the images made of one file per
// level, and the format preferences.

#include "engine/renderer/image/NiFullImageConverter.h"

#include <algorithm>
#include <cstring>

#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/renderer/image/NiBMPImageReader.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiImageConverterSupport.h"
#include "engine/renderer/image/NiSGIImageReader.h"
#include "engine/renderer/image/NiTGAImageReader.h"

using namespace NiImageConverterSupport;

namespace {

// A file name cut to the characters the converter keeps.
struct CutName {
    // The name must not be null, because strlen reads it at once; the public methods below test
    // for null before they build one. A name of MAX_PATH_CHARS characters or more loses its end,
    // so what is then opened is the shortened path.
    explicit CutName(const char* pcFileName) {
        const std::size_t uiLength = std::min(
            std::strlen(pcFileName), std::size_t{NiFullImageConverter::MAX_PATH_CHARS - 1});
        std::memcpy(m_acName, pcFileName, uiLength);
        // memcpy brings no terminator along. The length is at most MAX_PATH_CHARS - 1, so this
        // write stays inside the array even for a cut name.
        m_acName[uiLength] = '\0';
    }
    char m_acName[NiFullImageConverter::MAX_PATH_CHARS];
};

// ForEachReader
//   Offers the file to each reader that takes its extension, from the head of the list, opening
//   it afresh for each, until kStep (reader, file), run under the reader's lock, answers true.
//   A file that does not open ends the walk at once. What came of it; when every reader
//   refused, pcReason (MAX_ERROR_LENGTH characters) holds the last one's reason.
template <class Step>
NiImageConverter::ReadOutcome ForEachReader(const NiFullImageConverter::ReaderList& kReaders,
                                            const char* pcName, char* pcReason, Step&& kStep) {
    // This is the answer for an empty list and for a name whose extension no reader takes.
    NiImageConverter::ReadOutcome eOutcome = NiImageConverter::READ_NO_READER;
    NiFullImageConverter::ReaderList::Position kPos = kReaders.GetHeadPos();
    while (kPos) {
        switch (NiImageConverter::ReadWithReader(kReaders.GetNext(kPos), pcName,
                                                 NiFullImageConverter::FILE_BUFFER_SIZE, pcReason,
                                                 kStep)) {
        case NiImageConverter::READ_DONE:
            return NiImageConverter::READ_DONE;
        case NiImageConverter::READ_NOT_OPENED:
            return NiImageConverter::READ_NOT_OPENED;
        case NiImageConverter::READ_REFUSED:
            // A refusal is kept while the walk goes on, and a later reader that does not take the
            // extension leaves it alone. With one reader refusing and the rest passing, the
            // outcome is READ_REFUSED, not READ_NO_READER.
            eOutcome = NiImageConverter::READ_REFUSED;
            break;
        case NiImageConverter::READ_NO_READER:
            break;
        }
    }
    return eOutcome;
}

// HasAlpha
//   Whether a format carries alpha: palettised with alpha, an alpha channel with bits, or
//   block-compressed.
bool HasAlpha(const NiPixelFormat& kFormat) {
    if (kFormat.GetFormat() == NiPixelFormat::FORMAT_PALALPHA || IsCompressed(kFormat)) {
        return true;
    }
    for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
        const NiPixelFormat::ComponentSlot kSlot = kFormat.GetComponent(ui);
        // An alpha slot of zero bits does not count, so a format that merely names the channel is
        // treated as opaque.
        if (kSlot.m_eType == NiPixelFormat::COMP_ALPHA && kSlot.m_ucBits != 0) {
            return true;
        }
    }
    return false;
}

// CompressedChoice
//   The block format kept from a compressed source, else DXT5 with alpha and DXT1 without.
const NiPixelFormat* CompressedChoice(const NiPixelFormat& kSrcFmt, bool bAlpha) {
    // A source that is already DXT1, DXT3 or DXT5 keeps its own format whatever bAlpha says; the
    // flag decides only for the other formats.
    switch (kSrcFmt.GetFormat()) {
    case NiPixelFormat::FORMAT_DXT1:
        return &NiPixelFormat::DXT1;
    case NiPixelFormat::FORMAT_DXT3:
        return &NiPixelFormat::DXT3;
    case NiPixelFormat::FORMAT_DXT5:
        return &NiPixelFormat::DXT5;
    default:
        return bAlpha ? &NiPixelFormat::DXT5 : &NiPixelFormat::DXT1;
    }
}

} // namespace

// The walk starts at the head and these are added at the tail, so they are tried in the order
// written. The list holds plain pointers that the destructor deletes.
NiFullImageConverter::NiFullImageConverter() {
    // In search order.
    m_kReaders.AddTail(new NiNifPixelDataReader);
    m_kReaders.AddTail(new NiTGAImageReader);
    m_kReaders.AddTail(new NiSGIImageReader);
    m_kReaders.AddTail(new NiDDSImageReader);
    m_kReaders.AddTail(new NiBMPImageReader);
}

NiFullImageConverter::~NiFullImageConverter() {
    while (!m_kReaders.IsEmpty()) {
        delete m_kReaders.RemoveHead();
    }
    m_kReaders.RemoveAll();
}

// The out arguments are handed to each reader in turn, so their values count only when the result
// is true; a reader that refused may have written some of them.
bool NiFullImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat,
                                             bool& bMipmap, std::uint32_t& uiWidth,
                                             std::uint32_t& uiHeight, std::uint32_t& uiFaces) {
    if (!pcFileName) {
        return false;
    }
    const CutName kName(pcFileName);
    char acReason[NiImageFileReader::MAX_ERROR_LENGTH] = {};
    const ReadOutcome eOutcome = ForEachReader(
        m_kReaders, kName.m_acName, acReason, [&](NiImageFileReader& kReader, NiFile& kFile) {
            return kReader.ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
        });
    LogReadFailure(kName.m_acName, eOutcome, acReason);
    return eOutcome == READ_DONE;
}

// A reader that returns null counts as refusing, and the next one that takes the extension gets
// the same pkOptionalDest. pkResult is overwritten by each attempt, so it is non-null only if the
// last reader tried succeeded.
NiPixelData* NiFullImageConverter::ReadImageFile(const char* pcFileName,
                                                 NiPixelData* pkOptionalDest) {
    if (!pcFileName) {
        return nullptr;
    }
    const CutName kName(pcFileName);
    char acReason[NiImageFileReader::MAX_ERROR_LENGTH] = {};
    NiPixelData* pkResult = nullptr;
    const ReadOutcome eOutcome = ForEachReader(
        m_kReaders, kName.m_acName, acReason, [&](NiImageFileReader& kReader, NiFile& kFile) {
            pkResult = kReader.ReadFile(kFile, pkOptionalDest);
            return pkResult != nullptr;
        });
    LogReadFailure(kName.m_acName, eOutcome, acReason);
    return pkResult;
}

bool NiFullImageConverter::CanReadImageFile(const char* pcFileName) {
    // A question, not a read: its answer is the whole result, and nothing is logged.
    if (!pcFileName) {
        return false;
    }
    const CutName kName(pcFileName);
    char acReason[NiImageFileReader::MAX_ERROR_LENGTH] = {};
    // The step accepts without looking at the file, so true means that a reader takes the
    // extension and the file opens. The contents can still be refused when the file is really
    // read.
    return ForEachReader(m_kReaders, kName.m_acName, acReason,
                         [](NiImageFileReader&, NiFile&) { return true; }) == READ_DONE;
}

// The new reader goes to the head, so it is asked before the built-in ones and before those added
// earlier. Ownership passes to the list; a null pointer is ignored.
void NiFullImageConverter::AddReader(std::unique_ptr<NiImageFileReader> spReader) {
    if (spReader) {
        m_kReaders.AddHead(spReader.release());
    }
}

// This is the live list, not a copy. A reader put in here must come from new, since the destructor
// deletes what it finds, and one taken out becomes the caller's to delete.
NiFullImageConverter::ReaderList& NiFullImageConverter::GetReaderList() {
    return m_kReaders;
}

// The header of the first file sets the size and format, and each file then supplies one level
// from its own level 0. For a 256 x 256 image of 32 bits and three files, the levels must hold
// 262144, 65536 and 16384 bytes. The first name is needed even when pkLevel0 is given, because the
// header is still read from it.
NiPixelData* NiFullImageConverter::ReadMipmapFiles(const char* const* ppcFileNames,
                                                   std::uint32_t uiCount, NiPixelData* pkLevel0) {
    if (!ppcFileNames || !ppcFileNames[0] || uiCount == 0 ||
        uiCount > NiPixelData::MAX_MIPMAP_LEVELS) {
        return nullptr;
    }
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    if (!ReadImageFileInfo(ppcFileNames[0], kFormat, bMipmap, uiWidth, uiHeight, uiFaces) ||
        uiFaces != 1) {
        return nullptr;
    }
    NewPixelData kNew(uiWidth, uiHeight, kFormat, uiCount, 1);
    if (!kNew.Get()) {
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (!ppcFileNames[ui]) {
            return nullptr;
        }
        // The caller's level 0 is only borrowed; a level read here goes with this holder.
        NiPixelDataPtr spRead;
        NiPixelData* pkLevel = pkLevel0;
        // Only level 0 can come from the caller; later levels are always read from their files.
        // spRead is local to the loop body, so each image read is let go before the next file is
        // opened.
        if (ui != 0 || !pkLevel0) {
            spRead = ReadImageFile(ppcFileNames[ui], nullptr);
            pkLevel = spRead;
        }
        // A level of another format would fill the image with bytes it cannot describe.
        if (!pkLevel || pkLevel->GetPixelFormat() != kFormat ||
            pkLevel->GetSizeInBytes(0) != kNew->GetSizeInBytes(ui) || !pkLevel->GetPixels(0)) {
            return nullptr;
        }
        // The two byte counts were found equal above, so the copy fits both the source level and
        // the destination level.
        std::memcpy(kNew->GetPixels(ui), pkLevel->GetPixels(0), kNew->GetSizeInBytes(ui));
        // The image has a single palette, taken from level 0. Indices of the smaller levels are
        // looked up in it too, so the files of a palettised set need to share one palette.
        if (ui == 0 && IsPalettized(kFormat)) {
            kNew->SetPalette(pkLevel->GetPalette());
        }
    }
    return kNew.Release();
}

// Alpha is judged from kAlphaSrcFmt, while kSrcFmt supplies the bit depth and any block format to
// keep. The two may differ, so their order in a call matters.
const NiPixelFormat*
NiFullImageConverter::ChooseFormatForLayout(const NiTexture::FormatPrefs& kPrefs,
                                            const NiPixelFormat& kAlphaSrcFmt,
                                            const NiPixelFormat& kSrcFmt) {
    using Prefs = NiTexture::FormatPrefs;
    const bool bAlpha = HasAlpha(kAlphaSrcFmt);
    const NiPixelFormat* pkHighColor = bAlpha ? &NiPixelFormat::BGRA4444 : &NiPixelFormat::BGR565;
    switch (kPrefs.m_ePixelLayout) {
    case Prefs::FOUR_FLOAT_128:
        return &NiPixelFormat::RGBA128;
    case Prefs::FOUR_HALF_64:
        return &NiPixelFormat::RGBA64;
    case Prefs::TRUE_COLOR_32:
        return &NiPixelFormat::BGRA32;
    case Prefs::HIGH_COLOR_16:
        return pkHighColor;
    // No palette is produced for these layouts. Unlike COMPRESSED, the source's block format is
    // not kept: a DXT3 source with alpha gives DXT5 here and stays DXT3 there.
    case Prefs::PALETTIZED_8:
    case Prefs::PALETTIZED_4:
        return bAlpha ? &NiPixelFormat::DXT5 : &NiPixelFormat::DXT1;
    case Prefs::BUMPMAP:
        return &NiPixelFormat::BUMPLUMA32;
    case Prefs::COMPRESSED:
        return CompressedChoice(kSrcFmt, bAlpha);
    case Prefs::PIX_DEFAULT:
        // This must come before the bit count is looked at: an 8-bit palettised format would
        // otherwise fall to the default and give BGRA32 instead of DXT1 or DXT5.
        if (IsPalettized(kSrcFmt) || IsCompressed(kSrcFmt)) {
            return CompressedChoice(kSrcFmt, bAlpha);
        }
        switch (kSrcFmt.GetBitsPerPixel()) {
        case 16:
            return pkHighColor;
        case 64:
            return &NiPixelFormat::RGBA64;
        case 128:
            return &NiPixelFormat::RGBA128;
        default:
            return &NiPixelFormat::BGRA32;
        }
    default:
        return &NiPixelFormat::BGRA32;
    }
}

// The result points either to a shared constant format or to kCandidate itself, so it must not be
// used after kCandidate is gone.
const NiPixelFormat* NiFullImageConverter::GetPreferredFormat(std::uint32_t uiMode,
                                                              const NiTexture::FormatPrefs& kPrefs,
                                                              const NiPixelFormat& kSrcFmt,
                                                              const NiPixelFormat& kCandidate) {
    switch (uiMode) {
    case 0:
        // With a BUMPMAP layout, a BGR565 candidate of 16 bits becomes RGBA32, while a 32-bit one
        // is kept.
        if ((IsPalettized(kCandidate) || kCandidate.GetBitsPerPixel() == 16) &&
            kPrefs.m_ePixelLayout == NiTexture::FormatPrefs::BUMPMAP) {
            return &NiPixelFormat::RGBA32;
        }
        return &kCandidate;
    case 4:
        // The image's own format decides alpha, and the candidate stands in as the source format
        // for depth and compression.
        return ChooseFormatForLayout(kPrefs, kSrcFmt, kCandidate);
    default:
        return &kCandidate;
    }
}

// When no change is needed the result is kSrc itself, not a copy, so a caller must compare the two
// before treating the result as a new image. Null means the conversion could not be made.
NiPixelData* NiFullImageConverter::ConvertToPreferredFormat(std::uint32_t uiMode,
                                                            const NiTexture::FormatPrefs& kPrefs,
                                                            NiPixelData& kSrc,
                                                            const NiPixelFormat& kCandidate) {
    const NiPixelFormat* pkFormat =
        GetPreferredFormat(uiMode, kPrefs, kSrc.GetPixelFormat(), kCandidate);
    if (pkFormat == &kSrc.GetPixelFormat() || (pkFormat && *pkFormat == kSrc.GetPixelFormat())) {
        return &kSrc;
    }
    // Asking first avoids creating an image for a pair of formats that cannot be converted.
    if (!pkFormat || !CanConvertPixelData(kSrc.GetPixelFormat(), *pkFormat)) {
        return nullptr;
    }
    NewPixelData kNew(kSrc.GetWidth(0), kSrc.GetHeight(0), *pkFormat, kSrc.GetMipmapLevels(),
                      kSrc.GetFaces());
    if (!kNew.Get() || !ConvertPixelDataInto(*kNew.Get(), kSrc, ALL_LEVELS)) {
        return nullptr;
    }
    return kNew.Release();
}
