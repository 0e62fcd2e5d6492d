/*
 * Turns keyboard and mouse state into numbered actions posted to an owner. Binding calls maintain
 * one list of heap-allocated bindings that the map owns, with keyboard and mouse entries mixed and
 * told apart by a flag. Each Update walks that list, tests the trigger against the current and
 * previous device state, then the modifiers, then the text focus, before posting. The owner
 * supplies the devices and receives the actions; the map holds it by plain pointer and does not
 * free it.
 */
#include "client/services/KtKeyActionMap.h"

#include "client/services/KtKeyActionOwner.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/app/NiInputMouse.h"

namespace {

// KeyBit
//   A key's bit in a 256-bit key set; false past the set.
bool KeyBit(const std::uint8_t* pucSet, std::uint32_t uiKey) {
    // The range test comes first, since the key number indexes the set directly. Key 77 is in byte
    // 9 (77 >> 3), bit 5 (77 & 7).
    return uiKey < 256 && ((pucSet[uiKey >> 3] >> (uiKey & 7)) & 1) != 0;
}

} // namespace

// The list holds plain pointers, so each binding has to be deleted as it is taken out.
KtKeyActionMap::~KtKeyActionMap() {
    while (!m_kBindings.IsEmpty()) {
        delete m_kBindings.RemoveHead();
    }
}

// The whole value is compared, not its separate bits: a combined mask such as 5 gives 0, which
// ModifiersPass treats as "no modifier down".
std::uint32_t KtKeyActionMap::TranslateMouseMask(std::uint32_t uiMask) {
    switch (uiMask) {
    case 1:
        return 256;
    case 4:
        return 1024;
    case 64:
        return 16384;
    default:
        return 0;
    }
}

KtKeyBinding* KtKeyActionMap::FindAction(std::uint32_t uiAction) const {
    for (auto kPos = m_kBindings.GetHeadPos(); kPos != nullptr;) {
        KtKeyBinding* pkBinding = m_kBindings.GetNext(kPos);
        if (pkBinding->m_uiAction == uiAction) {
            return pkBinding;
        }
    }
    return nullptr;
}

// Since both bind calls look the action up first, an action has at most one binding, and binding
// it again can switch it between keyboard and mouse. A rewritten binding keeps its place in the
// list, and so its posting order.
void KtKeyActionMap::Bind(std::uint32_t uiAction, std::uint32_t uiKey, std::uint32_t uiTrigger,
                          std::uint32_t uiModifierMask, std::uint32_t uiModifierMode) {
    KtKeyBinding* pkBinding = FindAction(uiAction);
    if (pkBinding == nullptr) {
        pkBinding = new KtKeyBinding;
        m_kBindings.AddTail(pkBinding);
    }
    pkBinding->m_uiAction = uiAction;
    pkBinding->m_uiKey = uiKey;
    pkBinding->m_uiTrigger = uiTrigger;
    pkBinding->m_uiModifierMask = uiModifierMask;
    pkBinding->m_uiModifierMode = uiModifierMode;
    pkBinding->m_ucKeyboard = 1;
}

void KtKeyActionMap::BindMouse(std::uint32_t uiAction, std::int32_t iButton,
                               std::uint32_t uiTrigger, std::uint32_t uiModifierMask,
                               std::uint32_t uiModifierMode) {
    KtKeyBinding* pkBinding = FindAction(uiAction);
    if (pkBinding == nullptr) {
        pkBinding = new KtKeyBinding;
        m_kBindings.AddTail(pkBinding);
    }
    pkBinding->m_uiAction = uiAction;
    pkBinding->m_iButton = iButton;
    pkBinding->m_uiTrigger = uiTrigger;
    pkBinding->m_uiModifierMask = TranslateMouseMask(uiModifierMask);
    pkBinding->m_uiModifierMode = uiModifierMode;
    pkBinding->m_ucKeyboard = 0;
}

void KtKeyActionMap::Unbind(std::uint32_t uiKey, std::uint32_t uiModifierMask) {
    for (auto kPos = m_kBindings.GetHeadPos(); kPos != nullptr;) {
        // GetNext moves kPos on, so the position of the binding under test is saved for RemovePos.
        auto kThis = kPos;
        KtKeyBinding* pkBinding = m_kBindings.GetNext(kPos);
        if (pkBinding->m_uiKey == uiKey && pkBinding->m_uiModifierMask == uiModifierMask) {
            delete m_kBindings.RemovePos(kThis);
            return;
        }
    }
}

void KtKeyActionMap::UnbindMouse(std::int32_t iButton, std::uint32_t uiModifierMask) {
    // Stored mouse masks are already translated, so the argument must be too: a button bound with
    // 4 is stored with 1024 and is found by passing 4 again.
    const std::uint32_t uiMask = TranslateMouseMask(uiModifierMask);
    for (auto kPos = m_kBindings.GetHeadPos(); kPos != nullptr;) {
        auto kThis = kPos;
        KtKeyBinding* pkBinding = m_kBindings.GetNext(kPos);
        if (pkBinding->m_iButton == iButton && pkBinding->m_uiModifierMask == uiMask) {
            delete m_kBindings.RemovePos(kThis);
            return;
        }
    }
}

// A zero mask demands that no modifier is down. Otherwise modifiers outside the mask are ignored:
// with mask 5, word 1 passes ANY but fails ALL, while word 69 (64 + 4 + 1) passes both. An unknown
// mode never passes.
bool KtKeyActionMap::ModifiersPass(const KtKeyBinding& kBinding, std::uint32_t uiWord) {
    const std::uint32_t uiMask = kBinding.m_uiModifierMask;
    if (uiMask == 0) {
        return uiWord == 0;
    }
    switch (kBinding.m_uiModifierMode) {
    case KtKeyBinding::ANY:
        return (uiWord & uiMask) != 0;
    case KtKeyBinding::ALL:
        return (uiWord & uiMask) == uiMask;
    default:
        return false;
    }
}

void KtKeyActionMap::Update() {
    if (!m_bEnabled || m_pkOwner == nullptr) {
        return;
    }
    // Either device may be null; only the bindings of that kind are then skipped.
    NiInputKeyboard* pkKeyboard = m_pkOwner->GetKeyboard();
    NiInputMouse* pkMouse = m_pkOwner->GetMouse();
    for (auto kPos = m_kBindings.GetHeadPos(); kPos != nullptr;) {
        const KtKeyBinding* pkBinding = m_kBindings.GetNext(kPos);
        bool bFires = false;
        std::uint32_t uiWord = 0;
        if (pkBinding->m_ucKeyboard != 0) {
            if (pkKeyboard == nullptr) {
                continue;
            }
            const bool bNow = KeyBit(pkKeyboard->GetCurrentKeys(), pkBinding->m_uiKey);
            const bool bBefore = KeyBit(pkKeyboard->GetPreviousKeys(), pkBinding->m_uiKey);
            // PRESSED and RELEASED fire on a change between the two states, HELD on the current
            // one alone. A key down for three updates gives one PRESSED, three HELD, then one
            // RELEASED. An unknown trigger leaves bFires false.
            switch (pkBinding->m_uiTrigger) {
            case KtKeyBinding::PRESSED:
                bFires = bNow && !bBefore;
                break;
            case KtKeyBinding::RELEASED:
                bFires = !bNow && bBefore;
                break;
            case KtKeyBinding::HELD:
                // Key 0 is the default of a binding without a key, and it never counts as held.
                bFires = pkBinding->m_uiKey != 0 && bNow;
                break;
            default:
                break;
            }
            uiWord = pkKeyboard->GetModifiers();
        } else {
            // The button is signed and stored unchecked by BindMouse, so its range is tested here
            // before the cast to unsigned.
            if (pkMouse == nullptr || pkBinding->m_iButton < 0 ||
                pkBinding->m_iButton >= static_cast<std::int32_t>(NiInputMouse::BUTTON_COUNT)) {
                continue;
            }
            const NiInputButton* pkButton =
                pkMouse->GetButton(static_cast<std::uint32_t>(pkBinding->m_iButton));
            if (pkButton == nullptr) {
                continue;
            }
            switch (pkBinding->m_uiTrigger) {
            case KtKeyBinding::PRESSED:
                bFires = pkButton->m_bPressed && !pkButton->m_bPreviousPressed;
                break;
            case KtKeyBinding::RELEASED:
                bFires = !pkButton->m_bPressed && pkButton->m_bPreviousPressed;
                break;
            case KtKeyBinding::HELD:
                bFires = pkButton->m_bPressed;
                break;
            default:
                break;
            }
            // Mouse bindings use the modifier word kept with the button, in the mouse's numbering,
            // which is why their masks were translated when bound.
            uiWord = pkButton->m_uiModifiers;
        }
        // The focus is asked for last, and only for a binding that would otherwise post.
        if (bFires && ModifiersPass(*pkBinding, uiWord) && !m_pkOwner->IsTextBoxFocused()) {
            m_pkOwner->PostAction(pkBinding->m_uiAction);
        }
    }
}
