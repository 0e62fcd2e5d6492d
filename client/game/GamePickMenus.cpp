// The framework's resolution menu: the screen sizes of the resolution table that the first
// display adapter offers, on the popup list at the cursor.

#include <cstdint>

#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/PopupListWin.h"
#include "engine/renderer/dx9/NiDX9AdapterInfo.h"
#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "engine/renderer/dx9/NiDX9ModeInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/win32/WinWindow.h"

namespace {

// The labels of the resolution table's entries, in its order; entry i carries command 137 + i.
constexpr const char* kResolutionLabels[GameFrameWork::kResolutionCount] = {
    "800x600",         "1024x768",       "1280x768(wide)", "1280x960",       "1280x1024",
    "1400x1050",       "1600x1200",      "1600x900(wide)", "1920x1440",      "1920x1200(wide)",
    "1680x1050(wide)", "1280x800(wide)", "1600x900(wide)", "1440x900(wide)", "1920x1080(wide)",
};
// Label, table entry and command share one index, so reordering one means reordering the others:
// entry 14, "1920x1080(wide)", carries 137 + 14 = 151. Entries 7 and 12 have the same text but
// stay apart as commands 144 and 149.
constexpr std::uint32_t kFirstResolutionCommand = 137;
// The entry that closes the menu, and its text.
constexpr std::uint32_t kCancelCommand = 9;
constexpr std::uint32_t kCancelText = 0xDDE7EBEF;
// The size the menu never offers.
constexpr std::uint32_t kSmallestWidth = 800;
constexpr std::uint32_t kSmallestHeight = 600;

// AddLabel
//   An entry of the text carrying the command.
void AddLabel(PopupListWin& rkPopup, const char* pcText, std::uint32_t uiCommand) {
    // When no label is created the entry is left out and the rest of the menu is still built.
    if (KtWinBut* pkLabel = GetSkillWinHooks().CreateTextLabel(pcText)) {
        pkLabel->SetCommandId(uiCommand);
        rkPopup.AddItem(pkLabel);
    }
}

} // namespace

// Walks the table in its own order and looks each size up among the adapter's modes, so the menu
// follows the table and not the driver's order. Without a popup window it does nothing; without an
// adapter the menu still opens, with the cancel entry alone.
void GameFrameWork::OpenResolutionMenu() {
    if (m_pkPopupListWin == nullptr) {
        return;
    }
    PopupListWin& rkPopup = *m_pkPopupListWin;
    rkPopup.ClearItems();
    const NiDX9AdapterSet* pkSystem = NiDX9Renderer::GetSystemDesc();
    const NiDX9AdapterInfo* pkAdapter = pkSystem != nullptr ? pkSystem->GetAdapter(0) : nullptr;
    const bool bWindowed = !GetGraphicOptionBlock().IsFullScreen();
    // Widened to 64 bits so that the unsigned table sizes and the signed metrics compare by value.
    const auto iDesktopWidth = static_cast<std::int64_t>(GetSystemMetrics(SM_CXSCREEN));
    const auto iDesktopHeight = static_cast<std::int64_t>(GetSystemMetrics(SM_CYSCREEN));
    if (pkAdapter != nullptr) {
        for (std::uint32_t i = 0; i < kResolutionCount; i++) {
            Resolution& rkEntry = m_akResolution[i];
            // An adapter can report one size several times, for instance once per refresh rate;
            // the listed mark ends the search at the first match, so an entry is added once.
            for (std::uint32_t m = 0; m < pkAdapter->m_kModes.GetSize() && rkEntry.m_ucListed == 0;
                 m++) {
                const NiDX9ModeInfo* pkMode = pkAdapter->m_kModes.GetAt(m);
                if (pkMode == nullptr || pkMode->m_uiWidth != rkEntry.m_uiWidth ||
                    pkMode->m_uiHeight != rkEntry.m_uiHeight) {
                    continue;
                }
                if (rkEntry.m_uiWidth == kSmallestWidth && rkEntry.m_uiHeight == kSmallestHeight) {
                    continue;
                }
                // Both sides must fit, and an equal size passes: on a 1680x1050 desktop, 1680x1050
                // stays while 1600x1200 is dropped for its height. Full screen skips this test.
                if (bWindowed && (static_cast<std::int64_t>(rkEntry.m_uiWidth) > iDesktopWidth ||
                                  static_cast<std::int64_t>(rkEntry.m_uiHeight) > iDesktopHeight)) {
                    continue;
                }
                AddLabel(rkPopup, kResolutionLabels[i], kFirstResolutionCommand + i);
                rkEntry.m_ucListed = 1;
            }
        }
    }
    // The marks outlive the call in the member table; left set, they would keep these sizes out of
    // the next opening.
    for (Resolution& rkEntry : m_akResolution) {
        rkEntry.m_ucListed = 0;
    }
    AddLabel(rkPopup, GetTextData(kCancelText), kCancelCommand);
    rkPopup.LayoutItems();
    rkPopup.SetPosition(g_kMousePos.x, g_kMousePos.y);
    KtWindowManager::GetInstance().ShowPopup(nullptr, &rkPopup);
}
