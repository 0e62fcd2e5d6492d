#pragma once

// A framework's key action map: bindings of keys and mouse buttons (pressed, released or held,
// with modifier conditions) to numbered actions; each frame every binding that holds posts its
// action to the owner.

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"

class KtKeyActionOwner;

// One binding, for either device kind.
struct KtKeyBinding {
    enum Trigger : std::uint32_t { PRESSED = 0, RELEASED = 1, HELD = 2 };
    enum ModifierMode : std::uint32_t { ANY = 0, ALL = 1 };

    std::uint32_t m_uiAction = 0;
    std::uint32_t m_uiKey = 0;
    std::uint32_t m_uiModifierMask = 0;
    std::uint32_t m_uiTrigger = 0;
    std::uint32_t m_uiModifierMode = 0;
    std::uint8_t m_ucKeyboard = 1;
    std::int32_t m_iButton = 0;
};

class KtKeyActionMap : public NiRefObject {
public:
    // KtKeyActionMap
    //   Empty, no owner, enabled.
    KtKeyActionMap() = default;

    // ~KtKeyActionMap
    //   Frees every binding.
    ~KtKeyActionMap() override;

    KtKeyActionMap(const KtKeyActionMap&) = delete;
    KtKeyActionMap& operator=(const KtKeyActionMap&) = delete;

    // TranslateMouseMask
    //   A keyboard modifier mask in the mouse's numbering: 1 -> 256, 4 -> 1024, 64 -> 16384,
    //   anything else 0.
    static std::uint32_t TranslateMouseMask(std::uint32_t uiMask);

    // Bind
    //   Keyboard binding: rewrites the first binding with this action id in place, else appends.
    void Bind(std::uint32_t uiAction, std::uint32_t uiKey, std::uint32_t uiTrigger,
              std::uint32_t uiModifierMask, std::uint32_t uiModifierMode);

    // BindMouse
    //   Mouse binding with a keyboard-numbered mask, stored translated: rewrites the first
    //   binding with this action id, else appends.
    void BindMouse(std::uint32_t uiAction, std::int32_t iButton, std::uint32_t uiTrigger,
                   std::uint32_t uiModifierMask, std::uint32_t uiModifierMode);

    // Unbind
    //   Removes the first binding with this key and mask; nothing when none matches.
    void Unbind(std::uint32_t uiKey, std::uint32_t uiModifierMask);

    // UnbindMouse
    //   Removes the first binding with this button and translated mask; nothing when none
    //   matches.
    void UnbindMouse(std::int32_t iButton, std::uint32_t uiModifierMask);

    // Update
    //   Posts, in list order, the action of each binding whose condition holds; nothing when
    //   disabled, without owner, or while a text box has the focus.
    void Update();

    void SetOwner(KtKeyActionOwner* pkOwner) { m_pkOwner = pkOwner; }
    KtKeyActionOwner* GetOwner() const { return m_pkOwner; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool GetEnabled() const { return m_bEnabled; }
    const NiPointerList<KtKeyBinding*>& GetBindings() const { return m_kBindings; }

private:
    // FindAction
    //   The first binding with this action id, or null.
    KtKeyBinding* FindAction(std::uint32_t uiAction) const;

    // ModifiersPass
    //   Whether a modifier word meets a binding's mask and mode.
    static bool ModifiersPass(const KtKeyBinding& kBinding, std::uint32_t uiWord);

    KtKeyActionOwner* m_pkOwner = nullptr;
    NiPointerList<KtKeyBinding*> m_kBindings;
    bool m_bEnabled = true;
};
