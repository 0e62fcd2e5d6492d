// The sample sign-up address file as the client's record-file reader reads it.

#include "tools/sampledata/QuillnestAddressFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/services/GroupedTextFile.h"
#include "testkit/TempFolder.h"

namespace {

TEST(QuillnestAddressFileTest, GroupOneHoldsTheSignUpAndNoticeAddresses) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    // The test lays out the ResSystem subfolder itself, because the read below opens the file from
    // there.
    std::filesystem::create_directories(std::filesystem::path(kFolder.Path()) / "ResSystem");
    std::string kError;
    ASSERT_TRUE(WriteQuillnestAddressFile(kFolder.Path(), kError)) << kError;

    GroupedTextFile kFile;
    ASSERT_TRUE(kFile.Load((kFolder.Path() + "/ResSystem/Quillnest.hb").c_str()));
    EXPECT_EQ(kFile.GetCount(), 2);
    // Group 0 holds no record, which the reader reports as -1. Group 1 holds indices 0 and 1, so
    // its last index is 1 while the count of the whole file is 2.
    EXPECT_EQ(kFile.GetLastIndex(0), -1);
    EXPECT_EQ(kFile.GetLastIndex(1), 1);
    const struct {
        std::uint32_t uiIndex;
        const char* pcAddress;
    } kCases[] = {{0, kSampleSignUpAddress}, {1, kSampleNoticeAddress}};
    for (const auto& kCase : kCases) {
        const GroupedTextRecord* pkRecord = kFile.Find(1, kCase.uiIndex);
        // The assertion ends the test on a missing record, before its text is read through a null
        // pointer.
        ASSERT_NE(pkRecord, nullptr) << kCase.uiIndex;
        EXPECT_STREQ(pkRecord->text, kCase.pcAddress);
    }
}

TEST(QuillnestAddressFileTest, AMissingDataFolderIsAFailureNamingTheFile) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    std::string kError;
    // The "absent" folder is never created, so the write has nowhere to go and must report this
    // through its result and the error text.
    EXPECT_FALSE(WriteQuillnestAddressFile(kFolder.Path() + "/absent", kError));
    EXPECT_NE(kError.find("Quillnest.hb"), std::string::npos) << kError;
}

} // namespace
