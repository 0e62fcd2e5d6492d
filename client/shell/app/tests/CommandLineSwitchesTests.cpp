/*
 * Checks how an argument list becomes state: ParseCommandLine fills the session record, while
 * ParseTestSwitches fills the player record, the sound flags and the window title and reports
 * whether to start in the game. The two parsers read different switches from the same kind of list
 * and pass over those of the other. The records and the sound manager are shared by the whole
 * process, so the table-driven tests reset them before every case. The last test goes through the
 * engine's own command line, where construction runs the shell parser and a later call runs the
 * test parser.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/NameLookups.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "client/world/sound/SoundManager.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The argument list of a command line: slot 0 is the program.
std::vector<const char*> Args(std::initializer_list<const char*> kArgs) {
    // The vector stores pointers and not characters, so a string passed in through c_str() has to
    // outlive the list. Args({"-p", "0"}) gives three slots, and the count handed to a parser
    // includes the program's.
    std::vector<const char*> kList = {"zorvik"};
    kList.insert(kList.end(), kArgs.begin(), kArgs.end());
    return kList;
}

// Adds to the base fixture what the switches need beyond the application: sound flags that are put
// back after a test, and name tables for the test that looks names up.
class CommandLineSwitchesTest : public GameAppTest {
protected:
    void TearDown() override {
        // The "-s" switch turns both flags off in a singleton that outlives the test. They go back
        // on here, which also happens when an assertion has ended the test early.
        SoundManager::GetInstance().SetSoundEnabled(true);
        SoundManager::GetInstance().SetLibraryEnabled(true);
        GameAppTest::TearDown();
    }

    // LoadNameTables
    //   "ClassName.brn" with Fighter (1) and Cleric (6); "MapInfo.brn" with Town01 starting at
    //   (1200, 3400).
    void LoadNameTables() {
        TableWriter kClasses(ClassNameHolder::kVersion);
        // The column widths add up to one row of 1 + 4 + 16 + 32 = 53 bytes. The records below
        // have to append their fields in this order and with these widths.
        kClasses.AddColumn("Id", TableColumnType::U8, 1);
        kClasses.AddColumn("Spare", TableColumnType::U32, 4);
        kClasses.AddColumn("Model", TableColumnType::Text, 16);
        kClasses.AddColumn("Name", TableColumnType::Text, 32);
        for (const auto& kClass : {std::pair<std::uint8_t, const char*>{1, "Fighter"},
                                   std::pair<std::uint8_t, const char*>{6, "Cleric"}}) {
            TableRecord kRecord;
            kRecord.U8(kClass.first).Zeros(4).Text("model", 16).Text(kClass.second, 32);
            kClasses.AddRecord(kRecord);
        }
        const std::string kClassPath = m_kFolder.PathOf("ClassName.brn");
        // A failing ASSERT_TRUE returns from this helper alone, and the calling test goes on with
        // its next statement. The macro also requires the helper to return void.
        ASSERT_TRUE(kClasses.Write(kClassPath));
        ASSERT_TRUE(ClassNameHolder::Load(kClassPath.c_str()));

        TableWriter kMaps(MapInfoHolder::kVersion);
        kMaps.AddColumn("Id", TableColumnType::U16, 2);
        kMaps.AddColumn("Name", TableColumnType::Text, 12);
        // Id and Name take 2 + 12 = 14 bytes, so this column pads the row until StartX begins
        // exactly at kMapInfoStartXOffset. The record below fills the same stretch with zeros, and
        // both have to change together.
        kMaps.AddColumn("Rest", TableColumnType::Text, kMapInfoStartXOffset - 14);
        kMaps.AddColumn("StartX", TableColumnType::U32, 4);
        kMaps.AddColumn("StartY", TableColumnType::U32, 4);
        TableRecord kTown;
        kTown.U16(1).Text("Town01", 12).Zeros(kMapInfoStartXOffset - 14).U32(1200).U32(3400);
        kMaps.AddRecord(kTown);
        const std::string kMapPath = m_kFolder.PathOf("MapInfo.brn");
        ASSERT_TRUE(kMaps.Write(kMapPath));
        ASSERT_TRUE(MapInfoHolder::Load(kMapPath.c_str()));
    }
};

// What the shell switches leave in the session record.
struct SessionState {
    // The initial values are the record's own defaults, so a case written as {} expects the
    // switches to have changed nothing.
    std::string m_kAddress = KtSessionInfo::kDefaultLoginServerAddress;
    std::string m_kHost;
    std::string m_kMall;
    std::uint32_t m_uiPort = KtSessionInfo::kDefaultLoginServerPort;
};

} // namespace

TEST_F(CommandLineSwitchesTest, ShellSwitchesFillTheSessionRecord) {
    struct Case {
        const char* m_pcName;
        std::vector<const char*> m_kArgs;
        SessionState m_kState;
    };
    const Case akCases[] = {
        {"no switches", Args({}), {}},
        {"server", Args({"-vqm_server", "10.0.0.7"}), {"10.0.0.7", "10.0.0.7", "", 9010}},
        {"server of 20 characters",
         Args({"-vqm_server", "123.123.123.123:9999"}),
         {"123.123.123.123:", "123.123.123.123:9999", "", 9010}},
        {"store and port",
         Args({"-vqm_store", "mall=1", "-p", "9100"}),
         {"127.0.0.1", "", "mall=1", 9100}},
        {"the effectless ones",
         Args({"-f", "-d", "-win", "-w", "-p", "65535"}),
         {"127.0.0.1", "", "", 65535}},
        // A switch with a value takes the next slot whatever it holds.
        {"server without a value", Args({"-vqm_server"}), {}},
        {"server with an empty value",
         Args({"-vqm_server", "", "-p", "1"}),
         {"127.0.0.1", "", "", 1}},
        {"server swallowing a switch", Args({"-vqm_server", "-p", "7000"}), {"-p", "-p", "", 9010}},
        {"port 0", Args({"-p", "0"}), {"127.0.0.1", "", "", 0}},
        {"port too big", Args({"-p", "65536"}), {}},
        {"port not a number", Args({"-p", "90x"}), {}},
        {"port negative", Args({"-p", "-1"}), {}},
        {"port with blanks", Args({"-p", " 80"}), {}},
        {"case counts", Args({"-P", "80", "-VQM_SERVER", "1.2.3.4"}), {}},
        {"a switch as a value of nothing",
         Args({"-vqm_token", "-p", "81"}),
         {"127.0.0.1", "", "", 81}},
        {"game-test switches are not read here", Args({"-c", "Fighter", "-s"}), {}},
    };
    for (const Case& kCase : akCases) {
        KtSessionInfo& kSession = KtSessionInfo::Get();
        // Without the reset, a case that expects defaults would see the values of the case before
        // it.
        kSession.Reset();
        KtGameApp::ParseCommandLine(static_cast<std::uint32_t>(kCase.m_kArgs.size()),
                                    kCase.m_kArgs.data());
        // The getters return C strings. The std::string on the other side makes this a comparison
        // of characters and not of pointers.
        EXPECT_EQ(kSession.GetLoginServerAddress(), kCase.m_kState.m_kAddress) << kCase.m_pcName;
        EXPECT_EQ(kSession.GetLoginHost(), kCase.m_kState.m_kHost) << kCase.m_pcName;
        EXPECT_EQ(kSession.GetItemMallText(), kCase.m_kState.m_kMall) << kCase.m_pcName;
        EXPECT_EQ(kSession.GetLoginServerPort(), kCase.m_kState.m_uiPort) << kCase.m_pcName;
    }
}

// Passes values 100 characters longer than the text buffers and checks where each is cut, first
// for the shell switches and then for the test switches.
TEST_F(CommandLineSwitchesTest, LongValuesAreCutAtTheirBuffers) {
    const std::string kLong(KtSessionInfo::kTextSize + 100, '7');
    const std::vector<const char*> kArgs =
        Args({"-vqm_server", kLong.c_str(), "-vqm_store", kLong.c_str()});
    KtGameApp::ParseCommandLine(static_cast<std::uint32_t>(kArgs.size()), kArgs.data());
    const KtSessionInfo& kSession = KtSessionInfo::Get();
    // The two text buffers give up one character to the terminator, while the address below holds
    // kAddressSize characters in full.
    EXPECT_EQ(std::strlen(kSession.GetLoginHost()), KtSessionInfo::kTextSize - 1);
    EXPECT_EQ(std::strlen(kSession.GetItemMallText()), KtSessionInfo::kTextSize - 1);
    EXPECT_EQ(std::strlen(kSession.GetLoginServerAddress()), KtSessionInfo::kAddressSize);

    // "-app" and "-m" are cut too.
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    // "-app" writes the title of a real window, so the windows have to exist before the switches
    // are parsed.
    ASSERT_NE(CreateWindows(spApp.get()), nullptr);
    HWND hMain = spApp->GetAppWindow()->GetWindowReference();
    const std::vector<const char*> kTest = Args({"-app", kLong.c_str(), "-m", kLong.c_str()});
    KtGameApp::ParseTestSwitches(static_cast<std::uint32_t>(kTest.size()), kTest.data(), hMain);
    EXPECT_EQ(GetWindowTextLengthA(hMain), static_cast<int>(KtGameApp::kTitleSize - 1));
    // A map name keeps twelve characters, and a name found in no table is stored all the same.
    EXPECT_EQ(PlayerData::Get().GetMapName().GetText(), "777777777777");
}

TEST_F(CommandLineSwitchesTest, TestSwitchesFillThePlayersRecord) {
    // "-c" and "-m" look their values up by name, so the tables must be loaded before the first
    // case: "Cleric" gives class 6, and "Town01" gives the start position (1200, 3400).
    LoadNameTables();
    struct Case {
        const char* m_pcName;
        std::vector<const char*> m_kArgs;
        std::uint8_t m_ucClass;
        std::uint8_t m_ucGender;
        std::uint8_t m_ucHair;
        std::uint8_t m_ucFace;
        const char* m_pcMap;
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        std::uint8_t m_ucSlot;
        // Expected for the sound flag and the library flag alike, since "-s" clears both.
        bool m_bSound;
        bool m_bStartInGame;
    };
    // An unknown class gives 0 and not the default 1, while an unknown map keeps its name and
    // leaves the default position. Gender takes the lowest bit, so 3 gives 1 and 2 gives 0.
    // Numbers are cut to a byte: "300" becomes 300 - 256 = 44, "-1" becomes 255, and "7x" stops at
    // 7. In "-a -s" the "-s" is the slot's value, read as 0, so the sound stays on.
    const Case akCases[] = {
        {"none", Args({}), 1, 0, 0, 0, "Rou", 3550, 3634, 255, true, false},
        {"look", Args({"-c", "Cleric", "-g", "3", "-h", "12", "-face", "4"}), 6, 1, 12, 4, "Rou",
         3550, 3634, 255, true, false},
        {"unknown class", Args({"-c", "Nobody"}), 0, 0, 0, 0, "Rou", 3550, 3634, 255, true, false},
        {"gender bit", Args({"-g", "2"}), 1, 0, 0, 0, "Rou", 3550, 3634, 255, true, false},
        {"a known map", Args({"-m", "Town01", "-a", "2"}), 1, 0, 0, 0, "Town01", 1200, 3400, 2,
         true, false},
        {"an unknown map", Args({"-m", "Field99"}), 1, 0, 0, 0, "Field99", 3550, 3634, 255, true,
         false},
        {"flags", Args({"-t", "-n", "-s"}), 1, 0, 0, 0, "Rou", 3550, 3634, 255, false, true},
        {"value missing", Args({"-h"}), 1, 0, 0, 0, "Rou", 3550, 3634, 255, true, false},
        {"empty value", Args({"-h", "", "-face", "9"}), 1, 0, 0, 9, "Rou", 3550, 3634, 255, true,
         false},
        {"value swallows a switch", Args({"-a", "-s"}), 1, 0, 0, 0, "Rou", 3550, 3634, 0, true,
         false},
        {"numbers as atoi reads them", Args({"-h", "300", "-face", "7x", "-a", "-1"}), 1, 0, 44, 7,
         "Rou", 3550, 3634, 255, true, false},
        {"shell switches are not read here", Args({"-p", "1", "-s"}), 1, 0, 0, 0, "Rou", 3550, 3634,
         255, false, false},
    };
    for (const Case& kCase : akCases) {
        PlayerData& kPlayer = PlayerData::Get();
        kPlayer.Reset();
        // A case with "-s" leaves the sound off, which the next case would otherwise inherit.
        SoundManager::GetInstance().SetSoundEnabled(true);
        SoundManager::GetInstance().SetLibraryEnabled(true);
        // No case here has "-app", so there is no title to set and no window is passed.
        const bool bStartInGame = KtGameApp::ParseTestSwitches(
            static_cast<std::uint32_t>(kCase.m_kArgs.size()), kCase.m_kArgs.data(), nullptr);
        EXPECT_EQ(kPlayer.GetClass(), kCase.m_ucClass) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetGender(), kCase.m_ucGender) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetHair(), kCase.m_ucHair) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetFace(), kCase.m_ucFace) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetMapName().GetText(), kCase.m_pcMap) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetPositionX(), kCase.m_uiX) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetPositionY(), kCase.m_uiY) << kCase.m_pcName;
        EXPECT_EQ(kPlayer.GetSelectedSlot(), kCase.m_ucSlot) << kCase.m_pcName;
        EXPECT_EQ(SoundManager::GetInstance().IsSoundEnabled(), kCase.m_bSound) << kCase.m_pcName;
        EXPECT_EQ(SoundManager::GetInstance().IsLibraryEnabled(), kCase.m_bSound) << kCase.m_pcName;
        EXPECT_EQ(bStartInGame, kCase.m_bStartInGame) << kCase.m_pcName;
    }
}

TEST_F(CommandLineSwitchesTest, TheApplicationReadsTheEnginesCommandLine) {
    // The quotes keep "Zorvik Test" together as one argument. The line has to be set before
    // Create, because the constructor already reads the shell switches from it.
    SetEngineCommandLine("zorvik -vqm_server 10.1.1.1 -p 9200 -app \"Zorvik Test\" -g 1 -n");
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    // The shell switches at construction.
    EXPECT_STREQ(KtSessionInfo::Get().GetLoginServerAddress(), "10.1.1.1");
    EXPECT_EQ(KtSessionInfo::Get().GetLoginServerPort(), 9200u);
    EXPECT_EQ(PlayerData::Get().GetGender(), 0) << "the test switches wait for start-up";

    ASSERT_NE(CreateWindows(spApp.get()), nullptr);
    // This overload takes its arguments from the engine's command line and keeps the start-in-game
    // result in the application, where GetStartInGame reads it.
    KtGameApp::ms_pkGameApp->ParseTestSwitches();
    EXPECT_EQ(PlayerData::Get().GetGender(), 1);
    EXPECT_TRUE(KtGameApp::ms_pkGameApp->GetStartInGame());
    char acTitle[64] = {};
    GetWindowTextA(spApp->GetAppWindow()->GetWindowReference(), acTitle, sizeof(acTitle));
    EXPECT_STREQ(acTitle, "Zorvik Test");

    // Without a command line nothing changes.
    SetEngineCommandLine(nullptr);
    // Clears the gender of 1 set above, so that the 0 expected below shows that nothing was parsed
    // again.
    PlayerData::Get().Reset();
    KtGameApp::ms_pkGameApp->ParseCommandLine();
    KtGameApp::ms_pkGameApp->ParseTestSwitches();
    EXPECT_EQ(PlayerData::Get().GetGender(), 0);
}
