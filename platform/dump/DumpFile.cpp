/*
 * Maps a small set of Win32-style file calls onto open, write, close and mkdir. Paths pass through
 * LinuxPath into a buffer on the caller's stack, and handles pass through DescriptorOf back to
 * descriptors. Failures leave a Windows code in a per-thread variable that GetLastError reads.
 */
#include "platform/dump/DumpFile.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dump {

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// ENOENT becomes the path error, not the file error: CreateFileA opens with O_CREAT and mkdir
// creates its target, so it normally means a missing folder on the way.
DWORD ErrorOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Copies path with '\' turned into '/'; false (ERROR_FILENAME_EXCED_RANGE or
// ERROR_INVALID_PARAMETER set) when it is null, empty or too long.
bool LinuxPath(LPCSTR path, char (&out)[PATH_MAX]) {
    if (path == nullptr || path[0] == '\0') {
        t_lastError = ERROR_INVALID_PARAMETER;
        return false;
    }
    std::size_t length = 0;
    for (; path[length] != '\0'; length++) {
        // Keeps one byte for the terminator: with a PATH_MAX of 4096, 4095 characters fit and the
        // 4096th fails.
        if (length + 1 >= sizeof(out)) {
            t_lastError = ERROR_FILENAME_EXCED_RANGE;
            return false;
        }
        out[length] = path[length] == '\\' ? '/' : path[length];
    }
    out[length] = '\0';
    return true;
}

// Undoes the plus one of CreateFileA: handle 1 is descriptor 0, while null and
// INVALID_HANDLE_VALUE both give -1.
int DescriptorOf(HANDLE handle) {
    const auto value = reinterpret_cast<std::intptr_t>(handle);
    return value >= 1 && value <= INT_MAX ? static_cast<int>(value - 1) : -1;
}

} // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD /*shareMode*/, void* /*security*/,
                   DWORD disposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
    char linuxPath[PATH_MAX];
    if (!LinuxPath(path, linuxPath)) {
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (disposition == CREATE_ALWAYS) {
        flags |= O_TRUNC;
    } else if (disposition != OPEN_ALWAYS) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    // GENERIC_WRITE wins when both rights are asked for: the file is then written from its start,
    // not appended to.
    if ((access & GENERIC_WRITE) == 0 && (access & FILE_APPEND_DATA) != 0) {
        flags |= O_APPEND;
    }
    int fd = -1;
    do {
        fd = open(linuxPath, flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        t_lastError = ErrorOfErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    // Success clears the code here, so after OPEN_ALWAYS it does not tell whether the file
    // existed.
    t_lastError = ERROR_SUCCESS;
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, DWORD* written, void* /*overlapped*/) {
    const int fd = DescriptorOf(file);
    DWORD done = 0;
    BOOL result = TRUE;
    if (fd < 0 || (buffer == nullptr && size > 0)) {
        t_lastError = fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER;
        result = FALSE;
    }
    // write may take only part of the data: of 1000 bytes it may accept 600, and the next round
    // offers the other 400 from offset 600. A size of 0 succeeds without a system call.
    while (result && done < size) {
        const ssize_t put = write(fd, static_cast<const char*>(buffer) + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write of 0 bytes sets no errno; treating it as a full disk also keeps the loop
            // from spinning.
            t_lastError = put < 0 ? ErrorOfErrno(errno) : ERROR_DISK_FULL;
            result = FALSE;
        } else {
            done += static_cast<DWORD>(put);
        }
    }
    // Set on failure too, so the caller learns how much reached the file before the error.
    if (written != nullptr) {
        *written = done;
    }
    return result;
}

BOOL CloseHandle(HANDLE handle) {
    const int fd = DescriptorOf(handle);
    if (fd < 0 || close(fd) != 0) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, void* /*security*/) {
    char linuxPath[PATH_MAX];
    if (!LinuxPath(path, linuxPath)) {
        return FALSE;
    }
    // mkdir also answers EEXIST when the name belongs to a plain file, so ERROR_ALREADY_EXISTS
    // does not prove that a folder is there.
    if (mkdir(linuxPath, 0755) != 0) {
        t_lastError = ErrorOfErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetLastError() {
    return t_lastError;
}

} // namespace dump
