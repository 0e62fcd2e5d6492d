#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiBinaryStream.h"

class PlatformFile;

// A binary file with a buffer of its own between the caller and the C runtime stream. A file
// is read or written, never both: reads fill the buffer with one read of its whole size, writes
// collect in it until it is full, and transfers larger than the buffer go straight to the file.
// Every name goes through the client path mapping.
class NiFile : public NiBinaryStream {
public:
    // The modes; READ_ONLY opens "rb", WRITE_ONLY "wb", any other value "ab".
    enum OpenMode : std::uint32_t { READ_ONLY = 0, WRITE_ONLY = 1, APPEND_ONLY = 2 };

    // The seek origins, the C runtime's values.
    static constexpr int ms_iSeekSet = 0;
    static constexpr int ms_iSeekCur = 1;
    static constexpr int ms_iSeekEnd = 2;

    // The buffer size the object stream opens scene files with.
    static constexpr std::uint32_t DEFAULT_BUFFER_SIZE = 32768;

    using FileOpenFunction = std::unique_ptr<NiFile> (*)(const char* pcName, OpenMode eMode,
                                                         std::uint32_t uiBufferSize);
    using FileAccessFunction = bool (*)(const char* pcName, OpenMode eMode);

    // NiFile
    //   Opens the file; a file that cannot be opened is not good and moves 0 bytes. The buffer
    //   is allocated only for an opened file and a size above 0.
    NiFile(const char* pcName, OpenMode eMode, std::uint32_t uiBufferSize = DEFAULT_BUFFER_SIZE);

    // ~NiFile
    //   A good file writes what its buffer holds, then closes.
    ~NiFile() override;

    // Open
    //   The process-wide file-open function's file (by default a new NiFile, good or not); null
    //   only when that function gives none.
    static std::unique_ptr<NiFile> Open(const char* pcName, OpenMode eMode,
                                        std::uint32_t uiBufferSize = DEFAULT_BUFFER_SIZE);

    // Access
    //   The process-wide file-access function's answer; by default whether the file opens in
    //   that mode (opening for WRITE_ONLY makes or empties it, as opening does).
    static bool Access(const char* pcName, OpenMode eMode);

    // SetFileOpenFunction / SetFileAccessFunction
    //   Install the process-wide functions and return the ones replaced; null restores the
    //   defaults.
    static FileOpenFunction SetFileOpenFunction(FileOpenFunction pfnOpen);
    static FileAccessFunction SetFileAccessFunction(FileAccessFunction pfnAccess);

    // DefaultFileOpen / DefaultFileAccess
    //   The default functions: a new NiFile; whether a file on the stack opens good.
    static std::unique_ptr<NiFile> DefaultFileOpen(const char* pcName, OpenMode eMode,
                                                   std::uint32_t uiBufferSize);
    static bool DefaultFileAccess(const char* pcName, OpenMode eMode);

    // IsGood
    //   Whether the file opened and no write, flush or seek of it has failed since.
    bool IsGood() override;

    // SetEndianSwap
    //   Reads and writes through the swapping (true) or raw (false) functions.
    void SetEndianSwap(bool bDoSwap) override;

    // Seek
    //   Moves the position by iOffset from the origin; inside the bytes read into the buffer
    //   only the position moves. False for a file that is not good and when the seek fails
    //   (the file is then not good).
    virtual bool Seek(int iOffset, int iOrigin);

    // GetFileSize
    //   The size of the file in bytes (bytes still in the write buffer included); 0 for a file
    //   that is not good or when the size cannot be known.
    virtual std::uint32_t GetFileSize();

    // Flush
    //   Write modes: writes the buffered bytes, false (and not good) when they do not all go.
    //   Read mode: drops the buffered bytes and puts the file back where the caller stands.
    bool Flush();

    // GetRemainingBytes
    //   The bytes between the position and the end of a file being read; 0 in the write modes
    //   and for a file that is not good.
    std::uint64_t GetRemainingBytes() override;

    // GetMode / GetBufferSize
    //   The mode the file was opened in; the size of its buffer (0: unbuffered).
    OpenMode GetMode() const { return m_eMode; }
    std::uint32_t GetBufferSize() const { return m_uiBufferAllocSize; }

private:
    std::uint32_t ReadBuffered(void* pvBuffer, std::uint32_t uiBytes);
    std::uint32_t WriteBuffered(const void* pvBuffer, std::uint32_t uiBytes);
    std::int64_t GetLogicalPosition();

    static std::uint32_t FileRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                  const std::uint32_t* puiComponentSizes,
                                  std::uint32_t uiNumComponents);
    static std::uint32_t FileReadSwap(NiBinaryStream* pkStream, void* pvBuffer,
                                      std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                      std::uint32_t uiNumComponents);
    static std::uint32_t FileWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                   std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                   std::uint32_t uiNumComponents);
    static std::uint32_t FileWriteSwap(NiBinaryStream* pkStream, const void* pvBuffer,
                                       std::uint32_t uiBytes,
                                       const std::uint32_t* puiComponentSizes,
                                       std::uint32_t uiNumComponents);

    std::uint32_t m_uiBufferAllocSize;
    std::uint32_t m_uiBufferReadSize; // bytes the buffer holds (read mode)
    std::uint32_t m_uiPos;            // position in the buffer
    std::unique_ptr<char[]> m_spBuffer;
    std::unique_ptr<PlatformFile> m_spFile;
    OpenMode m_eMode;
    bool m_bGood;
    // Read mode: the size is taken once; a file being read is taken not to change.
    bool m_bSizeKnown;
    std::uint32_t m_uiFileSize;

    static FileOpenFunction ms_pfnFileOpen;
    static FileAccessFunction ms_pfnFileAccess;
};
