/*
 * Checks named mutexes that are backed by lock files, within one process and between two. Whether
 * a name was already taken is told through GetLastError, since CreateMutexA returns a handle in
 * both cases. Tests that use names point XDG_RUNTIME_DIR at a temporary folder, so their lock
 * files do not meet those of a running program. A forked child supplies the view from another
 * process.
 */
#include "platform/system/Mutex.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/LastError.h"
#include "testkit/TempFolder.h"

namespace {

// Points $XDG_RUNTIME_DIR at a folder of the test's own (or unsets it) and puts the old value
// back afterwards.
class RuntimeDirScope {
public:
    explicit RuntimeDirScope(const char* pcValue) {
        // The old value is copied into a string at once, because the setenv or unsetenv below may
        // invalidate the pointer from getenv.
        if (const char* pcOld = std::getenv("XDG_RUNTIME_DIR")) {
            m_kOld = pcOld;
        }
        if (pcValue != nullptr) {
            setenv("XDG_RUNTIME_DIR", pcValue, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    // An empty optional means the variable was not set before, which differs from being set to an
    // empty text, so it is unset again.
    ~RuntimeDirScope() {
        if (m_kOld) {
            setenv("XDG_RUNTIME_DIR", m_kOld->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }

private:
    std::optional<std::string> m_kOld;
};

// The folder is a fixture member and so outlives a RuntimeDirScope made in the test body; the
// environment is restored before the folder object goes.
class MutexTest : public testing::Test {
protected:
    TempFolder m_kFolder;
};

// ChildSeesMutex
//   Runs CreateMutexA of the name in a child process and answers its last error.
int ChildLastError(const char* pcName) {
    const pid_t iChild = fork();
    if (iChild == 0) {
        HANDLE hMutex = CreateMutexA(nullptr, FALSE, pcName);
        // Read before CloseHandle, which may set the last error itself.
        const DWORD uiError = GetLastError();
        CloseHandle(hMutex);
        // The child leaves through _exit so that it neither runs the parent's exit handlers nor
        // flushes copies of its buffered output. An exit status carries eight bits, which is
        // enough for 183; 255 stands for a null handle.
        _exit(hMutex == nullptr ? 255 : static_cast<int>(uiError & 0xFF));
    }
    int iStatus = 0;
    // A failed fork, a failed wait and a child ended by a signal all give -1, which no exit status
    // can equal.
    if (iChild < 0 || waitpid(iChild, &iStatus, 0) != iChild || !WIFEXITED(iStatus)) {
        return -1;
    }
    return WEXITSTATUS(iStatus);
}

} // namespace

TEST_F(MutexTest, ASecondHandleOfTheNameSeesThatItExists) {
    ASSERT_TRUE(m_kFolder.IsValid());
    RuntimeDirScope kScope(m_kFolder.Path().c_str());
    // Plants an error so that the check below proves that a successful creation resets it.
    SetLastError(ERROR_INVALID_PARAMETER);
    HANDLE hFirst = CreateMutexA(nullptr, FALSE, "ZorvikOnlineClient");
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(m_kFolder.PathOf("ZorvikOnlineClient.lock")));

    HANDLE hSecond = CreateMutexA(nullptr, FALSE, "ZorvikOnlineClient");
    ASSERT_NE(hSecond, nullptr) << "a handle is answered all the same";
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ERROR_ALREADY_EXISTS, 183u);

    // Another name is free.
    HANDLE hOther = CreateMutexA(nullptr, FALSE, "AnotherClient");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(hOther));

    // The second handle goes first and the maker last, after which the name must be free.
    EXPECT_TRUE(CloseHandle(hSecond));
    EXPECT_TRUE(CloseHandle(hFirst));
    // Closing the maker frees the name.
    HANDLE hThird = CreateMutexA(nullptr, FALSE, "ZorvikOnlineClient");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(hThird));
}

TEST_F(MutexTest, AnotherProcessSeesTheMutexWhileItIsHeld) {
    ASSERT_TRUE(m_kFolder.IsValid());
    RuntimeDirScope kScope(m_kFolder.Path().c_str());
    // The same question is asked before, during and after the parent holds the name, so the 183 in
    // the middle can only come from the parent's handle.
    EXPECT_EQ(ChildLastError("ZorvikOnlineClient"), 0) << "free before";
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, "ZorvikOnlineClient");
    ASSERT_NE(hMutex, nullptr);
    EXPECT_EQ(ChildLastError("ZorvikOnlineClient"), 183);
    EXPECT_TRUE(CloseHandle(hMutex));
    EXPECT_EQ(ChildLastError("ZorvikOnlineClient"), 0) << "free again after CloseHandle";
}

TEST_F(MutexTest, LockFilesLieInTheRuntimeFolderOrElseTheTemporaryOne) {
    ASSERT_TRUE(m_kFolder.IsValid());
    {
        RuntimeDirScope kScope(m_kFolder.Path().c_str());
        EXPECT_EQ(GetMutexLockPath("ZorvikOnlineClient"),
                  m_kFolder.PathOf("ZorvikOnlineClient.lock"));
        // Both kinds of slash become underscores, which keeps the name a single file inside the
        // folder.
        EXPECT_EQ(GetMutexLockPath("Global\\Zorvik/Client"),
                  m_kFolder.PathOf("Global_Zorvik_Client.lock"));
        // A null or empty name has no lock file, hence the empty path.
        EXPECT_EQ(GetMutexLockPath(nullptr), "");
        EXPECT_EQ(GetMutexLockPath(""), "");
    }
    {
        RuntimeDirScope kScope(nullptr);
        const std::filesystem::path kTemp = std::filesystem::temp_directory_path();
        EXPECT_EQ(GetMutexLockPath("ZorvikOnlineClient"),
                  (kTemp / "ZorvikOnlineClient.lock").string());
    }
}

TEST_F(MutexTest, UnnamedMutexesAndBadHandles) {
    HANDLE hFirst = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // An empty name counts as no name, just like null.
    HANDLE hSecond = CreateMutexA(nullptr, FALSE, "");
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "unnamed mutexes never meet";
    EXPECT_TRUE(CloseHandle(hFirst));
    EXPECT_TRUE(CloseHandle(hSecond));

    // A closed handle and the address of an ordinary variable must both be recognised as no handle
    // of this module.
    EXPECT_FALSE(CloseHandle(hSecond)) << "closed twice";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(nullptr));
    int iNotAHandle = 0;
    EXPECT_FALSE(CloseHandle(&iNotAHandle));

    // A folder that does not exist cannot hold the lock file.
    RuntimeDirScope kScope("/nonexistent-zorvik-folder");
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "ZorvikOnlineClient"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}
