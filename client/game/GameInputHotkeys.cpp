// The game's default hotkeys: which key posts which framework message, in the order they are
// bound.

#include <cstdint>

#include "client/game/GameFrameWork.h"

namespace {

// The engine keyboard's codes of the bound keys.
constexpr std::uint32_t kKeyEscape = 1;
constexpr std::uint32_t kKeyNumberRowFirst = 2; // 1 to = are 2 to 13
constexpr std::uint32_t kKeyTab = 15;
constexpr std::uint32_t kKeyQ = 16;
constexpr std::uint32_t kKeyE = 18;
constexpr std::uint32_t kKeyR = 19;
constexpr std::uint32_t kKeyT = 20;
constexpr std::uint32_t kKeyI = 23;
constexpr std::uint32_t kKeyO = 24;
constexpr std::uint32_t kKeyP = 25;
constexpr std::uint32_t kKeyEnter = 28;
constexpr std::uint32_t kKeyF = 33;
constexpr std::uint32_t kKeyG = 34;
constexpr std::uint32_t kKeyH = 35;
constexpr std::uint32_t kKeyK = 37;
constexpr std::uint32_t kKeyL = 38;
constexpr std::uint32_t kKeyZ = 44;
constexpr std::uint32_t kKeyX = 45;
constexpr std::uint32_t kKeyC = 46;
constexpr std::uint32_t kKeyV = 47;
constexpr std::uint32_t kKeyB = 48;
constexpr std::uint32_t kKeyM = 50;
constexpr std::uint32_t kKeySlash = 53;
constexpr std::uint32_t kKeyF1 = 59; // F1 to F6 are 59 to 64
constexpr std::uint32_t kKeyF9 = 67;
constexpr std::uint32_t kKeyHome = 120;
constexpr std::uint32_t kKeyEnd = 125;

// The number row's twelve keys and the four message groups they post.
constexpr std::uint32_t kNumberRowKeys = 12;
constexpr std::uint32_t kQuickSlotMessage = 43;
constexpr std::uint32_t kShiftQuickSlotMessage = 55;
constexpr std::uint32_t kCtrlQuickSlotMessage = 67;
constexpr std::uint32_t kAltQuickSlotMessage = 79;

// A binding fired on the key's release with no modifier held.
struct ReleaseBinding {
    std::uint32_t m_uiAction;
    std::uint32_t m_uiKey;
};

// The bindings before the number row, in their order.
constexpr ReleaseBinding kLeadBindings[] = {
    {10, kKeyEnter},  {233, kKeySlash}, {27, kKeyEscape}, {28, kKeyF1},
    {29, kKeyF1 + 1}, {30, kKeyF1 + 2}, {31, kKeyF1 + 3}, {32, kKeyF1 + 4},
    {33, kKeyF1 + 5}, {192, kKeyF9},    {42, kKeyTab},
};

// The bindings after the number row, in their order: action 234 goes to G, O, T, R and Z in
// turn, so that Z keeps it.
constexpr ReleaseBinding kTailBindings[] = {
    {101, kKeyZ}, {102, kKeyE}, {103, kKeyQ}, {104, kKeyC},   {105, kKeyI}, {106, kKeyK},
    {107, kKeyV}, {108, kKeyF}, {109, kKeyM}, {152, kKeyH},   {161, kKeyB}, {162, kKeyHome},
    {15, kKeyL},  {110, kKeyP}, {19, kKeyX},  {181, kKeyEnd}, {19, kKeyX},  {234, kKeyG},
    {234, kKeyO}, {234, kKeyT}, {234, kKeyR}, {234, kKeyZ},
};

} // namespace

bool GameFrameWork::BindDefaultHotkeys() {
    if (m_spKeyActionMap == nullptr) {
        m_spKeyActionMap = new KtKeyActionMap;
        m_spKeyActionMap->SetOwner(this);
    }
    KtKeyActionMap& kMap = *m_spKeyActionMap;
    for (const ReleaseBinding& kBinding : kLeadBindings) {
        kMap.Bind(kBinding.m_uiAction, kBinding.m_uiKey, KtKeyBinding::RELEASED, 0,
                  KtKeyBinding::ANY);
    }
    for (std::uint32_t i = 0; i < kNumberRowKeys; i++) {
        kMap.Bind(kQuickSlotMessage + i, kKeyNumberRowFirst + i, KtKeyBinding::RELEASED, 0,
                  KtKeyBinding::ANY);
    }
    for (std::uint32_t i = 0; i < kNumberRowKeys; i++) {
        kMap.Bind(kShiftQuickSlotMessage + i, kKeyNumberRowFirst + i, KtKeyBinding::PRESSED,
                  kModifierShift, KtKeyBinding::ANY);
    }
    for (std::uint32_t i = 0; i < kNumberRowKeys; i++) {
        kMap.Bind(kCtrlQuickSlotMessage + i, kKeyNumberRowFirst + i, KtKeyBinding::PRESSED,
                  kModifierCtrl, KtKeyBinding::ANY);
    }
    for (std::uint32_t i = 0; i < kNumberRowKeys; i++) {
        kMap.Bind(kAltQuickSlotMessage + i, kKeyNumberRowFirst + i, KtKeyBinding::PRESSED,
                  kModifierAlt, KtKeyBinding::ANY);
    }
    for (const ReleaseBinding& kBinding : kTailBindings) {
        kMap.Bind(kBinding.m_uiAction, kBinding.m_uiKey, KtKeyBinding::RELEASED, 0,
                  KtKeyBinding::ANY);
    }
    return true;
}
