#include "client/shell/KtSessionInfo.h"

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
