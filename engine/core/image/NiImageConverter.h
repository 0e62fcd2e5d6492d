#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiImageFileReader;
class NiPixelData;
class NiPixelFormat;

// The process-wide service that turns image files into pixel data and converts pixel data
// between formats. This base knows only pixel data stored in scene files and converts nothing;
// the renderer installs a converter that reads the usual image formats. One converter is
// current at a time.
//
// A file that is not read gives null or false, and the reason goes to the engine log
// (NiLogManager's ENGINE_LOG channel when a log is attached to it, else the debugger output):
// no reader takes the
// extension, the file does not open (with the path the client path mapping made of its name),
// or the reader refused it (with the reader's reason).
class NiImageConverter : public NiRefObject {
public:
    // What became of a request to read an image file.
    enum ReadOutcome : std::uint8_t {
        READ_DONE,       // a reader read it
        READ_NO_READER,  // no reader takes the extension
        READ_NOT_OPENED, // the file does not open
        READ_REFUSED,    // every reader that takes the extension refused the file
    };

    // NiImageConverter
    //   A converter holding the reader of pixel data in scene files.
    NiImageConverter();

    // ~NiImageConverter
    //   Releases the reader.
    ~NiImageConverter() override;

    NiImageConverter(const NiImageConverter&) = delete;
    NiImageConverter& operator=(const NiImageConverter&) = delete;

    // ReadImageFileInfo
    //   The format, mipmapping, size and faces of an image file; false when no reader takes its
    //   extension, it cannot be opened or the reader refuses it.
    virtual bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat, bool& bMipmap,
                                   std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                   std::uint32_t& uiFaces);

    // ReadImageFile
    //   The image of a file (read into pkOptionalDest when the reader reuses it); null in every
    //   case ReadImageFileInfo answers false. A new image comes back holding no reference.
    virtual NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptionalDest);

    // CanConvertPixelData
    //   Whether ConvertPixelData can give kDestFmt from kSrcFmt: only for equal formats here.
    virtual bool CanConvertPixelData(const NiPixelFormat& kSrcFmt, const NiPixelFormat& kDestFmt);

    // ConvertPixelData
    //   kSrc in kDestFmt: null for another format; pkOptionalDest itself when it is kSrc; the
    //   levels (and palette) of kSrc copied into pkOptionalDest when it fits; else a new copy.
    //   The mipmap request is not used here.
    virtual NiPixelData* ConvertPixelData(const NiPixelData& kSrc, const NiPixelFormat& kDestFmt,
                                          NiPixelData* pkOptionalDest, bool bMipmap);

    // GetInstance
    //   The current converter (no reference added); null before the core start-up.
    static NiImageConverter* GetInstance() { return ms_spConverter; }

    // SetImageConverter
    //   Makes pkConverter the current one (held by reference); null releases the current one.
    static void SetImageConverter(NiImageConverter* pkConverter) { ms_spConverter = pkConverter; }

    // ReadWithReader
    //   Opens pcFileName (with a buffer of uiBufferSize bytes) when pkReader takes its extension
    //   and runs kStep (reader, file) under the reader's lock; what came of it, with the reader's
    //   reason copied into pcReason (MAX_ERROR_LENGTH characters) when kStep answers false.
    template <class Step>
    static ReadOutcome ReadWithReader(NiImageFileReader* pkReader, const char* pcFileName,
                                      std::uint32_t uiBufferSize, char* pcReason, Step&& kStep) {
        const NiPathParts kParts(pcFileName);
        if (!pkReader || !pkReader->CanRead(kParts.GetExtension())) {
            return READ_NO_READER;
        }
        std::unique_ptr<NiFile> spFile = NiFile::Open(pcFileName, NiFile::READ_ONLY, uiBufferSize);
        if (!spFile || !spFile->IsGood()) {
            return READ_NOT_OPENED;
        }
        const NiImageFileReader::ReadLock kLock(*pkReader);
        if (kStep(*pkReader, *spFile)) {
            return READ_DONE;
        }
        BoundedStrcpy(pcReason, NiImageFileReader::MAX_ERROR_LENGTH, pkReader->GetLastError());
        return READ_REFUSED;
    }

protected:
    // LogReadFailure
    //   Writes why pcFileName was not read (pcReason: the refusing reader's text) to the engine
    //   log, or to the debugger output when no log is attached to its channel; nothing for
    //   READ_DONE.
    static void LogReadFailure(const char* pcFileName, ReadOutcome eOutcome, const char* pcReason);

    // The reader of pixel data in scene files.
    std::unique_ptr<NiImageFileReader> m_spReader;

private:
    static NiRefPtr<NiImageConverter> ms_spConverter;
};

using NiImageConverterPtr = NiRefPtr<NiImageConverter>;
