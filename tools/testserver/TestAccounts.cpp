/*
 * Turns the text of an accounts file into the in-memory model that the test server looks things up
 * in. Load reads the file and hands its text to Parse, which cuts it into lines; ParseLine splits
 * a line into words and picks the method for its first word. Lines that describe characters,
 * coupons, refusals and the like apply to the account read last, so their order in the text
 * matters. Each parse method checks its words before it changes the model, and a failure at any
 * line empties the whole model again. The Find methods are linear searches used both while parsing
 * and afterwards, and CreateCharacter applies the same checks to characters from the text and to
 * those added later.
 */
#include "tools/testserver/TestAccounts.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "tools/testserver/LineWords.h"

namespace {

// Reads a whole word as an unsigned number no greater than uiMax.
bool ReadNumber(std::string_view kWord, unsigned long uiMax, unsigned long& uiValue) {
    // The end pointer is compared with where from_chars stopped, so trailing characters fail:
    // "12x" stops at the x and is refused. An empty word, a sign or a value too large for the type
    // fails too. uiValue may already hold a number above uiMax when false is returned, so callers
    // use it only after success.
    const char* pcEnd = kWord.data() + kWord.size();
    const auto kResult = std::from_chars(kWord.data(), pcEnd, uiValue);
    return kResult.ec == std::errc() && kResult.ptr == pcEnd && uiValue <= uiMax;
}

// Reads a whole word as a float, with the same end check as ReadNumber. from_chars ignores the
// locale, so the decimal separator is a point on every machine, and a leading plus sign is
// refused.
bool ReadFloat(std::string_view kWord, float& fValue) {
    const char* pcEnd = kWord.data() + kWord.size();
    const auto kResult = std::from_chars(kWord.data(), pcEnd, fValue);
    return kResult.ec == std::errc() && kResult.ptr == pcEnd;
}

// Only the exact words "0" and "1" count as a flag; "true" or "01" is refused and bValue keeps its
// old value.
bool ReadFlag(std::string_view kWord, bool& bValue) {
    if (kWord == "0" || kWord == "1") {
        bValue = kWord == "1";
        return true;
    }
    return false;
}

// "-" stands for an empty text.
std::string TextOf(std::string_view kWord) {
    return kWord == "-" ? std::string() : std::string(kWord);
}

// Compares character ranges directly, so the result does not depend on the locale and a negative
// char is simply false, whereas std::isxdigit must not be given one.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Reads exactly eight hex digits as four bytes in the order written: "0A1B2C03" gives 0x0A, 0x1B,
// 0x2C, 0x03. A bad digit in a later pair leaves the earlier bytes already written, so the caller
// must drop the array on false.
bool ReadAppearance(std::string_view kWord, std::array<std::uint8_t, 4>& aucAppearance) {
    if (kWord.size() != 8) {
        return false;
    }
    for (std::size_t i = 0; i < 4; i++) {
        unsigned long uiByte = 0;
        const char* pcStart = kWord.data() + 2 * i;
        const auto kResult = std::from_chars(pcStart, pcStart + 2, uiByte, 16);
        // Both checks are needed: "G1" fails with an error code, but "1G" reads as 1 without one
        // and shows only in the pointer having stopped after one character.
        if (kResult.ec != std::errc() || kResult.ptr != pcStart + 2) {
            return false;
        }
        aucAppearance[i] = static_cast<std::uint8_t>(uiByte);
    }
    return true;
}

// Reads "-" (no bytes) or an even number of hex digits, at most uiMax bytes.
bool ReadHexBytes(std::string_view kWord, std::size_t uiMax, std::vector<std::uint8_t>& kBytes) {
    // Cleared first so that "-" and every failure leave an empty vector, whatever the caller
    // passed in.
    kBytes.clear();
    if (kWord == "-") {
        return true;
    }
    // Two digits make one byte, so with uiMax 255 the longest word accepted has 510 digits. The
    // size is checked before any byte is stored.
    if (kWord.size() % 2 != 0 || kWord.size() / 2 > uiMax) {
        return false;
    }
    for (std::size_t i = 0; i < kWord.size(); i += 2) {
        unsigned long uiByte = 0;
        const char* pcStart = kWord.data() + i;
        const auto kResult = std::from_chars(pcStart, pcStart + 2, uiByte, 16);
        if (kResult.ec != std::errc() || kResult.ptr != pcStart + 2) {
            kBytes.clear();
            return false;
        }
        kBytes.push_back(static_cast<std::uint8_t>(uiByte));
    }
    return true;
}

// Length is counted in bytes, not in displayed characters. "-" has no special meaning here and
// passes as a one-character name.
bool IsValidName(std::string_view kName, std::size_t uiMax) {
    return !kName.empty() && kName.size() <= uiMax;
}

} // namespace

// Each call starts from default values, so nothing of an earlier text is left, and pointers handed
// out by the Find methods before the call no longer hold. kError is written only on failure.
bool TestAccounts::Parse(std::string_view kText, std::string& kError) {
    *this = TestAccounts();
    std::size_t uiLineNumber = 0;
    std::size_t uiAt = 0;
    // The comparison includes the end itself, so an empty text and the part after a final newline
    // count as one blank line, which ParseLine accepts. For "a\n" the lines start at 0 and 2; then
    // uiAt becomes 3 and the loop ends.
    while (uiAt <= kText.size()) {
        std::size_t uiEnd = kText.find('\n', uiAt);
        if (uiEnd == std::string_view::npos) {
            uiEnd = kText.size();
        }
        std::string_view kLine = kText.substr(uiAt, uiEnd - uiAt);
        uiLineNumber++;
        // Drops the carriage return of a CRLF ending. The file is opened in binary mode, so it
        // would otherwise still be there.
        if (!kLine.empty() && kLine.back() == '\r') {
            kLine.remove_suffix(1);
        }
        // A '#' starts a comment wherever it stands, even inside a word, so no token or name in
        // the file can contain one.
        const std::size_t uiComment = kLine.find('#');
        if (uiComment != std::string_view::npos) {
            kLine = kLine.substr(0, uiComment);
        }
        std::string kReason;
        if (!ParseLine(kLine, kReason)) {
            kError = "line " + std::to_string(uiLineNumber) + ": " + kReason;
            *this = TestAccounts();
            return false;
        }
        uiAt = uiEnd + 1;
    }
    return true;
}

bool TestAccounts::Load(const std::string& kPath, std::string& kError) {
    // When the file cannot be opened, Parse is not reached and the model keeps what it held; a
    // parse failure, by contrast, leaves it empty.
    std::ifstream kFile(kPath, std::ios::binary);
    if (!kFile) {
        kError = "cannot read " + kPath;
        return false;
    }
    std::ostringstream kText;
    kText << kFile.rdbuf();
    if (!Parse(kText.str(), kError)) {
        kError = kPath + ": " + kError;
        return false;
    }
    return true;
}

bool TestAccounts::ParseLine(std::string_view kLine, std::string& kReason) {
    // The words are views into the caller's text, so the parse methods copy into std::string
    // whatever the model is to keep.
    const std::vector<std::string_view> kWords = SplitWords(kLine);
    // Fault lines are passed over without any check of their other words. Without this test they
    // would end as an unknown key and fail the whole parse.
    if (kWords.empty() || kWords[0] == "fault") {
        return true; // blank, or a line of the server's fault script
    }
    const std::string_view kKey = kWords[0];
    if (kKey == "version") {
        return ParseVersion(kWords, kReason);
    }
    if (kKey == "clientkey") {
        return ParseClientKey(kWords, kReason);
    }
    if (kKey == "world") {
        return ParseWorld(kWords, kReason);
    }
    if (kKey == "arrival") {
        return ParseArrival(kWords, kReason);
    }
    if (kKey == "account") {
        return ParseAccount(kWords, kReason);
    }
    if (kKey == "character") {
        return ParseCharacter(kWords, kReason);
    }
    if (kKey == "refusal") {
        return ParseRefusal(kWords, kReason);
    }
    // The three keys share one method, which looks at the first word again to tell them apart.
    if (kKey == "worldrefusal" || kKey == "createrefusal" || kKey == "purchaserefusal") {
        return ParseAccountRefusal(kWords, kReason);
    }
    if (kKey == "forcedrename") {
        return ParseForcedRename(kWords, kReason);
    }
    if (kKey == "coupon") {
        return ParseCoupon(kWords, kReason);
    }
    if (kKey == "item") {
        return ParseItem(kWords, kReason);
    }
    if (kKey == "mainchardata") {
        return ParseMainCharDataSize(kWords, kReason);
    }
    if (kKey == "administrator") {
        return ParseAdministrator(kWords, kReason);
    }
    if (kKey == "monster") {
        return ParseMonster(kWords, kReason);
    }
    kReason = "unknown key '" + std::string(kKey) + "'";
    return false;
}

bool TestAccounts::ParseVersion(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long a = 0;
    unsigned long b = 0;
    unsigned long c = 0;
    unsigned long d = 0;
    // The word count is tested first, so the short-circuit keeps the later conditions from
    // indexing past the end. The other parse methods rely on the same order.
    if (kWords.size() != 5 || !ReadNumber(kWords[1], 0xFFFF, a) || !ReadNumber(kWords[2], 255, b) ||
        !ReadNumber(kWords[3], 255, c) || !ReadNumber(kWords[4], 255, d)) {
        kReason = "version needs a u16 and three bytes";
        return false;
    }
    // The first number is stored low byte first: 2006 is 0x07D6 and becomes 0xD6, 0x07. The range
    // checks above ensure that the casts lose nothing.
    m_aucVersion = {static_cast<std::uint8_t>(a & 0xFF), static_cast<std::uint8_t>(a >> 8),
                    static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                    static_cast<std::uint8_t>(d)};
    return true;
}

bool TestAccounts::ParseClientKey(const std::vector<std::string_view>& kWords,
                                  std::string& kReason) {
    // The length and every character are checked, but the key is stored as written, so upper and
    // lower case stay distinct.
    if (kWords.size() != 2 || kWords[1].size() != CLIENT_KEY_LENGTH ||
        !std::all_of(kWords[1].begin(), kWords[1].end(), IsHexDigit)) {
        kReason = "clientkey needs 28 hexadecimal characters";
        return false;
    }
    m_kClientKey = std::string(kWords[1]);
    return true;
}

bool TestAccounts::ParseWorld(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long a = 0;
    unsigned long b = 0;
    TestWorld kWorld;
    if (kWords.size() != 5 || !ReadNumber(kWords[1], 255, a) ||
        !IsValidName(kWords[2], WORLD_NAME_LENGTH) || !ReadNumber(kWords[3], 255, b) ||
        !ReadFlag(kWords[4], kWorld.bFull)) {
        kReason = "world needs a number, a name of 1-16 characters, a status and 0 or 1";
        return false;
    }
    // Numbers 0 to 255 would allow 256 different worlds; the size test stops at 255.
    if (FindWorld(static_cast<std::uint8_t>(a)) != nullptr || m_kWorlds.size() >= 255) {
        kReason = "world number repeated or too many worlds";
        return false;
    }
    kWorld.ucNumber = static_cast<std::uint8_t>(a);
    kWorld.kName = std::string(kWords[2]);
    kWorld.ucStatus = static_cast<std::uint8_t>(b);
    m_kWorlds.push_back(kWorld);
    return true;
}

bool TestAccounts::ParseArrival(const std::vector<std::string_view>& kWords, std::string& kReason) {
    TestArrivalPoint kPoint;
    if (kWords.size() != 5 || !IsValidName(kWords[1], MAP_NAME_LENGTH) ||
        !ReadFloat(kWords[2], kPoint.fX) || !ReadFloat(kWords[3], kPoint.fY) ||
        !ReadFloat(kWords[4], kPoint.fZ)) {
        kReason = "arrival needs a map name of 1-12 characters and x y z";
        return false;
    }
    kPoint.kMap = std::string(kWords[1]);
    // A map may be listed more than once; FindArrival then returns the entry read first.
    m_kArrivals.push_back(kPoint);
    return true;
}

bool TestAccounts::ParseAccount(const std::vector<std::string_view>& kWords, std::string& kReason) {
    // The token cannot be "-", while the name can: TextOf turns it into an empty text, which is
    // within the limit.
    if (kWords.size() != 3 || kWords[1].size() > TOKEN_LENGTH || kWords[1] == "-" ||
        TextOf(kWords[2]).size() > ACCOUNT_NAME_LENGTH) {
        kReason = "account needs a token of 1-64 characters and a name of 0-18 ('-')";
        return false;
    }
    // Tokens must be unique because FindByToken stops at the first match, so a second account with
    // the same token could never be found.
    if (FindByToken(kWords[1]) != nullptr) {
        kReason = "token repeated";
        return false;
    }
    TestAccount kAccount;
    kAccount.kToken = std::string(kWords[1]);
    kAccount.kName = TextOf(kWords[2]);
    // From here on this account is m_kAccounts.back(), the one that the following character,
    // coupon, item and refusal lines change.
    m_kAccounts.push_back(kAccount);
    return true;
}

bool TestAccounts::ParseCharacter(const std::vector<std::string_view>& kWords,
                                  std::string& kReason) {
    unsigned long a = 0;
    unsigned long b = 0;
    TestCharacter kCharacter;
    if (kWords.size() != 8 || !ReadNumber(kWords[1], 4, a) ||
        !IsValidName(kWords[2], CHARACTER_NAME_LENGTH) || !ReadNumber(kWords[3], 0xFFFF, b) ||
        !ReadAppearance(kWords[4], kCharacter.aucAppearance) ||
        TextOf(kWords[5]).size() > MAP_NAME_LENGTH ||
        !ReadFlag(kWords[6], kCharacter.bRenameRequired) ||
        !ReadFlag(kWords[7], kCharacter.bSecondRename)) {
        kReason = "character needs slot 0-4, name, level, 8 hex digits, map, two flags";
        return false;
    }
    // Needed before the call below, because back() on an empty vector is undefined.
    if (m_kAccounts.empty()) {
        kReason = "character before any account";
        return false;
    }
    kCharacter.ucSlot = static_cast<std::uint8_t>(a);
    kCharacter.kName = std::string(kWords[2]);
    kCharacter.usLevel = static_cast<std::uint16_t>(b);
    kCharacter.kMap = TextOf(kWords[5]);
    // CreateCharacter checks the slot, the account's size and the name across all accounts. The
    // character number is still 0 here, so it also assigns one: the first character of the text
    // gets 1, the next 2.
    if (!CreateCharacter(m_kAccounts.back(), kCharacter)) {
        kReason = "character slot taken, account full or name taken";
        return false;
    }
    return true;
}

bool TestAccounts::ParseRefusal(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long a = 0;
    unsigned long b = 0;
    unsigned long c = 0;
    if (kWords.size() != 4 || !ReadNumber(kWords[1], 4, a) || !ReadNumber(kWords[2], 0xFFFF, b) ||
        !ReadNumber(kWords[3], 0xFFFF, c)) {
        kReason = "refusal needs slot 0-4 and the select and delete codes";
        return false;
    }
    if (m_kAccounts.empty()) {
        kReason = "refusal before any account";
        return false;
    }
    TestCharacter* pkCharacter = nullptr;
    for (TestCharacter& kCharacter : m_kAccounts.back().kCharacters) {
        // Slots are unique within an account, so at most one character matches. The character line
        // must therefore come before its refusal line.
        if (kCharacter.ucSlot == a) {
            pkCharacter = &kCharacter;
        }
    }
    if (pkCharacter == nullptr) {
        kReason = "refusal for a slot without a character";
        return false;
    }
    // Both codes are replaced together, so a second line for the same slot overrides the first. A
    // code of 0 means no refusal, which lets one line refuse only the select or only the delete.
    pkCharacter->usSelectRefusal = static_cast<std::uint16_t>(b);
    pkCharacter->usDeleteRefusal = static_cast<std::uint16_t>(c);
    return true;
}

bool TestAccounts::ParseAccountRefusal(const std::vector<std::string_view>& kWords,
                                       std::string& kReason) {
    const std::string_view kKey = kWords[0];
    std::vector<std::uint16_t> kCodes;
    if (kKey == "worldrefusal") {
        // Success from ParseRefusalCodes guarantees both an account and at least one code, which
        // is what makes back() and kCodes[0] valid below. A repeated worldrefusal line replaces
        // the earlier code.
        if (!ParseRefusalCodes(kWords, false, kCodes, kReason)) {
            return false;
        }
        m_kAccounts.back().usWorldLoginRefusal = kCodes[0];
        return true;
    }
    if (kKey == "createrefusal") {
        if (!ParseRefusalCodes(kWords, true, kCodes, kReason)) {
            return false;
        }
        std::vector<std::uint16_t>& kRefusals = m_kAccounts.back().kCreateRefusals;
        // Codes are appended, so several lines build one queue: "createrefusal 5 7" followed by
        // "createrefusal 9" gives 5, 7, 9.
        kRefusals.insert(kRefusals.end(), kCodes.begin(), kCodes.end());
        return true;
    }
    // Reached for purchaserefusal, the one key left of the three that ParseLine sends here. It
    // takes a single code per line, so a queue is built by repeating the line.
    if (!ParseRefusalCodes(kWords, false, kCodes, kReason)) {
        return false;
    }
    m_kAccounts.back().kPurchaseRefusals.push_back(kCodes[0]);
    return true;
}

bool TestAccounts::ParseMainCharDataSize(const std::vector<std::string_view>& kWords,
                                         std::string& kReason) {
    unsigned long uiLength = 0;
    if (kWords.size() != 2 || !ReadNumber(kWords[1], 255, uiLength)) {
        kReason = "mainchardata needs a length 0-255";
        return false;
    }
    if (m_kAccounts.empty()) {
        kReason = "mainchardata before any account";
        return false;
    }
    // Replaces the default taken from MainCharZoneData::kSize. A length of 0 is accepted and
    // stored as such, so it does not mean "use the default".
    m_kAccounts.back().uiMainCharDataSize = uiLength;
    return true;
}

bool TestAccounts::ParseAdministrator(const std::vector<std::string_view>& kWords,
                                      std::string& kReason) {
    // The key itself is the only word, so a count of 1 means nothing follows it.
    if (kWords.size() != 1) {
        kReason = "administrator takes no words";
        return false;
    }
    if (m_kAccounts.empty()) {
        kReason = "administrator before any account";
        return false;
    }
    m_kAccounts.back().bAdministrator = true;
    return true;
}

bool TestAccounts::ParseMonster(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long aulValues[7] = {};
    // Upper limits in the order of the words: handle, mob id, x, y, HP, damage, drop. The handle
    // stops at 0xFFFE, so 0xFFFF is refused as a handle but accepted as a mob id or drop.
    constexpr unsigned long aulMost[7] = {0xFFFE,     0xFFFF,     0xFFFFFFFF, 0xFFFFFFFF,
                                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF};
    TestMonster kMonster;
    // Eight words are the key and seven numbers; a ninth is the drop's data. bRead also guards the
    // loop, so a line with too few words is never indexed.
    bool bRead = kWords.size() == 8 || kWords.size() == 9;
    for (std::size_t i = 0; bRead && i < 7; i++) {
        bRead = ReadNumber(kWords[i + 1], aulMost[i], aulValues[i]);
    }
    // Without the ninth word kDropData is left as TestMonster sets it up; a "-" there reads as no
    // bytes.
    if (bRead && kWords.size() == 9) {
        bRead = ReadHexBytes(kWords[8], MAX_ITEM_DATA, kMonster.kDropData);
    }
    // Index 4 is HP and index 5 is damage; neither may be 0. All malformed monster lines share
    // this one message.
    if (!bRead || aulValues[4] == 0 || aulValues[5] == 0) {
        kReason = "monster needs a handle, a MobInfo id, x, y, HP and damage above 0, a drop and "
                  "maybe the drop's data as hex bytes";
        return false;
    }
    kMonster.usHandle = static_cast<std::uint16_t>(aulValues[0]);
    kMonster.usMobId = static_cast<std::uint16_t>(aulValues[1]);
    kMonster.uiX = static_cast<std::uint32_t>(aulValues[2]);
    kMonster.uiY = static_cast<std::uint32_t>(aulValues[3]);
    kMonster.uiHP = static_cast<std::uint32_t>(aulValues[4]);
    kMonster.uiDamage = static_cast<std::uint32_t>(aulValues[5]);
    kMonster.usDropItem = static_cast<std::uint16_t>(aulValues[6]);
    // Handles must be unique across the whole text, since monsters belong to no account. The
    // monster is added only after this search, so it is not compared with itself.
    for (const TestMonster& kOther : m_kMonsters) {
        if (kOther.usHandle == kMonster.usHandle) {
            kReason = "monster handle repeated";
            return false;
        }
    }
    m_kMonsters.push_back(kMonster);
    return true;
}

bool TestAccounts::ParseCoupon(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long a = 0;
    unsigned long b = 0;
    unsigned long c = 0;
    // The limit of 5 keeps the tier inside the six entries of akCoupons, which it indexes below.
    if (kWords.size() != 4 || !ReadNumber(kWords[1], 5, a) || !ReadNumber(kWords[2], 0xFFFF, b) ||
        !ReadNumber(kWords[3], 0xFFFF, c)) {
        kReason = "coupon needs tier 0-5, item id and count";
        return false;
    }
    if (m_kAccounts.empty()) {
        kReason = "coupon before any account";
        return false;
    }
    // A second line for the same tier replaces the first; tiers without a line keep item 0xFFFF
    // and count 0.
    m_kAccounts.back().akCoupons[a] = {static_cast<std::uint16_t>(b),
                                       static_cast<std::uint16_t>(c)};
    return true;
}

bool TestAccounts::ParseRefusalCodes(const std::vector<std::string_view>& kWords, bool bSeveral,
                                     std::vector<std::uint16_t>& kCodes, std::string& kReason) {
    // Copied into a std::string because a string_view cannot be joined to the message text with +.
    const std::string kKey(kWords[0]);
    kCodes.clear();
    if (kWords.size() == 2 || (bSeveral && kWords.size() > 2)) {
        for (std::size_t i = 1; i < kWords.size(); i++) {
            unsigned long ulCode = 0;
            // One bad code rejects the whole line: for "createrefusal 5 0" the 5 is stored, then
            // the 0 clears the list, and the empty list is what signals the error below. 0 is
            // refused because the model uses it for "no refusal".
            if (!ReadNumber(kWords[i], 0xFFFF, ulCode) || ulCode == 0) {
                kCodes.clear();
                break;
            }
            kCodes.push_back(static_cast<std::uint16_t>(ulCode));
        }
    }
    if (kCodes.empty()) {
        kReason =
            kKey + (bSeveral ? " needs one or more codes of 1-65535" : " needs a code of 1-65535");
        return false;
    }
    if (m_kAccounts.empty()) {
        kReason = kKey + " before any account";
        return false;
    }
    return true;
}

bool TestAccounts::ParseForcedRename(const std::vector<std::string_view>& kWords,
                                     std::string& kReason) {
    unsigned long uiSlot = 0;
    unsigned long uiResult = 0;
    if (kWords.size() != 3 || !ReadNumber(kWords[1], 4, uiSlot) ||
        !ReadNumber(kWords[2], 0xFFFF, uiResult)) {
        kReason = "forcedrename needs slot 0-4 and the result";
        return false;
    }
    // Null also covers the case of no account yet, so no separate check of m_kAccounts is needed
    // here.
    TestCharacter* pkCharacter = FindLastAccountCharacter(uiSlot);
    if (pkCharacter == nullptr) {
        kReason = "forcedrename for a slot without a character";
        return false;
    }
    // A result of 0 is accepted and is the same as having no forcedrename line for the character.
    pkCharacter->usForcedRenameResult = static_cast<std::uint16_t>(uiResult);
    return true;
}

bool TestAccounts::ParseItem(const std::vector<std::string_view>& kWords, std::string& kReason) {
    unsigned long uiSlot = 0;
    unsigned long uiStorage = 0;
    unsigned long uiIndex = 0;
    unsigned long uiId = 0;
    TestItem kItem;
    // These limits fit the fields assigned below: 63 in a byte, 1023 and 0xFFFF in 16 bits. The
    // data is read straight into kItem, which is dropped if a later check fails.
    if (kWords.size() != 6 || !ReadNumber(kWords[1], 4, uiSlot) ||
        !ReadNumber(kWords[2], 63, uiStorage) || !ReadNumber(kWords[3], 1023, uiIndex) ||
        !ReadNumber(kWords[4], 0xFFFF, uiId) ||
        !ReadHexBytes(kWords[5], MAX_ITEM_DATA, kItem.kData)) {
        kReason = "item needs slot 0-4, storage 0-63, index 0-1023, item id and the data as hex "
                  "bytes (at most 255, '-' for none)";
        return false;
    }
    TestCharacter* pkCharacter = FindLastAccountCharacter(uiSlot);
    if (pkCharacter == nullptr) {
        kReason = "item for a slot without a character";
        return false;
    }
    // Tested before adding, so the 255th item is still taken and the 256th is refused.
    if (pkCharacter->kItems.size() >= MAX_ITEMS) {
        kReason = "more than 255 items for one character";
        return false;
    }
    kItem.ucStorage = static_cast<std::uint8_t>(uiStorage);
    kItem.usIndex = static_cast<std::uint16_t>(uiIndex);
    kItem.usItemId = static_cast<std::uint16_t>(uiId);
    // Moved to avoid copying the data bytes; kItem is not used afterwards. Items keep the order of
    // their lines, and two items with the same storage and index are not refused.
    pkCharacter->kItems.push_back(std::move(kItem));
    return true;
}

// Compares the slot as an unsigned long, so callers need not narrow the number they read.
TestCharacter* TestAccounts::FindLastAccountCharacter(unsigned long uiSlot) {
    if (m_kAccounts.empty()) {
        return nullptr;
    }
    for (TestCharacter& kCharacter : m_kAccounts.back().kCharacters) {
        if (kCharacter.ucSlot == uiSlot) {
            return &kCharacter;
        }
    }
    return nullptr;
}

// The pointer refers to an element of m_kAccounts, so it holds only until an account is added or
// the model is parsed again. The comparison is exact, including case.
TestAccount* TestAccounts::FindByToken(std::string_view kToken) {
    for (TestAccount& kAccount : m_kAccounts) {
        if (kAccount.kToken == kToken) {
            return &kAccount;
        }
    }
    return nullptr;
}

// Account names are not checked for repeats when parsed, so with equal names the account that
// comes first in the text is returned.
TestAccount* TestAccounts::FindByName(std::string_view kName) {
    for (TestAccount& kAccount : m_kAccounts) {
        if (kAccount.kName == kName) {
            return &kAccount;
        }
    }
    return nullptr;
}

const TestWorld* TestAccounts::FindWorld(std::uint8_t ucNumber) const {
    for (const TestWorld& kWorld : m_kWorlds) {
        if (kWorld.ucNumber == ucNumber) {
            return &kWorld;
        }
    }
    return nullptr;
}

// The pointer goes into the account's kCharacters, so adding or removing a character there can
// leave it dangling. It should be looked up again after such a change.
TestCharacter* TestAccounts::FindCharacter(TestAccount& kAccount, std::uint8_t ucSlot) {
    for (TestCharacter& kCharacter : kAccount.kCharacters) {
        if (kCharacter.ucSlot == ucSlot) {
            return &kCharacter;
        }
    }
    return nullptr;
}

bool TestAccounts::IsNameTaken(std::string_view kName) const {
    for (const TestAccount& kAccount : m_kAccounts) {
        for (const TestCharacter& kCharacter : kAccount.kCharacters) {
            if (kCharacter.kName == kName) {
                return true;
            }
        }
    }
    return false;
}

bool TestAccounts::CreateCharacter(TestAccount& kAccount, const TestCharacter& kCharacter) {
    // Everything is checked before anything is changed, so false leaves the account as it was. The
    // slot test matters for characters that do not come from the text, where ReadNumber has
    // already limited it. The map may be empty, the name may not.
    if (kCharacter.ucSlot >= MAX_CHARACTERS || kAccount.kCharacters.size() >= MAX_CHARACTERS ||
        FindCharacter(kAccount, kCharacter.ucSlot) != nullptr ||
        !IsValidName(kCharacter.kName, CHARACTER_NAME_LENGTH) || IsNameTaken(kCharacter.kName) ||
        kCharacter.kMap.size() > MAP_NAME_LENGTH) {
        return false;
    }
    // Works on a copy, because the caller's character is const; the assigned number is seen only
    // in the stored one. A number other than 0 is kept as given.
    TestCharacter kAdded = kCharacter;
    if (kAdded.uiCharNo == 0) {
        kAdded.uiCharNo = NextCharNo();
    }
    // Kept in slot order, as the character list is sent.
    auto itAt = std::find_if(kAccount.kCharacters.begin(), kAccount.kCharacters.end(),
                             [&](const TestCharacter& k) { return k.ucSlot > kCharacter.ucSlot; });
    kAccount.kCharacters.insert(itAt, kAdded);
    return true;
}

// No counter is stored; the number comes from the characters present at the call. With numbers 1,
// 2 and 5 it returns 6, so gaps are not filled. The character must be added before the next call,
// or the same number is returned again.
std::uint32_t TestAccounts::NextCharNo() const {
    std::uint32_t uiHighest = 0;
    for (const TestAccount& kAccount : m_kAccounts) {
        for (const TestCharacter& kCharacter : kAccount.kCharacters) {
            uiHighest = std::max(uiHighest, kCharacter.uiCharNo);
        }
    }
    return uiHighest + 1;
}

// The map name must match exactly, including case. Null is the normal answer for a map without an
// arrival line, so callers have to handle it.
const TestArrivalPoint* TestAccounts::FindArrival(std::string_view kMap) const {
    for (const TestArrivalPoint& kPoint : m_kArrivals) {
        if (kPoint.kMap == kMap) {
            return &kPoint;
        }
    }
    return nullptr;
}
