// The key action map on the engine's DirectInput keyboard and mouse driven by scripted devices:
// binding and rebinding, triggers, modifier conditions, mouse masks and text-box focus.

#include <gtest/gtest.h>

#include <vector>

#include "client/services/KtKeyActionMap.h"
#include "client/services/KtKeyActionOwner.h"
#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/dinput8/InputScript.h"

namespace {

// Only the addresses of these two are used, as non-null instance and window handles for the input
// system.
int g_iInstance = 0;
int g_iWindow = 0;

// Hands the map its devices and focus state and collects posted actions in order. Tests change the
// public fields directly between frames.
class TestOwner : public KtKeyActionOwner {
public:
    void PostAction(std::uint32_t uiAction) override { m_kPosted.push_back(uiAction); }
    bool IsTextBoxFocused() const override { return m_bFocused; }
    NiInputKeyboard* GetKeyboard() const override { return m_pkKeyboard; }
    NiInputMouse* GetMouse() const override { return m_pkMouse; }

    std::vector<std::uint32_t> m_kPosted;
    bool m_bFocused = false;
    NiInputKeyboard* m_pkKeyboard = nullptr;
    NiInputMouse* m_pkMouse = nullptr;
};

class KeyActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted device state is shared by the tests, so it is cleared before the new system
        // opens its devices.
        dinput8::ResetInput();
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = &g_iWindow;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        m_spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        ASSERT_TRUE(m_spSystem);
        m_kOwner.m_pkKeyboard = m_spSystem->OpenKeyboard();
        m_kOwner.m_pkMouse = m_spSystem->OpenMouse();
        ASSERT_NE(m_kOwner.m_pkKeyboard, nullptr);
        ASSERT_NE(m_kOwner.m_pkMouse, nullptr);
        m_spMap = new KtKeyActionMap;
        // The map gets its devices, the focus state and the target for its actions through this
        // pointer.
        m_spMap->SetOwner(&m_kOwner);
    }
    // The map goes first because it holds a pointer to m_kOwner, which is declared last and would
    // otherwise be destroyed before it.
    void TearDown() override {
        m_spMap = nullptr;
        m_spSystem = nullptr;
        dinput8::ResetInput();
    }

    // Frame
    //   One input step and one map update; the actions posted in it.
    std::vector<std::uint32_t> Frame() {
        // Cleared first, so the result holds this step's actions and not those of earlier frames.
        m_kOwner.m_kPosted.clear();
        // Devices are updated before the map, which then sees the key changes scripted just before
        // this call.
        EXPECT_EQ(m_spSystem->UpdateAllDevices(), 0u);
        m_spMap->Update();
        return m_kOwner.m_kPosted;
    }

    NiRefPtr<NiInputSystem> m_spSystem;
    NiRefPtr<KtKeyActionMap> m_spMap;
    TestOwner m_kOwner;
};

using Actions = std::vector<std::uint32_t>;

TEST_F(KeyActionMapTest, RebindingAnActionRewritesItsBindingInPlace) {
    // The arguments are action, key, trigger, modifier mask and mode. Trigger 1 fires on release.
    m_spMap->Bind(10, DIK_RETURN, 1, 0, 0);
    m_spMap->Bind(11, DIK_ESCAPE, 0, 0, 0);
    m_spMap->Bind(10, DIK_F5, 1, 0, 0);
    ASSERT_EQ(m_spMap->GetBindings().GetSize(), 2u);
    // GetNext returns the element at the position and moves the position on, so the first call
    // gives the head. Action 10 is still there, which shows the binding was changed and not
    // removed and added again.
    auto kPos = m_spMap->GetBindings().GetHeadPos();
    const KtKeyBinding* pkFirst = m_spMap->GetBindings().GetNext(kPos);
    EXPECT_EQ(pkFirst->m_uiAction, 10u);
    EXPECT_EQ(pkFirst->m_uiKey, static_cast<std::uint32_t>(DIK_F5));

    // Enter no longer posts 10; F5's release does.
    dinput8::SetKey(DIK_RETURN, true);
    Frame();
    dinput8::SetKey(DIK_RETURN, false);
    EXPECT_EQ(Frame(), Actions{});
    dinput8::SetKey(DIK_F5, true);
    EXPECT_EQ(Frame(), Actions{});
    dinput8::SetKey(DIK_F5, false);
    EXPECT_EQ(Frame(), Actions{10});
}

TEST_F(KeyActionMapTest, TriggersOverAHeldKey) {
    m_spMap->Bind(1, DIK_A, 0, 0, 0);
    m_spMap->Bind(2, DIK_A, 1, 0, 0);
    m_spMap->Bind(3, DIK_A, 2, 0, 0);
    m_spMap->Bind(4, DIK_A, 3, 0, 0); // no such trigger: never fires
    m_spMap->Bind(5, 0, 2, 0, 0);     // key 0 is never held
    struct Step {
        bool m_bDown;
        Actions m_kPosted;
    };
    // Trigger 0 fires in the frame the key goes down, 2 in each frame it is down, and 1 in the
    // frame it comes up. The first frame therefore posts 1 and 3, the held ones 3, the release 2.
    // Actions come out in binding order.
    const Step akSteps[] = {
        {true, {1, 3}}, {true, {3}}, {true, {3}}, {true, {3}}, {false, {2}}, {false, {}},
    };
    for (const Step& kStep : akSteps) {
        dinput8::SetKey(DIK_A, kStep.m_bDown);
        EXPECT_EQ(Frame(), kStep.m_kPosted);
    }
}

TEST_F(KeyActionMapTest, ModifierConditions) {
    struct Case {
        std::uint32_t m_uiMask, m_uiMode;
        std::vector<BYTE> m_kModifierKeys;
        bool m_bFires;
    };
    // Bit 64 is left Shift and bit 1 left Ctrl, so 65 names both. In mode 0 one named key is
    // enough; in mode 1 all must be down, and an extra left Alt does no harm. Mode 2 does not
    // fire. A mask of 0 demands that no modifier is active, with Caps Lock counted as one.
    const Case akCases[] = {
        {0, 0, {}, true},
        {0, 0, {DIK_CAPITAL}, false},
        {0, 0, {DIK_LSHIFT}, false},
        {64, 0, {DIK_LSHIFT}, true},
        {64, 0, {DIK_RSHIFT}, false},
        {64, 0, {}, false},
        {65, 0, {DIK_LCONTROL}, true},
        {65, 1, {DIK_LSHIFT}, false},
        {65, 1, {DIK_LCONTROL}, false},
        {65, 1, {DIK_LSHIFT, DIK_LCONTROL}, true},
        {65, 1, {DIK_LSHIFT, DIK_LCONTROL, DIK_LMENU}, true},
        {64, 2, {DIK_LSHIFT}, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(::testing::Message() << "mask " << kCase.m_uiMask << " mode " << kCase.m_uiMode
                                          << " keys " << kCase.m_kModifierKeys.size());
        dinput8::ResetInput();
        Frame();
        // Action 7 is bound anew in each case, which rewrites its one binding, so conditions of
        // earlier cases do not pile up.
        m_spMap->Bind(7, DIK_1, 0, kCase.m_uiMask, kCase.m_uiMode);
        for (BYTE ucKey : kCase.m_kModifierKeys) {
            dinput8::SetKey(ucKey, true);
        }
        // The modifiers go down a frame before the key, so they are already held when the trigger
        // is tested.
        Frame();
        dinput8::SetKey(DIK_1, true);
        EXPECT_EQ(Frame(), kCase.m_bFires ? Actions{7} : Actions{});
        // Release everything; Caps Lock toggles, so press it again to turn it off.
        dinput8::ResetInput();
        Frame();
        if (m_kOwner.m_pkKeyboard->GetCapsLock()) {
            dinput8::SetKey(DIK_CAPITAL, true);
            Frame();
            dinput8::SetKey(DIK_CAPITAL, false);
            Frame();
        }
        // A lock left on would count as a modifier in the cases that follow, so the test stops
        // here instead of giving misleading results.
        ASSERT_FALSE(m_kOwner.m_pkKeyboard->GetCapsLock());
    }
}

TEST_F(KeyActionMapTest, MouseMaskIsTranslatedAndUnbindRemovesIt) {
    struct Case {
        std::uint32_t m_uiMask, m_uiStored;
    };
    // The three translated masks move up by eight bits: 1 to 256, 4 to 1024, 64 to 16384. The
    // others, among them the combination 65, become 0.
    const Case akCases[] = {{1, 256}, {4, 1024}, {64, 16384}, {2, 0}, {65, 0}, {0, 0}};
    for (const Case& kCase : akCases) {
        EXPECT_EQ(KtKeyActionMap::TranslateMouseMask(kCase.m_uiMask), kCase.m_uiStored)
            << kCase.m_uiMask;
    }

    // The arguments are action, button, trigger, mask and mode. The stored mask is the translated
    // one, 1024 for 4.
    m_spMap->BindMouse(30, 1, 0, 4, 0);
    ASSERT_EQ(m_spMap->GetBindings().GetSize(), 1u);
    auto kPos = m_spMap->GetBindings().GetHeadPos();
    const KtKeyBinding* pkBinding = m_spMap->GetBindings().GetNext(kPos);
    EXPECT_EQ(pkBinding->m_uiModifierMask, 1024u);
    EXPECT_EQ(pkBinding->m_ucKeyboard, 0u);

    // Button 1 alone does not fire; with left Alt down it fires once when it goes down.
    dinput8::SetMouseButton(1, true);
    EXPECT_EQ(Frame(), Actions{});
    dinput8::SetMouseButton(1, false);
    // This frame lets the map see the release, so the next press counts as a new one.
    Frame();
    dinput8::SetKey(DIK_LMENU, true);
    Frame();
    dinput8::SetMouseButton(1, true);
    EXPECT_EQ(Frame(), Actions{30});
    EXPECT_EQ(Frame(), Actions{});

    // UnbindMouse takes the untranslated mask. Mask 2 translates to 0, which is not the stored
    // 1024; mask 4 does match.
    m_spMap->UnbindMouse(1, 2); // another mask: stays
    EXPECT_EQ(m_spMap->GetBindings().GetSize(), 1u);
    m_spMap->UnbindMouse(1, 4);
    EXPECT_EQ(m_spMap->GetBindings().GetSize(), 0u);
}

TEST_F(KeyActionMapTest, MouseTriggersAndButtonRange) {
    m_spMap->BindMouse(1, 0, 0, 0, 0);
    m_spMap->BindMouse(2, 0, 1, 0, 0);
    m_spMap->BindMouse(3, 0, 2, 0, 0);
    // Buttons 8 and -1 use the held trigger, so they would post in any frame where they were
    // wrongly read as down. They appear in none of the steps.
    m_spMap->BindMouse(4, 8, 2, 0, 0);
    m_spMap->BindMouse(5, -1, 2, 0, 0);
    struct Step {
        bool m_bDown;
        Actions m_kPosted;
    };
    const Step akSteps[] = {{true, {1, 3}}, {true, {3}}, {false, {2}}, {false, {}}};
    for (const Step& kStep : akSteps) {
        dinput8::SetMouseButton(0, kStep.m_bDown);
        EXPECT_EQ(Frame(), kStep.m_kPosted);
    }
}

TEST_F(KeyActionMapTest, UnbindRemovesTheFirstMatchOnly) {
    m_spMap->Bind(1, DIK_A, 0, 64, 0);
    m_spMap->Bind(2, DIK_A, 0, 0, 0);
    m_spMap->Bind(3, DIK_A, 0, 0, 0);
    m_spMap->Unbind(DIK_B, 0);
    EXPECT_EQ(m_spMap->GetBindings().GetSize(), 3u);
    // Key and mask must both match. Action 1 has mask 64 and is passed over, action 2 is removed
    // and the search stops, so action 3 remains. Pressing A then posts only 3, since action 1
    // needs left Shift.
    m_spMap->Unbind(DIK_A, 0);
    ASSERT_EQ(m_spMap->GetBindings().GetSize(), 2u);
    dinput8::SetKey(DIK_A, true);
    EXPECT_EQ(Frame(), Actions{3});
}

TEST_F(KeyActionMapTest, NothingIsPostedWhenFocusedDisabledOrOwnerless) {
    // The held trigger posts in each frame while A is down, so a silent frame comes from the
    // condition under test and not from a missing key change.
    m_spMap->Bind(9, DIK_A, 2, 0, 0);
    dinput8::SetKey(DIK_A, true);
    EXPECT_EQ(Frame(), Actions{9});
    m_kOwner.m_bFocused = true;
    EXPECT_EQ(Frame(), Actions{});
    EXPECT_EQ(Frame(), Actions{});
    m_kOwner.m_bFocused = false;
    // Posting resumes without a new key press once the focus is gone.
    EXPECT_EQ(Frame(), Actions{9});
    m_spMap->SetEnabled(false);
    EXPECT_EQ(Frame(), Actions{});
    // Enabled again, so that the missing owner is the one reason left for silence. Update must
    // then cope without devices or a target for its actions.
    m_spMap->SetEnabled(true);
    m_spMap->SetOwner(nullptr);
    EXPECT_EQ(Frame(), Actions{});
}

} // namespace
