// The list row button: its looks with the selected look 4, the selected row keeping that look
// under the mouse, both clicks posting the row index, its cells and its factory.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/tests/ButtonTestSupport.h"

namespace {

using namespace buttontest;

class LayoutButTest : public ButtonTest {
protected:
    KtWinLayoutBut* Row(std::uint32_t uiFrames) {
        NiRefPtr<KtImageSet> spSet = MakeSet(uiFrames);
        KtWinLayoutBut* pkRow =
            KtWinLayoutBut::CreateButton(kButtonX, kButtonY, spSet, m_pkDialog, 0, 1);
        EXPECT_NE(pkRow, nullptr);
        return pkRow;
    }
};

TEST_F(LayoutButTest, EachLookShowsItsFrameTheSelectedLookFrameOne) {
    // SetState with these states in turn; state 1 and 7 keep the frame shown.
    const std::uint32_t auiStates[] = {2, 4, 1, 3, 7, 0, 4, 1};
    struct Case {
        std::uint32_t m_uiFrames;
        std::int32_t m_aiFrame[8];
    };
    const Case akCases[] = {
        {1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0, 1, 1, 0, 0, 0, 1, 1}},
        {3, {2, 1, 1, 0, 0, 0, 1, 1}},
        {4, {2, 1, 1, 3, 3, 0, 1, 1}},
    };
    for (const Case& kCase : akCases) {
        KtWinLayoutBut* pkRow = Row(kCase.m_uiFrames);
        ASSERT_NE(pkRow, nullptr);
        for (std::size_t ui = 0; ui < std::size(auiStates); ui++) {
            pkRow->SetState(auiStates[ui]);
            EXPECT_EQ(pkRow->GetState(), auiStates[ui]);
            EXPECT_EQ(pkRow->GetFrameIndex(), kCase.m_aiFrame[ui])
                << kCase.m_uiFrames << " frames, step " << ui;
        }
        // The same state again selects nothing: a frame chosen meanwhile stays.
        pkRow->SelectFrame(0);
        pkRow->SetState(1);
        EXPECT_EQ(pkRow->GetFrameIndex(), 0);
        Manager().DestroyWindow(pkRow);
    }
}

TEST_F(LayoutButTest, ASelectedRowKeepsItsSelectedLookWhateverTheMouseDoes) {
    KtWinLayoutBut* pkRow = Row(2);
    ASSERT_NE(pkRow, nullptr);
    RunSteps(pkRow, {{kOverX, kOverY, false, false, KtWinBut::STATE_OVER, 0, 0, false},
                     {kBesideX, kBesideY, false, false, KtWinBut::STATE_NORMAL, 0, 0, false}});
    pkRow->SetSelected(true);
    EXPECT_TRUE(pkRow->IsSelected());
    RunSteps(pkRow,
             {{kBesideX, kBesideY, false, false, KtWinLayoutBut::STATE_SELECTED, 1, 0, false},
              {kOverX, kOverY, false, false, KtWinLayoutBut::STATE_SELECTED, 1, 0, false},
              {kOverX, kOverY, true, false, KtWinLayoutBut::STATE_SELECTED, 1, 0, true},
              {kOverX, kOverY, false, false, KtWinLayoutBut::STATE_SELECTED, 1, 1, false}});
    pkRow->SetSelected(false);
    RunSteps(pkRow, {{kOverX, kOverY, false, false, KtWinBut::STATE_OVER, 0, 0, false}});
}

TEST_F(LayoutButTest, BothClicksPostTheirCommandWithTheRowIndex) {
    KtWinLayoutBut* pkRow = Row(2);
    ASSERT_NE(pkRow, nullptr);
    pkRow->SetRowIndex(3);
    // The row index is what travels, not the button's command parameter.
    pkRow->SetCommandParam(99);
    pkRow->SetRightParam(98);
    std::vector<std::uintptr_t> kValues;
    for (const bool bRight : {false, true}) {
        Step(kOverX, kOverY, !bRight, bRight);
        for (const Call& kCall : Step(kOverX, kOverY)) {
            EXPECT_EQ(kCall.m_pkWin, m_pkDialog);
            kValues.push_back(kCall.m_a);
            kValues.push_back(kCall.m_b);
        }
    }
    EXPECT_EQ(kValues, (std::vector<std::uintptr_t>{0, 3, 1, 3}));
}

TEST_F(LayoutButTest, ARowWithoutAParentWindowPostsNothing) {
    NiRefPtr<KtImageSet> spSet = MakeSet(2);
    KtWinLayoutBut* pkRow = KtWinLayoutBut::CreateButton(600, 300, spSet, nullptr, 0, 1);
    ASSERT_NE(pkRow, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkRow));
    for (const bool bRight : {false, true}) {
        Frame(610, 305, !bRight, bRight);
        Frame(610, 305);
    }
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), 0u);
}

TEST_F(LayoutButTest, TheFactoryMakesAnUnselectedRowWithoutCellsOrIndex) {
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(KtWinLayoutBut::CreateButton(0, 0, nullptr, m_pkDialog, 0, 1), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);

    KtWinLayoutBut* pkRow = Row(2);
    ASSERT_NE(pkRow, nullptr);
    EXPECT_FALSE(pkRow->IsSelected());
    EXPECT_EQ(pkRow->GetRowIndex(), -1);
    EXPECT_EQ(pkRow->GetCellCount(), 0u);
    EXPECT_EQ(pkRow->GetCommandId(), 0u);
    EXPECT_EQ(pkRow->GetRightCommand(), 1);
    EXPECT_EQ(pkRow->GetFrameCount(), 2u);
    EXPECT_EQ(pkRow->GetName(), nullptr);
    EXPECT_EQ(pkRow->GetId(), 0);

    // The cells are the row's text windows, kept in order; null is not added.
    KtWin* pkCell = KtWin::CreateWindow(0, 0, 10, 10, pkRow, nullptr, 0);
    KtWin* pkOther = KtWin::CreateWindow(10, 0, 10, 10, pkRow, nullptr, 0);
    pkRow->AddCell(pkCell);
    pkRow->AddCell(nullptr);
    pkRow->AddCell(pkOther);
    ASSERT_EQ(pkRow->GetCellCount(), 2u);
    EXPECT_EQ(pkRow->GetCell(0), pkCell);
    EXPECT_EQ(pkRow->GetCell(1), pkOther);
    EXPECT_EQ(pkRow->GetCell(2), nullptr);
}

} // namespace
