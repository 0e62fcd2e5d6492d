/*
 * Checks how a table of start-up and shutdown functions is filled, run by NiInit and undone by
 * NiShutdown, together with the live-object count, the real core library and the start-up of the
 * system's logs. The table is shared by the whole process, so the fixture copies it aside, empties
 * it before a test and puts it back afterwards. Plain functions placed in the table append to one
 * shared event list, which the order tests compare with the sequence they expect. Registrars at
 * namespace scope act before a test runs, so their effect is seen through the fixture's saved
 * copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiLogManager.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiSystem.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

// Global because the table takes plain function pointers, which can't carry a test's own state.
// SetUp clears it so that one test's events don't reach the next.
std::vector<std::string> g_kEvents;

void CoreStartup() {
    g_kEvents.push_back("core start");
}
void CoreShutdown() {
    g_kEvents.push_back("core shutdown");
}
void AStartup() {
    g_kEvents.push_back("A start");
}
void AShutdown() {
    g_kEvents.push_back("A shutdown");
}
void BStartup() {
    g_kEvents.push_back("B start");
}
void BShutdown() {
    g_kEvents.push_back("B shutdown");
}
// Fills table rows without leaving an event, so an empty event list can prove that a refused pair
// didn't run.
void Nothing() {}

// Keeps the table that static initialisation built, and gives each test an empty one.
class NiLibraryRegistryTest : public testing::Test {
protected:
    // The core pair has its own getters and isn't among the indexed rows, so it is saved apart
    // from them.
    void SetUp() override {
        m_pfnCoreStartup = NiLibraryRegistry::GetCoreStartup();
        m_pfnCoreShutdown = NiLibraryRegistry::GetCoreShutdown();
        for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
            m_kSaved.push_back(
                {NiLibraryRegistry::GetStartupAt(ui), NiLibraryRegistry::GetShutdownAt(ui)});
        }
        // Has to follow the copy loop, which reads the live table by index; emptied sooner, there
        // would be nothing left to save.
        NiLibraryRegistry::RemoveAllLibraries();
        g_kEvents.clear();
    }

    // Drops the test's rows before adding the saved ones, in their old order, because row order
    // decides start-up order. Without the clearing the test's rows would stay in front, and a full
    // table would refuse the saved ones.
    void TearDown() override {
        NiLibraryRegistry::RemoveAllLibraries();
        NiLibraryRegistry::SetCoreLibrary(m_pfnCoreStartup, m_pfnCoreShutdown);
        for (const Pair& kPair : m_kSaved) {
            NiLibraryRegistry::AddLibrary(kPair.pfnStartup, kPair.pfnShutdown);
        }
    }

    // One table row. Either pointer may be null, since the registry accepts a pair with one
    // function missing.
    struct Pair {
        NiLibraryRegistry::StartupFunction pfnStartup;
        NiLibraryRegistry::ShutdownFunction pfnShutdown;
    };
    // Protected, not private, because a test body is a class derived from the fixture and one of
    // them reads the saved rows.
    std::vector<Pair> m_kSaved;

private:
    NiLibraryRegistry::StartupFunction m_pfnCoreStartup = nullptr;
    NiLibraryRegistry::ShutdownFunction m_pfnCoreShutdown = nullptr;
};

// Two libraries registered the way their headers do it, during static initialisation: two
// units of the first make a registrar each, one unit of the second. Their functions only count,
// so a test that starts the whole table runs them harmlessly.
int g_iStaticRuns = 0;
void FirstStaticStartup() {
    g_iStaticRuns += 1;
}
void FirstStaticShutdown() {
    g_iStaticRuns += 2;
}
void SecondStaticStartup() {
    g_iStaticRuns += 3;
}
void SecondStaticShutdown() {
    g_iStaticRuns += 4;
}
// Objects in one file are constructed in the order of their definitions, so the registrars run as
// first, second, first. The repeat must add nothing, which leaves two rows: first, then second.
NiLibraryRegistrar<&FirstStaticStartup, &FirstStaticShutdown> s_kFirstLibraryUnitOne;
NiLibraryRegistrar<&SecondStaticStartup, &SecondStaticShutdown> s_kSecondLibrary;
NiLibraryRegistrar<&FirstStaticStartup, &FirstStaticShutdown> s_kFirstLibraryUnitTwo;

} // namespace

// Shutdown is not the mirror image of start-up: A and B stop in the order they started, and the
// core alone moves from the front to the end.
TEST_F(NiLibraryRegistryTest, StartsCoreFirstAndShutsItDownLast) {
    NiLibraryRegistry::SetCoreLibrary(&CoreStartup, &CoreShutdown);
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&AStartup, &AShutdown));
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&BStartup, &BShutdown));
    NiInit();
    EXPECT_EQ(g_kEvents, (std::vector<std::string>{"core start", "A start", "B start"}));
    g_kEvents.clear();
    NiShutdown();
    EXPECT_EQ(g_kEvents, (std::vector<std::string>{"A shutdown", "B shutdown", "core shutdown"}));
}

// The same pair is accepted sixteen times, so AddLibrary doesn't turn duplicates away; the refusal
// comes from lack of room.
TEST_F(NiLibraryRegistryTest, RefusesTheSeventeenthLibrary) {
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::MAX_LIBRARIES; ui++) {
        ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&Nothing, &Nothing));
    }
    EXPECT_FALSE(NiLibraryRegistry::AddLibrary(&AStartup, &AShutdown));
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), 16u);
    // Index 15 is the last row and 16 is one past it, where the getter answers null.
    EXPECT_EQ(NiLibraryRegistry::GetStartupAt(15), &Nothing);
    EXPECT_EQ(NiLibraryRegistry::GetStartupAt(16), nullptr);
    NiInit();
    NiShutdown();
    EXPECT_TRUE(g_kEvents.empty()) << "the refused pair never runs";
}

// The halves of a pair are skipped independently. The first row has only a shutdown and the second
// only a start-up, so NiInit records B alone and NiShutdown records A alone.
TEST_F(NiLibraryRegistryTest, MissingFunctionsAreSkipped) {
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(nullptr, &AShutdown));
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&BStartup, nullptr));
    NiInit();
    NiShutdown();
    EXPECT_EQ(g_kEvents, (std::vector<std::string>{"B start", "A shutdown"}));
}

TEST_F(NiLibraryRegistryTest, ARegistrarAddsItsLibraryOnce) {
    // The table static initialisation built holds each library once, in the order of the
    // first registrars.
    std::vector<NiLibraryRegistry::StartupFunction> kOurs;
    // The saved table may hold rows of other libraries too, so the two known start-ups are picked
    // out and only their order relative to each other is compared.
    for (const Pair& kPair : m_kSaved) {
        if (kPair.pfnStartup == &FirstStaticStartup) {
            EXPECT_EQ(kPair.pfnShutdown, &FirstStaticShutdown);
            kOurs.push_back(kPair.pfnStartup);
        } else if (kPair.pfnStartup == &SecondStaticStartup) {
            EXPECT_EQ(kPair.pfnShutdown, &SecondStaticShutdown);
            kOurs.push_back(kPair.pfnStartup);
        }
    }
    EXPECT_EQ(kOurs, (std::vector<NiLibraryRegistry::StartupFunction>{&FirstStaticStartup,
                                                                      &SecondStaticStartup}));
    // A registrar made later adds nothing, even to an emptied table.
    NiLibraryRegistrar<&FirstStaticStartup, &FirstStaticShutdown> kLater;
    NiLibraryRegistrar<&SecondStaticStartup, &SecondStaticShutdown> kLaterToo;
    // The table is empty here, so a search for an equal row couldn't have stopped these two; a
    // pair's registration counts once for the whole run.
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), 0u);
}

namespace {

// Adds nothing to its base, whose live-object count is what the test watches.
class Counted : public NiRefObject {};

// These references hold the objects between start-up and shutdown, so the count falls when the
// shutdown functions assign null.
NiRefPtr<Counted> g_spCoreData;
NiRefPtr<Counted> g_spLibraryData;

void CoreMakesData() {
    g_spCoreData = new Counted;
}
void CoreFreesData() {
    g_spCoreData = nullptr;
}
void LibraryMakesData() {
    // The core's data exists when another library starts, and still when it shuts down.
    EXPECT_NE(g_spCoreData, nullptr);
    g_spLibraryData = new Counted;
}
void LibraryFreesData() {
    EXPECT_NE(g_spCoreData, nullptr);
    g_spLibraryData = nullptr;
}

} // namespace

// The second round shows that a shutdown leaves a state from which NiInit can start again. The
// count is compared with a baseline because other objects may be alive: with 5 before, a round
// expects 7 while running and 5 afterwards.
TEST_F(NiLibraryRegistryTest, InitAndShutdownTwiceLeaveTheLiveObjectCount) {
    NiLibraryRegistry::SetCoreLibrary(&CoreMakesData, &CoreFreesData);
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&LibraryMakesData, &LibraryFreesData));
    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    for (int iRound = 0; iRound < 2; iRound++) {
        SCOPED_TRACE(iRound);
        NiInit();
        EXPECT_TRUE(NiIsSystemStarted());
        EXPECT_GE(NiGetProcessorCount(), 1u);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore + 2);
        NiShutdown();
        EXPECT_FALSE(NiIsSystemStarted());
        // Zero marks a system that isn't started, as a running one reports at least 1.
        EXPECT_EQ(NiGetProcessorCount(), 0u);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore);
    }
}

// Uses the real core functions in place of the recorders. The loader registry must appear and
// vanish with the core library in both rounds, and A's events show that the ordinary rows run
// again as well.
TEST_F(NiLibraryRegistryTest, TheRealCoreLibraryStartsAndStopsTwiceWithoutLeaking) {
    NiLibraryRegistry::SetCoreLibrary(&NiCoreLibraryStartup, &NiCoreLibraryShutdown);
    ASSERT_TRUE(NiLibraryRegistry::AddLibrary(&AStartup, &AShutdown));
    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    for (int iRound = 0; iRound < 2; iRound++) {
        SCOPED_TRACE(iRound);
        NiInit();
        EXPECT_TRUE(NiIsCoreLibraryStarted());
        EXPECT_TRUE(NiLoaderRegistry::Exists());
        NiShutdown();
        EXPECT_FALSE(NiIsCoreLibraryStarted());
        EXPECT_FALSE(NiLoaderRegistry::Exists());
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore);
    }
    EXPECT_EQ(g_kEvents,
              (std::vector<std::string>{"A start", "A shutdown", "A start", "A shutdown"}));
}

namespace {

// A log-setup hook that notes what it found and opens a log of its own.
class RecordingSetup : public NiLogSetup {
public:
    explicit RecordingSetup(std::string kLogPath) : m_kLogPath(std::move(kLogPath)) {}

    // Reads the number of logs before opening its own, which would otherwise be included.
    void Startup() override {
        m_iStartups++;
        m_uiLogsFound = NiLogManager::GetNumLogs();
        m_iSlot =
            NiLogManager::OpenLog(m_kLogPath.c_str(), NiLogManager::OPEN_OVERWRITE, true, false);
    }

    std::string m_kLogPath;
    int m_iStartups = 0;
    // Starts at a number the test doesn't expect, so a hook that never ran can't pass for one that
    // found 0 logs.
    std::uint32_t m_uiLogsFound = 99;
    int m_iSlot = -1;
};

} // namespace

// Start-ups are not counted against shutdowns: after two starts, the first shutdown already closes
// the logs, and the second finds nothing left to do.
TEST_F(NiLibraryRegistryTest, SystemServicesStartOnceAndCloseTheirLogs) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    // A log left open from before the start-up is closed by it.
    ASSERT_GE(NiLogManager::OpenLog(kFolder.PathOf("early.log").c_str(),
                                    NiLogManager::OPEN_OVERWRITE, false, false),
              0);
    RecordingSetup kSetup(kFolder.PathOf("setup.log"));
    NiLogSetup* pkPrevious = NiLogManager::SetLogSetup(&kSetup);

    NiSystemStartup();
    NiSystemStartup();
    EXPECT_EQ(kSetup.m_iStartups, 1);
    EXPECT_EQ(kSetup.m_uiLogsFound, 0u) << "the slots are empty when the hook runs";
    EXPECT_GE(kSetup.m_iSlot, 0);
    EXPECT_EQ(NiLogManager::GetNumLogs(), 1u);

    NiSystemShutdown();
    EXPECT_EQ(NiLogManager::GetNumLogs(), 0u);
    EXPECT_EQ(NiGetProcessorCount(), 0u);
    NiSystemShutdown();

    std::string kLog;
    ASSERT_TRUE(kFolder.ReadFile("setup.log", kLog));
    // The closing banner proves that the log was properly closed, not merely dropped from its
    // slot.
    EXPECT_NE(kLog.find("Log File Closed"), std::string::npos);
    // Puts the earlier setup back before kSetup, a local object, goes out of scope.
    NiLogManager::SetLogSetup(pkPrevious);
}
