#pragma once

// The test server's accounts, worlds and login values, read from a small text file (the
// format is described at the top of tools/testserver/accounts.txt). Characters created,
// deleted and renamed during a run (by the login road's handlers) change only this in-memory
// copy.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/MainCharZoneData.h"
#include "tools/testserver/road/MonsterAnswers.h"

// One item a character owns: where it lies (storage type 0-63, slot index 0-1023), its id and
// the class data the client reads for its class, as the zone login's item list sends it.
struct TestItem {
    std::uint8_t ucStorage = 0;
    std::uint16_t usIndex = 0;
    std::uint16_t usItemId = 0xFFFF;
    std::vector<std::uint8_t> kData; // at most 255 bytes
};

// One character of an account as the character list shows it.
struct TestCharacter {
    std::uint32_t uiCharNo = 0; // unique in the run; 0: given one when the character is added
    std::uint8_t ucSlot = 0;    // 0 to 4
    std::string kName;          // at most 16 characters
    std::uint16_t usLevel = 1;
    std::array<std::uint8_t, 4> aucAppearance{}; // class and gender, hair, hair colour, face
    std::string kMap;                            // at most 12 characters
    bool bRenameRequired = false;
    bool bSecondRename = false;
    // Not 0: the select (4/1) or the delete (5/7) of the character is refused with this code.
    std::uint16_t usSelectRefusal = 0;
    std::uint16_t usDeleteRefusal = 0;
    // Not 0: the forced rename (45/9) of the character is answered with this result and
    // changes nothing.
    std::uint16_t usForcedRenameResult = 0;
    // The items the zone login sends, in the data file's order (at most 255).
    std::vector<TestItem> kItems;
};

// One coupon tier of the hair shop's price table: the coupon item and how many are held.
struct TestCoupon {
    std::uint16_t usItemId = 0xFFFF;
    std::uint16_t usCount = 0;
};

// One account: found by its launcher token, named by its account name.
struct TestAccount {
    std::string kToken; // at most 64 characters
    std::string kName;  // at most 18 characters
    std::vector<TestCharacter> kCharacters;
    std::array<TestCoupon, 6> akCoupons{};
    // Not 0: the world manager refuses the account's world login (3/21) with this code.
    std::uint16_t usWorldLoginRefusal = 0;
    // The codes with which the account's next hair-shop purchases (4/120) are answered in
    // turn, changing nothing; each is used once.
    std::vector<std::uint16_t> kPurchaseRefusals;
    // The codes with which the account's next create requests (5/1) are refused, one each in
    // turn; the requests after them are handled as usual.
    std::vector<std::uint16_t> kCreateRefusals;
    // The length of the zone login's main-character message (4/73) the account's characters
    // get: its layout's own, or another one a test asks for.
    std::size_t uiMainCharDataSize = MainCharZoneData::kSize;
    // An administrator: its "&adminlevel" chat line is answered with the staff notice alone.
    bool bAdministrator = false;
};

// One world of the world list.
struct TestWorld {
    std::uint8_t ucNumber = 0;
    std::string kName; // at most 16 characters
    std::uint8_t ucStatus = 6;
    bool bFull = false;
};

// Where a character arrives on a map.
struct TestArrivalPoint {
    std::string kMap; // at most 12 characters
    float fX = 0.0f;
    float fY = 0.0f;
    float fZ = 0.0f;
};

class TestAccounts {
public:
    static constexpr std::size_t MAX_CHARACTERS = 5;
    static constexpr std::size_t TOKEN_LENGTH = 64;
    static constexpr std::size_t ACCOUNT_NAME_LENGTH = 18;
    static constexpr std::size_t CHARACTER_NAME_LENGTH = 16;
    static constexpr std::size_t WORLD_NAME_LENGTH = 16;
    static constexpr std::size_t MAP_NAME_LENGTH = 12;
    static constexpr std::size_t CLIENT_KEY_LENGTH = 28;
    static constexpr std::size_t MAX_ITEMS = 255;
    static constexpr std::size_t MAX_ITEM_DATA = 255;

    // Parse
    //   Reads the whole text into a fresh model; false with "line N: reason" in kError for the
    //   first bad line (the model is then left empty).
    bool Parse(std::string_view kText, std::string& kError);

    // Load
    //   Parse of the file at kPath; false with a reason when it cannot be read or parsed.
    bool Load(const std::string& kPath, std::string& kError);

    // FindByToken
    //   The account with this launcher token, or null.
    TestAccount* FindByToken(std::string_view kToken);

    // FindByName
    //   The account with this account name, or null.
    TestAccount* FindByName(std::string_view kName);

    // FindWorld
    //   The world with this number, or null.
    const TestWorld* FindWorld(std::uint8_t ucNumber) const;

    // FindCharacter
    //   The account's character in slot ucSlot, or null.
    static TestCharacter* FindCharacter(TestAccount& kAccount, std::uint8_t ucSlot);

    // IsNameTaken
    //   True when any character of any account has this name (case-sensitive, as the fixed
    //   16-byte fields compare).
    bool IsNameTaken(std::string_view kName) const;

    // CreateCharacter
    //   Adds the character to the account (numbered NextCharNo when its number is 0); false
    //   when its slot is taken or above 4, the account is full, or the name is empty, too long
    //   or taken.
    bool CreateCharacter(TestAccount& kAccount, const TestCharacter& kCharacter);

    // NextCharNo
    //   One above the highest character number of any account (1 when there is none).
    std::uint32_t NextCharNo() const;

    // FindArrival
    //   The arrival point of a map, or null.
    const TestArrivalPoint* FindArrival(std::string_view kMap) const;

    const std::vector<TestAccount>& GetAccounts() const { return m_kAccounts; }
    const std::vector<TestWorld>& GetWorlds() const { return m_kWorlds; }
    const std::vector<TestArrivalPoint>& GetArrivals() const { return m_kArrivals; }
    const std::vector<TestMonster>& GetMonsters() const { return m_kMonsters; }

    // GetVersionStamp
    //   The five-byte version stamp the login server accepts (u16 little-endian, three bytes).
    const std::array<std::uint8_t, 5>& GetVersionStamp() const { return m_aucVersion; }

    // GetClientKey
    //   The client version key the login server accepts.
    const std::string& GetClientKey() const { return m_kClientKey; }

private:
    // ParseLine
    //   One line of the accounts file (its comment cut off) into the model, by its first
    //   word; false with the reason for a bad line or an unknown key.
    bool ParseLine(std::string_view kLine, std::string& kReason);

    // ParseVersion, ParseClientKey
    //   A "version U16 BYTE BYTE BYTE" line, and a "clientkey HEX28" line (kWords with the
    //   key); false with the reason.
    bool ParseVersion(const std::vector<std::string_view>& kWords, std::string& kReason);
    bool ParseClientKey(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseWorld, ParseArrival
    //   A "world NUMBER NAME STATUS FULL" line, and an "arrival MAP X Y Z" line; false with
    //   the reason (a world's number may come once).
    bool ParseWorld(const std::vector<std::string_view>& kWords, std::string& kReason);
    bool ParseArrival(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseAccount, ParseCharacter
    //   An "account TOKEN NAME" line, and a "character SLOT NAME LEVEL LOOK MAP RENAME
    //   SECOND" line for the account read last; false with the reason.
    bool ParseAccount(const std::vector<std::string_view>& kWords, std::string& kReason);
    bool ParseCharacter(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseRefusal
    //   A "refusal SLOT SELECT DELETE" line for a character of the account read last; false
    //   with the reason.
    bool ParseRefusal(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseAccountRefusal
    //   A "worldrefusal CODE", "createrefusal CODE ..." or "purchaserefusal CODE" line for the
    //   account read last; false with the reason.
    bool ParseAccountRefusal(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseMainCharDataSize
    //   A "mainchardata LENGTH" line (0-255) for the account read last; false with the reason.
    bool ParseMainCharDataSize(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseMonster
    //   A "monster HANDLE MOBID X Y HP DAMAGE DROP" line (a handle once, HP and damage above 0);
    //   false with the reason.
    bool ParseMonster(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseAdministrator
    //   An "administrator" line (no further words) for the account read last; false with the
    //   reason.
    bool ParseAdministrator(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseCoupon
    //   A "coupon TIER ITEM COUNT" line for the account read last; false with the reason.
    bool ParseCoupon(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseRefusalCodes
    //   The codes of a "KEY CODE" line (bSeveral: "KEY CODE ..."), each 1-65535, into kCodes;
    //   false with a reason naming the key when malformed or before any account.
    bool ParseRefusalCodes(const std::vector<std::string_view>& kWords, bool bSeveral,
                           std::vector<std::uint16_t>& kCodes, std::string& kReason);

    // ParseForcedRename
    //   A "forcedrename SLOT RESULT" line (kWords with the key); false with the reason.
    bool ParseForcedRename(const std::vector<std::string_view>& kWords, std::string& kReason);

    // ParseItem
    //   An "item SLOT STORAGE INDEX ID DATA" line for a character of the account read last;
    //   false with the reason.
    bool ParseItem(const std::vector<std::string_view>& kWords, std::string& kReason);

    // FindLastAccountCharacter
    //   The character in the slot of the account read last; null when there is none.
    TestCharacter* FindLastAccountCharacter(unsigned long uiSlot);

    std::vector<TestAccount> m_kAccounts;
    std::vector<TestWorld> m_kWorlds;
    std::vector<TestArrivalPoint> m_kArrivals;
    std::vector<TestMonster> m_kMonsters;
    std::array<std::uint8_t, 5> m_aucVersion{0xD6, 0x07, 4, 27, 0}; // 2006, 4, 27, 0
    std::string m_kClientKey;
};
