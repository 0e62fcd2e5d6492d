/*
 * Answers an existence check with stat on the mapped path; stat follows links, so a dangling link
 * counts as missing.
 */
#include "platform/system/FileAccess.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/system/ClientPath.h"

int _access(const char* path, int mode) {
    if (mode != kAccessExists) {
        errno = EINVAL;
        return -1;
    }
    std::string mapped;
    struct stat info;
    if (!MapClientPath(path, mapped) || ::stat(mapped.c_str(), &info) != 0) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}
