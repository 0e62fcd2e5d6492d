#include "platform/system/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

int g_calls = 0;

void CountCall() {
    ++g_calls;
}

// Adds 100 where CountCall adds 1, so the counter tells which export was called.
void OtherCall() {
    g_calls += 100;
}

// Each test registers its own library and takes it away again.
class DynamicLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls = 0;
        ASSERT_TRUE(RegisterBuiltInModule("TESTLIB.DLL", {{"Count", &CountCall}}));
    }
    // The result is not checked, since a test may already have unregistered the module itself.
    void TearDown() override { UnregisterBuiltInModule("TESTLIB.DLL"); }
};

} // namespace

TEST_F(DynamicLibraryTest, NamesMatchAsWindowsMatchesThem) {
    // Letter case, a missing .DLL ending and a folder in front, with either kind of slash, make no
    // difference.
    const char* names[] = {"TESTLIB.DLL", "testlib.dll", "TestLib",
                           "C:\\Windows\\System32\\testlib.dll", "./libs/TESTLIB.dll"};
    HMODULE first = nullptr;
    for (const char* name : names) {
        HMODULE handle = LoadLibraryA(name);
        ASSERT_NE(handle, nullptr) << name;
        if (first == nullptr) {
            first = handle;
        }
        EXPECT_EQ(handle, first) << name;
    }
    // Each of the five loads above took one count on the same handle, so five frees succeed and a
    // sixth fails.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_TRUE(FreeLibrary(first));
    }
    EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(DynamicLibraryTest, UnknownOrMissingNamesGiveNull) {
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryA("OTHER.DLL"), nullptr);
    EXPECT_EQ(LoadLibraryA("TESTLIB.EXE"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_FALSE(RegisterBuiltInModule("", {}));
    // A path that ends in a separator has no file name, so it is refused like an empty name.
    EXPECT_FALSE(RegisterBuiltInModule("C:\\", {}));
}

TEST_F(DynamicLibraryTest, ExportsAreFoundByExactName) {
    HMODULE handle = LoadLibraryA("testlib");
    ASSERT_NE(handle, nullptr);
    FARPROC proc = GetProcAddress(handle, "Count");
    ASSERT_NE(proc, nullptr);
    proc();
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(GetProcAddress(handle, "count"), nullptr);
    EXPECT_EQ(GetProcAddress(handle, "Missing"), nullptr);
    EXPECT_EQ(GetProcAddress(handle, nullptr), nullptr);
    // Windows lets a small integer in the name pointer stand for an export's ordinal. Such a value
    // must be recognised before it is read as text, because it is not a valid address.
    EXPECT_EQ(GetProcAddress(handle, reinterpret_cast<LPCSTR>(std::uintptr_t{1})), nullptr);
    int local = 0;
    EXPECT_EQ(GetProcAddress(&local, "Count"), nullptr);
    EXPECT_TRUE(FreeLibrary(handle));
}

TEST_F(DynamicLibraryTest, FreedOrUnregisteredHandlesStopWorking) {
    HMODULE handle = LoadLibraryA("TESTLIB.DLL");
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(FreeLibrary(handle));
    EXPECT_EQ(GetProcAddress(handle, "Count"), nullptr);

    handle = LoadLibraryA("TESTLIB.DLL");
    ASSERT_NE(handle, nullptr);
    // Unregistering works while the module is still loaded. It ends the handle at once, so the
    // free that would have matched the load fails.
    EXPECT_TRUE(UnregisterBuiltInModule("testlib"));
    EXPECT_EQ(GetProcAddress(handle, "Count"), nullptr);
    EXPECT_FALSE(FreeLibrary(handle));
    EXPECT_EQ(LoadLibraryA("TESTLIB.DLL"), nullptr);
    EXPECT_FALSE(UnregisterBuiltInModule("testlib"));
}

TEST_F(DynamicLibraryTest, ReRegisteringReplacesTheExports) {
    HMODULE handle = LoadLibraryA("TESTLIB.DLL");
    ASSERT_NE(handle, nullptr);
    // The handle loaded before stays valid and sees the new table; the old exports are replaced,
    // not added to.
    ASSERT_TRUE(RegisterBuiltInModule("testlib.dll", {{"Other", &OtherCall}}));
    EXPECT_EQ(GetProcAddress(handle, "Count"), nullptr);
    FARPROC proc = GetProcAddress(handle, "Other");
    ASSERT_NE(proc, nullptr);
    proc();
    EXPECT_EQ(g_calls, 100);
    EXPECT_TRUE(FreeLibrary(handle));
}

TEST_F(DynamicLibraryTest, CallsWithoutWaitingWorkWhileTheTableIsFree) {
    // The call returns the previous setting, hence false, then true, then false through this test.
    // It is switched off again at the end so that later tests find it as it was.
    EXPECT_FALSE(SetLibraryCallsWithoutWaiting(true));
    HMODULE handle = LoadLibraryA("testlib");
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(GetProcAddress(handle, "Count"), nullptr);
    EXPECT_TRUE(FreeLibrary(handle));
    EXPECT_TRUE(SetLibraryCallsWithoutWaiting(false));
    EXPECT_FALSE(SetLibraryCallsWithoutWaiting(false));
}

TEST_F(DynamicLibraryTest, OnlyTheFileNameCountsTowardsTheNameLength) {
    // A long folder in front is dropped; a file name past the room matches no library.
    const std::string folder = "C:\\" + std::string(400, 'f') + "\\";
    HMODULE handle = LoadLibraryA((folder + "TESTLIB.DLL").c_str());
    EXPECT_NE(handle, nullptr);
    FreeLibrary(handle);
    EXPECT_EQ(LoadLibraryA((std::string(300, 'T') + ".DLL").c_str()), nullptr);
}
