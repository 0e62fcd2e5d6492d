#pragma once

// The record of the current login: how the client was launched and which login server it
// uses. Only the launcher fields and the login-server setting that the command line fills are
// here so far; the world list, the server addresses, the selected character and the game clock
// join them with the login road.

#include <cstddef>
#include <cstdint>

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
    void SetLauncher(bool bLauncher) { m_bLauncher = bLauncher; }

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
};
