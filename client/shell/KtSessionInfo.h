#pragma once

// The record of the current login: how the client was launched (the launcher token and flag),
// which login server it uses, the world list the login server sent, the zone server's address,
// the selected character, and the server's time of day with the game clock run from it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the launcher hands over on the clipboard: the login server's address (128 bytes, the
// first 16 used) and port, and four further texts the client carries without using them.
struct KtLauncherHandOff {
    static constexpr std::size_t kAddressRoom = 128;
    static constexpr std::size_t kFieldSize = 2048;
    char m_acAddress[kAddressRoom] = {};
    std::uint32_t m_uiPort = 0;
    char m_aacFields[4][kFieldSize] = {};
};

// One world of the login server's list: its name (zero-padded, kept terminated), the number
// the world-select request sends back, and its status.
struct KtWorldEntry {
    static constexpr std::size_t kNameSize = 16;
    char m_acName[kNameSize + 1] = {};
    std::uint8_t m_ucNumber = 0;
    std::uint8_t m_ucStatus = 0;
};

class KtSessionInfo {
public:
    // The room of each of the three long text buffers, terminator included.
    static constexpr std::size_t kTextSize = 20480;
    // The characters of a dotted-decimal IPv4 address field.
    static constexpr std::size_t kAddressSize = 16;
    // The built-in login server and its port.
    static constexpr const char* kDefaultLoginServerAddress = "127.0.0.1";
    static constexpr std::uint32_t kDefaultLoginServerPort = 9010;
    // The file whose first line is the launcher token, in the client folder unless changed.
    static constexpr const char* kDefaultTokenFile = "Token.txt";
    // The server notice that names an administrator, unless changed.
    static constexpr const char* kDefaultAdminNotice = "Staff grade at 900";
    // The most characters of the token taken from the token file.
    static constexpr std::size_t kTokenFileLength = 64;
    // The bytes of one world entry in the world list message.
    static constexpr std::size_t kWorldEntrySize = 18;
    // The room of the decoded hand-off text, terminator included.
    static constexpr std::size_t kHandOffTextSize = 20479;
    // No selected character.
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    // Get
    //   The one record, built before start-up with the initial values.
    static KtSessionInfo& Get();

    // Reset
    //   Every field back to its initial value.
    void Reset();

    // SetLauncherToken / SetLoginHost / SetItemMallText
    //   Copy the text into its buffer, cut at 20,479 characters; null empties it.
    void SetLauncherToken(const char* pcText);
    void SetLoginHost(const char* pcText);
    void SetItemMallText(const char* pcText);

    // SetLoginServerAddress
    //   Clears the address and copies at most its first 16 characters into it.
    void SetLoginServerAddress(const char* pcText);

    void SetLoginServerPort(std::uint32_t uiPort) { m_uiLoginServerPort = uiPort; }

    // SetTokenFile / GetTokenFile
    //   The path of the token file (through the client path mapping); null or empty puts back
    //   "Token.txt" in the client folder.
    void SetTokenFile(const char* pcPath);
    const char* GetTokenFile() const { return m_kTokenFile.c_str(); }

    // SetAdminNotice / GetAdminNotice
    //   The whole notice text that answers this client's administrator query for an
    //   administrator; null or empty puts back kDefaultAdminNotice.
    void SetAdminNotice(const char* pcText);
    const char* GetAdminNotice() const { return m_kAdminNotice.c_str(); }

    // ReadLauncherToken
    //   Takes the launcher token: first at most 64 characters of the token file's first line
    //   (text mode; a line feed that fits stays) when the file can be read, then from the
    //   arguments: each "-vqm_token" followed by a non-empty value sets the launcher flag and
    //   the token (cut at its buffer) and skips the value. The first argument is the
    //   program's. False without the flag; otherwise the result of decoding the hand-off with
    //   the token as key into kOut.
    bool ReadLauncherToken(KtLauncherHandOff& kOut, std::uint32_t uiArgCount,
                           const char* const* ppcArgs);

    // DecodeLauncherHandOff
    //   Reads the launcher's clipboard hand-off with pcToken as key (emptying it) and splits it
    //   at ',' into at most six fields: the login server's address (dotted-decimal IPv4, at
    //   most 16 characters), its port (decimal) and four texts (the sixth may be missing).
    //   True with kOut filled; false (with a logged reason, kOut unchanged) when the clipboard
    //   read fails, the text is empty, has fewer than five fields, a field over 2,047
    //   characters or a bad address.
    bool DecodeLauncherHandOff(const char* pcToken, KtLauncherHandOff& kOut);
    void SetLauncher(bool bLauncher) { m_bLauncher = bLauncher; }

    // SetKicked / IsKicked
    //   The flag the duplicate-login notice sets and the account framework reads and clears.
    void SetKicked(bool bKicked) { m_bKicked = bKicked; }
    bool IsKicked() const { return m_bKicked; }

    // SetZoneServerAddress
    //   Clears the zone server's address and copies at most its first 16 characters into it.
    void SetZoneServerAddress(const char* pcText);
    void SetZoneServerPort(std::uint32_t uiPort) { m_uiZoneServerPort = uiPort; }
    // The address is terminated also when all 16 characters are used.
    const char* GetZoneServerAddress() const { return m_acZoneServerAddress; }
    std::uint32_t GetZoneServerPort() const { return m_uiZoneServerPort; }

    // SetWorldList
    //   Replaces the world list by the one of the message body (count u8, then count entries
    //   of number u8, name 16 bytes, status u8). A body shorter than its count keeps the whole
    //   entries that arrived: false then, true when every entry was there. An empty body or
    //   count 0 leaves the list empty.
    bool SetWorldList(const std::uint8_t* pucBody, std::size_t uiLength);

    // GetWorldCount / GetWorld
    //   The entries of the world list; GetWorld answers null past the end.
    std::uint32_t GetWorldCount() const { return m_uiWorldCount; }
    const KtWorldEntry* GetWorld(std::uint32_t uiIndex) const;

    // SetSelectedCharacterHandle / GetSelectedCharacterHandle
    //   The character the zone login uses; 0xFFFF for none.
    void SetSelectedCharacterHandle(std::uint16_t usHandle) { m_usSelectedCharacter = usHandle; }
    std::uint16_t GetSelectedCharacterHandle() const { return m_usSelectedCharacter; }

    // SetLoginNotice
    //   Stores the login server's five-byte version stamp: a u16 (little-endian), then three
    //   bytes.
    void SetLoginNotice(const std::uint8_t* pucValue);
    std::uint16_t GetLoginNoticeWord() const { return m_usLoginNotice; }
    const std::uint8_t* GetLoginNoticeBytes() const { return m_aucLoginNotice; }

    // SetServerTime
    //   The server's time of day as it arrived at frame time fFrameTime: stored, with the
    //   server seconds ((hour x 60 + minute) x 60 + second), the arrival time and the time of
    //   game day (the server seconds).
    void SetServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                       float fFrameTime);

    // UpdateGameClock
    //   The game-clock reading at frame time fFrameTime: the running server seconds (seconds
    //   since the server's midnight on the client's frame clock) plus the clock offset. Stores
    //   the time of game day (the override time instead while the override is on), each within
    //   the game day, and its hour, minute and second.
    float UpdateGameClock(float fFrameTime);

    // SetClockOverride / IsClockOverride / SetOverrideTime / GetOverrideTime
    //   While the override is on, the time of game day stands at the override time (seconds
    //   into the game day); off and 0 unless changed.
    void SetClockOverride(bool bOn) { m_bClockOverride = bOn; }
    bool IsClockOverride() const { return m_bClockOverride; }
    void SetOverrideTime(float fSeconds) { m_fOverrideTime = fSeconds; }
    float GetOverrideTime() const { return m_fOverrideTime; }

    // SetClockOffset / GetClockOffset
    //   The seconds added to every reading, so that a switch of the clock leaves no jump; 0
    //   unless changed.
    void SetClockOffset(float fSeconds) { m_fClockOffset = fSeconds; }
    float GetClockOffset() const { return m_fClockOffset; }

    // KeepClockBase / SetClockBase
    //   The clock base (a reading and the frame time it was taken at) and the day length
    //   kept as the previous ones; a new clock base. All 0 (the previous day length the
    //   default) unless changed.
    void KeepClockBase();
    void SetClockBase(float fReading, float fFrameTime);
    float GetClockBaseReading() const { return m_fClockBaseReading; }
    float GetClockBaseTime() const { return m_fClockBaseTime; }
    float GetPreviousClockBaseReading() const { return m_fPreviousBaseReading; }
    float GetPreviousClockBaseTime() const { return m_fPreviousBaseTime; }
    float GetPreviousDayLength() const { return m_fPreviousDayLength; }

    // SetDayLength / GetDayLength
    //   The seconds of one game day, 14,400 (four hours) unless changed.
    void SetDayLength(float fSeconds) { m_fDayLength = fSeconds; }
    float GetDayLength() const { return m_fDayLength; }

    std::uint8_t GetServerHour() const { return m_ucServerHour; }
    std::uint8_t GetServerMinute() const { return m_ucServerMinute; }
    std::uint8_t GetServerSecond() const { return m_ucServerSecond; }
    float GetServerSeconds() const { return m_fServerSeconds; }
    float GetArrivalTime() const { return m_fArrivalTime; }
    float GetTimeOfGameDay() const { return m_fTimeOfGameDay; }

    // The length of a game day unless changed.
    static constexpr float kDefaultDayLength = 14400.0f;

    bool IsLauncher() const { return m_bLauncher; }
    const char* GetLauncherToken() const { return m_acLauncherToken; }
    const char* GetLoginHost() const { return m_acLoginHost; }
    const char* GetItemMallText() const { return m_acItemMallText; }
    // The address is terminated also when all 16 characters are used.
    const char* GetLoginServerAddress() const { return m_acLoginServerAddress; }
    std::uint32_t GetLoginServerPort() const { return m_uiLoginServerPort; }

private:
    KtSessionInfo();

    bool m_bKicked;
    bool m_bLauncher;
    char m_acLauncherToken[kTextSize];
    char m_acLoginHost[kTextSize];
    char m_acItemMallText[kTextSize];
    char m_acLoginServerAddress[kAddressSize + 1];
    std::uint32_t m_uiLoginServerPort;
    char m_acZoneServerAddress[kAddressSize + 1];
    std::uint32_t m_uiZoneServerPort;
    std::uint32_t m_uiWorldCount;
    std::uint16_t m_usSelectedCharacter;
    std::uint16_t m_usLoginNotice;
    std::uint8_t m_aucLoginNotice[3];
    std::uint8_t m_ucServerHour;
    std::uint8_t m_ucServerMinute;
    std::uint8_t m_ucServerSecond;
    float m_fServerSeconds;
    float m_fArrivalTime;
    float m_fTimeOfGameDay;
    float m_fDayLength;
    bool m_bClockOverride;
    float m_fOverrideTime;
    float m_fClockOffset;
    float m_fClockBaseReading;
    float m_fClockBaseTime;
    float m_fPreviousBaseReading;
    float m_fPreviousBaseTime;
    float m_fPreviousDayLength;
    std::vector<KtWorldEntry> m_kWorlds;
    std::string m_kTokenFile;
    std::string m_kAdminNotice;
};
