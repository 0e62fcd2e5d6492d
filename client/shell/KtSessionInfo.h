#pragma once

// The record of the current login: how the client was launched and which login server it
// uses. Only the launcher fields and the login-server setting that the command line fills are
// here so far; the world list, the server addresses, the selected character and the game clock
// join them with the login road.

#include <cstddef>
#include <cstdint>

// What the launcher hands over on the clipboard: the login server's address (128 bytes, the
// first 16 used) and port, and four further texts the client carries without using them.
struct KtLauncherHandOff {
    static constexpr std::size_t kAddressRoom = 128;
    static constexpr std::size_t kFieldSize = 2048;
    char m_acAddress[kAddressRoom] = {};
    std::uint32_t m_uiPort = 0;
    char m_aacFields[4][kFieldSize] = {};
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

    // ReadLauncherToken
    //   Takes the launcher token from the arguments: each "-vqm_token" followed by a non-empty
    //   value sets the launcher flag and the token (cut at its buffer) and skips the value. The
    //   first argument is the program's. False without the flag; otherwise the result of
    //   decoding the hand-off with the token as key. The token file beside the launcher is not
    //   read yet: it comes with the launcher's hand-off.
    bool ReadLauncherToken(KtLauncherHandOff& kOut, std::uint32_t uiArgCount,
                           const char* const* ppcArgs);

    // DecodeLauncherHandOff
    //   The launcher's clipboard hand-off decoded with pcToken as key into kOut. The clipboard
    //   reader and its cipher are not built yet, so nothing is decoded: false.
    bool DecodeLauncherHandOff(const char* pcToken, KtLauncherHandOff& kOut);
    void SetLauncher(bool bLauncher) { m_bLauncher = bLauncher; }

    // SetServerTime
    //   The server's time of day as it arrived at frame time fFrameTime: stored, with the
    //   server seconds ((hour x 60 + minute) x 60 + second), the arrival time and the time of
    //   game day (the server seconds).
    void SetServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                       float fFrameTime);

    // UpdateGameClock
    //   The running server seconds at frame time fFrameTime (seconds since the server's
    //   midnight on the client's frame clock); stores the time of game day and its hour,
    //   minute and second within the game day.
    float UpdateGameClock(float fFrameTime);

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

    bool m_bLauncher;
    char m_acLauncherToken[kTextSize];
    char m_acLoginHost[kTextSize];
    char m_acItemMallText[kTextSize];
    char m_acLoginServerAddress[kAddressSize + 1];
    std::uint32_t m_uiLoginServerPort;
    std::uint8_t m_ucServerHour;
    std::uint8_t m_ucServerMinute;
    std::uint8_t m_ucServerSecond;
    float m_fServerSeconds;
    float m_fArrivalTime;
    float m_fTimeOfGameDay;
    float m_fDayLength;
};
