#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiCriticalSection.h"

class NiFile;
class NiPixelData;
class NiPixelFormat;

// Turns one kind of image file into pixel data. The image converter asks each of its readers
// whether it reads a file's extension and hands the first that does the opened file.
//
// Every reader keeps state between the steps of a read, so ReadFile and ReadHeader hold the
// reader's recursive lock for their whole run: one reader object serves one file at a time
// (ReadFile may call ReadHeader on the same thread), while readers of different kinds work in
// parallel. A read that refuses its file says why in GetLastError; a caller that wants the
// reason takes a ReadLock around both the read and the question, so that another thread's read
// cannot replace the text in between.
class NiImageFileReader {
public:
    // Holds a reader's lock from construction to destruction, so that every way out of a read
    // gives it back.
    class ReadLock {
    public:
        explicit ReadLock(NiImageFileReader& kReader) : m_kLock(kReader.m_kReadCriticalSection) {
            m_kLock.Lock();
        }
        ~ReadLock() { m_kLock.Unlock(); }
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        NiCriticalSection& m_kLock;
    };

    // The longest reason GetLastError gives, with its terminator.
    static constexpr std::uint32_t MAX_ERROR_LENGTH = 160;

    NiImageFileReader() : m_acLastError{} {}
    virtual ~NiImageFileReader() = default;
    NiImageFileReader(const NiImageFileReader&) = delete;
    NiImageFileReader& operator=(const NiImageFileReader&) = delete;

    // CanRead
    //   Whether the reader reads files of that extension (the text includes the dot).
    virtual bool CanRead(const char* pcExtension) const = 0;

    // ReadFile
    //   The image of kFile (opened for reading, at its start), read into pkOptionalDest when
    //   the reader can reuse it, else into new pixel data; null when the file is refused. The
    //   scene-file reader's image is held by the reader until its next read, so a caller whose
    //   reads may meet another thread's takes a ReadLock around the read and its reference.
    virtual NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) = 0;

    // ReadHeader
    //   The size, format, mipmapping and face count of kFile's image; false when refused.
    virtual bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                            NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) = 0;

    // GetLastError
    //   Why the last ReadFile or ReadHeader refused its file; empty when it did not.
    const char* GetLastError() const { return m_acLastError; }

protected:
    // ClearLastError
    //   Starts a read with no reason given.
    void ClearLastError() { m_acLastError[0] = '\0'; }

    // SetLastError
    //   Keeps the reason (a printf format and its values, cut to MAX_ERROR_LENGTH - 1
    //   characters) of a refusal; returns false, so that a refusing read can end with it.
    bool SetLastError(const char* pcFormat, ...) __attribute__((format(printf, 2, 3))) {
        va_list kArgs;
        va_start(kArgs, pcFormat);
        BoundedVsprintf(m_acLastError, sizeof(m_acLastError), pcFormat, kArgs);
        va_end(kArgs);
        return false;
    }

    NiCriticalSection m_kReadCriticalSection;

private:
    char m_acLastError[MAX_ERROR_LENGTH];
};
