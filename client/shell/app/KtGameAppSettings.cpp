// KtGameApp's configuration: the two command-line parsers, the settings file and the display
// modes (choice, check, application, entering and leaving full screen).

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/NameLookups.h"
#include "client/shell/app/KtGameApp.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/renderer/dx9/NiDX9AdapterSet.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBox.h"

namespace {

// The window styles EnterFullScreen takes off the main window and the bit it adds.
constexpr LONG_PTR kFullScreenRemovedStyle = 0xC80000; // WS_CAPTION | WS_SYSMENU
// Or-ed into the style after kFullScreenRemovedStyle is cleared; LeaveFullScreen drops it again by
// writing back the whole saved style.
constexpr LONG_PTR kFullScreenAddedStyle = 0x80;

// The screen-space cameras' depth range.
constexpr float kScreenCameraNear = 1.0f;
// GetScreenCameraFrustum gives this range to the cameras that ApplyDisplayMode lays out anew.
constexpr float kScreenCameraFar = 10000.0f;

// The multisample types the display check tries, in order.
constexpr std::uint32_t kFirstMultiSampleType = 2;
// Inclusive: CheckDisplayMode's loop still tries 16 itself.
constexpr std::uint32_t kLastMultiSampleType = 16;

// The fallback size of a display mode that cannot be had.
constexpr std::uint32_t kFallbackWidth = 800;
// ChooseDisplayMode writes this size to both the window and the option block, so the two agree
// when the window is created.
constexpr std::uint32_t kFallbackHeight = 600;
// A desktop below this in either direction gets the fallback size windowed.
constexpr std::uint32_t kSmallDesktopWidth = 1024;
// Compared with the saved desktop mode, not the current one; a desktop of exactly 1024 x 768 is
// not small.
constexpr std::uint32_t kSmallDesktopHeight = 768;

// The arguments of the engine's command line, slot 0 (the program) included; empty without
// one.
std::vector<const char*> EngineArguments() {
    // The vector holds the pointers only, not copies of the texts, so it must not outlive the
    // engine's command line. When it is empty its data pointer may be null, which the two parsers
    // allow for: they start at slot 1 and read nothing when the count is 0.
    std::vector<const char*> kArgs;
    const NiCommandLine* pkLine = NiApplication::ms_pkCommandLine;
    if (pkLine != nullptr) {
        for (std::uint32_t i = 0; i < pkLine->GetArgCount(); i++) {
            kArgs.push_back(pkLine->GetArg(i));
        }
    }
    return kArgs;
}

// SwitchValue
//   The value after the switch at uiIndex: null when it is missing or empty.
const char* SwitchValue(std::uint32_t uiArgCount, const char* const* ppcArgs,
                        std::uint32_t uiIndex) {
    // The last argument has no value. The addition cannot wrap, because callers pass an index
    // below uiArgCount.
    if (uiIndex + 1 >= uiArgCount) {
        return nullptr;
    }
    const char* pcValue = ppcArgs[uiIndex + 1];
    // The next argument is taken as it stands, even when it looks like a switch: in "-p
    // -vqm_store" the value of "-p" is "-vqm_store".
    return pcValue != nullptr && pcValue[0] != '\0' ? pcValue : nullptr;
}

// ParsePort
//   A decimal number 0 to 65535 of digits only; false for anything else.
bool ParsePort(const char* pcText, std::uint32_t& uiPort) {
    // The value is built up locally, so uiPort keeps its old content whenever false is returned.
    std::uint32_t uiValue = 0;
    std::size_t i = 0;
    for (; pcText[i] != '\0'; i++) {
        if (pcText[i] < '0' || pcText[i] > '9') {
            return false;
        }
        uiValue = uiValue * 10 + static_cast<std::uint32_t>(pcText[i] - '0');
        // Tested after each digit, so the value never exceeds 655359 and cannot overflow, however
        // long the text is. "65535" passes; "65536" fails at its last digit, when 6553 * 10 + 6 is
        // reached. Leading zeros are fine: "0080" gives 80.
        if (uiValue > 0xFFFF) {
            return false;
        }
    }
    // Without this an empty text would count as port 0.
    if (i == 0) {
        return false;
    }
    uiPort = uiValue;
    return true;
}

// ParseNumber
//   The value of a decimal number as the C library's atoi reads it (leading blanks, a sign,
//   the digits up to the first other character; 0 without digits), held to the int range.
std::int32_t ParseNumber(const char* pcText) {
    std::size_t i = 0;
    // The blank and the characters from tab to carriage return, which are those the C library's
    // isspace accepts in its default locale.
    while (pcText[i] == ' ' || (pcText[i] >= '\t' && pcText[i] <= '\r')) {
        i++;
    }
    bool bNegative = false;
    if (pcText[i] == '+' || pcText[i] == '-') {
        bNegative = pcText[i] == '-';
        i++;
    }
    // 64 bits wide, so that one more digit on top of the limit below still fits.
    std::int64_t iValue = 0;
    for (; pcText[i] >= '0' && pcText[i] <= '9'; i++) {
        iValue = iValue * 10 + (pcText[i] - '0');
        // The limit is 2^31, one more than the largest int, because the sign is applied later:
        // "-2147483648" must come out exactly. Holding the value here at each digit also keeps
        // long digit runs from overflowing.
        if (iValue > 0x80000000LL) {
            iValue = 0x80000000LL;
        }
    }
    if (bNegative) {
        iValue = -iValue;
    }
    // Only a positive value can still be too large here: "2147483648" becomes 2147483647, while
    // the negative limit already fits.
    if (iValue > 0x7FFFFFFFLL) {
        iValue = 0x7FFFFFFFLL;
    }
    return static_cast<std::int32_t>(iValue);
}

// Keeps the lowest 8 bits and does not clamp: 300 gives 44 and -1 gives 255. The step through the
// unsigned type makes the result for negative numbers well defined.
std::uint8_t LowByte(std::int32_t iValue) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(iValue) & 0xFF);
}

// Two separate calls, so no buffer is needed to join the text and its line end, and the text's
// length does not matter.
void Trace(const char* pcText) {
    OutputDebugStringA(pcText);
    OutputDebugStringA("\n");
}

// The frame of a window around its client area, in pixels.
int WindowFrameWidth() {
    // Both sides of the window are counted. With an edge of 2 and a border of 1 pixel the result
    // is 2 * (2 + 1) = 6.
    return 2 * (GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER));
}

// As the width, with the caption added once, since it sits only at the top: a caption of 23 with
// the same edges gives 23 + 6 = 29.
int WindowFrameHeight() {
    return GetSystemMetrics(SM_CYCAPTION) +
           2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER));
}

int WindowHeight(HWND hWnd) {
    RECT kRect = {0, 0, 0, 0};
    // A missing window or a failed query counts as height 0, so callers can add the result to a
    // window height without a test of their own.
    if (hWnd == nullptr || !GetWindowRect(hWnd, &kRect)) {
        return 0;
    }
    return kRect.bottom - kRect.top;
}

} // namespace

void KtGameApp::ReadLauncherHandOff() {
    const std::vector<const char*> kArgs = EngineArguments();
    const auto spHandOff = std::make_unique<KtLauncherHandOff>();
    KtSessionInfo& kSession = KtSessionInfo::Get();
    // When no hand-off is read, the address and port already in the session record stay as they
    // are.
    if (kSession.ReadLauncherToken(*spHandOff, static_cast<std::uint32_t>(kArgs.size()),
                                   kArgs.data())) {
        // The terminator goes just behind the last address character, so an address that fills its
        // whole field still ends before it is handed on as a text.
        spHandOff->m_acAddress[KtSessionInfo::kAddressSize] = '\0';
        kSession.SetLoginServerAddress(spHandOff->m_acAddress);
        kSession.SetLoginServerPort(spHandOff->m_uiPort);
    }
}

void KtGameApp::ParseCommandLine() {
    const std::vector<const char*> kArgs = EngineArguments();
    ParseCommandLine(static_cast<std::uint32_t>(kArgs.size()), kArgs.data());
}

void KtGameApp::ParseCommandLine(std::uint32_t uiArgCount, const char* const* ppcArgs) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    // Slot 0 is the program. Starting at 1 also makes a count of 0 or 1 end the loop before any
    // argument is read.
    std::uint32_t i = 1;
    while (i < uiArgCount) {
        // A null argument is treated as an empty text, which matches no switch and is skipped by
        // itself.
        const char* pcArg = ppcArgs[i] != nullptr ? ppcArgs[i] : "";
        const char* pcValue = SwitchValue(uiArgCount, ppcArgs, i);
        if (std::strcmp(pcArg, "-vqm_server") == 0) {
            if (pcValue != nullptr) {
                // One value feeds two entries of the session record, the server address and the
                // host text, so a later change to one must consider the other.
                kSession.SetLoginServerAddress(pcValue);
                kSession.SetLoginHost(pcValue);
            }
            // Two arguments are consumed even when the value was missing or empty. The index may
            // then pass uiArgCount, which the loop condition handles.
            i += 2;
        } else if (std::strcmp(pcArg, "-vqm_store") == 0) {
            if (pcValue != nullptr) {
                kSession.SetItemMallText(pcValue);
            }
            i += 2;
        } else if (std::strcmp(pcArg, "-p") == 0) {
            std::uint32_t uiPort = 0;
            // Text that is not a port leaves the stored port alone, but is still skipped as the
            // value of "-p".
            if (pcValue != nullptr && ParsePort(pcValue, uiPort)) {
                kSession.SetLoginServerPort(uiPort);
            }
            i += 2;
        } else {
            // "-f", "-d", "-win", "-w" and anything else.
            i++;
        }
    }
}

void KtGameApp::ParseTestSwitches() {
    const std::vector<const char*> kArgs = EngineArguments();
    if (ParseTestSwitches(static_cast<std::uint32_t>(kArgs.size()), kArgs.data(),
                          m_pkAppWindow != nullptr ? m_pkAppWindow->GetWindowReference()
                                                   : nullptr)) {
        // Only ever set here, so a command line without "-n" leaves the flag at its former value.
        // A missing window is passed on as null, and the title is then not set.
        m_bStartInGame = true;
    }
}

bool KtGameApp::ParseTestSwitches(std::uint32_t uiArgCount, const char* const* ppcArgs,
                                  HWND hTitleWindow) {
    PlayerData& kPlayer = PlayerData::Get();
    bool bStartInGame = false;
    std::uint32_t i = 1;
    while (i < uiArgCount) {
        const char* pcArg = ppcArgs[i] != nullptr ? ppcArgs[i] : "";
        const char* pcValue = SwitchValue(uiArgCount, ppcArgs, i);
        // Two is the default for the switches with a value; "-s", "-n" and unknown arguments lower
        // it to 1. A new switch without a value must do the same, or it swallows the argument
        // after it.
        std::uint32_t uiTaken = 2;
        if (std::strcmp(pcArg, "-c") == 0) {
            if (pcValue != nullptr) {
                kPlayer.SetClass(FindClassIdByName(pcValue));
            }
        } else if (std::strcmp(pcArg, "-g") == 0) {
            if (pcValue != nullptr) {
                // Only the lowest bit counts, so the result is 0 or 1: "3" gives 1 and "2" gives
                // 0.
                kPlayer.SetGender(LowByte(ParseNumber(pcValue) & 1));
            }
        } else if (std::strcmp(pcArg, "-h") == 0) {
            if (pcValue != nullptr) {
                kPlayer.SetHair(LowByte(ParseNumber(pcValue)));
            }
        } else if (std::strcmp(pcArg, "-face") == 0) {
            if (pcValue != nullptr) {
                kPlayer.SetFace(LowByte(ParseNumber(pcValue)));
            }
        } else if (std::strcmp(pcArg, "-m") == 0) {
            if (pcValue != nullptr) {
                const Name12 kMap(pcValue);
                // The name is stored before the lookup, so it takes effect even when the map has
                // no start position; the player's position then stays as it was.
                kPlayer.SetMapName(kMap);
                std::uint32_t uiX = 0;
                std::uint32_t uiY = 0;
                if (GetMapStartPosition(FindMapInfoByName(kMap), uiX, uiY)) {
                    kPlayer.SetPosition(uiX, uiY);
                }
            }
        } else if (std::strcmp(pcArg, "-a") == 0) {
            if (pcValue != nullptr) {
                kPlayer.SetSelectedSlot(LowByte(ParseNumber(pcValue)));
            }
        } else if (std::strcmp(pcArg, "-app") == 0) {
            if (pcValue != nullptr) {
                char acTitle[kTitleSize];
                // Looks at no more than 255 characters, which leaves room in acTitle for the
                // terminator. A 300-character title is cut to its first 255.
                const std::size_t uiLength = strnlen(pcValue, kTitleSize - 1);
                std::memcpy(acTitle, pcValue, uiLength);
                acTitle[uiLength] = '\0';
                if (hTitleWindow != nullptr) {
                    SetWindowTextA(hTitleWindow, acTitle);
                }
            }
        } else if (std::strcmp(pcArg, "-s") == 0) {
            SoundManager& kSound = SoundManager::GetInstance();
            kSound.SetSoundEnabled(false);
            kSound.SetLibraryEnabled(false);
            uiTaken = 1;
        } else if (std::strcmp(pcArg, "-n") == 0) {
            bStartInGame = true;
            uiTaken = 1;
        } else {
            // "-t" and anything else.
            uiTaken = 1;
        }
        i += uiTaken;
    }
    return bStartInGame;
}

void KtGameApp::LoadIni() {
    // The length plus 1 copies the terminator too. The defaults are set before anything can fail,
    // so each early return below leaves the original channel with hosted mode off.
    std::memcpy(m_acChannelName, kOriginalChannel, std::strlen(kOriginalChannel) + 1);
    m_bHostedMode = false;

    std::unique_ptr<GroupedTextFile> spReader(new (std::nothrow) GroupedTextFile);
    if (spReader == nullptr) {
        return;
    }
    const std::string kPath = std::string(GetRootDir()) + "Zorvik.ini";
    // A missing file is a normal case, not an error: nothing is shown or traced.
    if (!spReader->Load(kPath.c_str())) {
        return;
    }
    // Kept signed, so that a negative last index makes the loop below run zero times.
    const std::int32_t iLast = spReader->GetLastIndex(0);
    const GroupedTextRecord* pkChannel = nullptr;
    for (std::int32_t i = 0; i <= iLast && pkChannel == nullptr; i++) {
        const GroupedTextRecord* pkRecord = spReader->Find(0, static_cast<std::uint32_t>(i));
        // Indexes may have gaps; a missing record is passed over without a trace.
        if (pkRecord == nullptr) {
            continue;
        }
        const std::size_t uiLength = std::strlen(pkRecord->text);
        // The comparison runs over the record's own length and respects case. "Orig" and
        // "Original" are skipped; "Original2" is longer than the 8 characters and "original"
        // differs in its first letter, so either would be chosen as the channel.
        if (uiLength <= std::strlen(kOriginalChannel) &&
            std::strncmp(pkRecord->text, kOriginalChannel, uiLength) == 0) {
            // An empty text counts too: it is the leading part of no length.
            Trace("Quillnest Off.");
            continue;
        }
        pkChannel = pkRecord;
    }
    if (pkChannel == nullptr) {
        return;
    }
    m_bHostedMode = true;
    m_bHostedNotice = true;
    // Copied into the member, so the name no longer depends on the reader, which is destroyed on
    // return. The member has the size of a record text, GroupedTextFile::kTextSize.
    std::memcpy(m_acChannelName, pkChannel->text, std::strlen(pkChannel->text) + 1);
    Trace(m_acChannelName);
    Trace("Quillnest:detachWindow()");
    Trace("Quillnest:attachWindow()");
    // Hosted mode always starts in a window.
    GetGraphicOptionBlock().SetFullScreen(false);
}

void KtGameApp::ChooseDisplayMode() {
    OptionBlock& kOption = GetGraphicOptionBlock();
    // Needs m_pkAppWindow to exist and the desktop mode to be saved already; both are used below
    // without a test.
    m_bFullscreen = kOption.IsFullScreen();
    m_pkAppWindow->SetWidth(kOption.m_uiScreenWidth);
    m_pkAppWindow->SetHeight(kOption.m_uiScreenHeight);

    if (m_bFullscreen) {
        // The window is made windowed; ApplyDisplayMode enters full screen after start-up.
        kOption.SetFullScreen(true);
        // From here on the engine's flag says windowed while the option still says full screen.
        // ApplyDisplayMode goes by the option, so the request is not lost.
        m_bFullscreen = false;
        if (!CheckDisplayMode(kOption.m_uiScreenWidth, kOption.m_uiScreenHeight,
                              kOption.m_uiMultiSample, false)) {
            m_pkAppWindow->SetWidth(kFallbackWidth);
            m_pkAppWindow->SetHeight(kFallbackHeight);
            kOption.m_uiScreenWidth = kFallbackWidth;
            kOption.m_uiScreenHeight = kFallbackHeight;
        }
    } else {
        if (!CheckDisplayMode(kOption.m_uiScreenWidth, kOption.m_uiScreenHeight,
                              kOption.m_uiMultiSample, false)) {
            MessageBoxA(nullptr, kDisplayModeErrorText, kDisplayModeErrorText, MB_OK);
            // The 0 asks for no multisampling, so this second check also clears the option's
            // anti-aliasing flag. Its full-screen argument has no effect, because the check above
            // has already fixed the window mode.
            if (!CheckDisplayMode(kFallbackWidth, kFallbackHeight, 0, true)) {
                MessageBoxA(nullptr, kDisplayModeFallbackErrorText, kDisplayModeFallbackErrorText,
                            MB_OK);
                kOption.m_uiScreenWidth = kFallbackWidth;
                kOption.m_uiScreenHeight = kFallbackHeight;
            }
        }
        kOption.SetFullScreen(false);
        // One short direction is enough: a 1280 x 720 desktop gets 800 x 600 because 720 is below
        // 768. This overrides the size chosen above, even one that passed the check.
        if (m_kSavedDisplayMode.dmPelsWidth < kSmallDesktopWidth ||
            m_kSavedDisplayMode.dmPelsHeight < kSmallDesktopHeight) {
            m_pkAppWindow->SetWidth(kFallbackWidth);
            m_pkAppWindow->SetHeight(kFallbackHeight);
            kOption.m_uiScreenWidth = kFallbackWidth;
            kOption.m_uiScreenHeight = kFallbackHeight;
        }
    }
    // Must come after the checks, since CheckDisplayMode clears the option's flag when it finds no
    // usable multisample type.
    m_bAntiAliasAvailable = kOption.m_uiMultiSample != 0;
}

bool KtGameApp::CheckDisplayMode(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                 std::uint32_t uiAntiAlias, bool bFullScreen) {
    // Only the first call's window mode is kept. Both branches of ChooseDisplayMode pass false
    // first, so once construction has run, later checks test multisampling as windowed, whatever
    // they pass.
    if (!m_bDisplayCheckStarted) {
        m_bDisplayCheckStarted = true;
        m_bDisplayCheckFullScreen = bFullScreen;
    }
    const NiDX9AdapterSet* pkSystem = NiDX9Renderer::GetSystemDesc();
    m_pkDisplayAdapter = pkSystem != nullptr ? pkSystem->GetAdapter(0) : nullptr;
    m_pkDisplayDevice = NiDeviceSelection::UsableDevice(m_pkDisplayAdapter);
    // Returns before the multisample choice: the engine's value and the option's flag stay as they
    // were.
    if (m_pkDisplayDevice == nullptr) {
        return false;
    }

    bool bFound = false;
    for (std::uint32_t i = 0; i < m_pkDisplayAdapter->m_kModes.GetSize(); i++) {
        const NiDX9ModeInfo* pkMode = m_pkDisplayAdapter->m_kModes.GetAt(i);
        if (pkMode != nullptr && pkMode->m_uiWidth == uiWidth && pkMode->m_uiHeight == uiHeight &&
            pkMode->m_uiBPP == 32) {
            // Written only on a match. When no mode matches, the format of an earlier match stays
            // and is the one used for the multisample search below; before the first match it is
            // D3DFMT_UNKNOWN.
            m_eDisplayFormat = pkMode->m_eFormat;
            m_uiDisplayModeWidth = pkMode->m_uiWidth;
            m_uiDisplayModeHeight = pkMode->m_uiHeight;
            bFound = true;
            break;
        }
    }

    const bool bWindowed = !m_bDisplayCheckFullScreen;
    const NiDX9DisplayFormatInfo* pkFormat =
        m_pkDisplayDevice->GetDisplayFormatInfo(m_eDisplayFormat);
    const D3DFORMAT eDepth =
        pkFormat != nullptr ? pkFormat->FindDepthStencilFormat(bWindowed, 16, 0) : D3DFMT_UNKNOWN;
    NiDeviceSelection& kSelection = NiDeviceSelection::Get();
    // Cleared first, so that a type chosen for an earlier mode cannot survive a check that finds
    // none.
    kSelection.m_uiMultisample = 0;
    for (std::uint32_t uiType = kFirstMultiSampleType;
         pkFormat != nullptr && uiType <= kLastMultiSampleType; uiType++) {
        // The search ends at the lowest supported type, not the best one: a device with types 4
        // and 8 gets 4. It ends there also when uiAntiAlias is not 1, and the selection then stays
        // 0.
        if (pkFormat->IsMultisampleSupported(bWindowed, uiType, m_eDisplayFormat, eDepth)) {
            if (uiAntiAlias == 1) {
                kSelection.m_uiMultisample = uiType;
            }
            break;
        }
    }
    // Clears the flag in the option block itself, so callers that need the player's request must
    // read it before the check.
    if (kSelection.m_uiMultisample == 0) {
        GetGraphicOptionBlock().m_uiMultiSample = 0;
    }
    // Tells only whether the size was found; missing multisample support does not make the check
    // fail.
    return bFound;
}

NiFrustum KtGameApp::GetScreenCameraFrustum(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                            std::uint32_t uiStartHeight) {
    // Converted to float before the subtraction below; in unsigned arithmetic a screen lower than
    // the start height would wrap to a huge number.
    const float fWidth = static_cast<float>(uiWidth);
    const float fHeight = static_cast<float>(uiHeight);
    const float fStart = static_cast<float>(uiStartHeight);
    // The top edge stays fixed at the start height and the bottom moves. For 1280 x 1024 with a
    // start height of 768: left 0.5, right 1280.5, top 767.5, bottom -256.5, which spans exactly
    // 1280 by 1024 units. At the start height itself the bottom is -0.5.
    return NiFrustum(0.5f, fWidth + 0.5f, fStart - 0.5f, -(fHeight - fStart + 0.5f),
                     kScreenCameraNear, kScreenCameraFar, true);
}

void KtGameApp::ApplyDisplayMode() {
    OptionBlock& kOption = GetGraphicOptionBlock();
    // Read before CheckDisplayMode, which may clear the option's flag; read later, the request
    // would be forgotten and the message below would not appear.
    const bool bAntiAliasAsked = kOption.m_uiMultiSample == 1;
    m_uiRequestedWidth = kOption.m_uiScreenWidth;
    m_uiRequestedHeight = kOption.m_uiScreenHeight;
    const std::uint32_t uiDesktopWidth = m_kSavedDisplayMode.dmPelsWidth;
    const std::uint32_t uiDesktopHeight = m_kSavedDisplayMode.dmPelsHeight;

    if (!kOption.IsFullScreen()) {
        if (kOption.m_uiScreenWidth > uiDesktopWidth ||
            kOption.m_uiScreenHeight > uiDesktopHeight) {
            m_pkAppWindow->SetWidth(kOption.m_uiScreenWidth);
            m_pkAppWindow->SetHeight(kOption.m_uiScreenHeight);
        }
        // The result is not needed, as a window does not depend on a listed mode. The call is made
        // for its multisample choice, which the renderer reset below uses.
        CheckDisplayMode(kOption.m_uiScreenWidth, kOption.m_uiScreenHeight, kOption.m_uiMultiSample,
                         m_bFullscreen);
        LeaveFullScreen();
    } else {
        // A size the adapter does not list is replaced by the desktop's in the window, the option
        // block and the requested size together. EnterFullScreen reads the option block, so this
        // must come first.
        if (!CheckDisplayMode(kOption.m_uiScreenWidth, kOption.m_uiScreenHeight,
                              kOption.m_uiMultiSample, m_bFullscreen)) {
            m_pkAppWindow->SetWidth(uiDesktopWidth);
            m_pkAppWindow->SetHeight(uiDesktopHeight);
            kOption.m_uiScreenWidth = uiDesktopWidth;
            kOption.m_uiScreenHeight = uiDesktopHeight;
            m_uiRequestedWidth = uiDesktopWidth;
            m_uiRequestedHeight = uiDesktopHeight;
        }
        EnterFullScreen();
    }

    HWND hMain = m_pkAppWindow->GetWindowReference();
    SetForegroundWindow(hMain);
    SetFocus(hMain);

    // The option's flag is read again after the check: anti-aliasing needs both the flag still set
    // now and its availability found at construction.
    const bool bAntiAlias = kOption.m_uiMultiSample == 1 && m_bAntiAliasAvailable;
    NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(m_spRenderer);
    if (pkRenderer != nullptr) {
        const std::uint32_t uiFlags = (m_bStencil ? 0x08u : 0u) | (m_bMultiThread ? 0x20u : 0u);
        // Comes after the window has its new style and size, and takes the multisample type that
        // CheckDisplayMode stored, or 0 for none.
        pkRenderer->Recreate(0, 0, uiFlags, m_pkAppWindow->GetRenderWindowReference(), 0, 0, 0, 0,
                             bAntiAlias ? NiDeviceSelection::Get().m_uiMultisample : 0);
    }
    if (bAntiAliasAsked && !bAntiAlias) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kAntiAliasUnavailableTextId));
    }

    // Read back from the window object rather than from the option block, so everything laid out
    // below follows the same size.
    const std::uint32_t uiWidth = m_pkAppWindow->GetWidth();
    const std::uint32_t uiHeight = m_pkAppWindow->GetHeight();
    KtSetScreenSize(uiWidth, uiHeight);
    KtSetCursorClipRect(RECT{0, 0, static_cast<LONG>(uiWidth), static_cast<LONG>(uiHeight)});

    const NiFrustum kFrustum = GetScreenCameraFrustum(uiWidth, uiHeight, m_uiRenderWindowHeight);
    // The cameras are listed in one place because they must share one frustum; one that does not
    // exist yet is null and is passed over.
    NiCamera* const apkCameras[] = {KtGetUiCamera(), HeadUpTextManager::GetInstance().GetCamera(),
                                    DamageNumbers::GetScreenCamera()};
    for (NiCamera* pkCamera : apkCameras) {
        if (pkCamera != nullptr) {
            pkCamera->SetViewFrustum(kFrustum);
        }
    }

    World::GetInstance().SetScreenSize(static_cast<float>(uiWidth), static_cast<float>(uiHeight));
    if (ScreenEffectManager* pkEffects = ScreenEffectManager::Get()) {
        pkEffects->Reset();
    }
    SetGlowEffect(kOption.m_ucGlowEffect);
    m_bDisplayChanged = true;
}

LONG KtGameApp::EnterFullScreen() {
    const OptionBlock& kOption = GetGraphicOptionBlock();
    DEVMODEA kMode = {};
    // Windows requires the structure's size in dmSize, and it uses only the members named in
    // dmFields.
    kMode.dmSize = static_cast<WORD>(sizeof(DEVMODEA));
    kMode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    kMode.dmBitsPerPel = 32;
    kMode.dmPelsWidth = kOption.m_uiScreenWidth;
    kMode.dmPelsHeight = kOption.m_uiScreenHeight;

    // A mode the display refuses leaves the window as it was.
    LONG iResult = ChangeDisplaySettingsA(&kMode, CDS_TEST);
    if (iResult != DISP_CHANGE_SUCCESSFUL) {
        return iResult;
    }
    HWND hMain = m_pkAppWindow->GetWindowReference();
    const LONG_PTR iStyle = GetWindowLongA(hMain, GWL_STYLE);
    // With a style of 0x14CF0000, clearing 0xC80000 leaves 0x14070000 and the added bit makes
    // 0x14070080. The old style is not kept here; LeaveFullScreen relies on the one
    // SaveWindowLayout stored.
    SetWindowLongA(hMain, GWL_STYLE, (iStyle & ~kFullScreenRemovedStyle) | kFullScreenAddedStyle);
    // CDS_FULLSCREEN marks the change as temporary. If it is refused, a plain dynamic change is
    // tried and its code becomes the result; the window is maximised and sized in either case.
    iResult = ChangeDisplaySettingsA(&kMode, CDS_FULLSCREEN);
    if (iResult != DISP_CHANGE_SUCCESSFUL) {
        iResult = ChangeDisplaySettingsA(&kMode, 0);
    }
    ShowWindow(hMain, SW_MAXIMIZE);
    int iBarHeight = 0;
    if (m_pkAppWindow->GetStatusWindowReference() != nullptr) {
        // Measured before the bar is hidden and added to the window's height below: a 20-pixel bar
        // at 1024 x 768 gives a window of 1024 x 788.
        iBarHeight = WindowHeight(m_pkAppWindow->GetStatusWindowReference());
        m_pkAppWindow->HideStatusBar();
    }
    SetWindowPos(hMain, nullptr, 0, 0, static_cast<int>(kOption.m_uiScreenWidth),
                 static_cast<int>(kOption.m_uiScreenHeight) + iBarHeight, 0);
    return iResult;
}

LONG KtGameApp::LeaveFullScreen() {
    LONG iResult = ChangeDisplaySettingsA(&m_kSavedDisplayMode, CDS_TEST);
    // Returns before any state is touched, so the window, the option size and the requested size
    // keep their values.
    if (iResult != DISP_CHANGE_SUCCESSFUL) {
        return iResult;
    }
    iResult = ChangeDisplaySettingsA(&m_kSavedDisplayMode, 0);

    OptionBlock& kOption = GetGraphicOptionBlock();
    std::uint32_t uiWidth = kOption.m_uiScreenWidth;
    std::uint32_t uiHeight = kOption.m_uiScreenHeight;
    // If either direction is too large, both are replaced: an option of 1600 x 900 on a 1440 x
    // 1080 desktop becomes 1440 x 1080, not 1440 x 900.
    if (m_kSavedDisplayMode.dmPelsWidth < uiWidth || m_kSavedDisplayMode.dmPelsHeight < uiHeight) {
        uiWidth = m_kSavedDisplayMode.dmPelsWidth;
        uiHeight = m_kSavedDisplayMode.dmPelsHeight;
    }
    m_uiRequestedWidth = uiWidth;
    m_uiRequestedHeight = uiHeight;

    HWND hMain = m_pkAppWindow->GetWindowReference();
    // Needs SaveWindowLayout to have run; before that the stored style is 0.
    SetWindowLongA(hMain, GWL_STYLE, static_cast<LONG_PTR>(m_uiMainWindowStyle));
    ShowWindow(hMain, SW_RESTORE);
    int iBarHeight = 0;
    if (m_pkAppWindow->GetNumStatusPanes() != 0) {
        m_pkAppWindow->ShowStatusBar();
        iBarHeight = WindowHeight(m_pkAppWindow->GetStatusWindowReference());
    }
    // The frame is added so that the client area gets the full size. With a frame of 6 by 29
    // pixels and no status bar, 1024 x 768 needs a window of 1030 x 797.
    SetWindowPos(hMain, nullptr, 0, 0, static_cast<int>(uiWidth) + WindowFrameWidth(),
                 static_cast<int>(uiHeight) + WindowFrameHeight() + iBarHeight, 0);
    // Written back so the option block shows the size really in use after a cut to the desktop.
    kOption.m_uiScreenWidth = uiWidth;
    kOption.m_uiScreenHeight = uiHeight;
    return iResult;
}

void KtGameApp::Minimize() {
    ShowWindow(m_pkAppWindow->GetWindowReference(), SW_MINIMIZE);
}

void KtGameApp::SaveWindowLayout() {
    // Call this while the main window still has its windowed style: after EnterFullScreen the
    // reduced style would be stored, and LeaveFullScreen could not bring the caption back.
    m_uiMainWindowStyle =
        static_cast<std::uint32_t>(GetWindowLongA(m_pkAppWindow->GetWindowReference(), GWL_STYLE));
    // This height becomes the fixed top edge in GetScreenCameraFrustum, so storing it again after
    // a size change would shift the screen-space cameras.
    m_uiRenderWindowHeight = m_pkAppWindow->GetHeight();
}
