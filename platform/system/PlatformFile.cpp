#include "platform/system/PlatformFile.h"

#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/ClientPath.h"
#include "platform/system/KeptBlocks.h"

namespace {

// The byte that ends a text file for the Windows runtime's text-mode reads.
constexpr unsigned char kCtrlZ = 0x1A;

struct FileMode {
    char Access = 0; // 'r', 'w' or 'a'
    bool Update = false;
    bool Text = true;
    bool Commit = false;
};

bool ParseMode(const char* text, FileMode& mode) {
    if (text == nullptr || (text[0] != 'r' && text[0] != 'w' && text[0] != 'a')) {
        return false;
    }
    mode.Access = text[0];
    bool typeGiven = false;
    for (const char* at = text + 1; *at != 0; ++at) {
        switch (*at) {
        case '+':
            if (mode.Update) {
                return false;
            }
            mode.Update = true;
            break;
        case 'b':
        case 't':
            if (typeGiven) {
                return false;
            }
            typeGiven = true;
            mode.Text = *at == 't';
            break;
        case 'c':
            if (mode.Commit) {
                return false;
            }
            mode.Commit = true;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Text translation is ours, so stdio always sees a binary file.
std::string StdioMode(const FileMode& mode) {
    std::string text(1, mode.Access);
    if (mode.Update) {
        text += '+';
    }
    return text + 'b';
}

// The blocks of closed files, kept for the next ones: tables and models open files by the
// hundred at every load.
using FileBlocks = KeptBlocks<sizeof(PlatformFile), 8>;

FileBlocks& KeptFileBlocks() {
    // Never freed: files held by statics are closed while statics are destroyed.
    static FileBlocks* blocks = new FileBlocks;
    return *blocks;
}

} // namespace

void* PlatformFile::operator new(std::size_t size) {
    void* block = KeptFileBlocks().Take(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void PlatformFile::operator delete(void* block, std::size_t size) noexcept {
    KeptFileBlocks().Give(block, size);
}

std::unique_ptr<PlatformFile> PlatformFile::Open(const char* path, const char* mode) {
    FileMode parsed;
    // The mapped path's storage is kept for the thread's next open.
    thread_local std::string mapped;
    if (!ParseMode(mode, parsed) || !MapClientPath(path, mapped)) {
        return nullptr;
    }
    std::FILE* file = std::fopen(mapped.c_str(), StdioMode(parsed).c_str());
    if (file == nullptr) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<PlatformFile>(new PlatformFile(file, parsed.Text, parsed.Commit));
}

PlatformFile::PlatformFile(std::FILE* file, bool text, bool commit)
    : m_file(file), m_text(text), m_commit(commit) {}

PlatformFile::~PlatformFile() {
    if (m_commit) {
        Commit();
    }
    std::fclose(m_file);
}

std::size_t PlatformFile::Read(void* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    PrepareRead();
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    if (!m_text) {
        return std::fread(bytes, 1, size, m_file);
    }
    if (m_textEnd) {
        return 0;
    }
    // Raw bytes are read straight into the caller's buffer and CR LF pairs squeezed in place;
    // the room that frees is filled by the next pass.
    std::size_t delivered = 0;
    while (delivered < size) {
        const std::size_t got = std::fread(bytes + delivered, 1, size - delivered, m_file);
        if (got == 0) {
            break;
        }
        const std::size_t end = delivered + got;
        std::size_t from = delivered;
        while (from < end) {
            unsigned char c = bytes[from++];
            if (c == kCtrlZ) {
                // The file is left standing on the CTRL+Z, as that runtime leaves it.
                fseeko(m_file, -static_cast<off_t>(end - from + 1), SEEK_CUR);
                m_textEnd = true;
                return delivered;
            }
            if (c == '\r') {
                if (from < end) {
                    if (bytes[from] == '\n') {
                        c = '\n';
                        ++from;
                    }
                } else {
                    // The pair may straddle the read: look at the next byte of the file.
                    const int next = std::getc(m_file);
                    if (next == '\n') {
                        c = '\n';
                    } else if (next != EOF) {
                        std::ungetc(next, m_file);
                    }
                }
            }
            bytes[delivered++] = c;
        }
    }
    return delivered;
}

std::size_t PlatformFile::Write(const void* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    PrepareWrite();
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    if (!m_text) {
        return std::fwrite(bytes, 1, size, m_file);
    }
    std::size_t consumed = 0;
    while (consumed < size) {
        const void* found = std::memchr(bytes + consumed, '\n', size - consumed);
        const std::size_t lineEnd =
            found != nullptr
                ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes)
                : size;
        if (lineEnd > consumed) {
            const std::size_t wrote = std::fwrite(bytes + consumed, 1, lineEnd - consumed, m_file);
            consumed += wrote;
            if (consumed < lineEnd) {
                return consumed;
            }
        }
        if (lineEnd < size) {
            if (std::fwrite("\r\n", 1, 2, m_file) != 2) {
                return consumed;
            }
            ++consumed;
        }
    }
    return consumed;
}

int PlatformFile::GetChar() {
    PrepareRead();
    return m_text ? GetTextChar() : std::getc(m_file);
}

bool PlatformFile::GetLine(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    std::size_t count = 0;
    while (count + 1 < size) {
        const int c = GetChar();
        if (c < 0) {
            if (count == 0) {
                buffer[0] = 0;
                return false;
            }
            break;
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    buffer[count] = 0;
    return true;
}

bool PlatformFile::Seek(std::int64_t offset, int origin) {
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        return false;
    }
    if (fseeko(m_file, static_cast<off_t>(offset), origin) != 0) {
        return false;
    }
    m_direction = Direction::None;
    m_textEnd = false;
    return true;
}

std::int64_t PlatformFile::Tell() {
    return static_cast<std::int64_t>(ftello(m_file));
}

bool PlatformFile::Flush() {
    bool good = std::fflush(m_file) == 0;
    if (m_commit) {
        good = fsync(fileno(m_file)) == 0 && good;
    }
    return good;
}

bool PlatformFile::IsEof() const {
    return m_textEnd || std::feof(m_file) != 0;
}

bool PlatformFile::IsCommit() const {
    return m_commit;
}

// stdio wants a flush or a seek between writing and reading on one stream; the client's code
// switches freely, so the switch is made here.
void PlatformFile::PrepareRead() {
    if (m_direction == Direction::Writing) {
        std::fflush(m_file);
    }
    m_direction = Direction::Reading;
}

void PlatformFile::PrepareWrite() {
    if (m_direction == Direction::Reading) {
        fseeko(m_file, 0, SEEK_CUR);
    }
    m_direction = Direction::Writing;
}

int PlatformFile::GetTextChar() {
    if (m_textEnd) {
        return -1;
    }
    const int c = std::getc(m_file);
    if (c == kCtrlZ) {
        std::ungetc(c, m_file);
        m_textEnd = true;
        return -1;
    }
    if (c != '\r') {
        return c;
    }
    const int next = std::getc(m_file);
    if (next == '\n') {
        return '\n';
    }
    if (next != EOF) {
        std::ungetc(next, m_file);
    }
    return '\r';
}

bool PlatformFile::Commit() {
    return std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
}
