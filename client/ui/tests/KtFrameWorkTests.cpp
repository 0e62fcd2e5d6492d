// The framework base: entering and leaving, its message ring (growth in posting order, one
// count per delivery pass), the type records and ids of the framework set, the creation of the
// set, and the key action map reaching a framework through its owner interface.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/services/KtKeyActionMap.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/TestFrameWorks.h"
#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/dinput8/InputScript.h"

namespace {

using namespace testframeworks;
using Lines = std::vector<std::string>;

// The log is shared by all recording frameworks and outlives a test, so it is emptied on both
// sides.
class FrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    void TearDown() override { Log().clear(); }
};

// The base can be used on its own: it enters with a null start message and answers 0 to a net
// message or a framework message it does not handle.
TEST_F(FrameWorkTest, TheBaseEntersLeavesAndNamesItself) {
    KtFrameWork kFrameWork;
    EXPECT_FALSE(kFrameWork.IsEntered());
    EXPECT_EQ(kFrameWork.GetReturnLink(), 0u);
    EXPECT_STREQ(kFrameWork.GetName(), "KtFrameWork");
    EXPECT_EQ(kFrameWork.GetTypeRecord(), KtFrameWork::GetStaticTypeRecord());
    EXPECT_NE(kFrameWork.GetId(), 0u);
    EXPECT_EQ(kFrameWork.GetId(), KtFrameWork::GetIdOf(KtFrameWork::GetStaticTypeRecord()));
    // A null record gives 0, the value that also means no framework in the return link and in the
    // id globals.
    EXPECT_EQ(KtFrameWork::GetIdOf(nullptr), 0u);

    EXPECT_TRUE(kFrameWork.Enter(nullptr));
    EXPECT_TRUE(kFrameWork.IsEntered());
    // Leave has to clear the return link together with the entered flag. If 42 stayed, a later pop
    // could resume a source from an earlier push.
    kFrameWork.SetReturnLink(42);
    kFrameWork.Leave();
    EXPECT_FALSE(kFrameWork.IsEntered());
    EXPECT_EQ(kFrameWork.GetReturnLink(), 0u);

    const std::uint8_t aucBody[4] = {1, 2, 3, 4};
    EXPECT_EQ(kFrameWork.OnNetMessage(3, 1, 4, aucBody), 0u);
    EXPECT_EQ(kFrameWork.OnFrameWorkMessage(1, 2, 3), 0u);
    EXPECT_EQ(kFrameWork.DispatchMessages(), 0u) << "nothing queued";
}

TEST_F(FrameWorkTest, AnEventReachesTheListenerFirstAndGoesNoFurtherInTheBase) {
    AccountFrameWork kSource;
    GameFrameWork kListener;
    EXPECT_EQ(kSource.GetListener(), nullptr);
    // Without a listener the event goes straight to the framework's own handler.
    kSource.Notify(3, nullptr, &kSource);
    EXPECT_EQ(Log(), (Lines{"Event AccountFrameWork 3"}));
    Log().clear();
    kSource.SetListener(&kListener);
    kSource.SetUserData(0xABCD);
    // Only Notify reaches handlers: the listener first, then the framework itself. Events 5 and 6,
    // sent down and up, leave no line in the log for either of them.
    kSource.Notify(4, nullptr, &kSource);
    kSource.BroadcastDown(5, nullptr, &kSource);
    kSource.BubbleUp(6, nullptr, &kSource);
    EXPECT_EQ(Log(), (Lines{"Event GameFrameWork 4", "Event AccountFrameWork 4"}));
    // Passing events on leaves the listener and the user data as they were set.
    EXPECT_EQ(kSource.GetListener(), &kListener);
    EXPECT_EQ(kSource.GetUserData(), 0xABCDu);
}

TEST_F(FrameWorkTest, PostedMessagesGrowTheRingAndArriveInPostingOrder) {
    AccountFrameWork kFrameWork;
    EXPECT_EQ(kFrameWork.GetMessageRing().GetCapacity(), 1u);
    // The capacity after each post. The ring starts with one place and doubles when it is full, so
    // posts 1, 2, 3, 5 and 9 end with 1, 2, 4, 8 and 16 places.
    const std::uint32_t auiCapacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (std::uint32_t i = 0; i < 9; i++) {
        kFrameWork.PostMessage(100 + i, i, 2 * i);
        EXPECT_EQ(kFrameWork.GetMessageRing().GetCapacity(), auiCapacities[i]) << i;
    }
    // The recording handler's result is ten times the message number. The last message posted is
    // 108, which gives 1080; results of the earlier ones are dropped.
    EXPECT_EQ(kFrameWork.DispatchMessages(), 1080u) << "the last handler's result";
    Lines kExpected;
    // The three words differ from one post to the next, so a message lost, doubled or moved by one
    // of the growths would change the expected text.
    for (std::uint32_t i = 0; i < 9; i++) {
        kExpected.push_back("Message AccountFrameWork " + std::to_string(100 + i) + "/" +
                            std::to_string(i) + "/" + std::to_string(2 * i));
    }
    EXPECT_EQ(Log(), kExpected);
    EXPECT_TRUE(kFrameWork.GetMessageRing().IsEmpty());
}

TEST_F(FrameWorkTest, OnlyWordsTwoToFourAreDelivered) {
    AccountFrameWork kFrameWork;
    // The first two words, 9999 and 8888, are not handed to the handler, which sees 5, 6 and 7.
    // Update is logged before the delivery because the messages are handed out within it.
    kFrameWork.PostMessage(KtFrameWorkMessage{9999, 8888, 5, 6, 7});
    kFrameWork.Update(0.0f);
    EXPECT_EQ(Log(), (Lines{"Update AccountFrameWork", "Message AccountFrameWork 5/6/7"}));
}

TEST_F(FrameWorkTest, AMessagePostedWhileDeliveringWaitsForTheNextUpdate) {
    AccountFrameWork kFrameWork;
    // Messages 1 and 2 each post another one, 11 and 12. Those are not below 3 and post nothing
    // more, so the second pass ends the chain.
    kFrameWork.m_kOnMessage = [](RecordingFrameWork& kSelf, std::uint32_t uiMessage) {
        if (uiMessage < 3) {
            kSelf.PostMessage(uiMessage + 10, 0, 0);
        }
    };
    kFrameWork.PostMessage(1, 0, 0);
    kFrameWork.PostMessage(2, 0, 0);
    kFrameWork.PostMessage(3, 0, 0);
    // The pass takes the count, 3, before it delivers. The result is 30, from message 3 and not
    // from the two that were added meanwhile.
    EXPECT_EQ(kFrameWork.DispatchMessages(), 30u);
    EXPECT_EQ(Log(), (Lines{"Message AccountFrameWork 1/0/0", "Message AccountFrameWork 2/0/0",
                            "Message AccountFrameWork 3/0/0"}));
    EXPECT_EQ(kFrameWork.GetMessageRing().GetCount(), 2u);
    Log().clear();
    // The second pass delivers the two left over, in the order they were posted. Message 12 is the
    // last, hence 120.
    EXPECT_EQ(kFrameWork.DispatchMessages(), 120u);
    EXPECT_EQ(Log(), (Lines{"Message AccountFrameWork 11/0/0", "Message AccountFrameWork 12/0/0"}));
}

// The client's nine frameworks: distinct nonzero ids, each named by its type record, whose
// parent is the framework base's.
TEST_F(FrameWorkTest, TheFrameWorkSetHasDistinctIdsAndItsTypeRecordNames) {
    // Objects made on the stack and never registered are enough here, since the id comes from the
    // class's type record and not from the manager.
    AccountFrameWork kAccount;
    LoginWorldNetFrameWork kLoginWorld;
    ZoneLoginNetFrameWork kZoneLogin;
    CharSelectFrameWork kCharSelect;
    CharCreateFrameWork kCharCreate;
    LoadingFrameWork kLoading;
    GameFrameWork kGame;
    LinkFrameWork kLink;
    CHairShopFrameWork kHairShop;
    KtFrameWork kBase;
    const KtFrameWork* apkSet[] = {&kAccount, &kLoginWorld, &kZoneLogin, &kCharSelect, &kCharCreate,
                                   &kLoading, &kGame,       &kLink,      &kHairShop};
    const char* apcNames[] = {
        "AccountFrameWork",    "LoginWorldNetFrameWork", "ZoneLoginNetFrameWork",
        "CharSelectFrameWork", "CharCreateFrameWork",    "LoadingFrameWork",
        "GameFrameWork",       "LinkFrameWork",          "CHairShopFrameWork"};
    // The base's id goes in first so that none of the nine may share it. A set drops duplicates,
    // so nine distinct ids and the base give a size of 10.
    std::set<std::uint32_t> kIds = {kBase.GetId()};
    for (std::size_t i = 0; i < 9; i++) {
        SCOPED_TRACE(apcNames[i]);
        EXPECT_STREQ(apkSet[i]->GetName(), apcNames[i]);
        EXPECT_EQ(apkSet[i]->GetTypeRecord()->GetParent(), KtFrameWork::GetStaticTypeRecord());
        EXPECT_NE(apkSet[i]->GetId(), 0u);
        EXPECT_EQ(apkSet[i]->GetId(), KtFrameWork::GetIdOf(apkSet[i]->GetTypeRecord()));
        kIds.insert(apkSet[i]->GetId());
    }
    EXPECT_EQ(kIds.size(), 10u);
    // Two objects of one class share the id; the id holds for the run.
    GameFrameWork kSecondGame;
    // The manager relies on this: a second object of a class is recognised as a duplicate by its
    // id.
    EXPECT_EQ(kSecondGame.GetId(), kGame.GetId());
    EXPECT_EQ(kGame.GetId(), KtFrameWork::GetIdOf(GameFrameWork::GetStaticTypeRecord()));
}

// These tests work on the shared manager and on the global creators and ids of the slots, so all
// of that has to be emptied around each of them.
class FrameWorkSetTest : public FrameWorkTest {
protected:
    void SetUp() override {
        FrameWorkTest::SetUp();
        // Frameworks still registered from elsewhere would keep their ids, and the manager would
        // then refuse the new objects of the same classes.
        KtFrameWorkManager::GetInstance().Shutdown();
    }
    void TearDown() override {
        KtFrameWorkManager::GetInstance().Shutdown();
        // The creators installed by the test refer to one of its local variables and must not
        // outlive it. COUNT is the end of the loop and not a slot.
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT); i++) {
            SetFrameWorkCreator(static_cast<KtFrameWorkSlot>(i), FrameWorkCreator());
            *FrameWorkIdOfSlot(static_cast<KtFrameWorkSlot>(i)) = 0;
        }
        FrameWorkTest::TearDown();
    }
};

TEST_F(FrameWorkSetTest, CreateFrameWorksRegistersTheNineInOrderAndStoresTheirIds) {
    std::vector<std::string> kCreated;
    // The second argument carries only the class to create. It is null at each call and is not
    // dereferenced.
    auto kInstall = [&kCreated](KtFrameWorkSlot eSlot, auto* pkTag) {
        using Class = std::remove_pointer_t<decltype(pkTag)>;
        // The creator runs only when the set is created. It notes each name at that moment, so the
        // list gives the order of creation and not of installation.
        SetFrameWorkCreator(eSlot, [&kCreated]() -> KtFrameWork* {
            auto* pkFrameWork = new Class;
            kCreated.push_back(pkFrameWork->GetName());
            return pkFrameWork;
        });
    };
    // Installed first on purpose: the hair shop is still created last, because the order is that
    // of the slots.
    kInstall(KtFrameWorkSlot::HAIR_SHOP, static_cast<CHairShopFrameWork*>(nullptr));
    kInstall(KtFrameWorkSlot::ACCOUNT, static_cast<AccountFrameWork*>(nullptr));
    kInstall(KtFrameWorkSlot::LOGIN_WORLD_NET, static_cast<LoginWorldNetFrameWork*>(nullptr));
    kInstall(KtFrameWorkSlot::ZONE_LOGIN_NET, static_cast<ZoneLoginNetFrameWork*>(nullptr));
    kInstall(KtFrameWorkSlot::CHAR_SELECT, static_cast<CharSelectFrameWork*>(nullptr));
    kInstall(KtFrameWorkSlot::CHAR_CREATE, static_cast<CharCreateFrameWork*>(nullptr));
    // The loading screen cannot be made: nothing registered, id 0.
    SetFrameWorkCreator(KtFrameWorkSlot::LOADING,
                        [] { return static_cast<KtFrameWork*>(nullptr); });
    kInstall(KtFrameWorkSlot::GAME, static_cast<GameFrameWork*>(nullptr));
    // No creator for the zone transfer.
    g_uiLinkFrameWorkId = 1234;

    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // Each slot's id global is written even when no framework results, so the 1234 put into the
    // link id above is replaced by 0 and cannot be taken for a live framework.
    kManager.CreateFrameWorks();
    EXPECT_EQ(kCreated, (Lines{"AccountFrameWork", "LoginWorldNetFrameWork",
                               "ZoneLoginNetFrameWork", "CharSelectFrameWork",
                               "CharCreateFrameWork", "GameFrameWork", "CHairShopFrameWork"}));
    // Nine slots less two: the loading creator returned null and the link slot has no creator.
    // Neither stops the slots that follow.
    EXPECT_EQ(kManager.GetFrameWorkCount(), 7u);
    EXPECT_EQ(g_uiLoadingFrameWorkId, 0u);
    EXPECT_EQ(g_uiLinkFrameWorkId, 0u);
    const std::pair<std::uint32_t, const NiTypeRecord*> akRegistered[] = {
        {g_uiAccountFrameWorkId, AccountFrameWork::GetStaticTypeRecord()},
        {g_uiLoginWorldNetFrameWorkId, LoginWorldNetFrameWork::GetStaticTypeRecord()},
        {g_uiZoneLoginNetFrameWorkId, ZoneLoginNetFrameWork::GetStaticTypeRecord()},
        {g_uiCharSelectFrameWorkId, CharSelectFrameWork::GetStaticTypeRecord()},
        {g_uiCharCreateFrameWorkId, CharCreateFrameWork::GetStaticTypeRecord()},
        {g_uiGameFrameWorkId, GameFrameWork::GetStaticTypeRecord()},
        {g_uiHairShopFrameWorkId, CHairShopFrameWork::GetStaticTypeRecord()},
    };
    for (const auto& [uiId, pkRecord] : akRegistered) {
        SCOPED_TRACE(pkRecord->GetName());
        EXPECT_NE(uiId, 0u);
        ASSERT_NE(kManager.FindFrameWork(uiId), nullptr);
        EXPECT_STREQ(kManager.FindFrameWork(uiId)->GetName(), pkRecord->GetName());
        // The lookup by type record and the one by id must lead to the same object.
        EXPECT_EQ(kManager.FindFrameWork(pkRecord), kManager.FindFrameWork(uiId));
    }
    EXPECT_EQ(kManager.FindFrameWork(LinkFrameWork::GetStaticTypeRecord()), nullptr);
    // COUNT is one past the last slot. Each of the three slot functions answers it with null
    // instead of reaching beyond its table.
    EXPECT_EQ(SetFrameWorkCreator(KtFrameWorkSlot::COUNT, [] { return new KtFrameWork; }), nullptr);
    EXPECT_EQ(CreateFrameWorkInSlot(KtFrameWorkSlot::COUNT), nullptr);
    EXPECT_EQ(FrameWorkIdOfSlot(KtFrameWorkSlot::COUNT), nullptr);
}

// The key action map of a framework posts its actions into the framework's ring through the
// owner interface; the framework's next update delivers them.
class FrameWorkKeyActionTest : public FrameWorkTest {
protected:
    // Hands the map the devices opened by the fixture, since the base has none without an
    // application. The class has no type record of its own, so its log lines carry the base's
    // name, KtFrameWork.
    class KeyFrameWork : public RecordingFrameWork {
    public:
        NiInputKeyboard* GetKeyboard() const override { return m_pkKeyboard; }
        NiInputMouse* GetMouse() const override { return m_pkMouse; }
        NiInputKeyboard* m_pkKeyboard = nullptr;
        NiInputMouse* m_pkMouse = nullptr;
    };

    void SetUp() override {
        FrameWorkTest::SetUp();
        // The scripted key state is global. A key left down by another test would hide the press
        // that a test here waits for.
        dinput8::ResetInput();
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &m_iInstance;
        kParams.m_hWnd = &m_iWindow;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        m_spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        // Fatal on purpose: SetUp stops here instead of opening devices on a null system.
        ASSERT_TRUE(m_spSystem);
        m_kFrameWork.m_pkKeyboard = m_spSystem->OpenKeyboard();
        m_kFrameWork.m_pkMouse = m_spSystem->OpenMouse();
        m_spMap = new KtKeyActionMap;
        // The owner is how the map reaches the devices and the ring. The framework is a member of
        // the fixture and lives until after TearDown has released the map.
        m_spMap->SetOwner(&m_kFrameWork);
        // The two bindings differ in their trigger: action 19 fires when F5 is let go, action 20
        // when Return goes down.
        m_spMap->Bind(19, DIK_F5, KtKeyBinding::RELEASED, 0, 0);
        m_spMap->Bind(20, DIK_RETURN, KtKeyBinding::PRESSED, 0, 0);
    }
    // The focus is global and is cleared even if a test stopped early. The map is released before
    // the input system whose devices it uses.
    void TearDown() override {
        SetFocusedInputBox(nullptr);
        m_spMap = nullptr;
        m_spSystem = nullptr;
        dinput8::ResetInput();
        FrameWorkTest::TearDown();
    }

    // Frame
    //   One input step, the map's update and the framework's update; the messages delivered.
    Lines Frame() {
        Log().clear();
        // The order matters: the devices read the keys, the map turns them into posted actions,
        // and the framework delivers them. With the framework updated before the map, an action
        // would arrive one frame late.
        m_spSystem->UpdateAllDevices();
        m_spMap->Update();
        m_kFrameWork.Update(0.0f);
        Lines kMessages;
        for (const std::string& kLine : Log()) {
            // rfind with position 0 matches only at the start of the line, so this is a prefix
            // test. It drops the Update line that the framework logs in each frame.
            if (kLine.rfind("Message", 0) == 0) {
                kMessages.push_back(kLine);
            }
        }
        return kMessages;
    }

    int m_iInstance = 0;
    int m_iWindow = 0;
    NiRefPtr<NiInputSystem> m_spSystem;
    NiRefPtr<KtKeyActionMap> m_spMap;
    KeyFrameWork m_kFrameWork;
};

TEST_F(FrameWorkKeyActionTest, AnActionReachesTheFrameWorkAtItsNextUpdate) {
    // A first frame with no key down gives no action and sets the state against which the next
    // press is seen.
    EXPECT_EQ(Frame(), Lines{});
    dinput8::SetKey(DIK_F5, true);
    dinput8::SetKey(DIK_RETURN, true);
    // Both keys go down in the same frame, but only Return is bound to the press.
    EXPECT_EQ(Frame(), (Lines{"Message KtFrameWork 20/0/0"}));
    dinput8::SetKey(DIK_F5, false);
    // F5 fires as it is released. Return is still held and is not posted again, because its
    // binding answers the press and not the key being down.
    EXPECT_EQ(Frame(), (Lines{"Message KtFrameWork 19/0/0"}));
}

TEST_F(FrameWorkKeyActionTest, NothingIsPostedWhileAnInputBoxHasTheFocus) {
    // The focus is one global state, so a base framework that has nothing to do with the map sees
    // it as well.
    KtFrameWork kBase;
    EXPECT_FALSE(kBase.IsTextBoxFocused());
    alignas(8) static char s_acBox[8];
    SetFocusedInputBox(reinterpret_cast<KtWinInput*>(s_acBox));
    EXPECT_TRUE(kBase.IsTextBoxFocused());
    // The same key press posts action 20 when no box has the focus, so the empty result comes from
    // the focus alone.
    dinput8::SetKey(DIK_RETURN, true);
    EXPECT_EQ(Frame(), Lines{});
    SetFocusedInputBox(nullptr);
    EXPECT_FALSE(kBase.IsTextBoxFocused());
}

TEST_F(FrameWorkKeyActionTest, WithoutAnApplicationTheBaseHasNoDevices) {
    KtFrameWork kBase;
    EXPECT_EQ(kBase.GetKeyboard(), nullptr);
    EXPECT_EQ(kBase.GetMouse(), nullptr);
    // Posting an action needs no device. It goes into the framework's own ring and waits there for
    // an update.
    kBase.PostAction(33);
    EXPECT_EQ(kBase.GetMessageRing().GetCount(), 1u);
}

} // namespace
