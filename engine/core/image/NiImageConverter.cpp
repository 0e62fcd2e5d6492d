/*
 * Reads image files through one reader, the one for pixel data kept in scene files, and hands
 * pixel data on in the format it already has. Both read methods pass a small step to
 * ReadWithReader, which picks the reader by extension, opens the file and runs the step under the
 * reader's lock. The outcome and the reader's reason then go to LogReadFailure, which words a line
 * for each kind of failure. Conversion needs no reader: it copies between equal formats and gives
 * null for unequal ones.
 */
#include "engine/core/image/NiImageConverter.h"

#include <algorithm>
#include <string>

#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiLogManager.h"
#include "engine/core/object/NiPathParts.h"
#include "platform/system/ClientPath.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

} // namespace

// Holds a reference to the current converter, so replacing it releases the previous one, which is
// destroyed if nothing else refers to it.
NiRefPtr<NiImageConverter> NiImageConverter::ms_spConverter;

NiImageConverter::NiImageConverter() : m_spReader(std::make_unique<NiNifPixelDataReader>()) {}

NiImageConverter::~NiImageConverter() = default;

bool NiImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat,
                                         bool& bMipmap, std::uint32_t& uiWidth,
                                         std::uint32_t& uiHeight, std::uint32_t& uiFaces) {
    // A null name leaves before a path is parsed or a line is logged.
    if (!pcFileName) {
        return false;
    }
    // Starts empty because ReadWithReader fills it only when the step itself fails.
    char acReason[NiImageFileReader::MAX_ERROR_LENGTH] = {};
    const ReadOutcome eOutcome = ReadWithReader(
        m_spReader.get(), pcFileName, FILE_BUFFER_SIZE, acReason,
        [&](NiImageFileReader& kReader, NiFile& kFile) {
            // The reader writes straight into the caller's variables, so their values count only
            // when the result is true.
            return kReader.ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
        });
    LogReadFailure(pcFileName, eOutcome, acReason);
    return eOutcome == READ_DONE;
}

NiPixelData* NiImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkOptionalDest) {
    if (!pcFileName) {
        return nullptr;
    }
    char acReason[NiImageFileReader::MAX_ERROR_LENGTH] = {};
    // Stays null when the step never runs, that is when no reader takes the extension or the file
    // does not open.
    NiPixelData* pkResult = nullptr;
    const ReadOutcome eOutcome =
        ReadWithReader(m_spReader.get(), pcFileName, FILE_BUFFER_SIZE, acReason,
                       [&](NiImageFileReader& kReader, NiFile& kFile) {
                           pkResult = kReader.ReadFile(kFile, pkOptionalDest);
                           // A null image counts as a refusal, which makes ReadWithReader copy the
                           // reason while the lock still keeps other reads from replacing it.
                           return pkResult != nullptr;
                       });
    LogReadFailure(pcFileName, eOutcome, acReason);
    return pkResult;
}

void NiImageConverter::LogReadFailure(const char* pcFileName, ReadOutcome eOutcome,
                                      const char* pcReason) {
    // Lets both read methods call this after every attempt without testing the outcome first.
    if (eOutcome == READ_DONE) {
        return;
    }
    char acLine[1024];
    switch (eOutcome) {
    case READ_NO_READER: {
        const NiPathParts kParts(pcFileName);
        BoundedSprintf(acLine, sizeof(acLine),
                       "Image file \"%s\" not read: no image reader takes the extension \"%s\".\n",
                       pcFileName, kParts.GetExtension());
        break;
    }
    case READ_NOT_OPENED: {
        std::string kMapped;
        // The name is mapped again only for the message, to tell a refused name from a mapped path
        // that does not open.
        if (MapClientPath(pcFileName, kMapped)) {
            BoundedSprintf(acLine, sizeof(acLine),
                           "Image file \"%s\" not read: cannot open \"%s\".\n", pcFileName,
                           kMapped.c_str());
        } else {
            BoundedSprintf(acLine, sizeof(acLine),
                           "Image file \"%s\" not read: the path mapping refuses its name.\n",
                           pcFileName);
        }
        break;
    }
    // Only READ_REFUSED gets here, since READ_DONE has already returned.
    default:
        BoundedSprintf(acLine, sizeof(acLine),
                       "Image file \"%s\" not read: the reader refused it: %s.\n", pcFileName,
                       pcReason && pcReason[0] ? pcReason : "no reason given");
        break;
    }
    // The program opens no engine log of its own: the line then goes to the debugger output,
    // where the stream's and the renderer's warnings go too.
    if (NiLogManager::GetChannelLog(NiLogManager::ENGINE_LOG) >= 0) {
        NiLogManager::WriteToChannel(NiLogManager::ENGINE_LOG, acLine);
    } else {
        OutputDebugStringA(acLine);
    }
}

bool NiImageConverter::CanConvertPixelData(const NiPixelFormat& kSrcFmt,
                                           const NiPixelFormat& kDestFmt) {
    return kSrcFmt == kDestFmt;
}

NiPixelData* NiImageConverter::ConvertPixelData(const NiPixelData& kSrc,
                                                const NiPixelFormat& kDestFmt,
                                                NiPixelData* pkOptionalDest, bool /*bMipmap*/) {
    // The same test as CanConvertPixelData; a subclass that widens one must widen the other to
    // keep their answers in step.
    if (kSrc.GetPixelFormat() != kDestFmt) {
        return nullptr;
    }
    if (pkOptionalDest) {
        // Nothing is copied here, so the image is not marked as changed.
        if (pkOptionalDest == &kSrc) {
            return pkOptionalDest;
        }
        // The destination may have fewer levels than the source but not more, as the extra ones
        // would get no pixels. With 9 source levels and 1 in the destination, only level 0 is
        // copied; with 1 and 9, a new image is made instead.
        if (pkOptionalDest->GetPixelFormat() == kDestFmt &&
            pkOptionalDest->GetWidth(0) == kSrc.GetWidth(0) &&
            pkOptionalDest->GetHeight(0) == kSrc.GetHeight(0) &&
            pkOptionalDest->GetMipmapLevels() <= kSrc.GetMipmapLevels()) {
            for (std::uint32_t ui = 0; ui < pkOptionalDest->GetMipmapLevels(); ui++) {
                std::uint8_t* pucDest = pkOptionalDest->GetPixels(ui);
                const std::uint8_t* pucSrc = kSrc.GetPixels(ui);
                if (pucDest && pucSrc) {
                    std::copy(pucSrc, pucSrc + kSrc.GetSizeInBytes(ui), pucDest);
                }
            }
            NiPalette* pkSrcPalette = kSrc.GetPalette();
            if (pkSrcPalette) {
                // An existing palette is overwritten in place, so whatever else holds that palette
                // object sees the new colours.
                if (pkOptionalDest->GetPalette()) {
                    *pkOptionalDest->GetPalette() = *pkSrcPalette;
                } else {
                    pkOptionalDest->SetPalette(new NiPalette(*pkSrcPalette));
                }
            }
            // The pixels of an image that may be in use changed: the renderer must convert again.
            pkOptionalDest->MarkAsChanged();
            return pkOptionalDest;
        }
    }
    // Also reached when the destination does not fit. It is then left untouched, so callers must
    // use the returned pointer and not the one they passed.
    return new NiPixelData(kSrc);
}
