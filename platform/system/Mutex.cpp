/*
 * Builds Win32-style mutex handles on flock. CreateMutexA turns the name into a path, opens and
 * tries to lock that file, and enters the new object in a table of open handles; CloseHandle takes
 * it out again, which frees the lock with the descriptor. The table has its own lock, so handles
 * may be made and closed on different threads.
 */
#include "platform/system/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/system/LastError.h"

namespace {

// What a mutex handle points at: the lock file's descriptor (-1 for an unnamed mutex) and
// whether this handle holds the lock.
struct MutexObject {
    int m_iDescriptor;
    bool m_bOwnsName;
};

// The open handles, so that CloseHandle can refuse anything else.
struct HandleTable {
    std::mutex m_kLock;
    std::unordered_set<MutexObject*> m_kOpen;
};

HandleTable& Handles() {
    static HandleTable s_kTable;
    return s_kTable;
}

// Maps the errno of a failed open to a Win32 code; whatever is not listed becomes
// ERROR_INVALID_PARAMETER.
DWORD ErrorOfErrno(int iError) {
    switch (iError) {
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

HANDLE Register(MutexObject* pkObject) {
    HandleTable& kTable = Handles();
    std::lock_guard<std::mutex> kGuard(kTable.m_kLock);
    kTable.m_kOpen.insert(pkObject);
    return pkObject;
}

} // namespace

std::string GetMutexLockPath(LPCSTR lpName) {
    if (lpName == nullptr || lpName[0] == '\0') {
        return std::string();
    }
    std::filesystem::path kFolder;
    const char* pcRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pcRuntime != nullptr && pcRuntime[0] != '\0') {
        kFolder = pcRuntime;
    } else {
        // The error_code overload reports a missing temporary folder here instead of throwing.
        std::error_code kError;
        kFolder = std::filesystem::temp_directory_path(kError);
        if (kError) {
            kFolder = "/tmp";
        }
    }
    // Keeps the name a single file in the folder: "a/b" gives "a_b.lock", and so shares its lock
    // with a mutex named "a_b".
    std::string kFile = lpName;
    for (char& c : kFile) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    return (kFolder / (kFile + ".lock")).string();
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR lpName) {
    const std::string kPath = GetMutexLockPath(lpName);
    if (kPath.empty()) {
        // Without a name there is nothing to share, so no file is opened and -1 tells CloseHandle
        // to skip the close.
        MutexObject* pkObject = new (std::nothrow) MutexObject{-1, true};
        if (pkObject == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return Register(pkObject);
    }
    // O_CLOEXEC matters: a program started by exec would otherwise inherit the descriptor and keep
    // the name taken after this process ends.
    const int iDescriptor = open(kPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (iDescriptor < 0) {
        SetLastError(ErrorOfErrno(errno));
        return nullptr;
    }
    // Another open file holding the lock means the mutex exists: in this process or another.
    const bool bOwnsName = flock(iDescriptor, LOCK_EX | LOCK_NB) == 0;
    // The lock is tried once, at creation. A handle that found the name taken does not gain it
    // when the first handle closes.
    MutexObject* pkObject = new (std::nothrow) MutexObject{iDescriptor, bOwnsName};
    if (pkObject == nullptr) {
        close(iDescriptor);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(bOwnsName ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return Register(pkObject);
}

BOOL CloseHandle(HANDLE hObject) {
    MutexObject* pkObject = static_cast<MutexObject*>(hObject);
    {
        HandleTable& kTable = Handles();
        std::lock_guard<std::mutex> kGuard(kTable.m_kLock);
        // The pointer is only looked up, not followed, until it proves to be in the table. Erasing
        // under the lock lets one of two concurrent closes succeed; the other gets
        // ERROR_INVALID_HANDLE.
        if (pkObject == nullptr || kTable.m_kOpen.erase(pkObject) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    // Closing the descriptor drops its lock; the file itself stays for the next instance.
    if (pkObject->m_iDescriptor >= 0) {
        close(pkObject->m_iDescriptor);
    }
    delete pkObject;
    return TRUE;
}
