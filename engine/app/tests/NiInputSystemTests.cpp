// The device-independent input system: device descriptions and controls, semantics, the
// action map's passes and answers, action reports and their pool, and the modifier sync.

#include <gtest/gtest.h>

#include "engine/app/NiInputSystem.h"

namespace {

// A keyboard whose keys the test sets before each update.
class ScriptedKeyboard : public NiInputKeyboard {
public:
    using NiInputKeyboard::NiInputKeyboard;
    // The old state has to be saved before the keys are set. A press or release is found by
    // comparing the two states, so saving afterwards would make them equal and no key would ever
    // seem to change.
    std::uint32_t UpdateDevice() override {
        SavePreviousState();
        m_bKeyA ? PressKey(0x1E) : ReleaseKey(0x1E);
        m_bKeyD ? PressKey(0x20) : ReleaseKey(0x20);
        return 0;
    }
    bool m_bKeyA = false;
    bool m_bKeyD = false;
};

// A system whose devices the test installs.
class TestSystem : public NiInputSystem {
public:
    // The devices are installed by hand, so there is no enumeration to wait for.
    std::uint32_t CheckEnumerationStatus() override { return NIIERR_ENUM_COMPLETE; }
    // The system's smart pointer keeps the device alive; the plain pointer handed back owns
    // nothing. The same goes for the other Add methods.
    NiInputKeyboard* AddKeyboard() {
        m_spKeyboard = new NiInputKeyboard(new NiInputDeviceInfo(1, 0, 0, "Keyboard", nullptr));
        return m_spKeyboard;
    }
    ScriptedKeyboard* AddScriptedKeyboard() {
        // The derived pointer is kept because m_spKeyboard gives only the base type, and the
        // caller has to reach m_bKeyA and m_bKeyD.
        ScriptedKeyboard* pkKeyboard = new ScriptedKeyboard;
        m_spKeyboard = pkKeyboard;
        return pkKeyboard;
    }
    NiInputMouse* AddMouse() {
        m_spMouse = new NiInputMouse(new NiInputDeviceInfo(2, 1, 0, "Mouse", nullptr));
        return m_spMouse;
    }
    // uiSlot indexes the array directly, so it must be a valid slot; the tests use 0, 2 and 5.
    NiInputGamePad* AddPad(std::uint32_t uiSlot) {
        m_aspGamePads[uiSlot] = new NiInputGamePad(new NiInputDeviceInfo(3, 2, 0, "Pad", ""));
        return m_aspGamePads[uiSlot];
    }
    // Null when no action map is set, as the end of KeyboardReportsAndRemovingTheMap checks.
    NiInputActionDataPool* GetPool() const { return m_pkPool.get(); }
};

// Each action gets the context 0x77, so a test can tell that the context travels from the action
// into its reports.
NiInputAction Action(std::uint32_t uiSemantic, std::uint32_t uiAppData, std::uint32_t uiFlags = 0) {
    NiInputAction kAction;
    kAction.m_uiSemantic = uiSemantic;
    kAction.m_uiAppData = uiAppData;
    kAction.m_uiFlags = uiFlags;
    kAction.m_uiContext = 0x77;
    return kAction;
}

// AddControl answers the new number of controls, or -1 for a duplicate. A control is a duplicate
// only if name, kind and flags all match: "A" with kind 2 is accepted beside "A" with kind 0, and
// "X Axis" with flags 0x11 beside the one with 0x12.
TEST(NiInputDeviceInfo, AddControlRefusesDuplicatesAndCountsByKind) {
    NiRefPtr<NiInputDeviceInfo> spInfo(new NiInputDeviceInfo(3, 4, 0, "Pad", ""));
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiKind, m_uiFlags;
        std::int32_t m_iAnswer;
    } akCases[] = {
        {"X Axis", 1, 0x12, 1}, {"A", 0, 0x11, 2},      {"X Axis", 1, 0x12, -1}, {"A", 0, 0x11, -1},
        {"A", 2, 0x11, 3},      {"X Axis", 1, 0x11, 4}, {"Hat", 2, 0x11, 5},
    };
    for (const auto& kCase : akCases) {
        // A new object is made for every case because AddControl takes ownership of it, whether or
        // not it is accepted.
        auto pkControl = std::make_unique<NiInputControlInfo>();
        pkControl->m_kName = kCase.m_pcName;
        pkControl->m_uiKind = kCase.m_uiKind;
        pkControl->m_uiFlags = kCase.m_uiFlags;
        EXPECT_EQ(spInfo->AddControl(std::move(pkControl)), kCase.m_iAnswer) << kCase.m_pcName;
    }
    // Five controls were accepted: one of kind 0 (button), two of kind 1 (axis) and two of kind 2
    // (POV). The valid indices are therefore 0 to 4, and GetControl(5) answers null.
    EXPECT_EQ(spInfo->GetButtonCount(), 1u);
    EXPECT_EQ(spInfo->GetAxisCount(), 2u);
    EXPECT_EQ(spInfo->GetPOVCount(), 2u);
    EXPECT_EQ(spInfo->GetControl(5), nullptr);
    EXPECT_EQ(spInfo->GetDeviceID(), 4u);
    EXPECT_TRUE(spInfo->GetInstanceName().empty());
    {
        // The inner scope ends the pad's life before the last check. Use is tied to a device
        // holding the info, so the test's own reference does not count as use.
        NiRefPtr<NiInputGamePad> spPad(new NiInputGamePad(spInfo));
        EXPECT_TRUE(spInfo->IsInUse());
    }
    EXPECT_FALSE(spInfo->IsInUse());
}

// A semantic without a control is not always an unsupported one: 0x10000005 and 0x12345 give NONE
// but are not reported as unsupported, so callers have to ask both questions.
TEST(NiInputSemantic, ControlsAndUnsupportedSemantics) {
    constexpr std::uint32_t NONE = 0xFFFFFFFF;
    const struct {
        std::uint32_t m_uiSemantic, m_uiControl;
        bool m_bUnsupported;
    } akCases[] = {
        {0x2000001E, 0x1E, false},    {0x20010000, NONE, true},     {0x40000001, 0, false},
        {0x40000003, 2, false},       {0x40001000, 0, false},       {0x40001007, 7, false},
        {0x40010100, NONE, true},     {0x40010002, NONE, true},     {0x10000001, 0x10001, false},
        {0x10000002, 0x10002, false}, {0x10000003, 0x20001, false}, {0x10000004, 0x20002, false},
        {0x10000005, NONE, false},    {0x10000100, 0, false},       {0x1000010F, 15, false},
        {0x10010100, NONE, true},     {0x10001004, NONE, true},     {0x12345, NONE, false},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(NiInputSemanticToControl(kCase.m_uiSemantic), kCase.m_uiControl)
            << std::hex << kCase.m_uiSemantic;
        EXPECT_EQ(NiInputSemanticIsUnsupported(kCase.m_uiSemantic), kCase.m_bUnsupported)
            << std::hex << kCase.m_uiSemantic;
    }
}

TEST(NiInputActionDataPool, BlocksDoubleAndReturnsAreUnique) {
    NiInputActionDataPool kPool;
    std::vector<NiInputActionData*> kTaken;
    // The first block holds 8 entries, so the ninth Take adds a block of 16. That makes 24
    // entries, of which 24 - 9 = 15 are free.
    for (int i = 0; i < 9; i++) {
        kTaken.push_back(kPool.Take());
    }
    EXPECT_EQ(kPool.GetBlockCount(), 2u);
    EXPECT_EQ(kPool.GetFreeCount(), 15u);
    kPool.Return(kTaken[0]);
    // The second return of the same entry must not count, or the pool could later hand one entry
    // to two takers. Null is ignored too, so the free count rises by one only, from 15 to 16.
    kPool.Return(kTaken[0]);
    kPool.Return(nullptr);
    EXPECT_EQ(kPool.GetFreeCount(), 16u);
    EXPECT_EQ(kTaken[3]->m_uiDeviceID, 0xFFFFFFFFu);
}

TEST(NiInputSystem, BaseOperationsAndDeviceInfos) {
    NiRefPtr<TestSystem> spSystem(new TestSystem);
    // Kind 7 does not exist, which is an invalid device; kind 1 exists, but the base class cannot
    // open it, which is a different error.
    EXPECT_EQ(spSystem->OpenDevice(7, 0, 0), nullptr);
    EXPECT_EQ(spSystem->GetLastError(), NiInputSystem::NIIERR_INVALIDDEVICE);
    EXPECT_EQ(spSystem->OpenDevice(1, 0, 0), nullptr);
    EXPECT_EQ(spSystem->GetLastError(), NiInputSystem::NIIERR_NOTIMPLEMENTED);
    EXPECT_EQ(spSystem->OpenDeviceFromInfo(nullptr), nullptr);
    EXPECT_EQ(spSystem->Initialize(nullptr), NiInputSystem::NIIERR_INVALIDPARAMS);

    // The answer is the number of infos after the call. P and Q share the id 1 and are both
    // accepted, as no check for duplicates is made here.
    EXPECT_EQ(spSystem->AddDeviceInfo(new NiInputDeviceInfo(1, 0, 0, "K", nullptr)), 1u);
    EXPECT_EQ(spSystem->AddDeviceInfo(new NiInputDeviceInfo(3, 1, 0, "P", nullptr)), 2u);
    EXPECT_EQ(spSystem->AddDeviceInfo(new NiInputDeviceInfo(3, 1, 0, "Q", nullptr)), 3u);
    EXPECT_EQ(spSystem->FindDeviceInfo(1, 0)->GetProductName(), "P");
    // The second argument is matched against the info and is no index among the matches: two infos
    // have id 1, yet (1, 1) finds none.
    EXPECT_EQ(spSystem->FindDeviceInfo(1, 1), nullptr);
    // One call removes one info, the first match in the order they were added, so Q is found
    // afterwards and two of the three remain.
    spSystem->RemoveDeviceInfo(1, 0);
    EXPECT_EQ(spSystem->FindDeviceInfo(1, 0)->GetProductName(), "Q");
    std::uint32_t uiWalked = 0;
    for (NiInputDeviceInfo* pkInfo = spSystem->GetFirstDeviceInfo(); pkInfo != nullptr;
         pkInfo = spSystem->GetNextDeviceInfo()) {
        uiWalked++;
    }
    EXPECT_EQ(uiWalked, 2u);

    NiInputKeyboard* pkKeyboard = spSystem->AddKeyboard();
    spSystem->AddPad(2);
    spSystem->AddPad(5);
    // The device to close is found by its pointer. Only its own slot is emptied; the pad in slot 2
    // stays where it is.
    EXPECT_EQ(spSystem->CloseDevice(spSystem->GetGamePad(5)), 0u);
    EXPECT_EQ(spSystem->GetGamePad(5), nullptr);
    EXPECT_NE(spSystem->GetGamePad(2), nullptr);
    spSystem->CloseDevice(pkKeyboard);
    EXPECT_EQ(spSystem->GetKeyboard(), nullptr);
    // Slot 2 is still filled at this point, so the checks below show that Shutdown drops open
    // devices as well as the infos.
    spSystem->Shutdown();
    EXPECT_EQ(spSystem->GetDeviceInfoCount(), 0u);
    EXPECT_EQ(spSystem->GetGamePad(2), nullptr);
}

TEST(NiInputSystem, MapActionsAnswersZeroOnlyWhenEveryPassSucceeded) {
    NiRefPtr<TestSystem> spSystem(new TestSystem);
    spSystem->AddKeyboard();
    spSystem->AddMouse();
    NiInputGamePad* pkPad = spSystem->AddPad(0);

    NiRefPtr<NiInputActionMap> spMap(new NiInputActionMap);
    // One action for each kind of device, then one that is unsupported. The last is marked
    // UNSUPPORTED and does not count as a failure, so SetActionMap still answers 0.
    spMap->AddAction(Action(0x2000001E, 1));
    spMap->AddAction(Action(0x40001002, 2));
    spMap->AddAction(Action(0x10000101, 3));
    spMap->AddAction(Action(0x20010000, 4));
    EXPECT_EQ(spSystem->SetActionMap(spMap), 0u);
    EXPECT_EQ(spSystem->GetMode(), NiInputSystem::MAPPED);
    EXPECT_EQ(spMap->GetAction(0)->m_uiStatus, NiInputAction::MAPPED);
    EXPECT_EQ(spMap->GetAction(0)->m_uiControl, 0x1Eu);
    EXPECT_EQ(spMap->GetAction(1)->m_uiControl, 2u);
    EXPECT_EQ(spMap->GetAction(2)->m_uiControl, 1u);
    EXPECT_EQ(spMap->GetAction(3)->m_uiStatus, NiInputAction::UNSUPPORTED);
    EXPECT_EQ(pkPad->GetMappingCount(), 1u);
    EXPECT_EQ(spSystem->GetActionMap(), spMap);

    // The same map again maps nothing more.
    EXPECT_EQ(spSystem->SetActionMap(spMap), 0u);
    EXPECT_EQ(spSystem->GetKeyboard()->GetMappingCount(), 1u);

    // A second action on the same key and semantic family stays unmapped.
    NiRefPtr<NiInputActionMap> spClash(new NiInputActionMap);
    // The second action fails the keyboard pass, but the mouse pass still runs and maps button 0.
    // The answer names the pass that failed.
    spClash->AddAction(Action(0x2000001E, 1));
    spClash->AddAction(Action(0x2000001E, 2));
    spClash->AddAction(Action(0x40001000, 3));
    EXPECT_EQ(spSystem->SetActionMap(spClash), NiInputSystem::NIIERR_KEYBOARDMAPFAILED);
    // Status 0 is neither MAPPED nor UNSUPPORTED: the action was refused over the clash.
    EXPECT_EQ(spClash->GetAction(1)->m_uiStatus, 0u);
    EXPECT_EQ(spSystem->GetKeyboard()->GetMappingCount(), 1u);
    // One mapping each, not two: those of the earlier map were dropped before the new ones were
    // added.
    EXPECT_EQ(spSystem->GetMouse()->GetMappingCount(), 1u);
}

TEST(NiInputSystem, KeyboardReportsAndRemovingTheMap) {
    NiRefPtr<TestSystem> spSystem(new TestSystem);
    ScriptedKeyboard* pkKeyboard = spSystem->AddScriptedKeyboard();
    NiRefPtr<NiInputActionMap> spMap(new NiInputActionMap);
    spMap->AddAction(Action(0x2000001E, 10, NiInputAction::RETURN_BOOLEAN));
    spMap->AddAction(Action(0x20000030, 11, NiInputAction::CONTINUOUS));
    spMap->AddAction(Action(0x20000020, 12));
    ASSERT_EQ(spSystem->SetActionMap(spMap), 0u);
    ASSERT_EQ(pkKeyboard->GetMappingCount(), 3u);

    // Key 0x1E (boolean) goes down, is held and goes up; key 0x30 (continuous) stays up and
    // reports every update; key 0x20 (plain) reports 0xFF when it goes down.
    struct Step {
        bool m_bKeyA, m_bKeyD;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kReports; // app data, data
    };
    // Within an update the reports follow the order of the actions in the map. In the second step
    // key 0x1E is merely held, so action 10 is silent; in the third key 0x20 is held and action 12
    // is silent.
    const Step akSteps[] = {
        {true, false, {{10, 1}, {11, 0}}},
        {true, true, {{11, 0}, {12, 0xFF}}},
        {false, true, {{10, 0}, {11, 0}}},
        {false, false, {{11, 0}, {12, 0}}},
    };
    for (const Step& kStep : akSteps) {
        pkKeyboard->m_bKeyA = kStep.m_bKeyA;
        pkKeyboard->m_bKeyD = kStep.m_bKeyD;
        ASSERT_EQ(spSystem->UpdateActionMap(), 0u);
        // The count is checked first because the loop below walks only the expected reports and
        // would not notice an extra one.
        ASSERT_EQ(spSystem->GetActionDataCount(), kStep.m_kReports.size());
        NiInputActionData* pkData = spSystem->GetFirstActionData();
        for (const auto& kReport : kStep.m_kReports) {
            ASSERT_NE(pkData, nullptr);
            EXPECT_EQ(pkData->m_uiAppData, kReport.first);
            EXPECT_EQ(pkData->m_uiDataValue, kReport.second);
            EXPECT_EQ(pkData->m_uiContext, 0x77u);
            pkData = spSystem->GetNextActionData();
        }
        // Given back before the next step, so that each count covers a single update.
        spSystem->ReleaseActionData();
    }

    // Reports carry app data, context, device id and sequence numbers n, n + 1, n + 2.
    ASSERT_EQ(spSystem->ReportAction(pkKeyboard, 5, 0, 9, 3), 0u);
    ASSERT_EQ(spSystem->ReportAction(pkKeyboard, 6, 0, 9, 3), 0u);
    ASSERT_EQ(spSystem->ReportAction(pkKeyboard, 7, 0, 9, 3), 0u);
    ASSERT_EQ(spSystem->ReportAction(pkKeyboard, 8, 42, 9, 3), 0u);
    EXPECT_EQ(spSystem->GetActionDataCount(), 4u);
    NiInputActionData* pkFirst = spSystem->GetFirstActionData();
    // The first number is read and not assumed, since the steps above have already made reports.
    const std::uint32_t uiN = pkFirst->m_uiSequence;
    EXPECT_EQ(spSystem->GetNextActionData()->m_uiSequence, uiN + 1);
    EXPECT_EQ(spSystem->GetNextActionData()->m_uiSequence, uiN + 2);
    EXPECT_EQ(spSystem->GetNextActionData()->m_uiSequence, 42u);
    EXPECT_EQ(spSystem->GetNextActionData(), nullptr);
    // Popping takes the first report off the list and leaves it with the caller, who has to return
    // it. That must happen before the map is removed, because the pool goes with the map.
    NiInputActionData* pkPopped = spSystem->PopActionData();
    EXPECT_EQ(pkPopped, pkFirst);
    EXPECT_EQ(pkPopped->m_uiAppData, 5u);
    EXPECT_EQ(pkPopped->m_uiContext, 3u);
    EXPECT_EQ(pkPopped->m_uiDeviceID, 0u);
    spSystem->ReturnActionData(pkPopped);
    EXPECT_EQ(spSystem->GetActionDataCount(), 3u);

    // Removing the map returns the reports, empties the mapping lists and the mode goes back.
    EXPECT_EQ(spSystem->SetActionMap(nullptr), 0u);
    EXPECT_EQ(spSystem->GetMode(), NiInputSystem::IMMEDIATE);
    // Three reports were still queued, so this also covers removing a map with reports pending.
    EXPECT_EQ(spSystem->GetActionDataCount(), 0u);
    EXPECT_EQ(pkKeyboard->GetMappingCount(), 0u);
    EXPECT_EQ(spSystem->GetPool(), nullptr);
}

// The keyboard's bits are replaced at each update and the mouse's button bits are kept. First 0x4
// | 0x100 gives 0x104; then Ctrl goes up and Caps Lock brings 0x10000, which gives 0x10004.
TEST(NiInputSystem, SyncModifiersCopiesKeyboardBitsIntoTheMouse) {
    NiRefPtr<TestSystem> spSystem(new TestSystem);
    NiInputKeyboard* pkKeyboard = spSystem->AddKeyboard();
    NiInputMouse* pkMouse = spSystem->AddMouse();
    pkMouse->SetModifiers(0x4); // button 2 held
    pkKeyboard->PressKey(NiInputKeyboard::KEY_LCONTROL);
    EXPECT_EQ(spSystem->UpdateAllDevices(), 0u);
    EXPECT_EQ(pkMouse->GetModifiers(), 0x104u);
    pkKeyboard->PressKey(NiInputKeyboard::KEY_CAPITAL);
    pkKeyboard->ReleaseKey(NiInputKeyboard::KEY_LCONTROL);
    spSystem->UpdateAllDevices();
    EXPECT_EQ(pkMouse->GetModifiers(), 0x10004u);
}

} // namespace
