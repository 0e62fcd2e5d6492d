/*
 * Checks a log manager that keeps up to sixteen numbered slots and writes a banner into a file
 * when its log opens and when it closes. The tests open files in a temporary folder, write through
 * the slot number they get back and then read the file itself. The slots are shared by the whole
 * process, so the fixture closes them all before and after a test; exact numbers such as 0 or 5
 * can be expected only because of that. Channels lead to slots as well, and lose their slot when
 * its log closes.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "engine/core/object/NiLogManager.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

// One banner as it lies in the file: a text file, so every line ends in CR LF.
std::string BannerPattern(const std::string& kName, const char* pcEvent) {
    // The three capture groups are month, day and year, so with two banners in one pattern groups
    // 1 to 3 belong to the first. An hour below 10 may be padded with a space, as in " 9:05:00",
    // which is why its first place accepts a blank or a digit.
    return "/\\*{54}\\r\\n"
           "\\* " +
           kName + " - Log File " + pcEvent +
           "\\r\\n"
           "\\*     (\\d{2})/(\\d{2})/(\\d{4}) - [ \\d]\\d:\\d{2}:\\d{2} UTC "
           "\\([ \\d]\\d:\\d{2}:\\d{2} local\\)\\r\\n"
           "\\*{54}/\\r\\n";
}

class NiLogManagerTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // folder.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        NiLogManager::CloseAll();
    }
    void TearDown() override { NiLogManager::CloseAll(); }

    std::string PathOf(const std::string& kName) const { return m_kFolder.PathOf(kName); }

    // A file that can't be read comes back as an empty text, which the sixteen-slot test uses to
    // show that no file was made.
    std::string Contents(const std::string& kName) const {
        std::string kBytes;
        m_kFolder.ReadFile(kName, kBytes);
        return kBytes;
    }

    // The fixture is built anew for each test, and so is the folder. It is destroyed after
    // TearDown, when the logs in it are closed.
    TempFolder m_kFolder;
};

} // namespace

TEST_F(NiLogManagerTest, OpeningAndClosingWriteDatedBanners) {
    const std::string kPath = PathOf("game.log");
    // The time is taken on both sides of the opening because midnight UTC may pass in between; the
    // banner's date has to fit one of the two.
    const std::time_t kBefore = std::time(nullptr);
    const int iSlot =
        NiLogManager::OpenLog(kPath.c_str(), NiLogManager::OPEN_OVERWRITE, false, false);
    const std::time_t kAfter = std::time(nullptr);
    ASSERT_EQ(iSlot, 0);
    // The single line feed written here is expected in the file as CR LF.
    EXPECT_TRUE(NiLogManager::Write(iSlot, "line one\n"));
    EXPECT_TRUE(NiLogManager::CloseLog(iSlot));

    const std::string kLog = Contents("game.log");
    const std::regex kShape(BannerPattern(kPath, "Opened") + "line one\\r\\n" +
                            BannerPattern(kPath, "Closed"));
    std::smatch kMatch;
    // The whole file has to fit the pattern, so stray bytes before, between or after the banners
    // fail the test.
    ASSERT_TRUE(std::regex_match(kLog, kMatch, kShape)) << kLog;

    // The date is the UTC month, day and year.
    bool bDateFits = false;
    for (std::time_t kWhen : {kBefore, kAfter}) {
        std::tm kUtc{};
        gmtime_r(&kWhen, &kUtc);
        // Months count from 0 and years from 1900 in std::tm: a tm_mon of 0 is printed as 01, and
        // a tm_year of 100 as 2000.
        bDateFits = bDateFits || (std::stoi(kMatch[1]) == kUtc.tm_mon + 1 &&
                                  std::stoi(kMatch[2]) == kUtc.tm_mday &&
                                  std::stoi(kMatch[3]) == kUtc.tm_year + 1900);
    }
    EXPECT_TRUE(bDateFits) << kMatch[1] << "/" << kMatch[2] << "/" << kMatch[3];
}

TEST_F(NiLogManagerTest, AppendKeepsAndOverwriteEmptiesTheFile) {
    ASSERT_TRUE(m_kFolder.WriteFile("a.log", "earlier\r\n"));
    ASSERT_TRUE(m_kFolder.WriteFile("w.log", "earlier\r\n"));
    const int iAppend =
        NiLogManager::OpenLog(PathOf("a.log").c_str(), NiLogManager::OPEN_APPEND, false, false);
    const int iOverwrite =
        NiLogManager::OpenLog(PathOf("w.log").c_str(), NiLogManager::OPEN_OVERWRITE, false, true);
    ASSERT_EQ(iAppend, 0);
    ASSERT_EQ(iOverwrite, 1);
    NiLogManager::CloseAll();
    // With a start position of 0, rfind can match only at the very beginning. The appended file
    // must keep its old line with the banner right behind it, and the overwritten one must begin
    // with the banner.
    EXPECT_EQ(Contents("a.log").rfind("earlier\r\n/****", 0), 0u);
    EXPECT_EQ(Contents("w.log").rfind("/****", 0), 0u);
}

// The two logs differ only in the first flag. A short text stays in the buffer of the unflushed
// log until closing writes it out.
TEST_F(NiLogManagerTest, FlushAfterEachWriteMakesTextVisibleAtOnce) {
    const int iFlushed =
        NiLogManager::OpenLog(PathOf("f.log").c_str(), NiLogManager::OPEN_OVERWRITE, true, false);
    const int iBuffered =
        NiLogManager::OpenLog(PathOf("b.log").c_str(), NiLogManager::OPEN_OVERWRITE, false, false);
    ASSERT_GE(iFlushed, 0);
    ASSERT_GE(iBuffered, 0);
    EXPECT_TRUE(NiLogManager::Write(iFlushed, "now"));
    EXPECT_TRUE(NiLogManager::Write(iBuffered, "later"));
    EXPECT_NE(Contents("f.log").find("now"), std::string::npos);
    EXPECT_EQ(Contents("b.log").find("later"), std::string::npos);
    NiLogManager::CloseLog(iBuffered);
    EXPECT_NE(Contents("b.log").find("later"), std::string::npos);
}

TEST_F(NiLogManagerTest, SixteenSlotsAndTheSeventeenthFails) {
    for (int i = 0; i < 16; i++) {
        // The lowest empty slot is taken first, so the log numbered i lands in slot i.
        ASSERT_EQ(NiLogManager::OpenLog(PathOf("log" + std::to_string(i)).c_str(),
                                        NiLogManager::OPEN_OVERWRITE, false, false),
                  i);
    }
    EXPECT_EQ(NiLogManager::GetNumLogs(), 16u);
    EXPECT_EQ(
        NiLogManager::OpenLog(PathOf("extra").c_str(), NiLogManager::OPEN_OVERWRITE, false, false),
        -1);
    EXPECT_EQ(Contents("extra"), "") << "nothing was made";

    // A closed slot is the first empty one again.
    EXPECT_TRUE(NiLogManager::CloseLog(5));
    EXPECT_EQ(NiLogManager::GetLog(5), nullptr);
    EXPECT_EQ(
        NiLogManager::OpenLog(PathOf("again").c_str(), NiLogManager::OPEN_OVERWRITE, false, false),
        5);
    NiLogManager::CloseAll();
    EXPECT_EQ(NiLogManager::GetNumLogs(), 0u);
    EXPECT_NE(Contents("log15").find("Log File Closed"), std::string::npos);
}

TEST_F(NiLogManagerTest, BadModesNamesAndSlotsFail) {
    // A mode of 2, a missing folder and a null name each give -1, and none of them may leave a
    // slot taken.
    EXPECT_EQ(NiLogManager::OpenLog(PathOf("m.log").c_str(), 2, false, false), -1);
    EXPECT_EQ(NiLogManager::OpenLog(PathOf("no/such/folder.log").c_str(), NiLogManager::OPEN_APPEND,
                                    false, false),
              -1);
    EXPECT_EQ(NiLogManager::OpenLog(nullptr, NiLogManager::OPEN_APPEND, false, false), -1);
    EXPECT_EQ(NiLogManager::GetNumLogs(), 0u);
    // -1 is what a failed OpenLog returns, so a caller can pass it on and simply get a failure. 0
    // is a valid number with no log in it, 16 is the first past the table and 1000 lies far
    // beyond.
    for (int iSlot : {-1, 0, 16, 1000}) {
        EXPECT_FALSE(NiLogManager::Write(iSlot, "x"));
        EXPECT_FALSE(NiLogManager::CloseLog(iSlot));
        EXPECT_EQ(NiLogManager::GetLog(iSlot), nullptr);
    }
}

TEST_F(NiLogManagerTest, ALongNameIsCutInTheRecordAndTheBanner) {
    // Two parts of 150 and a slash make over 300 characters, past the 255 that are kept, while
    // neither part alone exceeds the usual limit for one file name.
    const std::string kPart(150, 'n');
    ASSERT_TRUE(m_kFolder.MakeFolder(kPart));
    const std::string kPath = PathOf(kPart + "/" + kPart);
    ASSERT_GT(kPath.size(), 255u);
    const int iSlot =
        NiLogManager::OpenLog(kPath.c_str(), NiLogManager::OPEN_OVERWRITE, false, false);
    ASSERT_GE(iSlot, 0);
    EXPECT_EQ(std::string(NiLogManager::GetLog(iSlot)->GetName()), kPath.substr(0, 255));
    NiLogManager::CloseLog(iSlot);
    // The banner line is formatted into 256 bytes: the name is cut, and so is the line's end.
    EXPECT_NE(Contents(kPart + "/" + kPart).find("* " + kPath.substr(0, 253) + "*     "),
              std::string::npos);
}

TEST_F(NiLogManagerTest, TheDefaultSetupOpensTheMemoryAndProfileLogsOnlyWhenAsked) {
    // The client folder is a process-wide setting, so its text is copied before the change and set
    // again at the end.
    const std::string kPreviousFolder = GetClientFolder();
    ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    NiLogSetup& kSetup = NiLogManager::GetLogSetup();
    kSetup.Startup();
    EXPECT_EQ(NiLogManager::GetNumLogs(), 0u);
    EXPECT_EQ(NiLogManager::GetChannelLog(NiLogManager::MEMORY_LOG), -1);

    const int iMemory = kSetup.OpenMemoryLog();
    const int iProfile = kSetup.OpenProfileLog();
    ASSERT_GE(iMemory, 0);
    ASSERT_GE(iProfile, 0);
    EXPECT_EQ(NiLogManager::GetChannelLog(NiLogManager::MEMORY_LOG), iMemory);
    EXPECT_EQ(NiLogManager::GetChannelLog(NiLogManager::PROFILE_LOG), iProfile);
    EXPECT_TRUE(NiLogManager::WriteToChannel(NiLogManager::MEMORY_LOG, "leak"));
    EXPECT_NE(Contents("NiMemory.log").find("NiMemory.log - Log File Opened"), std::string::npos);
    EXPECT_NE(Contents("NiMemory.log").find("leak"), std::string::npos) << "flushed at once";

    NiLogManager::CloseLog(iMemory);
    // Closing by slot number also unties the channel; otherwise a later log in the same slot would
    // receive the memory text.
    EXPECT_EQ(NiLogManager::GetChannelLog(NiLogManager::MEMORY_LOG), -1);
    EXPECT_FALSE(NiLogManager::WriteToChannel(NiLogManager::MEMORY_LOG, "gone"));
    NiLogManager::CloseAll();
    EXPECT_NE(Contents("NiProfile.log").find("Log File Closed"), std::string::npos);
    SetClientFolder(kPreviousFolder.c_str());
}
