// The framework manager: registration, the queued requests executed at the start of the next
// update (counted once), switches, pushes and pops, posts, the per-frame update and render in
// running order, shutdown, the refusals that must never leave the client without a running
// framework, and the request ring's growth.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/InterfaceSoundHooks.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/tests/TestFrameWorks.h"
#include "platform/system/DebugOutput.h"

namespace {

using namespace testframeworks;
using Lines = std::vector<std::string>;
using Ids = std::vector<std::uint32_t>;

// GetNext returns the element at the position and moves the position on, so the loop body both
// reads and steps. An empty list has no head position and gives an empty vector.
Ids ListOf(const NiPointerList<std::uint32_t>& kList) {
    Ids kIds;
    for (auto kPos = kList.GetHeadPos(); kPos;) {
        kIds.push_back(kList.GetNext(kPos));
    }
    return kIds;
}

// Works on the one manager that GetInstance returns, so whatever a test leaves behind would reach
// the next one. SetUp and TearDown therefore both go through Reset, and the framework pointers
// kept here are borrowed: the manager deletes the objects in Shutdown.
class FrameWorkManagerTest : public ::testing::Test {
protected:
    // Reset comes before the hooks are installed, so leaving the frameworks of an earlier run
    // cannot add to this test's logouts, failures or trace. Populate comes last and works on the
    // emptied manager.
    void SetUp() override {
        Reset();
        // The three hooks capture this fixture. Each setter hands back the hook it replaces, which
        // TearDown puts back before the fixture is destroyed.
        m_kPreviousLogout = SetFrameWorkLogoutHook([this] { m_iLogouts++; });
        m_kPreviousFailure =
            SetFrameWorkFailureHook([this](const char* pcText) { m_kFailures.push_back(pcText); });
        m_kPreviousSink =
            SetDebugOutputSink([this](const char* pcText) { m_kTrace.push_back(pcText); });
        Populate();
    }

    // Populate
    //   Registers five frameworks of the set, the account framework's id in its global.
    void Populate() {
        // The order here is only the order of registration. Nothing runs until a test activates
        // it, and the running order comes from the activations.
        m_pkAccount = Register(new AccountFrameWork);
        m_pkLoading = Register(new LoadingFrameWork);
        m_pkGame = Register(new GameFrameWork);
        m_pkLink = Register(new LinkFrameWork);
        m_pkCharSelect = Register(new CharSelectFrameWork);
        // The manager falls back to the framework named by this global when an entry is refused.
        // Registering the frameworks by hand does not fill it in, so it is set here.
        g_uiAccountFrameWorkId = m_pkAccount->GetId();
        Log().clear();
    }

    // The manager is reset while the fixture's hooks are still in place, and only then are the
    // previous ones restored. The account id goes back to 0 so that it does not name a framework
    // that has been deleted.
    void TearDown() override {
        Reset();
        g_uiAccountFrameWorkId = 0;
        SetFrameWorkLogoutHook(m_kPreviousLogout);
        SetFrameWorkFailureHook(m_kPreviousFailure);
        SetDebugOutputSink(m_kPreviousSink);
        Log().clear();
    }

    // Reset
    //   Leaves and deletes every framework and drops the requests still queued (they name
    //   frameworks that are gone), then starts the manager again.
    void Reset() {
        // Shutdown deletes the frameworks, so the pointers held by the fixture are dangling until
        // Populate runs again. RunCommands follows with nobody registered, so a request executed
        // here finds no target.
        Manager().Shutdown();
        Manager().RunCommands();
        // Init clears the quit flag, which a test that ends the program leaves set. Without it the
        // next test would start with GetQuit already true.
        Manager().Init();
        Manager().SetWindowOpenSound(false);
        Manager().SetWindowCloseSound(false);
    }

    static KtFrameWorkManager& Manager() { return KtFrameWorkManager::GetInstance(); }

    // Passes ownership to the manager and returns the pointer with its own type, so that a test
    // can still reach the recording fields.
    template <class T>
    T* Register(T* pkFrameWork) {
        // The matching id does not prove that this very object was taken. A second framework of
        // the same class has the same id while the manager keeps the first, so Populate may only
        // run on an emptied manager.
        EXPECT_EQ(Manager().RegisterFrameWork(pkFrameWork), pkFrameWork->GetId());
        return pkFrameWork;
    }

    // Frame
    //   One manager update and render; the log of what happened in it.
    Lines Frame() {
        // Clearing first drops what happened before the frame, such as the Enter of an
        // ActivateNow. Clearing again at the end keeps two successive frames apart.
        Log().clear();
        Manager().Update(0.5f);
        Manager().Render();
        Lines kLines = Log();
        Log().clear();
        return kLines;
    }

    // The ids in list order, which is also the order of updating and rendering, so comparisons
    // with it check order and not only membership.
    Ids Running() const { return ListOf(Manager().GetRunningList()); }

    // Lets a table of cases state its expectation as names, because the ids are known only at run
    // time. Each running id is looked up and used without a null check, which relies on running
    // frameworks being registered.
    Lines RunningNames() const {
        Lines kNames;
        for (std::uint32_t uiId : Running()) {
            kNames.push_back(Manager().FindFrameWork(uiId)->GetName());
        }
        return kNames;
    }
    Ids Suspended() const { return ListOf(Manager().GetSuspendedList()); }

    RecordingFrameWork* m_pkAccount = nullptr;
    RecordingFrameWork* m_pkLoading = nullptr;
    RecordingFrameWork* m_pkGame = nullptr;
    RecordingFrameWork* m_pkLink = nullptr;
    RecordingFrameWork* m_pkCharSelect = nullptr;
    // Reset does not touch this count or the two line lists below. A test that runs several cases
    // has to clear them itself between the cases.
    int m_iLogouts = 0;
    Lines m_kFailures;
    Lines m_kTrace;
    FrameWorkLogoutHook m_kPreviousLogout;
    FrameWorkFailureHook m_kPreviousFailure;
    DebugOutputSink m_kPreviousSink;
};

// The id belongs to the class, so a second object of a registered class counts as a duplicate. The
// call still answers with the shared id, but the first object stays and the count remains 5.
TEST_F(FrameWorkManagerTest, RegistrationIsByIdAndKeepsTheFirstFrameWork) {
    EXPECT_EQ(Manager().RegisterFrameWork(nullptr), 0u);
    EXPECT_EQ(Manager().GetFrameWorkCount(), 5u);
    auto* pkSecond = new GameFrameWork;
    EXPECT_EQ(Manager().RegisterFrameWork(pkSecond), m_pkGame->GetId());
    EXPECT_EQ(Manager().FindFrameWork(m_pkGame->GetId()), m_pkGame);
    EXPECT_EQ(Manager().GetFrameWorkCount(), 5u);
    // The manager did not take the duplicate, so it still belongs to the test and has to be
    // deleted here.
    delete pkSecond;
    // Both lookups answer null for a key they cannot match: id 0, an id nobody has, and a null
    // type record.
    EXPECT_EQ(Manager().FindFrameWork(0u), nullptr);
    EXPECT_EQ(Manager().FindFrameWork(0xDEADu), nullptr);
    EXPECT_EQ(Manager().FindFrameWork(GameFrameWork::GetStaticTypeRecord()), m_pkGame);
    EXPECT_EQ(Manager().FindFrameWork(static_cast<const NiTypeRecord*>(nullptr)), nullptr);
    // Registering does not start a framework; it runs only after an activation, a switch or a
    // push.
    EXPECT_FALSE(Manager().IsRunning(m_pkGame->GetId()));
}

TEST_F(FrameWorkManagerTest, TheQuitFlagIsSetByConstructionAndClearedByInit) {
    // A separate manager is used because the fixture has already called Init on the shared one,
    // where the state right after construction can no longer be seen.
    KtFrameWorkManager kManager;
    EXPECT_TRUE(kManager.GetQuit());
    EXPECT_TRUE(kManager.Init());
    EXPECT_FALSE(kManager.GetQuit());
    kManager.RequestQuit(7);
    EXPECT_TRUE(kManager.GetQuit());
    EXPECT_EQ(kManager.GetExitCode(), 7u);
    // The ring has its eight places although nothing has been queued yet.
    EXPECT_EQ(kManager.GetRequestRing().GetCapacity(), 8u);
}

// ActivateNow skips the request queue: the Enter is in the log and the framework is in the running
// list before any Update has been called.
TEST_F(FrameWorkManagerTest, ActivateNowEntersAtOnceWithAStartMessage) {
    const KtFrameWorkMessage kStart = Message(4, 5, 6);
    EXPECT_TRUE(Manager().ActivateNow(m_pkAccount->GetId(), &kStart));
    EXPECT_EQ(Log(), (Lines{"Enter AccountFrameWork 4/5/6"}));
    EXPECT_EQ(Running(), (Ids{m_pkAccount->GetId()}));
    EXPECT_TRUE(m_pkAccount->IsEntered());
    // An id that is not registered is answered with false, and no framework is entered for it.
    EXPECT_FALSE(Manager().ActivateNow(0xDEAD, nullptr));
}

TEST_F(FrameWorkManagerTest, RequestsCarryWordsTwoToFourOfTheirMessage) {
    // The first two words, 111 and 222, must not survive. Only 9, 10 and 11 reach the Enter of the
    // loading framework.
    const KtFrameWorkMessage kStart{111, 222, 9, 10, 11};
    Manager().Activate(m_pkLoading->GetId(), &kStart);
    Manager().Activate(m_pkGame->GetId(), nullptr);
    const KtFrameWorkMessage kPost{333, 444, 12, 13, 14};
    Manager().PostTo(m_pkLink->GetId(), &kPost);
    ASSERT_EQ(Manager().GetRequestRing().GetCount(), 3u);
    // Requests are kept in the order they were queued, so index 2 is the post, after the two
    // activations.
    const KtFrameWorkRequest* pkRequest = Manager().GetRequestRing().At(2);
    EXPECT_EQ(pkRequest->m_uiKind, 7u);
    // Word 0 of the caller's message was 333 and is replaced by the target's id; word 1 was 444
    // and becomes 0. The message proper starts at word 2 with 12.
    EXPECT_EQ(pkRequest->m_kMessage.m_uiFrameWorkId, m_pkLink->GetId());
    EXPECT_EQ(pkRequest->m_kMessage.m_uiSpare, 0u);
    EXPECT_EQ(pkRequest->m_kMessage.m_uiMessage, 12u);
    // An activation without a start message is entered with three zeros. The link framework is not
    // running, so its post leaves no line in the log.
    EXPECT_EQ(Frame(), (Lines{"Enter LoadingFrameWork 9/10/11", "Enter GameFrameWork 0/0/0",
                              "Update LoadingFrameWork", "Update GameFrameWork",
                              "Render LoadingFrameWork", "Render GameFrameWork"}));
    // The post went into the ring with the target's id in word 0.
    ASSERT_EQ(m_pkLink->GetMessageRing().GetCount(), 1u);
    // The same rewriting holds after the second step, from the request ring into the framework's
    // own ring: 14 is still the last word.
    const KtFrameWorkMessage* pkQueued = m_pkLink->GetMessageRing().At(0);
    EXPECT_EQ(pkQueued->m_uiFrameWorkId, m_pkLink->GetId());
    EXPECT_EQ(pkQueued->m_uiSpare, 0u);
    EXPECT_EQ(pkQueued->m_uiParamB, 14u);
}

TEST_F(FrameWorkManagerTest, ASwitchQueuedDuringAnUpdateHappensAtTheStartOfTheNextFrame) {
    Manager().ActivateNow(m_pkAccount->GetId(), nullptr);
    const std::uint32_t uiLoading = m_pkLoading->GetId();
    m_pkAccount->m_kOnUpdate = [uiLoading](RecordingFrameWork& kSelf) {
        // This message is a local that is gone when the callback returns, while the switch is
        // executed one frame later. The 3/0/0 seen at Enter shows that its words were copied into
        // the request.
        const KtFrameWorkMessage kStart = Message(3);
        kSelf.SwitchTo(uiLoading, &kStart);
        kSelf.m_kOnUpdate = nullptr;
    };
    Log().clear();
    // The update that queues the switch still finishes its frame as before, including the render
    // of the old framework.
    EXPECT_EQ(Frame(), (Lines{"Update AccountFrameWork", "Render AccountFrameWork"}));
    // The next frame executes the request before it updates anything, so the old framework gets no
    // further update and the new one is updated and rendered in the frame it is entered.
    EXPECT_EQ(Frame(), (Lines{"Leave AccountFrameWork", "Enter LoadingFrameWork 3/0/0",
                              "Update LoadingFrameWork", "Render LoadingFrameWork"}));
    EXPECT_EQ(Running(), (Ids{uiLoading}));
}

// Two switches queued in one frame run in order; the second leaves only what is active.
TEST_F(FrameWorkManagerTest, TwoSwitchesInOneFrameRunInOrder) {
    for (bool bChained : {true, false}) {
        SCOPED_TRACE(bChained ? "chained" : "from the same source");
        // Each pass needs new frameworks, since the leave count checked at the end would otherwise
        // carry over from the first pass.
        Reset();
        Populate();
        Manager().ActivateNow(m_pkAccount->GetId(), nullptr);
        m_pkAccount->SwitchTo(m_pkLoading->GetId(), nullptr);
        if (bChained) {
            // The loading framework is not running yet when it queues this switch. Its state
            // matters only when the request is executed, and by then the first switch has entered
            // it.
            m_pkLoading->SwitchTo(m_pkGame->GetId(), nullptr);
        } else {
            m_pkAccount->SwitchTo(m_pkGame->GetId(), nullptr);
        }
        const Lines kLog = Frame();
        if (bChained) {
            // The first switch leaves the account framework and enters loading; the second finds
            // loading active, leaves it and enters the game. Loading is never updated, because
            // both requests run before the first update.
            EXPECT_EQ(kLog, (Lines{"Leave AccountFrameWork", "Enter LoadingFrameWork 0/0/0",
                                   "Leave LoadingFrameWork", "Enter GameFrameWork 0/0/0",
                                   "Update GameFrameWork", "Render GameFrameWork"}));
            EXPECT_EQ(Running(), (Ids{m_pkGame->GetId()}));
        } else {
            // The second switch names the account framework again, which the first has already
            // left. There is nothing to leave, so the game is entered beside loading and both keep
            // running.
            EXPECT_EQ(kLog, (Lines{"Leave AccountFrameWork", "Enter LoadingFrameWork 0/0/0",
                                   "Enter GameFrameWork 0/0/0", "Update LoadingFrameWork",
                                   "Update GameFrameWork", "Render LoadingFrameWork",
                                   "Render GameFrameWork"}));
            EXPECT_EQ(Running(), (Ids{m_pkLoading->GetId(), m_pkGame->GetId()}));
        }
        // A framework that is no longer active is not left a second time, however often it is
        // named as the source.
        EXPECT_EQ(m_pkAccount->m_iLeaveCount, 1);
    }
}

// A push suspends its source instead of leaving it: the first frame logs no Leave for the game
// framework, which moves from the running list to the suspended one.
TEST_F(FrameWorkManagerTest, APoppedPushResumesItsSourceWithTheMessagesKeptMeanwhile) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->PushTo(m_pkLink->GetId(), nullptr);
    Log().clear();
    EXPECT_EQ(Frame(),
              (Lines{"Enter LinkFrameWork 0/0/0", "Update LinkFrameWork", "Render LinkFrameWork"}));
    EXPECT_EQ(Running(), (Ids{m_pkLink->GetId()}));
    EXPECT_EQ(Suspended(), (Ids{m_pkGame->GetId()}));
    // The pushed framework remembers its source by id in the return link. A pop uses it to know
    // whom to resume.
    EXPECT_EQ(m_pkLink->GetReturnLink(), m_pkGame->GetId());

    // Messages for the suspended framework wait in its ring.
    m_pkGame->PostMessage(50, 1, 2);
    const KtFrameWorkMessage kPost = Message(51);
    // PostMessage above writes straight into the framework's ring, while PostTo goes through the
    // request queue and gets there at the start of the next frame. Message 51 therefore ends up
    // behind 50.
    Manager().PostTo(m_pkGame->GetId(), &kPost);
    // Messages are delivered by a framework's own update. The suspended game framework has none,
    // so both messages stay in the ring through this frame.
    EXPECT_EQ(Frame(), (Lines{"Update LinkFrameWork", "Render LinkFrameWork"}));
    EXPECT_EQ(m_pkGame->GetMessageRing().GetCount(), 2u);

    m_pkLink->Pop();
    // The pop is executed before the updates, so the game framework is updated in the same frame
    // and delivers both waiting messages, oldest first, ahead of the render.
    EXPECT_EQ(Frame(),
              (Lines{"Leave LinkFrameWork", "Update GameFrameWork", "Message GameFrameWork 50/1/2",
                     "Message GameFrameWork 51/0/0", "Render GameFrameWork"}));
    EXPECT_EQ(m_pkGame->m_iEnterCount, 1) << "resumed without a new Enter";
    // The link is cleared once it is used up. A stale one would make a later pop of this framework
    // resume the wrong source.
    EXPECT_EQ(m_pkLink->GetReturnLink(), 0u);
    EXPECT_EQ(Running(), (Ids{m_pkGame->GetId()}));
    EXPECT_EQ(Suspended(), Ids{});
}

// The loading framework was started by ActivateNow and not by a push, so it has no return link.
// Its pop resumes nobody, and the game framework goes on running beside it as before.
TEST_F(FrameWorkManagerTest, PopOfAnActivatedFrameWorkOnlyDeactivatesIt) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    Manager().ActivateNow(m_pkLoading->GetId(), nullptr);
    m_pkLoading->Pop();
    EXPECT_EQ(Frame(),
              (Lines{"Leave LoadingFrameWork", "Update GameFrameWork", "Render GameFrameWork"}));
    EXPECT_EQ(Running(), (Ids{m_pkGame->GetId()}));
}

TEST_F(FrameWorkManagerTest, ASwitchFromAPushedFrameWorkLeavesTheWholeChain) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->PushTo(m_pkLink->GetId(), nullptr);
    Frame();
    // The link framework still holds a return link to the suspended game framework. The switch
    // leaves both, the pushed one first and its source after it, before the target is entered.
    // Otherwise the game would stay suspended with nobody to resume it.
    m_pkLink->SwitchTo(m_pkAccount->GetId(), nullptr);
    EXPECT_EQ(Frame(),
              (Lines{"Leave LinkFrameWork", "Leave GameFrameWork", "Enter AccountFrameWork 0/0/0",
                     "Update AccountFrameWork", "Render AccountFrameWork"}));
    EXPECT_EQ(Running(), (Ids{m_pkAccount->GetId()}));
    EXPECT_EQ(Suspended(), Ids{});
}

TEST_F(FrameWorkManagerTest, DeactivateLeavesTheFrameWorkAndTakesItOutOfBothLists) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->PushTo(m_pkLink->GetId(), nullptr);
    Frame();
    // At this point the game framework is suspended and the link framework is running. The leaves
    // follow the order of the requests, not that of the lists, and with both gone the frame has
    // nothing to update or render.
    m_pkGame->Deactivate();
    m_pkLink->Deactivate();
    EXPECT_EQ(Frame(), (Lines{"Leave GameFrameWork", "Leave LinkFrameWork"}));
    EXPECT_EQ(Running(), Ids{});
    EXPECT_EQ(Suspended(), Ids{});
}

TEST_F(FrameWorkManagerTest, AMessageToAFrameWorkThatIsNotRunningIsStillQueued) {
    const KtFrameWorkMessage kPost = Message(8, 1, 1);
    Manager().PostTo(m_pkCharSelect->GetId(), &kPost);
    Manager().PostTo(m_pkCharSelect->GetId(), &kPost);
    // The posts are moved into the target's ring in this frame although nothing runs, which is why
    // the log stays empty and the count below is 2.
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(m_pkCharSelect->GetMessageRing().GetCount(), 2u);
    Manager().Activate(m_pkCharSelect->GetId(), nullptr);
    // The framework's first update after its Enter delivers what was collected before it started.
    // The two equal messages are both kept.
    EXPECT_EQ(Frame(), (Lines{"Enter CharSelectFrameWork 0/0/0", "Update CharSelectFrameWork",
                              "Message CharSelectFrameWork 8/1/1",
                              "Message CharSelectFrameWork 8/1/1", "Render CharSelectFrameWork"}));
}

// A second activation calls Enter again without a Leave in between, but the running list keeps a
// single entry. The enter count of 2 is one from ActivateNow and one from the queued request.
TEST_F(FrameWorkManagerTest, ActivatingARunningFrameWorkEntersItAgainWithoutADuplicate) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    Manager().Activate(m_pkGame->GetId(), nullptr);
    EXPECT_EQ(Frame(),
              (Lines{"Enter GameFrameWork 0/0/0", "Update GameFrameWork", "Render GameFrameWork"}));
    EXPECT_EQ(m_pkGame->m_iEnterCount, 2);
    EXPECT_EQ(Running(), (Ids{m_pkGame->GetId()}));
}

// Requests queued while the queue is executed wait for the next frame, however they come.
TEST_F(FrameWorkManagerTest, RunCommandsCountsTheQueueOnce) {
    const std::uint32_t uiGame = m_pkGame->GetId();
    // The callback runs inside the Enter, that is, while the manager is working through the queue.
    // It adds two requests there, a post to itself and an activation.
    m_pkAccount->m_kOnEnter = [uiGame](RecordingFrameWork& kSelf) {
        const KtFrameWorkMessage kSelfMessage = Message(77);
        kSelf.PostToSelf(&kSelfMessage);
        KtFrameWorkManager::GetInstance().Activate(uiGame, nullptr);
    };
    Manager().Activate(m_pkAccount->GetId(), nullptr);
    // The number of requests was taken before the first was executed, and it was 1. The two added
    // meanwhile stay in the ring, so requests that queue further requests cannot keep a frame from
    // ending.
    EXPECT_EQ(Frame(), (Lines{"Enter AccountFrameWork 0/0/0", "Update AccountFrameWork",
                              "Render AccountFrameWork"}));
    EXPECT_EQ(Manager().GetRequestRing().GetCount(), 2u);
    m_pkAccount->m_kOnEnter = nullptr;
    // The post is executed first and the activation second, both before the updates. The account
    // framework delivers 77 within its own update, ahead of the update of the game, which joined
    // the running list later.
    EXPECT_EQ(Frame(), (Lines{"Enter GameFrameWork 0/0/0", "Update AccountFrameWork",
                              "Message AccountFrameWork 77/0/0", "Update GameFrameWork",
                              "Render AccountFrameWork", "Render GameFrameWork"}));
    EXPECT_TRUE(Manager().GetRequestRing().IsEmpty());
}

// A request that names a framework that is not registered does nothing.
TEST_F(FrameWorkManagerTest, RequestsForUnregisteredIdsDoNothing) {
    constexpr std::uint32_t kNobody = 0xDEAD;
    // A zero id in a case stands for the running game framework, whose id is known only at run
    // time. The loop puts it in.
    struct Case {
        const char* pcName;
        std::uint32_t uiKind;
        std::uint32_t uiFrameWork;
        std::uint32_t uiTarget;
    };
    // A switch or push to an unknown target must not touch its source, or the client would be left
    // with nothing running. The two reserved kinds are taken from the queue without any effect.
    const Case akCases[] = {
        {"deactivate", KtFrameWorkManager::REQUEST_DEACTIVATE, kNobody, 0},
        {"activate", KtFrameWorkManager::REQUEST_ACTIVATE, kNobody, 0},
        {"switch to nobody", KtFrameWorkManager::REQUEST_SWITCH, 0, kNobody},
        {"push to nobody", KtFrameWorkManager::REQUEST_PUSH, 0, kNobody},
        {"push from nobody", KtFrameWorkManager::REQUEST_PUSH, kNobody, 0},
        {"pop", KtFrameWorkManager::REQUEST_POP, kNobody, 0},
        {"post", KtFrameWorkManager::REQUEST_POST, kNobody, 0},
        {"reserved 0", KtFrameWorkManager::REQUEST_NONE, 0, 0},
        {"reserved 2", KtFrameWorkManager::REQUEST_RESERVED, 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Reset();
        Populate();
        Manager().ActivateNow(m_pkGame->GetId(), nullptr);
        const std::uint32_t uiFrameWork = kCase.uiFrameWork ? kCase.uiFrameWork : m_pkGame->GetId();
        const std::uint32_t uiTarget = kCase.uiTarget ? kCase.uiTarget : m_pkGame->GetId();
        // The request is queued directly because the frameworks' own calls would name a framework
        // that exists.
        Manager().QueueRequest(kCase.uiKind, uiFrameWork, uiTarget, nullptr);
        EXPECT_EQ(Frame(), (Lines{"Update GameFrameWork", "Render GameFrameWork"}));
        EXPECT_EQ(Running(), (Ids{m_pkGame->GetId()}));
        EXPECT_EQ(Suspended(), Ids{});
        // An unknown id is not treated as a refused entry, so there is no fallback to the account
        // framework and no logout.
        EXPECT_EQ(m_iLogouts, 0);
    }
}

// Here the target is known and the source is not. The target is entered all the same, and the game
// framework, which the request does not name, keeps its place at the head of the running list.
TEST_F(FrameWorkManagerTest, ASwitchFromAFrameWorkThatIsGoneOnlyStartsItsTarget) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    Manager().QueueRequest(KtFrameWorkManager::REQUEST_SWITCH, 0xDEAD, m_pkLoading->GetId(),
                           nullptr);
    EXPECT_EQ(Frame(), (Lines{"Enter LoadingFrameWork 0/0/0", "Update GameFrameWork",
                              "Update LoadingFrameWork", "Render GameFrameWork",
                              "Render LoadingFrameWork"}));
}

// A refused Enter never leaves the client without a running framework.
TEST_F(FrameWorkManagerTest, RefusedEntriesFallBackAsFarAsTheAccountFrameWork) {
    // Selects the call that brings the refusing loading framework in, since the way back depends
    // on the kind of request.
    enum Queue { PUSH, SWITCH, ACTIVATE };
    // One start situation with what is expected after a single frame. The loading framework
    // refuses in each case; the two flags say whether the account framework refuses as well and
    // whether the game is running beforehand.
    struct Case {
        const char* pcName;
        Queue eQueue;
        bool bAccountRefuses;
        bool bGameRunsFirst;
        Lines kLog;
        Lines kRunning;
        int iLogouts;
        Lines kFailures;
    };
    // What decides is whether something can still run. A refused push resumes its source, and a
    // refused activation beside the game changes nothing. A refused switch has already left the
    // game, so the account framework is entered in the same frame with one logout. The fallback's
    // Enter is logged without the three words that an entry by request shows.
    const Case akCases[] = {
        {"a refused push resumes its source",
         PUSH,
         false,
         true,
         {"Enter LoadingFrameWork 0/0/0", "Update GameFrameWork", "Render GameFrameWork"},
         {"GameFrameWork"},
         0,
         {}},
        {"a refused switch goes back to the login",
         SWITCH,
         false,
         true,
         {"Leave GameFrameWork", "Enter LoadingFrameWork 0/0/0", "Enter AccountFrameWork",
          "Update AccountFrameWork", "Render AccountFrameWork"},
         {"AccountFrameWork"},
         1,
         {}},
        {"a refused switch whose login refuses too ends the program",
         SWITCH,
         true,
         true,
         {"Leave GameFrameWork", "Enter LoadingFrameWork 0/0/0", "Enter AccountFrameWork"},
         {},
         1,
         {"AccountFrameWork Enter Fail!"}},
        {"a refused activation with nothing running goes back to the login",
         ACTIVATE,
         false,
         false,
         {"Enter LoadingFrameWork 0/0/0", "Enter AccountFrameWork", "Update AccountFrameWork",
          "Render AccountFrameWork"},
         {"AccountFrameWork"},
         1,
         {}},
        {"a refused activation beside a running framework does nothing more",
         ACTIVATE,
         false,
         true,
         {"Enter LoadingFrameWork 0/0/0", "Update GameFrameWork", "Render GameFrameWork"},
         {"GameFrameWork"},
         0,
         {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Reset();
        Populate();
        // Reset keeps the fixture's own counters, so they are cleared for each case; otherwise the
        // logouts would add up over the table.
        m_iLogouts = 0;
        m_kFailures.clear();
        // The refusals are set after Populate because they belong to the objects it has just
        // created.
        m_pkLoading->m_bRefuse = true;
        m_pkAccount->m_bRefuse = kCase.bAccountRefuses;
        if (kCase.bGameRunsFirst) {
            Manager().ActivateNow(m_pkGame->GetId(), nullptr);
        }
        // Cleared just before the request, so that the first trace line checked below comes from
        // the refusal.
        m_kTrace.clear();
        switch (kCase.eQueue) {
        case PUSH:
            m_pkGame->PushTo(m_pkLoading->GetId(), nullptr);
            break;
        case SWITCH:
            m_pkGame->SwitchTo(m_pkLoading->GetId(), nullptr);
            break;
        case ACTIVATE:
            Manager().Activate(m_pkLoading->GetId(), nullptr);
            break;
        }
        EXPECT_EQ(Frame(), kCase.kLog);
        EXPECT_EQ(RunningNames(), kCase.kRunning);
        EXPECT_EQ(Suspended(), Ids{});
        // A count of 1 shows that the source of a refused push is resumed without being entered
        // again.
        EXPECT_EQ(m_pkGame->m_iEnterCount, kCase.bGameRunsFirst ? 1 : 0);
        EXPECT_EQ(m_iLogouts, kCase.iLogouts);
        EXPECT_EQ(m_kFailures, kCase.kFailures);
        // Quitting and the failure text belong together: the program ends only when the fallback
        // has failed too, and then with exit code 1.
        EXPECT_EQ(Manager().GetQuit(), !kCase.kFailures.empty());
        if (!kCase.kFailures.empty()) {
            EXPECT_EQ(Manager().GetExitCode(), 1u);
        }
        if (kCase.iLogouts > 0) {
            // Has to be fatal, because front() on an empty vector is undefined. The line checked
            // must name the framework that refused, not the one fallen back to.
            ASSERT_FALSE(m_kTrace.empty());
            EXPECT_NE(m_kTrace.front().find("LoadingFrameWork"), std::string::npos)
                << m_kTrace.front();
        }
    }
}

// The framework that refuses is also the one to fall back to. It is not tried again, which would
// only repeat the refusal; the logout still happens once before the failure is reported.
TEST_F(FrameWorkManagerTest, ARefusedSwitchToTheAccountFrameWorkEndsTheProgram) {
    m_pkAccount->m_bRefuse = true;
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->SwitchTo(m_pkAccount->GetId(), nullptr);
    EXPECT_EQ(Frame(), (Lines{"Leave GameFrameWork", "Enter AccountFrameWork 0/0/0"}));
    EXPECT_EQ(m_pkAccount->m_iEnterCount, 1) << "not entered a second time";
    EXPECT_EQ(m_iLogouts, 1);
    EXPECT_EQ(m_kFailures, (Lines{"AccountFrameWork Enter Fail!"}));
}

// The same rule outside a frame: ActivateNow answers false, and the logout, the failure text and
// the quit flag are all in place when it returns.
TEST_F(FrameWorkManagerTest, AnAccountFrameWorkThatRefusesAtStartUpEndsTheProgram) {
    m_pkAccount->m_bRefuse = true;
    EXPECT_FALSE(Manager().ActivateNow(m_pkAccount->GetId(), nullptr));
    EXPECT_EQ(m_pkAccount->m_iEnterCount, 1) << "not entered a second time";
    EXPECT_EQ(m_iLogouts, 1);
    EXPECT_EQ(m_kFailures, (Lines{"AccountFrameWork Enter Fail!"}));
    EXPECT_TRUE(Manager().GetQuit());
    EXPECT_EQ(Manager().GetExitCode(), 1u);
    EXPECT_EQ(Running(), Ids{});
}

TEST_F(FrameWorkManagerTest, WithoutAnAccountFrameWorkARefusalEndsTheProgram) {
    // The account framework is still registered and would accept. The fallback goes by the id in
    // this global, so with 0 there is nobody to enter and the program ends.
    g_uiAccountFrameWorkId = 0;
    m_pkLoading->m_bRefuse = true;
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->SwitchTo(m_pkLoading->GetId(), nullptr);
    Frame();
    EXPECT_EQ(m_kFailures, (Lines{"AccountFrameWork Enter Fail!"}));
    EXPECT_TRUE(Manager().GetQuit());
}

// The order is that of activation and not of registration: link was registered fourth but comes
// first. All updates are done before the first render.
TEST_F(FrameWorkManagerTest, UpdateAndRenderFollowTheRunningOrder) {
    Manager().ActivateNow(m_pkLink->GetId(), nullptr);
    Manager().ActivateNow(m_pkAccount->GetId(), nullptr);
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    EXPECT_EQ(Frame(),
              (Lines{"Update LinkFrameWork", "Update AccountFrameWork", "Update GameFrameWork",
                     "Render LinkFrameWork", "Render AccountFrameWork", "Render GameFrameWork"}));
}

TEST_F(FrameWorkManagerTest, ShutdownLeavesRunningThenSuspendedAndDeletesEveryFrameWork) {
    Manager().ActivateNow(m_pkGame->GetId(), nullptr);
    m_pkGame->PushTo(m_pkLink->GetId(), nullptr);
    // The push is only queued until this frame executes it. Afterwards link is running and the
    // game is suspended, which gives Shutdown one framework in each list.
    Frame();
    // The counter also holds the frameworks destroyed earlier, so only the difference is compared.
    // It is 5, because those that never ran are deleted as well.
    const int iDestroyedBefore = Destroyed();
    Manager().Shutdown();
    // Frame has emptied the log, so what is read here was written by Shutdown alone.
    EXPECT_EQ(Log(), (Lines{"Leave LinkFrameWork", "Leave GameFrameWork"}));
    EXPECT_EQ(Destroyed() - iDestroyedBefore, 5);
    EXPECT_EQ(Manager().GetFrameWorkCount(), 0u);
    EXPECT_EQ(Running(), Ids{});
    EXPECT_EQ(Suspended(), Ids{});
}

TEST_F(FrameWorkManagerTest, ShutdownDropsTheRequestsStillWaiting) {
    // A client stopped with an activation and a message still queued: the frameworks the next
    // start registers take the same ids and must not receive them.
    Manager().Activate(m_pkGame->GetId(), nullptr);
    const KtFrameWorkMessage kPost = Message(5);
    Manager().PostTo(m_pkLink->GetId(), &kPost);
    ASSERT_EQ(Manager().GetRequestRing().GetCount(), 2u);
    // Shutdown is called directly and not through Reset, whose RunCommands would empty the ring as
    // well and hide whether Shutdown does.
    Manager().Shutdown();
    EXPECT_TRUE(Manager().GetRequestRing().IsEmpty());
    Manager().Init();
    Populate();
    // The new game framework has the id of the queued activation. An empty log shows that the old
    // request did not start it.
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Running(), Ids{});
}

TEST_F(FrameWorkManagerTest, TheRequestRingGrowsFromEightInOrder) {
    // Nobody is registered with this manager, so the posts only fill the ring and executing them
    // has no effect.
    KtFrameWorkManager kManager;
    // The capacity after each post. It doubles only when the ring is full: the eighth post still
    // fits into 8, the ninth (i = 8) makes it 16, and the seventeenth (i = 16) makes it 32.
    const std::uint32_t auiCapacities[] = {8,  8,  8,  8,  8,  8,  8,  8, 16,
                                           16, 16, 16, 16, 16, 16, 16, 32};
    for (std::uint32_t i = 0; i < 17; i++) {
        const KtFrameWorkMessage kPost = Message(i);
        kManager.PostTo(0xDEAD, &kPost);
        EXPECT_EQ(kManager.GetRequestRing().GetCapacity(), auiCapacities[i]) << i;
    }
    // Each growth has to carry the waiting requests over in order, so index i must still hold
    // message i after two of them.
    for (std::uint32_t i = 0; i < 17; i++) {
        EXPECT_EQ(kManager.GetRequestRing().At(i)->m_kMessage.m_uiMessage, i);
    }
    kManager.RunCommands();
    EXPECT_TRUE(kManager.GetRequestRing().IsEmpty());
    // Emptying the ring does not shrink it; the 32 places stay for the next requests.
    EXPECT_EQ(kManager.GetRequestRing().GetCapacity(), 32u);
}

} // namespace
