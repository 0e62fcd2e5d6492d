#pragma once

// The account data the world manager sends back after each zone login: which of its six
// replies have arrived, whether each settings block was taken, the quick-slot flags, the
// prison state and the game option mirror. One instance for the whole program; the character
// select replies fill it, the zone login waits for the six arrivals and clears them, the game
// reads the rest.

#include <cstdint>

// AccountDataPart
//   The six account-data replies, in the order the zone login asks for them.
enum class AccountDataPart : std::uint8_t {
    QuickSlots,
    GameOptions,
    WindowLayout,
    KeyMapping,
    SystemOptions,
    PrisonState,
};

inline constexpr std::uint32_t kAccountDataPartCount = 6;

struct AccountDataState {
    // One arrival flag per AccountDataPart, set by its reply whatever the reply held.
    bool abArrived[kAccountDataPartCount] = {};
    // The quick-slot reply carried data that parsed.
    bool bQuickSlotDataPresent = false;
    // The quick-slot reply carried none for a low-level character: the game lays out defaults.
    bool bDefaultQuickSlots = false;
    // Each settings block replaced the client's copy.
    bool bGameOptionsAccepted = false;
    bool bWindowLayoutAccepted = false;
    bool bKeyMappingAccepted = false;
    bool bSystemOptionsAccepted = false;
    // The prison reply: in prison, and the minutes left (0 when not).
    bool bInPrison = false;
    std::uint32_t uiPrisonMinutes = 0;
    // Byte 7 of the accepted game option block.
    std::uint8_t ucGameOptionMirror = 0;
};

// GetAccountDataState
//   The program's one account-data state.
AccountDataState& GetAccountDataState();

// MarkAccountDataArrived
//   Sets the arrival flag of one reply.
void MarkAccountDataArrived(AccountDataPart ePart);

// HasAccountDataArrived
//   True once the reply has arrived since the last clearing.
bool HasAccountDataArrived(AccountDataPart ePart);

// AllAccountDataArrived
//   True when all six replies have arrived.
bool AllAccountDataArrived();

// ClearAccountDataArrivals
//   Clears the six arrival flags; the other state stays.
void ClearAccountDataArrivals();

// ResetAccountDataState
//   Puts the whole state back as at program start (tests and a new run).
void ResetAccountDataState();
