// The chat line operations: every text a handler or command shows goes through one of them,
// with its line category, to the tabbed chat window (one entry for all its tabs, or its extra
// box) and the system-message window. Until those windows exist, the lines are kept in the
// framework's line record. Formatted lines are built in 256 bytes and never formatted again.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"

namespace {

using Window = GameFrameWork::ChatLineWindow;

// The named kinds' lines: the opening, the speaker's name, the closing, then the text, as
// "%s : %s", "[From %s] : %s", "[To %s] : %s" and "[%s] : %s".
struct LineForm {
    const char* m_pcOpen;
    const char* m_pcClose;
};
constexpr LineForm kNamedForm = {"", " : "};
constexpr LineForm kWhisperFromForm = {"[From ", "] : "};
constexpr LineForm kWhisperToForm = {"[To ", "] : "};
constexpr LineForm kShoutForm = {"[", "] : "};

// NamedLine
//   The form filled with the name and the text (null reads as empty), cut to the line buffer.
struct NamedLine {
    NamedLine(const LineForm& kForm, const Name16& kName, const char* pcText) {
        const std::string kName16 = kName.GetText();
        for (const char* pcPart :
             {kForm.m_pcOpen, kName16.c_str(), kForm.m_pcClose, pcText != nullptr ? pcText : ""}) {
            Append(pcPart);
        }
    }
    void Append(const char* pcPart) {
        const std::size_t uiRoom = sizeof(m_acText) - 1 - m_uiLength;
        const std::size_t uiPart = std::min(std::strlen(pcPart), uiRoom);
        std::memcpy(m_acText + m_uiLength, pcPart, uiPart);
        m_uiLength += uiPart;
        m_acText[m_uiLength] = '\0';
    }
    char m_acText[GameFrameWork::kChatLineSize] = {};
    std::size_t m_uiLength = 0;
};

} // namespace

void GameFrameWork::AddChatLine(ChatLineWindow eWindow, std::uint32_t uiCategory,
                                const char* pcText) {
    m_kChatLines.push_back({eWindow, uiCategory, pcText != nullptr ? pcText : ""});
    while (m_kChatLines.size() > kChatLineRecordSize) {
        m_kChatLines.pop_front();
    }
}

bool GameFrameWork::IsChatHidden() {
    return g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetAbKind337Count() > 0;
}

bool GameFrameWork::AreWhispersRefused() {
    return GetSystemOptionBlock().m_ucWisRej != 0;
}

void GameFrameWork::AddInfoMessage(const char* pcText) {
    AddChatLine(Window::SystemMessages, kChatInfo, pcText);
}

void GameFrameWork::AddNoticeMessage(const char* pcText) {
    AddChatLine(Window::TabbedExtra, kChatNotice, pcText);
    AddChatLine(Window::SystemMessages, kChatNotice, pcText);
}

void GameFrameWork::AddOwnChatLine(const char* pcLine) {
    if (IsChatHidden()) {
        return;
    }
    AddChatLine(Window::Tabbed, kChatOwn, pcLine);
    AddChatLine(Window::SystemMessages, kChatOwn, pcLine);
}

void GameFrameWork::AddOthersChatLine(const char* pcLine) {
    if (IsChatHidden()) {
        return;
    }
    AddChatLine(Window::Tabbed, kChatOthers, pcLine);
    AddChatLine(Window::SystemMessages, kChatOthers, pcLine);
}

void GameFrameWork::AddOwnFlaggedChatLine(const char* pcLine) {
    AddChatLine(Window::Tabbed, kChatFlagged, pcLine);
}

void GameFrameWork::AddOthersFlaggedChatLine(const char* pcLine) {
    AddChatLine(Window::Tabbed, kChatFlagged, pcLine);
}

void GameFrameWork::AddPartyChatLine(const Name16& kName, const char* pcText) {
    if (IsChatHidden()) {
        return;
    }
    const NamedLine kLine(kNamedForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatParty, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatParty, kLine.m_acText);
}

void GameFrameWork::AddGuildChatLine(const Name16& kName, const char* pcText) {
    if (IsChatHidden()) {
        return;
    }
    const NamedLine kLine(kNamedForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatGuild, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatGuild, kLine.m_acText);
}

void GameFrameWork::AddAcademyChatLine(const Name16& kName, const char* pcText) {
    if (IsChatHidden()) {
        return;
    }
    const NamedLine kLine(kNamedForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatAcademy, kLine.m_acText);
}

void GameFrameWork::AddWhisperFromLine(const Name16& kName, const char* pcText) {
    if (AreWhispersRefused() || IsChatHidden()) {
        return;
    }
    g_kLastWhisperPartner = kName;
    const NamedLine kLine(kWhisperFromForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatWhisper, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatWhisper, kLine.m_acText);
}

void GameFrameWork::AddWhisperToLine(const Name16& kName, const char* pcText) {
    if (AreWhispersRefused() || IsChatHidden()) {
        return;
    }
    g_kLastWhisperPartner = kName;
    const NamedLine kLine(kWhisperToForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatWhisper, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatWhisper, kLine.m_acText);
}

void GameFrameWork::AddFlaggedWhisperFromLine(const Name16& kName, const char* pcText) {
    if (AreWhispersRefused()) {
        return;
    }
    g_kLastWhisperPartner = kName;
    const NamedLine kLine(kWhisperFromForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatFlaggedWhisper, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatFlaggedWhisper, kLine.m_acText);
}

void GameFrameWork::AddShoutLine(const Name16& kName, const char* pcText) {
    if (IsChatHidden()) {
        return;
    }
    const NamedLine kLine(kShoutForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatShout, kLine.m_acText);
    AddChatLine(Window::SystemMessages, kChatShout, kLine.m_acText);
}

void GameFrameWork::AddShoutLineTabbed(const Name16& kName, const char* pcText) {
    const NamedLine kLine(kShoutForm, kName, pcText);
    AddChatLine(Window::Tabbed, kChatShoutTabbed, kLine.m_acText);
}
