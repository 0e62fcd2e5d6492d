/*
 * Checks how a character's layout is kept as a 109-byte record in a list file of at most 100
 * records, found by player name. Helpers build whole file images as byte strings, which the tests
 * write, run through a load or save, and compare with the result. The current layout and the
 * player name hook are shared by the whole process, so the fixture sets both up before a test and
 * puts them back after it. A further test interrupts a save in a child process, and the last one
 * writes fuzz seeds on request.
 */
#include "client/services/CharacterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "client/services/tests/DataFolder.h"
#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"
#include "platform/system/ReplaceFile.h"

namespace {

constexpr std::size_t kRecord = CharacterLayout::kRecordSize;

// Record
//   The stored bytes of a record named pcName (not padded past 64 bytes) whose values all
//   follow from iSeed, so that records tell apart.
std::string Record(const std::string& kName, int iSeed) {
    CharacterLayout kLayout;
    // A name of 64 bytes fills the field and leaves no room for a terminating zero.
    std::memcpy(kLayout.m_acName, kName.data(), std::min(kName.size(), sizeof(kLayout.m_acName)));
    kLayout.m_ucFriendView = static_cast<std::uint8_t>(iSeed);
    for (std::size_t i = 0; i < CharacterLayout::kBuffBarCount; i++) {
        // Seed 7, for example, gives all bars a width of 107, while the third bar (i = 2) gets top
        // 2.5 and height 12.
        kLayout.m_akBuffBars[i] = BuffBarLayout{
            0.01f * static_cast<float>(iSeed), 0.5f + static_cast<float>(i),
            static_cast<std::uint16_t>(100 + iSeed), static_cast<std::uint16_t>(10 + i)};
    }
    kLayout.m_fMapAlpha = 0.25f;
    kLayout.m_uiTipFlags = 0x1000u + static_cast<std::uint32_t>(iSeed);
    std::string kBytes(kRecord, '\0');
    kLayout.Write(reinterpret_cast<std::uint8_t*>(kBytes.data()));
    return kBytes;
}

// Records
//   uiCount records named "Other<n>", n from uiFirst.
std::string Records(std::size_t uiCount, std::size_t uiFirst = 0) {
    std::string kBytes;
    for (std::size_t i = 0; i < uiCount; i++) {
        // Seed and name both follow the number, so Records(40) + Records(59, 40) gives the same
        // bytes as Records(99).
        kBytes += Record("Other" + std::to_string(uiFirst + i), static_cast<int>(uiFirst + i));
    }
    return kBytes;
}

// CurrentBytes
//   The stored bytes of the current record.
std::string CurrentBytes() {
    std::string kBytes(kRecord, '\0');
    // Comparing stored bytes covers all fields at once and is not affected by padding in the
    // structure.
    GetCurrentCharacterLayout().Write(reinterpret_cast<std::uint8_t*>(kBytes.data()));
    return kBytes;
}

// DefaultsFor
//   The stored bytes of the defaults of kName with the tip word the defaults leave.
std::string DefaultsFor(const std::string& kName, std::uint32_t uiTipFlags) {
    std::string kBytes(kRecord, '\0');
    // The expected bytes are put together by hand, not through SetDefaults and Write, so that a
    // mistake in either shows up as a difference.
    std::memcpy(kBytes.data(), kName.data(), std::min<std::size_t>(kName.size(), 64));
    kBytes[64] = 1;
    const float afBars[3][2] = {{0.126f, 0.125f}, {0.126f, 0.1536f}, {0.126f, 0.1816f}};
    // A bar takes 12 bytes: two floats, then two 16-bit numbers. The first two bars are adjacent,
    // but the third comes after the map alpha at 89 and the tip word at 93, and ends the record at
    // 97 + 12 = 109.
    const std::size_t auiOffsets[3] = {65, 77, 97};
    for (std::size_t i = 0; i < 3; i++) {
        LittleEndian::StoreFloat(kBytes.data() + auiOffsets[i], afBars[i][0]);
        LittleEndian::StoreFloat(kBytes.data() + auiOffsets[i] + 4, afBars[i][1]);
        LittleEndian::StoreU16(kBytes.data() + auiOffsets[i] + 8, 200);
        LittleEndian::StoreU16(kBytes.data() + auiOffsets[i] + 10, 20);
    }
    LittleEndian::StoreFloat(kBytes.data() + 89, 0.5f);
    LittleEndian::StoreU32(kBytes.data() + 93, uiTipFlags);
    return kBytes;
}

// Gives a test its data folder and a player name, with the shared current layout in its initial
// state.
class CharacterLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // The hook reads m_kPlayer at the time of the call, so a test changes the player by
        // assigning to it. The pointer it returns belongs to that string and is valid only until
        // the string changes.
        m_kPreviousHook = SetPlayerNameHook([this] { return m_kPlayer.c_str(); });
        GetCurrentCharacterLayout() = CharacterLayout();
    }
    void TearDown() override {
        // The hook captured this fixture, so it has to go before the fixture is destroyed.
        SetPlayerNameHook(m_kPreviousHook);
        GetCurrentCharacterLayout() = CharacterLayout();
    }

    bool WriteList(const std::string& kBytes) const {
        return m_kFolder.WriteBytes(CharacterLayout::kFileName, kBytes);
    }

    // ReadList
    //   The file's bytes; "missing" when it does not open.
    std::string ReadList() const {
        const std::unique_ptr<PlatformFile> pkFile =
            PlatformFile::Open(m_kFolder.PathOf(CharacterLayout::kFileName).c_str(), "rb");
        if (!pkFile) {
            return "missing";
        }
        // There is room for twice the 100 records a list may hold, so a list that grew too long
        // shows its real size. The resize then cuts the buffer to the bytes actually read.
        std::string kBytes(200 * kRecord, '\0');
        kBytes.resize(pkFile->Read(kBytes.data(), kBytes.size()));
        return kBytes;
    }

    DataFolder m_kFolder;
    std::string m_kPlayer = "Player";
    PlayerNameHook m_kPreviousHook;
};

TEST_F(CharacterLayoutTest, RecordsAreStoredFieldByFieldAt109Bytes) {
    CharacterLayout kLayout;
    kLayout.SetDefaults();
    // The 0x55 filling exposes any byte that Write fails to set.
    std::string kBytes(kRecord, '\x55');
    kLayout.Write(reinterpret_cast<std::uint8_t*>(kBytes.data()));
    // A new character starts with tips 1-31 shown and tip 0 as it was (zero at start-up).
    EXPECT_EQ(kBytes, DefaultsFor("Player", 0xFFFFFFFEu));
    // The defaults set bits 1 to 31 and keep bit 0, so a word of 1 becomes 0xFFFFFFFF.
    kLayout.m_uiTipFlags = 1;
    kLayout.SetDefaults();
    EXPECT_EQ(kLayout.m_uiTipFlags, 0xFFFFFFFFu);

    // Every field comes back from its bytes; the name field keeps what follows its zero.
    std::string kStored = Record("Name", 7);
    kStored[10] = 'x';
    CharacterLayout kRead;
    kRead.Read(reinterpret_cast<const std::uint8_t*>(kStored.data()));
    EXPECT_STREQ(kRead.m_acName, "Name");
    EXPECT_EQ(kRead.m_acName[10], 'x');
    EXPECT_EQ(kRead.m_ucFriendView, 7);
    EXPECT_EQ(kRead.m_akBuffBars[2].fTop, 2.5f);
    EXPECT_EQ(kRead.m_akBuffBars[1].usWidth, 107);
    EXPECT_EQ(kRead.m_akBuffBars[2].usHeight, 12);
    EXPECT_EQ(kRead.m_fMapAlpha, 0.25f);
    EXPECT_EQ(kRead.m_uiTipFlags, 0x1007u);
    // 73 is the width of the first bar, 65 + 8 bytes into the record.
    EXPECT_EQ(LittleEndian::LoadU16(kStored.data() + 73), 107);
    EXPECT_EQ(LittleEndian::LoadU32(kStored.data() + 93), 0x1007u);
    std::string kAgain(kRecord, '\0');
    kRead.Write(reinterpret_cast<std::uint8_t*>(kAgain.data()));
    EXPECT_EQ(kAgain, kStored);
}

TEST_F(CharacterLayoutTest, LoadTakesThePlayersRecordOrTheDefaults) {
    const std::string kMine = Record("Player", 42);
    // A load fails when the file is absent, is not a whole number of records or holds more than
    // 100 of them. A well-formed list without the player succeeds, yet it also leaves the
    // defaults. Names are matched with their case, and the first match wins.
    const struct {
        const char* pcCase;
        bool bWrite;
        std::string kFile;
        bool bResult;
        std::string kCurrent;
    } akCases[] = {
        {"no file", false, "", false, DefaultsFor("Player", 0xFFFFFFFEu)},
        {"110 bytes", true, Records(1) + "x", false, DefaultsFor("Player", 0xFFFFFFFEu)},
        {"108 bytes", true, Records(1).substr(1), false, DefaultsFor("Player", 0xFFFFFFFEu)},
        {"101 records", true, Records(50) + kMine + Records(50, 50), false,
         DefaultsFor("Player", 0xFFFFFFFEu)},
        {"empty", true, "", true, DefaultsFor("Player", 0xFFFFFFFEu)},
        {"others only", true, Records(99), true, DefaultsFor("Player", 0xFFFFFFFEu)},
        {"100 records", true, Records(60) + kMine + Records(39, 60), true, kMine},
        {"first of two", true, Records(3) + kMine + Record("Player", 9), true, kMine},
        {"other case", true, Record("PLAYER", 5) + Record("player", 6), true,
         DefaultsFor("Player", 0xFFFFFFFEu)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // The defaults keep tip 0 from the current layout, so a value left by the case before
        // could change the expected 0xFFFFFFFE.
        GetCurrentCharacterLayout() = CharacterLayout();
        // This loop does not remove the file, so the case without one has to stay first.
        if (kCase.bWrite) {
            ASSERT_TRUE(WriteList(kCase.kFile));
        }
        EXPECT_EQ(LoadCharacterLayout(), kCase.bResult);
        EXPECT_EQ(CurrentBytes(), kCase.kCurrent);
    }

    // Zero bytes after the name match, whatever follows them in the field.
    std::string kPadded = Record("Player", 3);
    kPadded[20] = 'q';
    ASSERT_TRUE(WriteList(kPadded));
    EXPECT_TRUE(LoadCharacterLayout());
    EXPECT_EQ(CurrentBytes(), kPadded);
}

TEST_F(CharacterLayoutTest, NamesEqualInTheirFirst64BytesShareARecord) {
    // The stem alone fills the name field, so the suffixes added below never reach the file.
    const std::string kStem(64, 'N');
    m_kPlayer = kStem + "-first";
    ASSERT_TRUE(WriteList(Records(2)));
    EXPECT_TRUE(LoadCharacterLayout());
    GetCurrentCharacterLayout().m_ucFriendView = 0;
    GetCurrentCharacterLayout().m_fMapAlpha = 0.75f;
    EXPECT_TRUE(SaveCharacterLayout());
    EXPECT_EQ(ReadList().size(), 3 * kRecord);

    m_kPlayer = kStem + "-second";
    // Cleared, so that the 0.75 checked below can only come from the file.
    GetCurrentCharacterLayout() = CharacterLayout();
    EXPECT_TRUE(LoadCharacterLayout());
    EXPECT_EQ(GetCurrentCharacterLayout().m_fMapAlpha, 0.75f);
    // No zero ends a full name field, so the length has to be given.
    EXPECT_EQ(std::string(GetCurrentCharacterLayout().m_acName, 64), kStem);
    EXPECT_TRUE(SaveCharacterLayout());
    // The second player's save replaced the shared record; an append would have made four.
    EXPECT_EQ(ReadList().size(), 3 * kRecord);
}

TEST_F(CharacterLayoutTest, SaveReplacesAppendsOrDropsTheOldest) {
    const std::string kMine = Record("Player", 42);
    using Expected = std::function<std::string(const std::string& kCurrent)>;
    // A false result does not mean that nothing was written: the unusable or absent list is
    // replaced by one that holds the current record alone.
    const struct {
        const char* pcCase;
        bool bWrite;
        std::string kFile;
        bool bResult;
        Expected kAfter;
    } akCases[] = {
        {"no file", false, "", false, [](const std::string& kCur) { return kCur; }},
        {"110 bytes", true, Records(1) + "x", false, [](const std::string& kCur) { return kCur; }},
        {"101 records", true, Records(101), false, [](const std::string& kCur) { return kCur; }},
        {"empty", true, "", true, [](const std::string& kCur) { return kCur; }},
        {"99 records", true, Records(99), true,
         [](const std::string& kCur) { return Records(99) + kCur; }},
        // The oldest record gives way: still 100, the new one last.
        {"100 records", true, Records(100), true,
         [](const std::string& kCur) { return Records(99, 1) + kCur; }},
        {"in the middle", true, Records(40) + kMine + Records(59, 40), true,
         [](const std::string& kCur) { return Records(40) + kCur + Records(59, 40); }},
        {"first of two", true, kMine + Records(1) + kMine, true,
         [&kMine](const std::string& kCur) { return kCur + Records(1) + kMine; }},
    };
    std::string kPath;
    // std::remove needs the platform's own path, so the client path is mapped first.
    ASSERT_TRUE(MapClientPath(m_kFolder.PathOf(CharacterLayout::kFileName).c_str(), kPath));
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Without this, the case with no file could find one left by an earlier run of the loop.
        std::remove(kPath.c_str());
        if (kCase.bWrite) {
            ASSERT_TRUE(WriteList(kCase.kFile));
        }
        CharacterLayout& kCurrent = GetCurrentCharacterLayout();
        kCurrent = CharacterLayout();
        kCurrent.SetDefaults();
        // 321 differs from the default width of 200, so a save that wrote plain defaults would be
        // noticed.
        kCurrent.m_akBuffBars[1].usWidth = 321;
        EXPECT_EQ(SaveCharacterLayout(), kCase.bResult);
        const std::string kList = ReadList();
        const std::string kExpected = kCase.kAfter(CurrentBytes());
        EXPECT_EQ(kList.size(), kExpected.size());
        // EXPECT_TRUE keeps a failure from printing both lists, which can reach 100 x 109 = 10900
        // bytes.
        EXPECT_TRUE(kList == kExpected);
    }
}

TEST_F(CharacterLayoutTest, WriteNewLayoutFileHoldsTheCurrentRecordAlone) {
    // None of these 20 records may survive, in contrast to a normal save, which would append to
    // them.
    ASSERT_TRUE(WriteList(Records(20)));
    GetCurrentCharacterLayout().SetDefaults();
    EXPECT_TRUE(WriteNewLayoutFile());
    EXPECT_EQ(ReadList(), DefaultsFor("Player", 0xFFFFFFFEu));
}

TEST_F(CharacterLayoutTest, AKillInTheMiddleOfASaveLeavesTheOldFileWhole) {
    const std::string kOld = Records(30);
    ASSERT_TRUE(WriteList(kOld));
    // The kill point ends the process that saves, so the save runs in a child and the parent
    // examines the file afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GetCurrentCharacterLayout().SetDefaults();
        // 15 x 109 + 7 = 1642 falls inside the sixteenth record of a list that would have had 31.
        // The setting stays in the child's memory, so the parent's own save below runs to its end.
        SetReplaceFileKillPoint(15 * kRecord + 7);
        SaveCharacterLayout();
        _exit(0); // not reached: the save kills the child
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(child, &iStatus, 0), child);
    ASSERT_TRUE(WIFSIGNALED(iStatus));
    // SIGKILL tells a death at the kill point from an ordinary exit through _exit.
    EXPECT_EQ(WTERMSIG(iStatus), SIGKILL);
    EXPECT_TRUE(ReadList() == kOld);
    // Whatever the killed save left behind must not hinder the next load and save, which appends
    // the player as record 31.
    EXPECT_TRUE(LoadCharacterLayout());
    EXPECT_TRUE(SaveCharacterLayout());
    EXPECT_EQ(ReadList().size(), kOld.size() + kRecord);
}

// The seeds of the FPLIST.yvo fuzz target, written into $FPLIST_FUZZ_SEEDS when it is set
// (fuzz/seeds/fplist holds what this wrote). The target's player is the first record's name
// when the file's first byte is odd (the 'O' of "Other"), else "Fuzzer".
TEST(CharacterLayoutSeedTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("FPLIST_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "FPLIST_FUZZ_SEEDS is not set";
    }
    const std::string kFolder = pcFolder;
    // The seeds cover both sides of the size checks: lists of 0, 99 and 100 records, one of 101,
    // and one with a stray byte at its end.
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"empty.yvo", ""},
        {"one-other.yvo", Records(1)},
        {"player-among-others.yvo", Records(5) + Record("Fuzzer", 3) + Records(4, 5)},
        {"99-others.yvo", Records(99)},
        {"100-others.yvo", Records(100)},
        {"110-bytes.yvo", Records(1) + "x"},
        {"101-records.yvo", Records(101)},
        {"long-name.yvo", Record(std::string(64, 'L'), 1)},
    };
    for (const auto& kSeed : akSeeds) {
        std::FILE* pkFile = std::fopen((kFolder + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        // With an element size of 1, fwrite returns the number of bytes written, so a short write
        // is caught and the empty seed compares 0 with 0.
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
