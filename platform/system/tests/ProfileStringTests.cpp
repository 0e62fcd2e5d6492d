// The profile-string reader and the access check over the case-blind client path mapping.

#include "platform/system/ProfileString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system/ClientPath.h"
#include "platform/system/FileAccess.h"
#include "testkit/TempFolder.h"

namespace {

// Points the client folder at a temporary folder for the length of each test, so relative names
// passed to the reader and to _access resolve there. The folder is a setting that outlives the
// fixture, so it has to be put back afterwards.
class ProfileStringTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        // Must be read before the switch on the next line; afterwards GetClientFolder would no
        // longer give the folder to restore.
        m_previousFolder = GetClientFolder();
        ASSERT_TRUE(SetClientFolder(m_folder.Path().c_str()));
    }
    void TearDown() override { SetClientFolder(m_previousFolder.c_str()); }

    TempFolder m_folder;
    std::string m_previousFolder;
};

TEST_F(ProfileStringTest, ReadsValuesByTheFilesRules) {
    // Longer than the 255 bytes offered to the reader below, so the "cut to the buffer" row really
    // has something to cut.
    const std::string kLong(300, 'x');
    struct Case {
        const char* m_pcName;
        std::string m_kFile;
        const char* m_pcSection;
        const char* m_pcKey;
        std::string m_kExpected;
    };
    // Each row is one file text, one lookup and the answer wanted. An expected "default" means the
    // key must not be found, which differs from the "an empty value" row: there the key exists,
    // and its empty value wins over the default.
    const Case akCases[] = {
        {"plain", "[Glow]\nEnable=TRUE\n", "Glow", "Enable", "TRUE"},
        {"names without case", "[gLOW]\r\nENABLE=on\r\n", "Glow", "enable", "on"},
        {"blanks around names and value", "  [ Glow ]  \n \t Enable \t=  a b \t\n", "Glow",
         "Enable", "a b"},
        {"one pair of double quotes", "[Glow]\nEnable=\"\"x\"\"\n", "Glow", "Enable", "\"x\""},
        {"single quotes, blanks inside kept", "[Glow]\nEnable=' x '\n", "Glow", "Enable", " x "},
        {"unmatched quotes stay", "[Glow]\nEnable=\"x'\n", "Glow", "Enable", "\"x'"},
        {"a lone quote stays", "[Glow]\nEnable=\"\n", "Glow", "Enable", "\""},
        {"no inline comment", "[Glow]\nEnable=TRUE ;x\n", "Glow", "Enable", "TRUE ;x"},
        {"an empty value", "[Glow]\nEnable=\n", "Glow", "Enable", ""},
        {"a comment line is no key", "[Glow]\n;Enable=1\n", "Glow", "Enable", "default"},
        {"first key of the name", "[Glow]\nEnable=1\nenable=2\n", "Glow", "Enable", "1"},
        {"only the first section of the name",
         "[Glow]\nOther=1\n[Haze]\nEnable=3\n[glow]\nEnable=2\n", "Glow", "Enable", "default"},
        {"keys before any section", "Enable=1\n[Glow]\n", "Glow", "Enable", "default"},
        {"another section's key", "[Haze]\nEnable=1\n[Glow]\n", "Glow", "Enable", "default"},
        {"a line without '='", "[Glow]\nEnable\n", "Glow", "Enable", "default"},
        {"a header without ']' starts nothing", "[Glow]\n[Haze\nEnable=1\n", "Glow", "Enable", "1"},
        {"lone CRs end lines", "[Glow]\rEnable=1\r", "Glow", "Enable", "1"},
        {"the first '=' splits", "[Glow]\nEnable==a=b\n", "Glow", "Enable", "=a=b"},
        {"cut to the buffer", "[Glow]\nEnable=" + kLong + "\n", "Glow", "Enable",
         std::string(254, 'x')},
        {"no folding beyond ASCII", "[Glow]\n\xE7\xF1=1\n", "Glow", "\xC7\xD1", "default"},
    };
    // A failed write ends the test at once, while a wrong answer is reported under the row's name
    // and the remaining rows still run.
    for (const Case& kCase : akCases) {
        ASSERT_TRUE(m_folder.WriteFile("Test.conf", kCase.m_kFile));
        char acBuffer[256];
        // Fills the buffer with nonzero bytes, so the terminator that std::string stops at has to
        // come from the call and not from leftover zeros.
        std::memset(acBuffer, 0x55, sizeof(acBuffer));
        // The file was written as Test.conf and is asked for as TEST.CONF, so every row also
        // passes through the case-blind mapping. The size counts the terminator: of 300 x's, 254
        // are copied and the 255th byte ends the string.
        const DWORD uiCopied = GetPrivateProfileStringA(kCase.m_pcSection, kCase.m_pcKey, "default",
                                                        acBuffer, 255, "TEST.CONF");
        EXPECT_EQ(std::string(acBuffer), kCase.m_kExpected) << kCase.m_pcName;
        // The returned count leaves out the terminator, so "a b" gives 3 and an empty value gives
        // 0.
        EXPECT_EQ(uiCopied, kCase.m_kExpected.size()) << kCase.m_pcName;
    }
}

TEST_F(ProfileStringTest, DefaultsForMissingFilesNamesAndBuffers) {
    ASSERT_TRUE(m_folder.WriteFile("Test.conf", "[Glow]\nEnable=1\n"));
    char acBuffer[16] = {};
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", "off  ", acBuffer, 16, "Missing.conf"),
              3u);
    EXPECT_STREQ(acBuffer, "off"); // trailing blanks of the default dropped
    // A null default acts as an empty one: nothing is counted, and the "off" left by the previous
    // call is replaced by an empty string.
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", nullptr, acBuffer, 16, "Missing.conf"),
              0u);
    EXPECT_STREQ(acBuffer, "");
    // Test.conf does hold Enable in Glow, so the default in the next calls is caused by the null
    // section, key or file name and not by a failed search.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, "Enable", "d", acBuffer, 16, "Test.conf"), 1u);
    EXPECT_STREQ(acBuffer, "d");
    EXPECT_EQ(GetPrivateProfileStringA("Glow", nullptr, "d", acBuffer, 16, "Test.conf"), 1u);
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", "d", acBuffer, 16, nullptr), 1u);
    // A default longer than the buffer is cut as a value is; size 0 writes nothing.
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "None", "STRING_DEFAULT", acBuffer, 5, "Test.conf"),
              4u);
    EXPECT_STREQ(acBuffer, "STRI");
    // A marker that shows whether the call with size 0 touches the buffer; the earlier "STRI" is
    // not needed any more.
    acBuffer[0] = 'z';
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", "d", acBuffer, 0, "Test.conf"), 0u);
    EXPECT_EQ(acBuffer[0], 'z');
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", "d", nullptr, 16, "Test.conf"), 0u);
    // One byte has room for the terminator alone, so the string becomes empty and the count is 0
    // although the key has a value.
    EXPECT_EQ(GetPrivateProfileStringA("Glow", "Enable", "d", acBuffer, 1, "Test.conf"), 0u);
    EXPECT_STREQ(acBuffer, "");
}

TEST_F(ProfileStringTest, AccessTellsWhetherAFileOrFolderExists) {
    ASSERT_TRUE(m_folder.WriteFile("Maps/Field.conf", ""));
    EXPECT_EQ(_access("maps\\FIELD.conf", kAccessExists), 0);
    EXPECT_EQ(_access("MAPS", kAccessExists), 0);
    // Cleared first so that ENOENT can only come from the next call and not from an earlier
    // failure.
    errno = 0;
    EXPECT_EQ(_access("maps\\Other.conf", kAccessExists), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_access("..\\outside.conf", kAccessExists), -1);
    EXPECT_EQ(_access(nullptr, kAccessExists), -1);
    errno = 0;
    // The same path succeeded above with kAccessExists, so the mode alone causes this failure, and
    // errno tells it apart from a missing file.
    EXPECT_EQ(_access("maps\\FIELD.conf", 4), -1);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
