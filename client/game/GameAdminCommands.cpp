// The administrator's '$' commands: server notices, a walk to a map point, the prison orders,
// friend deletion by name, and this client's own switches for lights, fog, the camera's zoom,
// the game clock, effects and the display flags. Numbers are read as the C runtime's decimal
// conversions read them in the "C" locale, whatever locale the process runs in.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/services/DisplayText.h"
#include "client/services/Name12.h"
#include "client/services/Name16.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"

namespace {

// The room of each word of a prison order; a longer word is cut to one byte less.
constexpr std::size_t kPrisonWordSize = 256;
// The hint event "run15" posts.
constexpr std::uint32_t kRun15HintEvent = 15;
// One over the seconds of a real day: a time of day as the fraction of a day.
constexpr float kPerDaySecond = 1.1574074e-5f;

// IsCSpace
//   The blanks the C runtime's conversions skip in the "C" locale.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// NumberStart
//   The text past its leading blanks and a '+' sign, which the conversions below do not take
//   themselves; null when a second sign follows the '+' (no number).
const char* NumberStart(const char* pcText) {
    while (IsCSpace(*pcText)) {
        ++pcText;
    }
    if (*pcText == '+') {
        ++pcText;
        if (*pcText == '+' || *pcText == '-') {
            return nullptr;
        }
    }
    return pcText;
}

// ReadFloat / ReadInt
//   The number at the start of the text (after blanks, with a sign), as atof and atoi read
//   it in the "C" locale: the longest prefix that is a number; 0 for none, or for one out of
//   range.
float ReadFloat(const char* pcText) {
    const char* pcStart = NumberStart(pcText);
    float fValue = 0.0f;
    if (pcStart == nullptr ||
        std::from_chars(pcStart, pcStart + std::strlen(pcStart), fValue).ec != std::errc() ||
        !std::isfinite(fValue)) {
        // "inf" and "nan" are no coordinates, colours or lengths.
        return 0.0f;
    }
    return fValue;
}

std::int32_t ReadInt(const char* pcText) {
    const char* pcStart = NumberStart(pcText);
    std::int32_t iValue = 0;
    if (pcStart == nullptr ||
        std::from_chars(pcStart, pcStart + std::strlen(pcStart), iValue).ec != std::errc()) {
        return 0;
    }
    return iValue;
}

// TruncateToInt
//   A coordinate truncated toward zero, held within the range of an i32.
std::int32_t TruncateToInt(float fValue) {
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (!(fValue > -kLimit)) {
        return fValue != fValue ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    if (fValue > kLimit) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(fValue);
}

// MatchExact
//   The whole command equals the keyword, case included.
bool MatchExact(const char* pcCommand, const char* pcKeyword) {
    return std::strcmp(pcCommand, pcKeyword) == 0;
}

// FixedArgument
//   The fixed argument form: exactly the keyword's length skipped, then the blanks.
const char* FixedArgument(const char* pcCommand, const char* pcKeyword) {
    const char* pcArgument = pcCommand + std::strlen(pcKeyword);
    SkipBlanks(pcArgument);
    return pcArgument;
}

// ReadWordFloat
//   The word form's next float at rpcText, then past its word and the blanks after it.
float ReadWordFloat(const char*& rpcText) {
    const float fValue = ReadFloat(rpcText);
    rpcText = GameFrameWork::SkipCommandWord(rpcText);
    return fValue;
}

// SwitchClockOverride
//   The game clock's override flag set; the offset taken so that the reading goes on from
//   where it stood.
void SwitchClockOverride(KtSessionInfo& rkSession, bool bOn, float fNow) {
    const float fReading = rkSession.UpdateGameClock(fNow);
    rkSession.SetClockOverride(bOn);
    rkSession.SetClockOffset(0.0f);
    rkSession.SetClockOffset(fReading - rkSession.UpdateGameClock(fNow));
}

// PastWord
//   The text past the word at pcWord (up to a blank or the end; no trail byte is a blank).
const char* PastWord(const char* pcWord) {
    while (*pcWord != '\0' && *pcWord != ' ') {
        ++pcWord;
    }
    return pcWord;
}

} // namespace

bool GameFrameWork::ProcessAdminCommand(const char* pcCommand) {
    if (pcCommand == nullptr) {
        return false;
    }
    World& kWorld = World::GetInstance();
    MainChar* pkPlayer = g_PKMAINCHAR;
    std::uint32_t uiLength = 0;

    // Server notices.
    if (MatchTextKeyword(kAdminNoticeText, pcCommand, uiLength)) {
        SendAdminWorldCommand(SkipCommandWord(pcCommand + uiLength));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "note")) {
        SendAdminWorldCommand(FixedArgument(pcCommand, "note"));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "goto")) {
        const char* pcArgument = SkipCommandWord(pcCommand + std::strlen("goto"));
        const float x = ReadWordFloat(pcArgument);
        const float y = ReadWordFloat(pcArgument);
        // Where the world finds no ground the player keeps its height.
        NiPoint3 kPoint(x, y, pkPlayer != nullptr ? pkPlayer->GetPosition().z : 0.0f);
        kWorld.GetGroundHeight(x, y, kPoint);
        MoveToPoint(kPoint, true);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "amblight")) {
        const char* pcArgument = SkipCommandWord(pcCommand + std::strlen("amblight"));
        const float fRed = ReadWordFloat(pcArgument);
        const float fGreen = ReadWordFloat(pcArgument);
        const float fBlue = ReadWordFloat(pcArgument);
        kWorld.SetGlobalLightColor(NiColor(fRed, fGreen, fBlue));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "atspeed")) {
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "fdel")) {
        SendFriendRequest5(Name16(FixedArgument(pcCommand, "fdel")));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "action")) {
        ShowActionWin();
        return true;
    }
    // The graphic options open with the options frame of the window set still to come.
    if (BeginsWithKeyword(pcCommand, "go")) {
        return true;
    }
    NiNode* pkPlayerNode = pkPlayer != nullptr ? pkPlayer->GetRootNode() : nullptr;
    if (BeginsWithKeyword(pcCommand, "showchr")) {
        if (pkPlayerNode != nullptr) {
            pkPlayerNode->SetAppCulled(false);
        }
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "hidechr")) {
        if (pkPlayerNode != nullptr) {
            pkPlayerNode->SetAppCulled(true);
        }
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "zoomrate")) {
        kWorld.SetCameraZoomSpeed(ReadFloat(FixedArgument(pcCommand, "zoomrate")));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "zoommin")) {
        kWorld.SetCameraMinDistance(ReadFloat(FixedArgument(pcCommand, "zoommin")));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "zoommax")) {
        kWorld.SetCameraMaxDistance(ReadFloat(FixedArgument(pcCommand, "zoommax")));
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "ton")) {
        SetDrawDamageNumbers(true);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "toff")) {
        SetDrawDamageNumbers(false);
        return true;
    }
    if (MatchTextKeyword(kPrisonOrderText, pcCommand, uiLength)) {
        return ParsePrisonCommand(pcCommand, kPrisonKindOrder);
    }
    if (MatchTextKeyword(kPrisonImprisonText, pcCommand, uiLength)) {
        return ParsePrisonCommand(pcCommand, kPrisonKindImprison);
    }
    if (BeginsWithKeyword(pcCommand, "GM")) {
        for (KtWin* pkWin : m_apkOperatorWins) {
            if (pkWin != nullptr) {
                KtWindowManager::GetInstance().ShowWindow(pkWin);
            }
        }
        return false;
    }
    // The item-mall window comes with the window set still to come.
    if (BeginsWithKeyword(pcCommand, "ShopWin")) {
        return false;
    }
    if (MatchExact(pcCommand, "SendDT")) {
        SendTimeCheck();
        return true;
    }

    // The game clock.
    KtSessionInfo& kSession = KtSessionInfo::Get();
    const float fNow = GetFrameClock().m_fCurrent;
    if (BeginsWithKeyword(pcCommand, "timetest")) {
        SwitchClockOverride(kSession, ReadInt(FixedArgument(pcCommand, "timetest")) != 0, fNow);
        return false;
    }
    if (BeginsWithKeyword(pcCommand, "time")) {
        const char* pcArgument = FixedArgument(pcCommand, "time");
        const std::int32_t iHours = ReadInt(pcArgument);
        pcArgument = SkipCommandWord(pcArgument);
        const std::int32_t iMinutes = ReadInt(pcArgument);
        SwitchClockOverride(kSession, true, fNow);
        kSession.SetOverrideTime(
            (static_cast<float>(iHours) * 60.0f + static_cast<float>(iMinutes)) * 60.0f *
            kSession.GetDayLength() * kPerDaySecond);
        return false;
    }
    if (BeginsWithKeyword(pcCommand, "onedaytime")) {
        const float fDayLength = ReadFloat(FixedArgument(pcCommand, "onedaytime"));
        kSession.KeepClockBase();
        const float fReading = kSession.UpdateGameClock(fNow);
        kSession.SetDayLength(fDayLength);
        kSession.SetClockBase(fReading, fNow);
        return true;
    }

    if (MatchExact(pcCommand, "run15")) {
        GetHintQueue().Post(kRun15HintEvent, 0, 0);
        return true;
    }
    if (MatchExact(pcCommand, "effecton")) {
        EffectManager::SetEffectsEnabled(true);
        return true;
    }
    if (MatchExact(pcCommand, "effectoff")) {
        EffectManager::SetEffectsEnabled(false);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "getpos")) {
        if (pkPlayer != nullptr) {
            Name12 kMap;
            kWorld.GetCurrentMapName(kMap);
            char acMap[Name12::kSize + 1] = {};
            std::memcpy(acMap, kMap.m_aucBytes, Name12::kSize);
            const NiPoint3 kPosition = pkPlayer->GetPosition();
            AddSystemMessageFormat("%s %d  %d", acMap, TruncateToInt(kPosition.x),
                                   TruncateToInt(kPosition.y));
        }
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "fogon")) {
        kWorld.SetFogEnabled(true);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "fogoff")) {
        kWorld.SetFogEnabled(false);
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "dlighton")) {
        m_bDynamicLights = 1;
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "dlightoff")) {
        m_bDynamicLights = 0;
        return true;
    }
    if (BeginsWithKeyword(pcCommand, "BeautyShop")) {
        OpenBeautyShop();
        return true;
    }
    // The target frame's hit-point numbers come with that frame.
    if (BeginsWithKeyword(pcCommand, "showHP") || BeginsWithKeyword(pcCommand, "hideHP")) {
        return true;
    }
    return false;
}

bool GameFrameWork::ParsePrisonCommand(const char* pcCommand, std::uint32_t uiKind) {
    std::uint32_t uiLength = 0;
    const std::uint32_t uiTextId =
        uiKind == kPrisonKindImprison ? kPrisonImprisonText : kPrisonOrderText;
    if (pcCommand == nullptr || !MatchTextKeyword(uiTextId, pcCommand, uiLength)) {
        return false;
    }
    const char* pcText = pcCommand + uiLength;
    SkipBlanks(pcText);

    char acName[kPrisonWordSize];
    std::uint32_t uiCount = 0;
    CopyWord(pcText, acName, sizeof(acName), uiCount);
    pcText = PastWord(pcText);
    if (*pcText == '\0') {
        ShowPrisonMessage(kPrisonNameMissingText);
        return false;
    }

    SkipBlanks(pcText);
    char acNumber[kPrisonWordSize];
    CopyWord(pcText, acNumber, sizeof(acNumber), uiCount);
    pcText = PastWord(pcText);
    if (*pcText == '\0') {
        ShowPrisonMessage(kPrisonNumberMissingText);
        return false;
    }
    const std::int32_t iNumber = ReadInt(acNumber);
    if (uiKind == kPrisonKindImprison && iNumber == 0) {
        ShowPrisonMessage(kPrisonTermZeroText);
        return false;
    }

    SkipBlanks(pcText);
    char acThird[kPrisonWordSize];
    CopyWord(pcText, acThird, sizeof(acThird), uiCount);
    pcText = PastWord(pcText);
    if (*pcText == '\0') {
        ShowPrisonMessage(kPrisonReasonMissingText);
        return false;
    }

    // The rest begins with the blank that ends the third word.
    const Name16 kName(acName);
    const auto usNumber = static_cast<std::uint16_t>(iNumber);
    if (uiKind == kPrisonKindImprison) {
        SendPrisonRequest1(kName, usNumber, acThird, pcText);
    } else {
        SendPrisonRequest9(kName, usNumber, acThird, pcText);
    }
    return true;
}

void GameFrameWork::ShowPrisonMessage(std::uint32_t uiTextId) {
    KtMsgBoxWin::ShowModeless(kPrisonBoxKind, "%s", GetTextData(uiTextId));
}
