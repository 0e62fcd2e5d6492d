/*
 * Turns SDL's text-editing and commit events into WM_IME_* messages and code page 949 bytes, with
 * one composition held in a function-local state. UpdateComposition opens or changes it;
 * FinishComposition or CancelComposition closes it through EndComposition. For a commit,
 * CommittedBytes runs first, since its bytes are what FinishComposition posts as the result.
 * Messages are posted, not sent, so the window gets them later, in the order they are posted here.
 */
#include "platform/win32/detail/ImeComposition.h"

#include "platform/system/CodePage949.h"
#include "platform/win32/Imm.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/detail/WindowState.h"

namespace win32detail {

namespace {

struct CompositionState {
    HWND Window = nullptr; // the window the composition started on; null when none
    std::string Text;      // the composition's UTF-8 text as SDL gave it
    // Set by a cancel; the next committed text or a new non-empty editing text clears it.
    bool CancelArmed = false;
    std::string CancelledText; // the text of the last cancelled composition
};

CompositionState& State() {
    static CompositionState s_state;
    return s_state;
}

// The first character of UTF-8 text in code page 949 (empty when it has none there).
std::string FirstCharacter(const std::string& utf8) {
    // Takes the first byte and the continuation bytes (10xxxxxx) after it, so that a character is
    // not cut in the middle.
    std::size_t length = 1;
    while (length < utf8.size() && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
        ++length;
    }
    std::string bytes;
    if (!utf8.empty()) {
        Utf8ToCp949(std::string_view(utf8).substr(0, length), bytes);
    }
    return bytes;
}

void EndComposition() {
    CompositionState& state = State();
    // The handle is copied out because the state is cleared before the post; callers make sure
    // that a composition exists.
    const HWND window = state.Window;
    state.Window = nullptr;
    state.Text.clear();
    PostMessageA(window, WM_IME_ENDCOMPOSITION, 0, 0);
}

} // namespace

void PostImeKey(HWND window) {
    PostMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(VK_PROCESSKEY), 1);
}

bool ImeNativeInput(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && (record->ImeConversion & IME_CMODE_NATIVE) != 0;
}

HWND ComposingWindow() {
    CompositionState& state = State();
    // A window that is gone gets no end message; the composition is just dropped.
    if (state.Window != nullptr && FindWindowRecord(state.Window) == nullptr) {
        state.Window = nullptr;
        state.Text.clear();
    }
    return state.Window;
}

bool UpdateComposition(HWND window, const char* utf8) {
    CompositionState& state = State();
    const std::string text = utf8 != nullptr ? utf8 : "";
    // New text ends the wait for the cancelled one; an empty text leaves the cancel armed.
    if (!text.empty()) {
        state.CancelArmed = false;
    }
    const HWND composing = ComposingWindow();
    const HWND target = composing != nullptr ? composing : window;
    if (target == nullptr) {
        return false;
    }
    if (!ImeNativeInput(target) || text.empty()) {
        if (composing == nullptr) {
            return false;
        }
        PostImeKey(composing);
        EndComposition();
        return true;
    }
    // An unchanged text posts nothing, not even the input method's key.
    if (composing != nullptr && text == state.Text) {
        return false;
    }
    PostImeKey(target);
    if (composing == nullptr) {
        state.Window = target;
        PostMessageA(target, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    state.Text = text;
    PostMessageA(target, WM_IME_COMPOSITION, DoubleByteParam(FirstCharacter(text)), GCS_COMPSTR);
    return true;
}

bool CommittedBytes(HWND window, const char* utf8, std::string& bytes) {
    bytes.clear();
    CompositionState& state = State();
    const std::string text = utf8 != nullptr ? utf8 : "";
    if (state.CancelArmed) {
        // Disarmed whatever the text is, so one cancel swallows at most one commit.
        state.CancelArmed = false;
        if (text == state.CancelledText) {
            return false;
        }
    }
    if (window == nullptr || text.empty()) {
        return false;
    }
    if (!ImeNativeInput(window)) {
        // UTF-8 multi-byte sequences are made of bytes from 0x80 up only.
        for (const char byte : text) {
            if ((static_cast<unsigned char>(byte) & 0x80) == 0) {
                bytes.push_back(byte);
            }
        }
        return !bytes.empty();
    }
    return Utf8ToCp949(text, bytes) && !bytes.empty();
}

void FinishComposition(const std::string& bytes) {
    const HWND window = ComposingWindow();
    if (window == nullptr) {
        return;
    }
    if (!bytes.empty()) {
        PostMessageA(window, WM_IME_COMPOSITION, DoubleByteParam(bytes), GCS_RESULTSTR);
    }
    EndComposition();
}

void CancelComposition() {
    if (ComposingWindow() == nullptr) {
        return;
    }
    CompositionState& state = State();
    state.CancelledText = state.Text;
    state.CancelArmed = true;
    EndComposition();
}

void ResetComposition() {
    State() = CompositionState{};
}

WPARAM DoubleByteParam(const std::string& bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const auto lead = static_cast<BYTE>(bytes[0]);
    // Bytes B0 A1 give 0xB0A1 when B0 is a lead byte; "A" gives 0x41, and a lead byte with nothing
    // after it gives just itself.
    if (bytes.size() >= 2 && IsDBCSLeadByte(lead) != FALSE) {
        return (static_cast<WPARAM>(lead) << 8) | static_cast<BYTE>(bytes[1]);
    }
    return lead;
}

} // namespace win32detail
