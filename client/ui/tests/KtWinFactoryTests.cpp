// The factory procedure (register, create, OnCreated; on failure nothing left registered,
// attached or allocated), the plain window's factory and the group window.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinGroup.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"

namespace {

using namespace testwindows;

class WinFactoryTest : public WinTest {};

// A window whose creation can be made to fail after it joined its parent; counts its lives.
class FailingWin : public KtWin {
public:
    FailingWin() { ms_iAlive++; }
    ~FailingWin() override { ms_iAlive--; }
    bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                KtWin* pkParent, const char* pcName, std::int32_t iId) override {
        KtWin::Create(iX, iY, uiWidth, uiHeight, pkParent, pcName, iId);
        ms_pkLast = this;
        ms_bWasRegistered = KtWindowManager::GetInstance().IsWindowAlive(this);
        return ms_bSucceed;
    }
    void OnCreated() override { ms_iCreated++; }

    static inline int ms_iAlive = 0;
    static inline int ms_iCreated = 0;
    static inline bool ms_bSucceed = true;
    static inline bool ms_bWasRegistered = false;
    static inline const KtWin* ms_pkLast = nullptr;
};

FailingWin* MakeFailing(KtWin* pkParent) {
    return KtCreateWin<FailingWin>(
        [&](FailingWin& kWin) { return kWin.Create(1, 2, 3, 4, pkParent, "Failing", 5); });
}

TEST_F(WinFactoryTest, ASuccessfulCreationIsRegisteredCreatedAndHeldByTheManagerOnly) {
    FailingWin::ms_iAlive = 0;
    FailingWin::ms_iCreated = 0;
    FailingWin::ms_bSucceed = true;
    FailingWin* pkWin = MakeFailing(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(FailingWin::ms_bWasRegistered);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
    EXPECT_EQ(FailingWin::ms_iCreated, 1);
    EXPECT_EQ(pkWin->GetRefCount(), 1u);
    EXPECT_STREQ(pkWin->GetName(), "Failing");
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
    EXPECT_EQ(FailingWin::ms_iAlive, 0);
}

TEST_F(WinFactoryTest, AFailedCreationLeavesNothingRegisteredAttachedOrAllocated) {
    RecordingWin* pkParent = Top(0, 0, 100, 100);
    FailingWin::ms_iAlive = 0;
    FailingWin::ms_iCreated = 0;
    FailingWin::ms_bSucceed = false;
    for (KtWin* pkGivenParent : {static_cast<KtWin*>(nullptr), static_cast<KtWin*>(pkParent)}) {
        EXPECT_EQ(MakeFailing(pkGivenParent), nullptr);
        EXPECT_TRUE(FailingWin::ms_bWasRegistered);
        EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(FailingWin::ms_pkLast));
        EXPECT_EQ(FailingWin::ms_iAlive, 0);
        EXPECT_EQ(FailingWin::ms_iCreated, 0);
    }
    EXPECT_EQ(pkParent->GetChildCount(), 0u);
    FailingWin::ms_bSucceed = true;
}

TEST_F(WinFactoryTest, CreateWindowMakesAPlainRegisteredWindow) {
    RecordingWin* pkParent = Top(0, 0, 100, 100);
    KtWin* pkWin = KtWin::CreateWindow(5, 6, 70, 80, pkParent, "Plain", 9);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    EXPECT_EQ(pkWin->GetX(), 5);
    EXPECT_EQ(pkWin->GetHeight(), 80u);
    EXPECT_EQ(pkWin->GetId(), 9);
    EXPECT_EQ(pkWin->GetTypeRecord(), KtWin::GetStaticTypeRecord());
}

TEST_F(WinFactoryTest, DestroyingAWindowDestroysItsChildWindowsAndKeepsPlainChildren) {
    RecordingWin* pkDialog = MakeWin(0, 0, 100, 100);
    RecordingWin* pkChild = MakeWin(0, 0, 10, 10, pkDialog);
    RecordingWin* pkGrandChild = MakeWin(0, 0, 5, 5, pkChild);
    NiRefPtr<NiNode> spPlain = new NiNode;
    pkDialog->AttachChild(spPlain);
    NiRefPtr<RecordingWin> spHeldDialog = pkDialog;
    KtWin::PostCommand(pkChild, 1, 2);

    KtWindowManager::GetInstance().DestroyWindow(pkDialog);
    EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(pkDialog));
    EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(pkChild));
    EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(pkGrandChild));
    std::vector<const KtWin*> kDestroyed;
    for (const Call& kCall : CallsNamed("OnDestroy")) {
        kDestroyed.push_back(kCall.m_pkWin);
    }
    EXPECT_EQ(kDestroyed, (std::vector<const KtWin*>{pkGrandChild, pkChild, pkDialog}));
    EXPECT_EQ(spHeldDialog->GetAt(0), nullptr);
    EXPECT_EQ(spHeldDialog->GetAt(1), spPlain);
    // The command queued for the destroyed child is not delivered.
    Deliver();
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
}

TEST_F(WinFactoryTest, AGroupNeedsAParentAndIsAOneByOneWindow) {
    EXPECT_EQ(KtWinGroup::CreateGroup(1, 2, nullptr), nullptr);
    RecordingWin* pkDialog = Top(0, 0, 100, 100);
    KtWinGroup* pkGroup = KtWinGroup::CreateGroup(10, 20, pkDialog);
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkGroup));
    EXPECT_EQ(pkGroup->GetParentWin(), pkDialog);
    EXPECT_EQ(pkGroup->GetX(), 10);
    EXPECT_EQ(pkGroup->GetY(), 20);
    EXPECT_EQ(pkGroup->GetWidth(), 1u);
    EXPECT_EQ(pkGroup->GetHeight(), 1u);
    EXPECT_EQ(pkGroup->GetName(), nullptr);
    EXPECT_EQ(pkGroup->GetId(), 0);
    EXPECT_EQ(pkGroup->GetTypeRecord(), KtWin::GetStaticTypeRecord());
}

TEST_F(WinFactoryTest, AButtonsCommandInAGroupReachesTheDialogOnce) {
    RecordingWin* pkDialog = Top(0, 0, 100, 100);
    KtWinGroup* pkGroup = KtWinGroup::CreateGroup(10, 20, pkDialog);
    ASSERT_NE(pkGroup, nullptr);
    KtWin* pkButton = KtWin::CreateWindow(0, 0, 20, 10, pkGroup, "Button", 3);
    ASSERT_NE(pkButton, nullptr);
    // A button reports to its parent window: here the group.
    EXPECT_TRUE(KtWin::PostCommand(pkButton->GetParentWin(), 1234, 56));
    Deliver();
    const std::vector<Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, pkDialog);
    EXPECT_EQ(kCommands[0].m_a, 1234u);
    EXPECT_EQ(kCommands[0].m_b, 56u);
}

TEST_F(WinFactoryTest, AGroupTakenOffItsParentIgnoresCommands) {
    RecordingWin* pkDialog = Top(0, 0, 100, 100);
    KtWinGroup* pkGroup = KtWinGroup::CreateGroup(10, 20, pkDialog);
    ASSERT_NE(pkGroup, nullptr);
    NiRefPtr<KtWinGroup> spGroup = pkGroup;
    pkDialog->DetachChild(pkGroup);
    pkGroup->OnCommand(1, 2);
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    KtWindowManager::GetInstance().DestroyWindow(pkGroup);
}

} // namespace
