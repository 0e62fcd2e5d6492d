#pragma once

// A file opened the way the client's C runtime opens one. The path goes through the client
// path mapping. Modes are "r", "w" or "a", then in any order at most one '+', one 'b' or 't'
// and one 'c'. Without 'b' a file is a text file, as that runtime's default was: CR LF reads
// as LF (a lone CR stays), a CTRL+Z byte (0x1A) ends the reading there, and LF is written as
// CR LF. 'c' commits to disk on every flush and when closing.
// Offsets are raw byte offsets of the file in either mode.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class PlatformFile {
public:
    // Open
    //   The opened file; null for an invalid mode, a refused path, a folder or an open failure.
    static std::unique_ptr<PlatformFile> Open(const char* path, const char* mode);

    ~PlatformFile();

    // operator new, operator delete
    //   The blocks of closed files are kept (a few) for the next ones opened.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;

    // Read
    //   The number of bytes delivered after text translation; fewer than size at the end.
    std::size_t Read(void* buffer, std::size_t size);

    // Write
    //   Writes size bytes of buffer and returns how many of them were consumed; fewer on failure.
    std::size_t Write(const void* buffer, std::size_t size);

    // GetChar
    //   The next byte (0 to 255) after text translation, or -1 at the end or on failure.
    int GetChar();

    // GetLine
    //   Reads through LF, at most size - 1 bytes, NUL-terminated; false at the end or for size 0.
    bool GetLine(char* buffer, std::size_t size);

    // Seek
    //   Moves to offset from SEEK_SET, SEEK_CUR or SEEK_END and clears the end flag; false if bad.
    bool Seek(std::int64_t offset, int origin);

    // Tell
    //   The current byte offset in the file, or -1 on failure.
    std::int64_t Tell();

    // Flush
    //   Writes what is buffered, also to disk for a commit file; false on failure.
    bool Flush();

    // IsEof
    //   True once a read has met the end of the file (or a text file's CTRL+Z), until the next
    //   Seek.
    bool IsEof() const;

    // IsCommit
    //   True when the mode had the commit flag.
    bool IsCommit() const;

private:
    enum class Direction { None, Reading, Writing };

    PlatformFile(std::FILE* file, bool text, bool commit);

    void PrepareRead();
    void PrepareWrite();
    int GetTextChar();
    bool Commit();

    std::FILE* m_file;
    bool m_text;
    bool m_commit;
    Direction m_direction = Direction::None;
    // A text read met CTRL+Z: the file stands on it and reads give nothing until a Seek.
    bool m_textEnd = false;
};
