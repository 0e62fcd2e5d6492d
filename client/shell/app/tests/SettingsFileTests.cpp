/*
 * Writes settings files into the test's folder, has the application read them through LoadIni and
 * checks the channel name, the hosted flags, the window option and the debug output that result.
 * BuildGroupedTextFile turns a list of entries, each two numbers and a text, into the bytes of
 * "Zorvik.ini". One application serves a whole test, so every read after the first also shows that
 * nothing of the read before it remains.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/services/OptionSettings.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "testkit/DebugOutputCapture.h"
#include "tools/sampledata/GroupedTextWriter.h"

namespace {

class SettingsFileTest : public GameAppTest {};

} // namespace

TEST_F(SettingsFileTest, AChannelOtherThanOriginalTurnsHostedModeOn) {
    struct Case {
        const char* m_pcName;
        std::vector<GroupedTextEntry> m_kEntries;
        const char* m_pcChannel;
        bool m_bHosted;
        std::string m_kTrace;
    };
    // The two lines hosted mode adds to the trace, after the line with the channel's name.
    const std::string kOn = "Quillnest:detachWindow()\nQuillnest:attachWindow()\n";
    // A text that "Original" begins with counts as "Original", so "Orig" and the empty text leave
    // hosted mode off, while "Originalx" and "original" turn it on. With "O", "Partner" and
    // "Second", the first record traces the Off line, the second switches the channel, and
    // "Second" leaves no trace.
    const Case akCases[] = {
        {"the sample file", {{0, 0, "Original"}}, "Original", false, "Quillnest Off.\n"},
        {"a leading part of Original", {{0, 0, "Orig"}}, "Original", false, "Quillnest Off.\n"},
        {"Original and one more character",
         {{0, 0, "Originalx"}},
         "Originalx",
         true,
         "Originalx\n" + kOn},
        {"an empty text", {{0, 0, ""}}, "Original", false, "Quillnest Off.\n"},
        {"another channel", {{0, 0, "Partner"}}, "Partner", true, "Partner\n" + kOn},
        {"the first other record ends the visit",
         {{0, 0, "O"}, {0, 1, "Partner"}, {0, 2, "Second"}},
         "Partner",
         true,
         "Quillnest Off.\nPartner\n" + kOn},
        {"a gap in the indexes",
         {{0, 0, "Orig"}, {0, 2, "Partner"}},
         "Partner",
         true,
         "Quillnest Off.\nPartner\n" + kOn},
        {"case counts", {{0, 0, "original"}}, "original", true, "original\n" + kOn},
        {"other groups are not read", {{1, 0, "Partner"}}, "Original", false, ""},
        {"no records", {}, "Original", false, ""},
    };
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    KtGameApp* pkApp = KtGameApp::ms_pkGameApp;
    for (const Case& kCase : akCases) {
        ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", BuildGroupedTextFile(kCase.m_kEntries)));
        // Set before each read, so that the full screen check at the end sees whether LoadIni
        // itself cleared it.
        GetGraphicOptionBlock().SetFullScreen(true);
        pkApp->ClearHostedNotice();
        DebugOutputCapture kTrace;
        pkApp->LoadIni();
        EXPECT_STREQ(pkApp->GetChannelName(), kCase.m_pcChannel) << kCase.m_pcName;
        EXPECT_EQ(pkApp->IsHostedMode(), kCase.m_bHosted) << kCase.m_pcName;
        EXPECT_EQ(pkApp->IsHostedNotice(), kCase.m_bHosted) << kCase.m_pcName;
        EXPECT_EQ(kTrace.Text(), kCase.m_kTrace) << kCase.m_pcName;
        // Hosted mode always starts in a window.
        EXPECT_EQ(GetGraphicOptionBlock().IsFullScreen(), !kCase.m_bHosted) << kCase.m_pcName;
    }
}

TEST_F(SettingsFileTest, AMissingOrBrokenFileKeepsOriginal) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    KtGameApp* pkApp = KtGameApp::ms_pkGameApp;
    // Hosted mode is turned on first; otherwise the checks below would pass even if a failed read
    // left the old values standing.
    ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", BuildGroupedTextFile({{0, 0, "Partner"}})));
    pkApp->LoadIni();
    ASSERT_TRUE(pkApp->IsHostedMode());

    // Each read starts from "Original" with hosted mode off.
    std::filesystem::remove(m_kFolder.PathOf("Zorvik.ini"));
    pkApp->LoadIni();
    EXPECT_STREQ(pkApp->GetChannelName(), "Original");
    EXPECT_FALSE(pkApp->IsHostedMode());

    // A count above 64 records is refused by the reader.
    const std::string kBytes = BuildGroupedTextFile({{0, 0, "Partner"}});
    std::string kBroken = kBytes;
    const std::uint32_t uiCount = ScrambleGroupedTextCount(65);
    // The count is the file's first four bytes, lowest byte first. Only these change; the record
    // behind them stays whole, so the refusal comes from the count alone.
    for (int i = 0; i < 4; i++) {
        kBroken[static_cast<std::size_t>(i)] = static_cast<char>((uiCount >> (8 * i)) & 0xFF);
    }
    ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", kBroken));
    pkApp->LoadIni();
    EXPECT_STREQ(pkApp->GetChannelName(), "Original");
    EXPECT_FALSE(pkApp->IsHostedMode());
}
