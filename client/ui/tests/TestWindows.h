/*
 * Gives window tests a window class that writes the calls it receives into one shared log, and a
 * fixture that creates such windows and sets the mouse state. A test makes windows through the
 * fixture, sets input or posts messages, has them delivered, and then reads the log, whole or
 * filtered by name. The log and the input globals outlive a test, so the fixture clears them both
 * before and after it. Most hooks just record; a few also run the KtWin behaviour or return an
 * answer the test has chosen.
 */
#pragma once

// Windows that record what reaches them, and a fixture that gives each test clean input
// globals, a 1024 x 768 screen and destroys the windows it made.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"

namespace testwindows {

// One call that reached a recording window.
struct Call {
    // The hook's name; for OnMessage and OnOtherMessage the message number follows a colon, as in
    // "OnMessage:7".
    std::string m_kWhat;
    // Not owned, and it may outlast its window, so after a destruction it serves to compare
    // addresses.
    const KtWin* m_pkWin;
    // What the two values hold depends on the hook: OnEvent stores the code and the data pointer,
    // OnChildMouse the action and the child, and hooks without logged arguments store 0.
    std::uintptr_t m_a;
    std::uintptr_t m_b;
};

// The calls of every recording window, in order.
inline std::vector<Call>& Calls() {
    // A static local of an inline function is one object for the whole program, so test sources
    // that include this header share the log.
    static std::vector<Call> s_kCalls;
    return s_kCalls;
}

// The calls named kWhat.
inline std::vector<Call> CallsNamed(const std::string& kWhat) {
    // The name must match in full, so a message needs its number. The result is a copy and
    // survives a later clearing of the log.
    std::vector<Call> kResult;
    for (const Call& kCall : Calls()) {
        if (kCall.m_kWhat == kWhat) {
            kResult.push_back(kCall);
        }
    }
    return kResult;
}

// A window that logs its hooks and can be told to accept drops.
class RecordingWin : public KtWin {
public:
    using KtWin::Create;

    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        Calls().push_back({"OnEvent", this, uiCode, reinterpret_cast<std::uintptr_t>(pvData)});
        // Call has no room for the sender, so it is kept per window: entry n belongs to this
        // window's OnEvent call n.
        m_kSenders.push_back(pkSender);
    }
    void OnMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) override {
        Calls().push_back({"OnMessage:" + std::to_string(uiMessage), this, a, b});
    }
    void OnEditChanged(KtWinMsgParam a, KtWinMsgParam b) override { Log("OnEditChanged", a, b); }
    void OnEditKey(KtWinMsgParam a, KtWinMsgParam b) override { Log("OnEditKey", a, b); }
    void OnCommand(KtWinMsgParam a, KtWinMsgParam b) override { Log("OnCommand", a, b); }
    void OnUserMessage(KtWinMsgParam a, KtWinMsgParam b) override { Log("OnUserMessage", a, b); }
    void OnOtherMessage(std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) override {
        Log("OnOtherMessage:" + std::to_string(uiMessage), a, b);
    }
    void OnChildMouse(std::uint32_t uiAction, KtWin* pkChild) override {
        Log("OnChildMouse", uiAction, reinterpret_cast<std::uintptr_t>(pkChild));
    }
    void OnMouseOver() override { Log("OnMouseOver", 0, 0); }
    // The base Update is not run and the time is not logged.
    void Update(float) override { Log("Update", 0, 0); }
    void BringToFront() override {
        // Logged before the base runs, so entries caused by the base call come after this one.
        Log("BringToFront", 0, 0);
        KtWin::BringToFront();
    }
    void OnCreated() override { Log("OnCreated", 0, 0); }
    void OnDestroy() override { Log("OnDestroy", 0, 0); }
    bool CanAcceptDrop(KtDragObject*, std::int32_t, std::int32_t) override {
        Log("CanAcceptDrop", 0, 0);
        // The drag object and position are not logged; the answer is whatever the test set, false
        // by default.
        return m_bAccept;
    }
    bool CanAcceptDropAlt(KtDragObject*, std::int32_t, std::int32_t) override {
        Log("CanAcceptDropAlt", 0, 0);
        return m_bAcceptAlt;
    }
    void OnDropAccepted(KtDragObject*) override { Log("OnDropAccepted", 0, 0); }
    void OnDropAcceptedAlt(KtDragObject*) override { Log("OnDropAcceptedAlt", 0, 0); }
    bool ProcessDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override {
        Log("ProcessDrop", 0, 0);
        // The base decides the result, and the hooks it calls on this window are logged after
        // "ProcessDrop".
        return KtWin::ProcessDrop(pkDrag, iX, iY);
    }
    // Keeps the last text and writes no log entry. pcText must not be null, since it is assigned
    // to a std::string.
    void SetToolTipString(const char* pcText) override { m_kToolTipString = pcText; }
    void UpdateToolTipLayout() override { Log("UpdateToolTipLayout", 0, 0); }

    bool m_bAccept = false;
    bool m_bAcceptAlt = false;
    std::string m_kToolTipString;
    std::vector<KtEventNode*> m_kSenders;

private:
    void Log(const std::string& kWhat, std::uintptr_t a, std::uintptr_t b) {
        Calls().push_back({kWhat, this, a, b});
    }
};

// MakeWin
//   A registered recording window made by the factory procedure.
inline RecordingWin* MakeWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, KtWin* pkParent = nullptr,
                             const char* pcName = nullptr, std::int32_t iId = 0) {
    // The factory runs this on the new window, and Create's result tells it whether the window was
    // made.
    return KtCreateWin<RecordingWin>([&](RecordingWin& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, pcName, iId);
    });
}

class WinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUiInput();
        KtSetScreenSize(1024, 768);
        Calls().clear();
    }

    void TearDown() override {
        // Only windows made by Top are listed; children go with their parents.
        for (KtWin* pkWin : m_kTopWindows) {
            KtWindowManager::GetInstance().DestroyWindow(pkWin);
        }
        // Delivers what is still queued so that nothing reaches the next test. The log is cleared
        // afterwards because destroying and delivering can add entries.
        KtWindowManager::GetInstance().DispatchPostedMessages();
        ResetUiInput();
        Calls().clear();
    }

    // Top
    //   A registered top-level recording window that TearDown destroys with its tree.
    RecordingWin* Top(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                      std::uint32_t uiHeight) {
        RecordingWin* pkWin = MakeWin(iX, iY, uiWidth, uiHeight);
        m_kTopWindows.push_back(pkWin);
        return pkWin;
    }

    // Mouse
    //   Sets the pointer and the counts of the given records to 1 (all others 0).
    static void Mouse(std::int32_t iX, std::int32_t iY,
                      std::initializer_list<KtMouseButtonEvent> kEvents = {}) {
        g_kMousePos = {iX, iY};
        // Records are zeroed first, so events from an earlier Mouse call do not linger. An event
        // named twice still has count 1.
        for (KtMouseButtonRecord& kRecord : g_akMouseButton) {
            kRecord = {0, 0};
        }
        for (KtMouseButtonEvent eEvent : kEvents) {
            g_akMouseButton[eEvent].m_iCount = 1;
        }
    }

    // Deliver
    //   Delivers the posted messages.
    static void Deliver() { KtWindowManager::GetInstance().DispatchPostedMessages(); }

    std::vector<KtWin*> m_kTopWindows;
};

} // namespace testwindows
