// The message box on the interface data the writer makes: the six kinds' buttons, labels and
// Escape answers under scripted input, answers to a framework and to a target window, event 26
// and its direction, MsgBoxAcknowledged, the destroy carried out before the next frame's
// input, the text lines and the checked format, and layouts that lack a node.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "tools/uilayout/MessageWinLayout.h"

namespace {

// A framework that keeps the messages delivered to it as "message/a/b".
class AnswerFrameWork : public KtFrameWork {
public:
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override {
        // For Record(1) this stores "101/11/21", the same form that Delivery builds, so the two
        // must change together.
        m_kMessages.push_back(std::to_string(uiMessage) + "/" + std::to_string(uiParamA) + "/" +
                              std::to_string(uiParamB));
        return 0;
    }

    // Delivered
    //   Delivers the queued messages and answers every message delivered so far.
    std::vector<std::string> Delivered() {
        // The list is not cleared, so a second call gives the earlier messages again along with
        // the new ones.
        DispatchMessages();
        return m_kMessages;
    }

private:
    std::vector<std::string> m_kMessages;
};

// An event node that keeps the events it hears and the way they went: "Notify 26 0",
// "Up 26 0", "Down 26 1" (code, then the i32 datum).
class EventLog : public KtEventNode {
public:
    // The three overrides only log and pass nothing on, so one answer leaves an entry for each way
    // it was sent and no repeats from further nodes.
    void Notify(std::uint32_t uiCode, void* pvData, KtEventNode*) override {
        Add("Notify", uiCode, pvData);
    }
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode*) override {
        Add("Up", uiCode, pvData);
    }
    void BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode*) override {
        Add("Down", uiCode, pvData);
    }

    std::vector<std::string> m_kEvents;

private:
    // The datum is read as a 32-bit integer without looking at the code, so this log fits only
    // senders whose events carry a pointer to one.
    void Add(const char* pcWay, std::uint32_t uiCode, void* pvData) {
        m_kEvents.push_back(std::string(pcWay) + " " + std::to_string(uiCode) + " " +
                            std::to_string(*static_cast<const std::int32_t*>(pvData)));
    }
};

// The answer records: message 100 + answer, a = 10 + answer, b = 20 + answer.
KtFrameWorkMessage Record(std::uint32_t uiAnswer) {
    // The first two fields are the same in each record and do not show in the log. The other three
    // differ by answer, so a wrong answer cannot pass for the right one: answer 2 gives 102, 12
    // and 22.
    return {1, 2, 100 + uiAnswer, 10 + uiAnswer, 20 + uiAnswer};
}

std::string Delivery(std::uint32_t uiAnswer) {
    return std::to_string(100 + uiAnswer) + "/" + std::to_string(10 + uiAnswer) + "/" +
           std::to_string(20 + uiAnswer);
}

// The hook is a plain function without arguments, so its count has to live outside the fixture and
// SetUp has to set it back to 0.
int s_iEscapeClears = 0;
void CountEscapeClear() {
    s_iEscapeClears++;
}

class KtMsgBoxWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // The flag is a global that a box sets and does not clear, so it is reset on both sides of
        // a test to keep one test from deciding the next.
        MsgBoxAcknowledged = false;
        s_iEscapeClears = 0;
        m_pfnPreviousHook = SetClearPendingEscapeHook(CountEscapeClear);
        // After the engine's start, which installs its own image converter.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
    }

    // The order matters: the windows are destroyed while the interface data they were built from
    // still exists, and the data goes before the base class takes down the window manager. Escape
    // is let go so that a key held at the end of a test is not still down in the next.
    void TearDown() override {
        SetClearPendingEscapeHook(m_pfnPreviousHook);
        dinput8::SetKey(DIK_ESCAPE, false);
        MsgBoxAcknowledged = false;
        Manager().DestroyAllWindows();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Step
    //   One frame of the window manager: the input step at (x, y) with the left button and
    //   Escape as given, then the delivery of the posted messages.
    void Step(std::int32_t iX, std::int32_t iY, bool bLeft, bool bEscape) {
        // The key has to be set before the frame, whose input step reads it. An Escape answer is
        // given within that step, so the delivery after it already destroys the box. A button's
        // command is only posted by the frame and answered in the delivery, so there the destroy
        // waits for the next Step.
        dinput8::SetKey(DIK_ESCAPE, bEscape);
        Frame(iX, iY, bLeft);
        Manager().DispatchPostedMessages();
    }

    // ClickButton
    //   A press and a release on the centre of the box's button with that command id.
    void ClickButton(KtMsgBoxWin* pkBox, std::uint32_t uiCommandId) {
        KtWinBut* pkButton = FindButton(pkBox, uiCommandId);
        // On failure this leaves only ClickButton, and the test goes on without a click.
        ASSERT_NE(pkButton, nullptr);
        KtWinRect kRect;
        pkButton->GetScreenRect(kRect);
        // The centre is found from the screen rectangle, since the button's own X and Y are
        // relative to the box.
        const std::int32_t iX = (kRect.m_iLeft + kRect.m_iRight) / 2;
        const std::int32_t iY = (kRect.m_iTop + kRect.m_iBottom) / 2;
        // Press and release fall in two separate frames at the same point, so the button sees the
        // state change between them.
        Step(iX, iY, true, false);
        Step(iX, iY, false, false);
    }

    // Buttons
    //   The box's button windows, in child order.
    static std::vector<KtWinBut*> Buttons(KtMsgBoxWin* pkBox) {
        std::vector<KtWinBut*> kButtons;
        std::int32_t iIndex = 0;
        // FirstChildWin advances iIndex past the child it returns, and null ends the walk.
        while (KtWin* pkChild = pkBox->FirstChildWin(iIndex)) {
            if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
                kButtons.push_back(pkButton);
            }
        }
        return kButtons;
    }

    static KtWinBut* FindButton(KtMsgBoxWin* pkBox, std::uint32_t uiCommandId) {
        for (KtWinBut* pkButton : Buttons(pkBox)) {
            if (pkButton->GetCommandId() == uiCommandId) {
                return pkButton;
            }
        }
        // Null means that the box has no button with this id, as for kinds without buttons.
        return nullptr;
    }

    // Label
    //   The text of the label window on a button.
    static std::string Label(KtWinBut* pkButton) {
        // The label is taken to be the button's first child. If that child is not a text window,
        // or has no text, the result is empty.
        std::int32_t iIndex = 0;
        KtWinText* pkLabel = NiDynamicCast<KtWinText>(pkButton->FirstChildWin(iIndex));
        const char* pcText = pkLabel ? pkLabel->GetText() : nullptr;
        return pcText ? pcText : "";
    }

    // uiLine must be below kLineCount: GetLine gives null from there on, and the result is used
    // unchecked here and in LineAlign.
    static std::string LineText(KtMsgBoxWin* pkBox, std::uint32_t uiLine) {
        const char* pcText = pkBox->GetLine(uiLine)->GetText();
        return pcText ? pcText : "";
    }

    static std::int32_t LineAlign(KtMsgBoxWin* pkBox, std::uint32_t uiLine) {
        return pkBox->GetLine(uiLine)->GetTextNode()->GetAlignFlags();
    }

    // Optional, so that the data can be made after the base SetUp and released before the base
    // TearDown instead of living as long as the fixture.
    std::optional<MsgBoxDataScope> m_kData;
    KtClearPendingEscapeFn m_pfnPreviousHook = nullptr;
};

TEST_F(KtMsgBoxWinTest, EachKindHasItsButtonsLabelsAndEscapeAnswer) {
    struct Case {
        std::int32_t m_iKind;
        std::vector<std::string> m_kNodes; // normal node of each button, in command order
        std::vector<std::string> m_kLabels;
        std::int32_t m_iEscapeAnswer; // -1: Escape is ignored
    };
    // Kinds 0 and 7 make a box without buttons that Escape cannot close. In kind 3 the only button
    // is labelled Cancel but has command 0, so clicking it answers 0 while Escape answers 1. In
    // kind 4 the commands follow this list, not the numbers in the node names.
    const Case akCases[] = {
        {0, {}, {}, -1},
        {1, {"BtnNor01"}, {"OK"}, 0},
        {2, {"BtnNor02", "BtnNor03"}, {"OK", "Cancel"}, 1},
        {3, {"BtnNor01"}, {"Cancel"}, 1},
        {4, {"BtnNor05", "BtnNor01", "BtnNor04"}, {"Accept", "Later", "Cancel"}, 2},
        {5, {"BtnNor02", "BtnNor03"}, {"Yes", "No"}, 1},
        {6, {"BtnNor02", "BtnNor03"}, {"Buy", "Decline"}, 1},
        {7, {}, {}, -1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("kind " + std::to_string(kCase.m_iKind));
        s_iEscapeClears = 0;
        KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(kCase.m_iKind, "Question");
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(Manager().GetModalWindow(), pkBox);
        EXPECT_EQ(pkBox->GetKind(), kCase.m_iKind);
        // Centred on the 1024 x 768 screen: the middle pixel less half the 280 x 150 box.
        EXPECT_EQ(pkBox->GetX(), 1023 / 2 - 140);
        // The halves are cut to whole pixels: 1023 / 2 is 511, which puts the left edge at 371,
        // and 767 / 2 is 383, which puts the top at 308.
        EXPECT_EQ(pkBox->GetY(), 767 / 2 - 75);

        const std::vector<KtWinBut*> kButtons = Buttons(pkBox);
        // The loop below indexes the row's nodes and labels by button, so a different count has to
        // stop the test here.
        ASSERT_EQ(kButtons.size(), kCase.m_kNodes.size());
        for (std::size_t ui = 0; ui < kButtons.size(); ui++) {
            const MessageWinNode* pkNode = FindMessageWinNode(kCase.m_kNodes[ui].c_str());
            ASSERT_NE(pkNode, nullptr);
            EXPECT_EQ(kButtons[ui]->GetCommandId(), ui);
            EXPECT_EQ(kButtons[ui]->GetX(), pkNode->rect.x);
            EXPECT_EQ(kButtons[ui]->GetY(), pkNode->rect.y);
            EXPECT_EQ(kButtons[ui]->GetFrameCount(), 3u);
            EXPECT_EQ(Label(kButtons[ui]), kCase.m_kLabels[ui]);
        }

        // The box keeps the address of this local framework, so the box has to be gone before the
        // row ends. Either the answer destroys it or the row does so itself.
        AnswerFrameWork kFrameWork;
        const KtFrameWorkMessage akRecords[] = {Record(0), Record(1), Record(2)};
        // All three records are set even for kinds with fewer buttons, so an answer that the kind
        // should not give would show up as a different string.
        pkBox->SetResultMessages3(&kFrameWork, &akRecords[0], &akRecords[1], &akRecords[2]);
        // The pointer stays in the screen's corner, outside the box, so Escape is the only input
        // that can answer.
        Step(0, 0, false, true);
        // The pending Escape is cleared once for each kind, including those that do not answer it,
        // so it cannot reach anything behind the box.
        EXPECT_EQ(s_iEscapeClears, 1);
        if (kCase.m_iEscapeAnswer < 0) {
            EXPECT_TRUE(kFrameWork.Delivered().empty());
            EXPECT_TRUE(Manager().IsWindowAlive(pkBox)) << "its owner destroys it";
            Manager().DestroyWindow(pkBox);
        } else {
            EXPECT_EQ(kFrameWork.Delivered(),
                      std::vector<std::string>{
                          Delivery(static_cast<std::uint32_t>(kCase.m_iEscapeAnswer))});
            EXPECT_FALSE(Manager().IsWindowAlive(pkBox)) << "destroyed in the same frame";
        }
        EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    }
}

TEST_F(KtMsgBoxWinTest, ClickedButtonsAnswerWithTheirCommandOnce) {
    struct Case {
        std::int32_t m_iKind;
        std::uint32_t m_uiButton;
        std::uint32_t m_uiAnswer;
    };
    // The answer equals the button's command id, not the meaning of its label: kind 3's button is
    // labelled Cancel and still answers 0.
    const Case akCases[] = {
        {1, 0, 0}, {2, 0, 0}, {2, 1, 1}, {3, 0, 0}, {4, 0, 0}, {4, 1, 1}, {4, 2, 2}, {6, 1, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("kind " + std::to_string(kCase.m_iKind) + " button " +
                     std::to_string(kCase.m_uiButton));
        KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(kCase.m_iKind, "Question");
        ASSERT_NE(pkBox, nullptr);
        AnswerFrameWork kFrameWork;
        const KtFrameWorkMessage akRecords[] = {Record(0), Record(1), Record(2)};
        pkBox->SetResultMessages3(&kFrameWork, &akRecords[0], &akRecords[1], &akRecords[2]);
        ClickButton(pkBox, kCase.m_uiButton);
        // The box can still be asked here, because the command was answered during the last
        // delivery and the destroy that follows from it has not been carried out yet.
        EXPECT_TRUE(pkBox->HasAnswered());
        // The destroy waits for the next delivery; Escape held meanwhile answers nothing more.
        Step(0, 0, false, true);
        EXPECT_FALSE(Manager().IsWindowAlive(pkBox));
        // A single entry shows that the Escape held in the last step added no second answer.
        EXPECT_EQ(kFrameWork.Delivered(), std::vector<std::string>{Delivery(kCase.m_uiAnswer)});
    }
}

TEST_F(KtMsgBoxWinTest, TheFrameWorkTakesPrecedenceOverTheTargetWindow) {
    wmtest::MgrWin* pkPanel = Win(0, 0, 10, 10);
    // Answer 0 reaches the panel as command 2; window message 2 is 0 and posts nothing.
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, "Name?");
    ASSERT_NE(pkBox, nullptr);
    // The arguments after the window are two triples of message, a and b, for answer 0 and answer
    // 1. Here answer 0 is (5, 2, 0), which arrives as OnCommand with 2 and 0, and answer 1 is (0,
    // 0, 0).
    pkBox->SetTargetWindow(pkPanel, 5, 2, 0, 0, 0, 0);
    pkBox->Answer0();
    Manager().DispatchPostedMessages();
    ASSERT_EQ(wmtest::CallsNamed("OnCommand").size(), 1u);
    EXPECT_EQ(wmtest::CallsNamed("OnCommand")[0].m_pkWin, pkPanel);
    EXPECT_EQ(wmtest::CallsNamed("OnCommand")[0].m_a, 2u);
    EXPECT_EQ(wmtest::CallsNamed("OnCommand")[0].m_b, 0u);

    // The call log is shared by all windows of the test, so it is emptied to keep the earlier
    // OnCommand out of the next count.
    wmtest::Calls().clear();
    pkBox = KtMsgBoxWin::ShowModal(2, "Name?");
    pkBox->SetTargetWindow(pkPanel, 5, 2, 0, 0, 0, 0);
    pkBox->Answer1();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(wmtest::CallsNamed("OnCommand").empty());

    pkBox = KtMsgBoxWin::ShowModal(2, "Name?");
    // Now the second triple is (5, 7, 8), so answer 1 reaches the panel as OnCommand with 7 and 8.
    pkBox->SetTargetWindow(pkPanel, 5, 2, 0, 5, 7, 8);
    pkBox->Answer1();
    Manager().DispatchPostedMessages();
    ASSERT_EQ(wmtest::CallsNamed("OnCommand").size(), 1u);
    EXPECT_EQ(wmtest::CallsNamed("OnCommand")[0].m_a, 7u);
    EXPECT_EQ(wmtest::CallsNamed("OnCommand")[0].m_b, 8u);

    // With a framework set the window gets nothing; a null record keeps the zero record.
    wmtest::Calls().clear();
    pkBox = KtMsgBoxWin::ShowModal(2, "Name?");
    pkBox->SetTargetWindow(pkPanel, 5, 2, 0, 5, 7, 8);
    AnswerFrameWork kFrameWork;
    const KtFrameWorkMessage kRecord = Record(0);
    // The window target set just before stays set, which is the point of the check: the framework
    // must win while both are present.
    pkBox->SetResultMessages(&kFrameWork, &kRecord, nullptr);
    EXPECT_EQ(pkBox->GetEventTarget(), &kFrameWork);
    pkBox->Answer1();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(wmtest::CallsNamed("OnCommand").empty());
    EXPECT_EQ(kFrameWork.Delivered(), std::vector<std::string>{"0/0/0"});

    // Answer 2 goes to a framework only.
    pkBox = KtMsgBoxWin::ShowModal(4, "Name?");
    pkBox->SetTargetWindow(pkPanel, 5, 2, 0, 5, 7, 8);
    // No framework is set on this box, so nobody is told of answer 2, yet the box still closes.
    pkBox->Answer2();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(wmtest::CallsNamed("OnCommand").empty());
    EXPECT_FALSE(Manager().IsWindowAlive(pkBox));
}

TEST_F(KtMsgBoxWinTest, AnswersRaiseEvent26AndOnlyAnswer0SetsTheAcknowledgedFlag) {
    struct Case {
        std::uint32_t m_uiAnswer;
        std::vector<std::string> m_kEvents;
        bool m_bAcknowledged;
    };
    // The order of the rows matters, because the flag carries over from one to the next: the last
    // row repeats the first one's answer, but runs after answer 0 and so finds the flag set.
    // Answers 1 and 2 both carry the datum 1 and go down, so a listener cannot tell them apart by
    // the event, and only answer 0 goes up.
    const Case akCases[] = {
        {1, {"Notify 26 1", "Down 26 1"}, false},
        {2, {"Notify 26 1", "Down 26 1"}, false},
        {0, {"Notify 26 0", "Up 26 0"}, true},
        {1, {"Notify 26 1", "Down 26 1"}, true}, // nothing clears it
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE("answer " + std::to_string(kCase.m_uiAnswer));
        KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModeless(4, "Question");
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(Manager().GetModalWindow(), nullptr);
        EXPECT_TRUE(pkBox->IsShow());
        EventLog kListener;
        pkBox->SetListener(&kListener);
        if (kCase.m_uiAnswer == 0) {
            pkBox->Answer0();
        } else if (kCase.m_uiAnswer == 1) {
            pkBox->Answer1();
        } else {
            pkBox->Answer2();
        }
        // The events are complete as soon as the answer call returns, before any posted message is
        // delivered.
        EXPECT_EQ(kListener.m_kEvents, kCase.m_kEvents);
        EXPECT_EQ(MsgBoxAcknowledged, kCase.m_bAcknowledged);
        // A second answer before the destroy does nothing.
        pkBox->Answer0();
        // The repeated Answer0 must not set the flag either: the second row still expects it to be
        // false after the first row made this same call.
        EXPECT_EQ(kListener.m_kEvents.size(), kCase.m_kEvents.size());
        // The delivery destroys the box while kListener still exists. The box was given its
        // address, so the log must not go first.
        Manager().DispatchPostedMessages();
        EXPECT_FALSE(Manager().IsWindowAlive(pkBox));
    }
}

TEST_F(KtMsgBoxWinTest, TheBoxCannotBeDraggedAndIgnoresEscapeWhileDisabled) {
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModeless(1, "Question");
    ASSERT_NE(pkBox, nullptr);
    const std::int32_t iX = pkBox->GetX();
    const std::int32_t iY = pkBox->GetY();
    // The press lands below the last text line, which ends at 8 + 5 * 17 + 16 = 109. The pointer
    // then moves 40 pixels each way with the button held, which would carry a draggable window
    // along.
    Step(iX + 20, iY + 120, true, false);
    Step(iX + 60, iY + 160, true, false);
    Step(iX + 60, iY + 160, false, false);
    EXPECT_EQ(pkBox->GetX(), iX);
    EXPECT_EQ(pkBox->GetY(), iY);
    // No window may be left holding the mouse capture after the release, or later input would keep
    // going to it.
    EXPECT_EQ(g_pkCapturedWin, nullptr);

    // A box that cannot take input leaves Escape alone.
    pkBox->SetEnable(false);
    Step(500, 500, false, true);
    // The disabled box neither answers nor clears the pending Escape, so the key remains for
    // whoever can take it.
    EXPECT_EQ(s_iEscapeClears, 0);
    EXPECT_FALSE(pkBox->HasAnswered());
    pkBox->SetEnable(true);
    // Escape has been down since the step before, and the box answers as soon as it is enabled
    // again, without needing a new press.
    Step(500, 500, false, true);
    EXPECT_EQ(s_iEscapeClears, 1);
    EXPECT_FALSE(Manager().IsWindowAlive(pkBox));
}

TEST_F(KtMsgBoxWinTest, OneShortLineIsCentredLongerTextsFillLeftAlignedLines) {
    // The lines are 264 pixels wide: 33 box-font letters of 8 pixels.
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, "Short");
    ASSERT_NE(pkBox, nullptr);
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        EXPECT_EQ(pkBox->GetLine(ui)->GetX(), 8);
        // Lines are 16 pixels high and start 17 apart, which leaves one free pixel between them:
        // 8, 25, 42 and so on.
        EXPECT_EQ(pkBox->GetLine(ui)->GetY(), static_cast<std::int32_t>(8 + ui * 17));
        EXPECT_EQ(pkBox->GetLine(ui)->GetWidth(), 264u);
        EXPECT_EQ(pkBox->GetLine(ui)->GetHeight(), 16u);
        EXPECT_FALSE(pkBox->GetLine(ui)->IsEnable());
    }
    EXPECT_EQ(LineText(pkBox, 0), "Short");
    EXPECT_EQ(LineAlign(pkBox, 0), static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE));
    EXPECT_EQ(LineText(pkBox, 1), "");

    // Two lines: each as much as fits, cut at a blank, together the whole text.
    const std::string kTwo = std::string(30, 'a') + " " + std::string(10, 'b');
    pkBox->SetText(kTwo.c_str());
    EXPECT_EQ(LineText(pkBox, 0).find('b'), std::string::npos);
    EXPECT_EQ(LineText(pkBox, 0) + LineText(pkBox, 1), kTwo);
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        EXPECT_EQ(LineAlign(pkBox, ui), 0);
    }

    // Seven lines' worth of words: the seventh is dropped.
    std::string kSeven;
    for (char c = 'a'; c < 'a' + 7; c++) {
        kSeven += std::string(30, c) + " ";
    }
    pkBox->SetText(kSeven.c_str());
    std::string kShown;
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        EXPECT_NE(LineText(pkBox, ui).find(static_cast<char>('a' + ui)), std::string::npos);
        kShown += LineText(pkBox, ui);
    }
    // Compares only as many characters as are shown, so the lines together must be the unbroken
    // beginning of the text.
    EXPECT_EQ(kSeven.compare(0, kShown.size(), kShown), 0) << "the lines run on in order";
    EXPECT_EQ(kShown.find('g'), std::string::npos);

    // An empty text empties every line.
    pkBox->SetText("");
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        EXPECT_EQ(LineText(pkBox, ui), "");
    }
    // An index one past the end gives null and is not moved back to the last line.
    EXPECT_EQ(pkBox->GetLine(KtMsgBoxWin::kLineCount), nullptr);
}

TEST_F(KtMsgBoxWinTest, AFormatIsFormattedOnlyWhenItsConversionsMatch) {
    struct Case {
        const char* m_pcName;
        // Each call passes its own number and types of arguments, so a row holds a function that
        // makes the call. The lambdas capture nothing, which lets them convert to plain function
        // pointers.
        KtMsgBoxWin* (*m_pfnShow)();
        std::string m_kLine;
    };
    const Case akCases[] = {
        {"matching", [] { return KtMsgBoxWin::ShowModal(1, "%s: %d", "Zone.map", 7); },
         "Zone.map: 7"},
        {"a text for a number", [] { return KtMsgBoxWin::ShowModal(1, "%d files", "Zone.map"); },
         "%d files"},
        {"too few arguments", [] { return KtMsgBoxWin::ShowModeless(1, "%s %s", "one"); }, "%s %s"},
        {"no arguments", [] { return KtMsgBoxWin::ShowModal(1, "100%s"); }, "100%s"},
    };
    for (const Case& kCase : akCases) {
        KtMsgBoxWin* pkBox = kCase.m_pfnShow();
        ASSERT_NE(pkBox, nullptr) << kCase.m_pcName;
        // When the conversions and the arguments disagree in type or number, the format itself is
        // shown unchanged, so a wrong call gives an odd text instead of reading arguments that
        // were not passed.
        EXPECT_EQ(LineText(pkBox, 0), kCase.m_kLine) << kCase.m_pcName;
        Manager().DestroyWindow(pkBox);
    }
    // A text longer than the 512-byte buffer is cut, not overrun.
    const std::string kLong(600, 'x');
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, kLong.c_str());
    ASSERT_NE(pkBox, nullptr);
    std::size_t uiShown = 0;
    for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
        uiShown += LineText(pkBox, ui).size();
    }
    // The bound is the buffer's 512 bytes less one for the terminating zero.
    EXPECT_LE(uiShown, 511u);
}

TEST_F(KtMsgBoxWinTest, ALayoutWithoutANodeOfTheKindFailsTheBox) {
    struct Case {
        const char* m_pcMissing;
        std::int32_t m_iKind;
        bool m_bMade;
    };
    // Only the nodes that the kind uses are needed: without BtnNor05 kind 4 fails, since its first
    // button is built on it, while kind 2 is still made. Panel01 is needed even by kind 0, which
    // has no buttons, and the Theme node by neither kind tried here.
    const Case akCases[] = {
        {"Panel01", 0, false},   {"BtnNor02", 2, false}, {"BtnClick03", 2, false},
        {"BtnOver01", 1, false}, {"BtnNor05", 4, false}, {"BtnNor05", 2, true},
        {"Theme", 2, true},
    };
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/MessageWin.nif");
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcMissing) + " kind " + std::to_string(kCase.m_iKind));
        ASSERT_TRUE(
            ImageSetTestSupport::WriteLayoutWithout(kPath, kMessageWinNodes, kCase.m_pcMissing));
        // Counted before the creation, so that a box that fails halfway must also take back the
        // windows it had already registered.
        const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
        KtMsgBoxWin* pkBox = KtMsgBoxWin::CreateMsgBox(kCase.m_iKind);
        EXPECT_EQ(pkBox != nullptr, kCase.m_bMade);
        if (pkBox != nullptr) {
            Manager().DestroyWindow(pkBox);
        }
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered) << "nothing is left";
    }
    // No layout file, and no button texture.
    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    EXPECT_EQ(KtMsgBoxWin::ShowModal(1, "Question"), nullptr);
    ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kMessageWinNodes, ""));
    // A texture still held in a slot would let the box be made without its file, so the slots are
    // emptied before the file is removed.
    ReleaseAllSlotTextures();
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Game/MainInterface.tga").c_str()), 0);
    EXPECT_EQ(KtMsgBoxWin::ShowModal(1, "Question"), nullptr);
    // Neither of the two failed boxes may leave a window registered.
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

TEST_F(KtMsgBoxWinTest, TheBackdropIsADisabledImageFromTheSkinSlot) {
    KtMsgBoxWin* pkBox = KtMsgBoxWin::CreateMsgBox(1);
    ASSERT_NE(pkBox, nullptr);
    EXPECT_FALSE(pkBox->IsShow()) << "a frame starts hidden";
    // The backdrop has to be the first child, so one step of the walk from index 0 must reach it.
    std::int32_t iIndex = 0;
    KtWinImage* pkTheme = NiDynamicCast<KtWinImage>(pkBox->FirstChildWin(iIndex));
    ASSERT_NE(pkTheme, nullptr);
    // The cast to the button type must fail, which tells the backdrop from the clickable children.
    EXPECT_EQ(NiDynamicCast<KtWinBut>(pkTheme), nullptr);
    EXPECT_EQ(pkTheme->GetX(), kMessageWinThemeRect.x);
    EXPECT_EQ(pkTheme->GetY(), kMessageWinThemeRect.y);
    EXPECT_EQ(pkTheme->GetWidth(), static_cast<std::uint32_t>(kMessageWinThemeRect.width));
    EXPECT_FALSE(pkTheme->IsEnable());
    // The same texture object as in the slot is expected, not a second one loaded for the box.
    EXPECT_EQ(pkTheme->GetTexture(), GetSlotTexture(KtMsgBoxWin::kThemeTextureSlot));
}

} // namespace
