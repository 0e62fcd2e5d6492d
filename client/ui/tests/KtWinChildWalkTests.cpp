// The per-frame walks over a window's children (UpdateTree, AppendVisible) while the children
// change between frames and during a walk: they must meet the children as they are now.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "client/ui/KtWin.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

namespace {

using namespace testwindows;

class WinChildWalkTest : public WinTest {};

// A culler that records the objects handed to it and does not descend.
class ListingCuller : public NiFrustumPlaneSet {
public:
    ListingCuller() : NiFrustumPlaneSet(nullptr) {}
    void Process(NiAVObject* pkObject) override { m_kSeen.push_back(pkObject); }
    std::vector<NiAVObject*> m_kSeen;
};

// A recording window whose update runs a given step.
class SteppingWin : public RecordingWin {
public:
    void Update(float fTime) override {
        RecordingWin::Update(fTime);
        if (m_kStep) {
            m_kStep();
        }
    }
    std::function<void()> m_kStep;
};

SteppingWin* MakeSteppingWin(KtWin* pkParent) {
    return KtCreateWin<SteppingWin>(
        [&](SteppingWin& kWin) { return kWin.Create(0, 0, 10, 10, pkParent, nullptr, 0); });
}

// The windows among the children, in slot order, read from the child array itself.
std::vector<NiAVObject*> ChildWindows(const KtWin* pkWin) {
    std::vector<NiAVObject*> kResult;
    for (std::uint32_t ui = 0; ui < pkWin->GetChildCount(); ui++) {
        if (NiDynamicCast<KtWin>(pkWin->GetAt(ui))) {
            kResult.push_back(pkWin->GetAt(ui));
        }
    }
    return kResult;
}

// What the cull hands on: every other child, then every window, each in slot order.
std::vector<NiAVObject*> CullOrder(const KtWin* pkWin) {
    std::vector<NiAVObject*> kResult;
    for (std::uint32_t ui = 0; ui < pkWin->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkWin->GetAt(ui);
        if (pkChild && !NiDynamicCast<KtWin>(pkChild)) {
            kResult.push_back(pkChild);
        }
    }
    const std::vector<NiAVObject*> kWindows = ChildWindows(pkWin);
    kResult.insert(kResult.end(), kWindows.begin(), kWindows.end());
    return kResult;
}

std::vector<NiAVObject*> UpdatedWindows() {
    std::vector<NiAVObject*> kResult;
    for (const Call& kCall : CallsNamed("Update")) {
        kResult.push_back(const_cast<KtWin*>(kCall.m_pkWin));
    }
    return kResult;
}

TEST_F(WinChildWalkTest, WalksBetweenChangesMeetTheChildrenAsTheyAreNow) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkSpare = Top(0, 0, 200, 200); // keeps the windows taken away
    std::vector<NiRefPtr<NiNode>> kPlain;
    auto Plain = [&kPlain]() {
        kPlain.push_back(new NiNode);
        return kPlain.back().operator->();
    };
    RecordingWin* pkA = MakeWin(0, 0, 10, 10, pkDialog);
    pkDialog->AttachChild(Plain());
    RecordingWin* pkB = MakeWin(0, 0, 10, 10, pkDialog);
    pkDialog->AttachChild(Plain());

    struct Step {
        const char* m_pcWhat;
        std::function<void()> m_kChange;
    };
    const Step akSteps[] = {
        {"as made", [] {}},
        {"a plain child attached", [&] { pkDialog->AttachChild(Plain()); }},
        {"a window added", [&] { MakeWin(0, 0, 10, 10, pkDialog); }},
        {"a window detached", [&] { pkDialog->DetachChild(pkB); }},
        {"a window moved to another parent", [&] { pkSpare->AttachChild(pkA); }},
        {"a plain child replaced by a window",
         [&] { pkSpare->AttachChild(pkDialog->SetAt(1, pkA)); }},
        {"a window replaced by a plain child",
         [&] { pkSpare->AttachChild(pkDialog->SetAt(1, Plain())); }},
        {"a window set past the end", [&] { pkDialog->SetAt(9, pkB); }},
        {"a slot emptied", [&] { pkDialog->DetachChildAt(3); }},
        {"a plain child in the first empty slot", [&] { pkDialog->AttachChild(Plain(), true); }},
        {"a window in the first empty slot", [&] { pkDialog->AttachChild(pkA, true); }},
        {"the children compacted", [&] { pkDialog->CompactChildren(0); }},
        {"a window destroyed",
         [&] {
             KtWindowManager::GetInstance().DestroyWindow(pkB);
             KtWindowManager::GetInstance().DispatchPostedMessages();
         }},
        {"every child detached",
         [&] {
             while (pkDialog->GetChildCount()) {
                 NiRefPtr<NiAVObject> spChild = pkDialog->GetAt(pkDialog->GetChildCount() - 1);
                 pkDialog->DetachChildAt(pkDialog->GetChildCount() - 1);
                 pkSpare->AttachChild(spChild);
             }
         }},
        {"a window added to none", [&] { MakeWin(0, 0, 10, 10, pkDialog); }},
    };
    for (const Step& kStep : akSteps) {
        kStep.m_kChange();
        // Twice: once after the change, once with nothing changed since.
        for (int iPass = 0; iPass < 2; iPass++) {
            Calls().clear();
            pkDialog->UpdateTree(0.0f);
            EXPECT_EQ(UpdatedWindows(), ChildWindows(pkDialog)) << kStep.m_pcWhat;
            ListingCuller kCuller;
            pkDialog->AppendVisible(kCuller);
            EXPECT_EQ(kCuller.m_kSeen, CullOrder(pkDialog)) << kStep.m_pcWhat;
        }
    }
}

// A window's update that changes its parent's children: the walk goes on after it with the
// children as they are then, as a walk reading the child array slot by slot would.
TEST_F(WinChildWalkTest, AnUpdateThatChangesTheChildrenIsFollowedByTheNewChildren) {
    struct Case {
        const char* m_pcWhat;
        // The change made by the first window's update, given the parent and the windows made.
        std::function<void(KtWin*, std::vector<KtWin*>&)> m_kChange;
        // The windows updated, as indices into the windows made (the first three are the
        // parent's children in order; a window made by the change comes after them).
        std::vector<std::size_t> m_kExpected;
    };
    const Case akCases[] = {
        {"a later window detached",
         [](KtWin* pkParent, std::vector<KtWin*>& kWins) {
             pkParent->DetachChild(kWins[1]);
             kWins.push_back(nullptr);
         },
         {0, 2}},
        {"a window added at the end",
         [](KtWin* pkParent, std::vector<KtWin*>& kWins) {
             kWins.push_back(MakeWin(0, 0, 10, 10, pkParent));
         },
         {0, 1, 2, 3}},
        {"a window put before the current one",
         [](KtWin* pkParent, std::vector<KtWin*>& kWins) {
             NiRefPtr<KtWin> spMoved = kWins[2];
             pkParent->SetAt(0, spMoved); // its old slot empties
             kWins.push_back(nullptr);
         },
         {0, 1}},
        {"the updated window detaches itself",
         [](KtWin* pkParent, std::vector<KtWin*>& kWins) {
             pkParent->DetachChild(kWins[0]);
             kWins.push_back(nullptr);
         },
         {0, 1, 2}},
    };
    for (const Case& kCase : akCases) {
        RecordingWin* pkDialog = Top(0, 0, 200, 200);
        RecordingWin* pkSpare = Top(0, 0, 200, 200);
        NiRefPtr<NiNode> spPlain = new NiNode;
        pkDialog->AttachChild(spPlain);
        SteppingWin* pkFirst = MakeSteppingWin(pkDialog);
        std::vector<KtWin*> kWins = {pkFirst, MakeWin(0, 0, 10, 10, pkDialog),
                                     MakeWin(0, 0, 10, 10, pkDialog)};
        // One walk first, so that what the walks know is older than the change.
        pkDialog->UpdateTree(0.0f);
        std::vector<NiRefPtr<KtWin>> kKept(kWins.begin(), kWins.end());
        bool bChanged = false;
        pkFirst->m_kStep = [&] {
            if (!bChanged) {
                bChanged = true;
                kCase.m_kChange(pkDialog, kWins);
            }
        };
        Calls().clear();
        pkDialog->UpdateTree(0.0f);
        std::vector<NiAVObject*> kExpected;
        for (std::size_t uiIndex : kCase.m_kExpected) {
            kExpected.push_back(kWins[uiIndex]);
        }
        EXPECT_EQ(UpdatedWindows(), kExpected) << kCase.m_pcWhat;
        ListingCuller kCuller;
        pkDialog->AppendVisible(kCuller);
        EXPECT_EQ(kCuller.m_kSeen, CullOrder(pkDialog)) << kCase.m_pcWhat;
        pkFirst->m_kStep = nullptr;
        for (KtWin* pkWin : kWins) {
            if (pkWin && !pkWin->GetParent()) {
                pkSpare->AttachChild(pkWin);
            }
        }
    }
}

} // namespace
