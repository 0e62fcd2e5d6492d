#include "client/shell/KtSessionInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// CopyBounded
//   Copies at most uiSize - 1 characters of the text and terminates the buffer; null gives
//   the empty text.
void CopyBounded(char* pcBuffer, std::size_t uiSize, const char* pcText) {
    const std::size_t uiLength = pcText != nullptr ? strnlen(pcText, uiSize - 1) : 0;
    if (uiLength != 0) {
        std::memcpy(pcBuffer, pcText, uiLength);
    }
    pcBuffer[uiLength] = '\0';
}

} // namespace

KtSessionInfo& KtSessionInfo::Get() {
    static KtSessionInfo s_kSession;
    return s_kSession;
}

KtSessionInfo::KtSessionInfo() {
    Reset();
}

void KtSessionInfo::Reset() {
    m_bLauncher = false;
    m_acLauncherToken[0] = '\0';
    m_acLoginHost[0] = '\0';
    m_acItemMallText[0] = '\0';
    SetLoginServerAddress(kDefaultLoginServerAddress);
    m_uiLoginServerPort = kDefaultLoginServerPort;
    m_ucServerHour = 0;
    m_ucServerMinute = 0;
    m_ucServerSecond = 0;
    m_fServerSeconds = 0.0f;
    m_fArrivalTime = 0.0f;
    m_fTimeOfGameDay = 0.0f;
    m_fDayLength = kDefaultDayLength;
}

void KtSessionInfo::SetServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                                  float fFrameTime) {
    m_ucServerHour = ucHour;
    m_ucServerMinute = ucMinute;
    m_ucServerSecond = ucSecond;
    m_fServerSeconds = static_cast<float>((ucHour * 60 + ucMinute) * 60 + ucSecond);
    m_fArrivalTime = fFrameTime;
    m_fTimeOfGameDay = m_fServerSeconds;
}

float KtSessionInfo::UpdateGameClock(float fFrameTime) {
    const float fSeconds = fFrameTime - m_fArrivalTime + m_fServerSeconds;
    // A day length of zero or less would divide by zero: the game day then stands still.
    if (m_fDayLength > 0.0f) {
        const float fDays = std::floor(fSeconds / m_fDayLength);
        m_fTimeOfGameDay = fSeconds - fDays * m_fDayLength;
    }
    const float fHour = std::floor(m_fTimeOfGameDay / 3600.0f);
    const float fMinute = std::floor((m_fTimeOfGameDay - fHour * 3600.0f) / 60.0f);
    const float fSecond = std::floor(m_fTimeOfGameDay - fHour * 3600.0f - fMinute * 60.0f);
    m_ucServerHour = static_cast<std::uint8_t>(std::clamp(fHour, 0.0f, 255.0f));
    m_ucServerMinute = static_cast<std::uint8_t>(std::clamp(fMinute, 0.0f, 59.0f));
    m_ucServerSecond = static_cast<std::uint8_t>(std::clamp(fSecond, 0.0f, 59.0f));
    return fSeconds;
}

void KtSessionInfo::SetLauncherToken(const char* pcText) {
    CopyBounded(m_acLauncherToken, kTextSize, pcText);
}

void KtSessionInfo::SetLoginHost(const char* pcText) {
    CopyBounded(m_acLoginHost, kTextSize, pcText);
}

void KtSessionInfo::SetItemMallText(const char* pcText) {
    CopyBounded(m_acItemMallText, kTextSize, pcText);
}

void KtSessionInfo::SetLoginServerAddress(const char* pcText) {
    std::memset(m_acLoginServerAddress, 0, sizeof(m_acLoginServerAddress));
    CopyBounded(m_acLoginServerAddress, sizeof(m_acLoginServerAddress), pcText);
}

bool KtSessionInfo::ReadLauncherToken(KtLauncherHandOff& kOut, std::uint32_t uiArgCount,
                                      const char* const* ppcArgs) {
    for (std::uint32_t i = 1; ppcArgs != nullptr && i < uiArgCount; i++) {
        if (ppcArgs[i] == nullptr || std::strcmp(ppcArgs[i], "-vqm_token") != 0) {
            continue;
        }
        const char* pcValue = i + 1 < uiArgCount ? ppcArgs[i + 1] : nullptr;
        if (pcValue != nullptr && pcValue[0] != '\0') {
            m_bLauncher = true;
            SetLauncherToken(pcValue);
            i++;
        }
    }
    if (!m_bLauncher) {
        return false;
    }
    return DecodeLauncherHandOff(m_acLauncherToken, kOut);
}

bool KtSessionInfo::DecodeLauncherHandOff(const char* /*pcToken*/, KtLauncherHandOff& /*kOut*/) {
    return false;
}
