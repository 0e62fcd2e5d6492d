// The keyboard: key bits now and one update earlier, modifiers, Caps Lock, the scan-code
// table and the DirectInput keyboard's reads, losses and action reports.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputSystem.h"
#include "platform/dinput8/InputScript.h"

namespace {

int g_iInstance = 0;
int g_iWindow = 0;

// An int's address is enough here because the tests only hand the handle on to DirectInput.
HWND TestWindow() {
    return &g_iWindow;
}

// Each test gets its own DirectInput object on freshly reset scripted input. The keyboards are
// locals of the test bodies, so they are destroyed before TearDown releases the interface that
// created their devices.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        dinput8::ResetInput();
        ASSERT_EQ(DirectInput8Create(&g_iInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&m_pkInput), nullptr),
                  DI_OK);
    }
    void TearDown() override {
        m_pkInput->Release();
        dinput8::ResetInput();
    }

    // MakeKeyboard
    //   A DirectInput keyboard opened as the application opens it.
    NiRefPtr<NiInputDI8Keyboard> MakeKeyboard() {
        IDirectInputDevice8A* pkDevice = nullptr;
        // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(m_pkInput->CreateDevice(GUID_SysKeyboard, &pkDevice, nullptr), DI_OK);
        // The device pointer is handed over to the keyboard and is not released here.
        return NiRefPtr<NiInputDI8Keyboard>(new NiInputDI8Keyboard(
            nullptr, pkDevice, NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND,
            TestWindow()));
    }

    IDirectInput8A* m_pkInput = nullptr;
};

// Pressed and released are edges between the last two updates. Three updates with the key held
// give one press, on the first, and two updates with it up give one release.
TEST_F(KeyboardTest, HeldKeyWentDownOnceAndUpOnce) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    ASSERT_EQ(spKeyboard->GetLastError(), 0u);
    struct Step {
        bool m_bDown, m_bIsDown, m_bPressed, m_bReleased;
    };
    const Step akSteps[] = {
        {true, true, true, false},   {true, true, false, false},   {true, true, false, false},
        {false, false, false, true}, {false, false, false, false},
    };
    for (const Step& kStep : akSteps) {
        dinput8::SetKey(DIK_A, kStep.m_bDown);
        ASSERT_EQ(spKeyboard->UpdateDevice(), 0u);
        // DIK_A works as a key code too because the scan-code table gives this key the same
        // number. Right Control, for one, does not: scan code 0x9D becomes key code 107.
        EXPECT_EQ(spKeyboard->KeyIsDown(DIK_A), kStep.m_bIsDown);
        EXPECT_EQ(spKeyboard->KeyWasPressed(DIK_A), kStep.m_bPressed);
        EXPECT_EQ(spKeyboard->KeyWasReleased(DIK_A), kStep.m_bReleased);
    }
}

// The lock flips when the key goes down, not while it is held or when it comes up, whereas
// modifier bit 0x100 only says that the key is down. The two therefore disagree in the third step
// (lock on, bit clear) and in the fourth (lock off, bit set).
TEST_F(KeyboardTest, CapsLockTogglesAndItsBitFollowsTheKey) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    struct Step {
        bool m_bDown, m_bCapsLock;
        std::uint32_t m_uiModifiers;
    };
    const Step akSteps[] = {
        {true, true, 0x100},  {true, true, 0x100}, {false, true, 0},
        {true, false, 0x100}, {false, false, 0},
    };
    for (const Step& kStep : akSteps) {
        dinput8::SetKey(DIK_CAPITAL, kStep.m_bDown);
        spKeyboard->UpdateDevice();
        EXPECT_EQ(spKeyboard->GetCapsLock(), kStep.m_bCapsLock);
        EXPECT_EQ(spKeyboard->GetModifiers(), kStep.m_uiModifiers);
    }
}

TEST_F(KeyboardTest, BothShiftsThenLeftReleasedLeavesRight) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    dinput8::SetKey(DIK_LSHIFT, true);
    dinput8::SetKey(DIK_RSHIFT, true);
    dinput8::SetKey(DIK_RCONTROL, true);
    spKeyboard->UpdateDevice();
    // 0xC2 is left Shift 0x40, right Shift 0x80 and right Control 0x02. Each side has its own bit,
    // so letting go of left Shift and right Control leaves exactly 0x80.
    EXPECT_EQ(spKeyboard->GetModifiers(), 0xC2u);
    dinput8::SetKey(DIK_LSHIFT, false);
    dinput8::SetKey(DIK_RCONTROL, false);
    spKeyboard->UpdateDevice();
    EXPECT_EQ(spKeyboard->GetModifiers(), 0x80u);
    EXPECT_TRUE(spKeyboard->KeyIsDown(NiInputKeyboard::KEY_RSHIFT));
    EXPECT_TRUE(spKeyboard->KeyWasReleased(NiInputKeyboard::KEY_RCONTROL));
}

// Scan code 0x54 maps to key code 0, which means no key. Its bit may land in bit 0 of the key
// array, but the queries for key 0 must answer false all the same.
TEST_F(KeyboardTest, ScanCodeWithoutKeyCodeChangesNoRealKey) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    dinput8::SetKey(0x54, true);
    spKeyboard->UpdateDevice();
    const std::uint8_t* pucKeys = spKeyboard->GetCurrentKeys();
    EXPECT_EQ(pucKeys[0] & 0xFE, 0); // only key 0's bit may be set
    for (std::uint32_t k = 1; k < 32; k++) {
        EXPECT_EQ(pucKeys[k], 0) << k;
    }
    EXPECT_FALSE(spKeyboard->KeyIsDown(0));
    EXPECT_FALSE(spKeyboard->KeyWasPressed(0));
    EXPECT_FALSE(spKeyboard->KeyWasReleased(0));
    EXPECT_EQ(spKeyboard->GetModifiers(), 0u);
}

TEST_F(KeyboardTest, AnyKeyIsDownSeesEveryKeyButTheNoKeyBit) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    EXPECT_FALSE(spKeyboard->AnyKeyIsDown());
    dinput8::SetKey(0x54, true); // no key code: only key 0's bit
    spKeyboard->UpdateDevice();
    EXPECT_FALSE(spKeyboard->AnyKeyIsDown());
    // This release is only read by the first update in the loop below.
    dinput8::SetKey(0x54, false);
    // The chat keys by their engine codes: Backspace, Up, Down, and the last key code.
    const struct {
        BYTE m_ucScan;
        std::uint32_t m_uiKey;
    } akCases[] = {{DIK_BACK, NiInputKeyboard::KEY_BACK},
                   {DIK_UP, NiInputKeyboard::KEY_UP},
                   {DIK_DOWN, NiInputKeyboard::KEY_DOWN},
                   {DIK_MEDIASELECT, NiInputKeyboard::KEY_MEDIASELECT}};
    for (const auto& kCase : akCases) {
        dinput8::SetKey(kCase.m_ucScan, true);
        spKeyboard->UpdateDevice();
        EXPECT_TRUE(spKeyboard->AnyKeyIsDown()) << kCase.m_uiKey;
        EXPECT_TRUE(spKeyboard->KeyWasPressed(kCase.m_uiKey)) << kCase.m_uiKey;
        const std::uint8_t* pucKeys = spKeyboard->GetCurrentKeys();
        // The keys are a bit array with eight keys to a byte. Key code 144, the last one, is byte
        // 144 >> 3 = 18, bit 144 & 7 = 0.
        EXPECT_TRUE((pucKeys[kCase.m_uiKey >> 3] >> (kCase.m_uiKey & 7)) & 1) << kCase.m_uiKey;
        // Each key is released before the next case, otherwise AnyKeyIsDown could be answering for
        // an earlier key.
        dinput8::SetKey(kCase.m_ucScan, false);
        spKeyboard->UpdateDevice();
        EXPECT_FALSE(spKeyboard->AnyKeyIsDown()) << kCase.m_uiKey;
        EXPECT_TRUE(spKeyboard->KeyWasReleased(kCase.m_uiKey)) << kCase.m_uiKey;
    }
}

TEST(NiInputDI8KeyboardTable, ScanCodesToKeyCodes) {
    // Left uninitialised, so BuildKeyTable has to write all 256 entries, including the zeros for
    // scan codes without a key.
    std::uint8_t aucTable[256];
    NiInputDI8Keyboard::BuildKeyTable(aucTable);
    // Key codes close the gaps between scan codes: 0x53 keeps its number, 0x54 and 0x55 have no
    // key, and 0x56 continues with 84. The last mapped scan code here, 0xED, gets 144.
    const struct {
        std::uint32_t m_uiScan, m_uiKey;
    } akCases[] = {{0x00, 0},   {0x01, 1},   {0x53, 0x53}, {0x54, 0},   {0x55, 0},
                   {0x56, 84},  {0x58, 86},  {0x9D, 107},  {0xB8, 118}, {0xDB, 130},
                   {0xDC, 131}, {0xED, 144}, {0xEE, 0},    {0xFF, 0},   {0x59, 0}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(aucTable[kCase.m_uiScan], kCase.m_uiKey) << kCase.m_uiScan;
    }
    std::uint32_t uiMapped = 0;
    for (std::uint8_t ucKey : aucTable) {
        uiMapped += ucKey != 0 ? 1u : 0u;
    }
    // The number of mapped scan codes equals the highest key code, as it should when codes run
    // from 1 without holes.
    EXPECT_EQ(uiMapped, 144u);
}

TEST_F(KeyboardTest, LostReadReacquiresAndKeepsLastGoodState) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    dinput8::SetKey(DIK_W, true);
    ASSERT_EQ(spKeyboard->UpdateDevice(), 0u);
    std::uint8_t aucGood[32];
    std::memcpy(aucGood, spKeyboard->GetCurrentKeys(), sizeof(aucGood));

    // Opening the keyboard already acquires the device, so the test compares against a count taken
    // here instead of expecting exactly one call.
    const unsigned uiAcquires = dinput8::CallCount("IDirectInputDevice8A::Acquire");
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::GetDeviceState", DIERR_INPUTLOST));
    // W is let go while the read fails. If the update took in anything from the script, the
    // current keys would differ from the saved ones.
    dinput8::SetKey(DIK_W, false);
    EXPECT_EQ(spKeyboard->UpdateDevice(), NiInputSystem::NIIERR_DEVICELOST);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::Acquire"), uiAcquires + 1);
    // Before this update the previous keys did not have W. Now both arrays hold the last good
    // state, so a lost read leaves W down but produces no second press.
    EXPECT_EQ(std::memcmp(spKeyboard->GetPreviousKeys(), aucGood, sizeof(aucGood)), 0);
    EXPECT_EQ(std::memcmp(spKeyboard->GetCurrentKeys(), aucGood, sizeof(aucGood)), 0);

    // Another failure leaves the keys alone and answers 0.
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::GetDeviceState", DIERR_GENERIC));
    EXPECT_EQ(spKeyboard->UpdateDevice(), 0u);
    EXPECT_TRUE(spKeyboard->KeyIsDown(DIK_W));
    // The armed failure is used up, so this read succeeds and the release scripted earlier finally
    // shows up as an edge.
    EXPECT_EQ(spKeyboard->UpdateDevice(), 0u);
    EXPECT_TRUE(spKeyboard->KeyWasReleased(DIK_W));
}

// The keyboard is opened for foreground use, so without focus both reading and reacquiring report
// a lost device. Regaining focus is not enough by itself in this sequence: Reacquire is called
// before the next read.
TEST_F(KeyboardTest, FocusLossAndReacquiring) {
    NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
    dinput8::SetFocus(false);
    EXPECT_EQ(spKeyboard->UpdateDevice(), NiInputSystem::NIIERR_DEVICELOST);
    EXPECT_EQ(spKeyboard->Reacquire(), NiInputSystem::NIIERR_DEVICELOST);
    dinput8::SetFocus(true);
    EXPECT_EQ(spKeyboard->Reacquire(), 0u);
    dinput8::SetKey(DIK_E, true);
    EXPECT_EQ(spKeyboard->UpdateDevice(), 0u);
    EXPECT_TRUE(spKeyboard->KeyWasPressed(DIK_E));
    // A failure other than missing focus gets a different code, NIIERR_READFAILED, and Unacquire
    // still answers 0 afterwards.
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::Acquire", DIERR_GENERIC));
    EXPECT_EQ(spKeyboard->Reacquire(), NiInputSystem::NIIERR_READFAILED);
    EXPECT_EQ(spKeyboard->Unacquire(), 0u);
}

// A constructor cannot return an error, so a failed set-up step is kept on the object and read
// through GetLastError. A failing Acquire counts as a lost device, the other two calls as failed
// set-up.
TEST_F(KeyboardTest, SetUpFailuresStayOnTheDevice) {
    const struct {
        const char* m_pcCall;
        std::uint32_t m_uiError;
    } akCases[] = {
        {"IDirectInputDevice8A::SetDataFormat", NiInputSystem::NIIERR_DEVICESETUP},
        {"IDirectInputDevice8A::SetCooperativeLevel", NiInputSystem::NIIERR_DEVICESETUP},
        {"IDirectInputDevice8A::Acquire", NiInputSystem::NIIERR_DEVICELOST},
    };
    for (const auto& kCase : akCases) {
        // The failure is armed first because the calls it targets are made while the keyboard is
        // being constructed.
        ASSERT_TRUE(dinput8::FailNext(kCase.m_pcCall, DIERR_GENERIC));
        NiRefPtr<NiInputDI8Keyboard> spKeyboard = MakeKeyboard();
        EXPECT_EQ(spKeyboard->GetLastError(), kCase.m_uiError) << kCase.m_pcCall;
        // Clears what is still armed, so the next case meets only its own failure.
        dinput8::StopAllFailures();
    }
    // A keyboard without a device can still be constructed; the update reports the missing device.
    NiRefPtr<NiInputDI8Keyboard> spNone(new NiInputDI8Keyboard(nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(spNone->UpdateDevice(), NiInputSystem::NIIERR_INVALIDDEVICE);
}

// Left and right keys have separate bits: Control is 29 and 107, Alt 56 and 118, the Windows keys
// 130 and 131, Shift 42 and 54. Caps Lock, 58, has a single bit. An ordinary key such as 30, and 0
// for no key, give 0.
TEST(NiInputKeyboard, ModifierBitsByKey) {
    const struct {
        std::uint32_t m_uiKey, m_uiBit;
    } akCases[] = {{29, 0x1},  {107, 0x2}, {56, 0x4},   {118, 0x8}, {130, 0x10}, {131, 0x20},
                   {42, 0x40}, {54, 0x80}, {58, 0x100}, {30, 0},    {0, 0}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(NiInputKeyboard::GetModifierBit(kCase.m_uiKey), kCase.m_uiBit) << kCase.m_uiKey;
    }
}

} // namespace
