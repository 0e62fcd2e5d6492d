/*
 * Holds the session state that the client shares through one global instance: server addresses,
 * world list, login notice, game clock and launcher token. Text setters go through CopyBounded, so
 * their buffers stay terminated, and the message setters unpack raw bytes into fixed fields.
 * SetServerTime anchors the clock to a frame time, and UpdateGameClock works out each later time
 * from that anchor. ReadLauncherToken chooses a token and passes it to DecodeLauncherHandOff,
 * which fills the caller's structure only after every check has passed.
 */
#include "client/shell/KtSessionInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "client/shell/LauncherHandOff.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

// CopyBounded
//   Copies at most uiSize - 1 characters of the text and terminates the buffer; null gives
//   the empty text.
void CopyBounded(char* pcBuffer, std::size_t uiSize, const char* pcText) {
    // uiSize must be at least 1, because uiSize - 1 would wrap at 0. The text must not overlap the
    // buffer, as memcpy does the copying.
    const std::size_t uiLength = pcText != nullptr ? strnlen(pcText, uiSize - 1) : 0;
    if (uiLength != 0) {
        std::memcpy(pcBuffer, pcText, uiLength);
    }
    pcBuffer[uiLength] = '\0';
}

// ParseDecimal
//   The value of the decimal digits at the start of the text, held at 0xFFFFFFFF; 0 for none.
std::uint32_t ParseDecimal(std::string_view kText) {
    std::uint64_t ulValue = 0;
    for (const char c : kText) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capping at each digit keeps the 64-bit product from overflowing however long the text
        // is. "4294967296" reaches 429496729 * 10 + 6 and is held at 4294967295, while "80a" gives
        // 80.
        ulValue = std::min<std::uint64_t>(ulValue * 10 + static_cast<std::uint64_t>(c - '0'),
                                          0xFFFFFFFFull);
    }
    return static_cast<std::uint32_t>(ulValue);
}

void LogHandOff(const char* pcReason) {
    OutputDebugStringA("launcher hand-off: ");
    OutputDebugStringA(pcReason);
    OutputDebugStringA("\n");
}

} // namespace

KtSessionInfo& KtSessionInfo::Get() {
    static KtSessionInfo s_kSession;
    return s_kSession;
}

KtSessionInfo::KtSessionInfo() {
    // The constructor body relies on Reset for the starting values, so a new member has to be
    // given its value there too.
    Reset();
}

void KtSessionInfo::Reset() {
    m_bKicked = false;
    m_bLauncher = false;
    m_acLauncherToken[0] = '\0';
    m_acLoginHost[0] = '\0';
    m_acItemMallText[0] = '\0';
    SetLoginServerAddress(kDefaultLoginServerAddress);
    m_uiLoginServerPort = kDefaultLoginServerPort;
    SetZoneServerAddress(nullptr);
    m_uiZoneServerPort = 0;
    m_uiWorldCount = 0;
    m_kWorlds.clear();
    m_usSelectedCharacter = kNoCharacter;
    m_usLoginNotice = 0;
    std::memset(m_aucLoginNotice, 0, sizeof(m_aucLoginNotice));
    m_ucServerHour = 0;
    m_ucServerMinute = 0;
    m_ucServerSecond = 0;
    m_fServerSeconds = 0.0f;
    m_fArrivalTime = 0.0f;
    m_fTimeOfGameDay = 0.0f;
    m_fDayLength = kDefaultDayLength;
    m_bClockOverride = false;
    m_fOverrideTime = 0.0f;
    m_fClockOffset = 0.0f;
    m_fClockBaseReading = 0.0f;
    m_fClockBaseTime = 0.0f;
    m_fPreviousBaseReading = 0.0f;
    m_fPreviousBaseTime = 0.0f;
    m_fPreviousDayLength = kDefaultDayLength;
    SetTokenFile(nullptr);
    SetAdminNotice(nullptr);
}

// Call this before SetClockBase or a change of the day length; afterwards the old values are gone
// and the previous set would equal the current one.
void KtSessionInfo::KeepClockBase() {
    m_fPreviousBaseReading = m_fClockBaseReading;
    m_fPreviousBaseTime = m_fClockBaseTime;
    m_fPreviousDayLength = m_fDayLength;
}

void KtSessionInfo::SetClockBase(float fReading, float fFrameTime) {
    m_fClockBaseReading = fReading;
    m_fClockBaseTime = fFrameTime;
}

void KtSessionInfo::SetTokenFile(const char* pcPath) {
    m_kTokenFile = pcPath != nullptr && pcPath[0] != '\0' ? pcPath : kDefaultTokenFile;
}

void KtSessionInfo::SetAdminNotice(const char* pcText) {
    m_kAdminNotice = pcText != nullptr && pcText[0] != '\0' ? pcText : kDefaultAdminNotice;
}

void KtSessionInfo::SetZoneServerAddress(const char* pcText) {
    // CopyBounded writes nothing past the terminator, so clearing first removes the tail of a
    // longer earlier address.
    std::memset(m_acZoneServerAddress, 0, sizeof(m_acZoneServerAddress));
    CopyBounded(m_acZoneServerAddress, sizeof(m_acZoneServerAddress), pcText);
}

bool KtSessionInfo::SetWorldList(const std::uint8_t* pucBody, std::size_t uiLength) {
    m_kWorlds.clear();
    m_uiWorldCount = 0;
    if (pucBody == nullptr || uiLength == 0) {
        // A null body is a failure, but an empty one counts as a valid list of no worlds.
        return pucBody != nullptr;
    }
    const std::size_t uiCount = pucBody[0];
    // The first byte is the announced count, and only whole entries behind it are taken. With a
    // count of 3 and two and a half entries present, two worlds are kept and the result is false.
    // Bytes beyond the announced entries are ignored.
    const std::size_t uiArrived = std::min(uiCount, (uiLength - 1) / kWorldEntrySize);
    m_kWorlds.resize(uiArrived);
    for (std::size_t i = 0; i < uiArrived; i++) {
        const std::uint8_t* pucEntry = pucBody + 1 + i * kWorldEntrySize;
        KtWorldEntry& kWorld = m_kWorlds[i];
        kWorld.m_ucNumber = pucEntry[0];
        std::memcpy(kWorld.m_acName, pucEntry + 1, KtWorldEntry::kNameSize);
        // The name fills its field in the message without needing a terminator, so one is added in
        // the extra byte.
        kWorld.m_acName[KtWorldEntry::kNameSize] = '\0';
        kWorld.m_ucStatus = pucEntry[1 + KtWorldEntry::kNameSize];
    }
    m_uiWorldCount = static_cast<std::uint32_t>(uiArrived);
    return uiArrived == uiCount;
}

const KtWorldEntry* KtSessionInfo::GetWorld(std::uint32_t uiIndex) const {
    // The pointer refers into the list itself and is no longer valid after the next SetWorldList
    // or Reset.
    return uiIndex < m_kWorlds.size() ? &m_kWorlds[uiIndex] : nullptr;
}

void KtSessionInfo::SetLoginNotice(const std::uint8_t* pucValue) {
    if (pucValue == nullptr) {
        return;
    }
    // No length is passed, so the caller must supply two bytes plus the full size of
    // m_aucLoginNotice. A null value keeps the earlier notice.
    m_usLoginNotice = LittleEndian::LoadU16(pucValue);
    std::memcpy(m_aucLoginNotice, pucValue + 2, sizeof(m_aucLoginNotice));
}

void KtSessionInfo::SetServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                                  float fFrameTime) {
    m_ucServerHour = ucHour;
    m_ucServerMinute = ucMinute;
    m_ucServerSecond = ucSecond;
    // 13:30:15 becomes (13 * 60 + 30) * 60 + 15 = 48615. This value and the arrival time remain
    // the anchor, while UpdateGameClock overwrites the hour, minute and second.
    m_fServerSeconds = static_cast<float>((ucHour * 60 + ucMinute) * 60 + ucSecond);
    m_fArrivalTime = fFrameTime;
    m_fTimeOfGameDay = m_fServerSeconds;
}

float KtSessionInfo::UpdateGameClock(float fFrameTime) {
    // An anchor of 48615 that arrived at frame time 100 gives 48675 at frame time 160 with no
    // offset. This is also the return value, so callers get it without the override and not
    // reduced to one day.
    const float fSeconds = fFrameTime - m_fArrivalTime + m_fServerSeconds + m_fClockOffset;
    const float fDaySeconds = m_bClockOverride ? m_fOverrideTime : fSeconds;
    // A day length of zero or less would divide by zero, and one without bounds or a time
    // beyond them has no place in a day: the game day then stands still.
    if (m_fDayLength > 0.0f && std::isfinite(m_fDayLength) && std::isfinite(fDaySeconds)) {
        // Rounding down also brings negative times into the day: with a day of 86,400 s, -10 gives
        // -1 days and a time of 86,390.
        const float fDays = std::floor(fDaySeconds / m_fDayLength);
        m_fTimeOfGameDay = fDaySeconds - fDays * m_fDayLength;
    }
    const float fHour = std::floor(m_fTimeOfGameDay / 3600.0f);
    const float fMinute = std::floor((m_fTimeOfGameDay - fHour * 3600.0f) / 60.0f);
    const float fSecond = std::floor(m_fTimeOfGameDay - fHour * 3600.0f - fMinute * 60.0f);
    // Converting a float outside the range of the byte type is undefined, hence the clamps. A day
    // longer than 256 hours shows hour 255 from there on.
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
    if (const std::unique_ptr<PlatformFile> spFile =
            PlatformFile::Open(m_kTokenFile.c_str(), "rt")) {
        char acLine[kTokenFileLength + 1] = {};
        if (spFile->GetLine(acLine, sizeof(acLine))) {
            SetLauncherToken(acLine);
        }
    }
    // The command line comes after the file, so its token replaces the one just read, and the last
    // non-empty value wins. Only the command line sets m_bLauncher: a token from the file alone is
    // stored but not decoded unless an earlier call already set the flag.
    for (std::uint32_t i = 1; ppcArgs != nullptr && i < uiArgCount; i++) {
        if (ppcArgs[i] == nullptr || std::strcmp(ppcArgs[i], "-vqm_token") != 0) {
            continue;
        }
        const char* pcValue = i + 1 < uiArgCount ? ppcArgs[i + 1] : nullptr;
        if (pcValue != nullptr && pcValue[0] != '\0') {
            m_bLauncher = true;
            SetLauncherToken(pcValue);
            // Skips the value, so that it is not examined as a switch itself.
            i++;
        }
    }
    if (!m_bLauncher) {
        return false;
    }
    return DecodeLauncherHandOff(m_acLauncherToken, kOut);
}

bool KtSessionInfo::DecodeLauncherHandOff(const char* pcToken, KtLauncherHandOff& kOut) {
    const std::unique_ptr<char[]> spText(new (std::nothrow) char[kHandOffTextSize]);
    if (spText == nullptr ||
        !ReadLauncherClipboard(spText.get(), kHandOffTextSize, pcToken, true)) {
        return false;
    }
    const std::string_view kText = spText.get();
    if (kText.empty()) {
        LogHandOff("the decoded text is empty");
        return false;
    }
    constexpr std::size_t kMaxFields = 6;
    std::array<std::string_view, kMaxFields> akFields;
    std::size_t uiFields = 0;
    // Empty fields are kept and anything after a sixth field is dropped. "ADDR,80,a,,b" gives five
    // fields, the fourth empty. The views point into spText, so they are usable only while its
    // contents last.
    for (std::size_t uiAt = 0; uiFields < kMaxFields;) {
        const std::size_t uiEnd = std::min(kText.find(',', uiAt), kText.size());
        akFields[uiFields++] = kText.substr(uiAt, uiEnd - uiAt);
        if (uiEnd == kText.size()) {
            break;
        }
        uiAt = uiEnd + 1;
    }
    bool bGood = true;
    if (uiFields < 5) {
        LogHandOff("the decoded text has fewer than five fields");
        bGood = false;
    }
    for (std::size_t i = 0; bGood && i < uiFields; i++) {
        // A field as long as kFieldSize would leave no room for the terminator that the zeroed
        // destination provides.
        if (akFields[i].size() >= KtLauncherHandOff::kFieldSize) {
            LogHandOff("a field is longer than 2,047 characters");
            bGood = false;
        }
    }
    // The check needs terminated text, whereas the view is followed by a comma, so the address is
    // copied into a string.
    const std::string kAddress(akFields[0]);
    if (bGood && (kAddress.size() > kAddressSize || !IsDottedDecimalAddress(kAddress.c_str()))) {
        LogHandOff("the address is not a dotted-decimal IPv4 address");
        bGood = false;
    }
    if (bGood) {
        std::memset(kOut.m_acAddress, 0, sizeof(kOut.m_acAddress));
        kAddress.copy(kOut.m_acAddress, kAddress.size());
        kOut.m_uiPort = ParseDecimal(akFields[1]);
        for (std::size_t i = 0; i < 4; i++) {
            // Fields 2 to 5 go to slots 0 to 3. A missing sixth field leaves slot 3 empty, as the
            // example above does.
            const std::string_view kField = 2 + i < uiFields ? akFields[2 + i] : std::string_view();
            std::memset(kOut.m_aacFields[i], 0, KtLauncherHandOff::kFieldSize);
            if (!kField.empty()) {
                std::memcpy(kOut.m_aacFields[i], kField.data(), kField.size());
            }
        }
    }
    // The views are not read after this point, so the decoded text can be cleared. Failed field
    // checks only clear bGood, so they reach this line too.
    std::memset(spText.get(), 0, kHandOffTextSize);
    return bGood;
}
