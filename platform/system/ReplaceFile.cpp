/*
 * Saves data by writing it to a sibling path with ".new" appended, syncing and closing that file,
 * then renaming it over the target. SaveFileReplacing leaves the byte loop to WriteAll. Both
 * depend on g_killPoint, a plain global set beforehand through SetReplaceFileKillPoint.
 */
#include "platform/system/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/system/ClientPath.h"

namespace {

std::size_t g_killPoint = 0;

// WriteAll
//   Writes every byte, retrying short writes; false on an error.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        std::size_t chunk = size - done;
        // Caps the chunk so that writing stops exactly on the kill point: with a kill point of 10
        // and 4 bytes done, at most 6 go out.
        if (g_killPoint != 0 && done < g_killPoint) {
            chunk = std::min(chunk, g_killPoint - done);
        }
        const ssize_t written = ::write(fd, bytes + done, chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
        if (g_killPoint != 0 && done >= g_killPoint) {
            ::fsync(fd);
            std::raise(SIGKILL);
        }
    }
    return true;
}

} // namespace

bool SaveFileReplacing(const char* path, const void* data, std::size_t size) {
    std::string mapped;
    if (!MapClientPath(path, mapped) || (data == nullptr && size != 0)) {
        return false;
    }
    const std::string temporary = mapped + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, static_cast<const unsigned char*>(data), size);
    const bool synced = written && ::fsync(fd) == 0;
    // Closed even after a failed write, so the descriptor is not leaked; the rename waits for all
    // three results, as it would otherwise replace the old file with incomplete data.
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed || std::rename(temporary.c_str(), mapped.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void SetReplaceFileKillPoint(std::size_t bytes) {
    g_killPoint = bytes;
}
