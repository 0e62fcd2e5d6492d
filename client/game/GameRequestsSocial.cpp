// The game framework's requests of departments 14, 19, 21, 22 and 26 to 49: the party and its
// matching, trade, friends, the kingdom quests, the private store, guild and academy chat, the
// prison and report requests, the MiniHouse, the chat block list and the cards. Each body is
// laid out in a local buffer and sent whole, so a refusal never leaves staged bytes.

#include <cstring>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameRequestBodies.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The departments of this file's requests.
constexpr std::uint16_t kPartyDepartment = 14;
constexpr std::uint16_t kTradeDepartment = 19;
constexpr std::uint16_t kFriendDepartment = 21;
constexpr std::uint16_t kKingdomQuestDepartment = 22;
constexpr std::uint16_t kPrivateStoreDepartment = 26;
constexpr std::uint16_t kGuildDepartment = 29;
constexpr std::uint16_t kPrisonDepartment = 31;
constexpr std::uint16_t kReportDepartment = 32;
constexpr std::uint16_t kMiniHouseDepartment = 35;
constexpr std::uint16_t kHolyPromiseDepartment = 37;
constexpr std::uint16_t kAcademyDepartment = 38;
constexpr std::uint16_t kChatBlockDepartment = 42;
// Command numbers repeat between departments, for example 1 for trade, friends, the store, the
// prison, reports, the MiniHouse and cards. Each constant below therefore has to be sent with its
// own department.
constexpr std::uint16_t kCardDepartment = 49;

// The commands, by department.
constexpr std::uint16_t kPartyInviteCommand = 2;
constexpr std::uint16_t kPartyInviteAcceptCommand = 4;
constexpr std::uint16_t kPartyInviteDeclineCommand = 5;
constexpr std::uint16_t kPartyLeaveCommand = 10;
constexpr std::uint16_t kPartyKickCommand = 20;
constexpr std::uint16_t kPartyLeaderChangeCommand = 40;
constexpr std::uint16_t kPartyRequest72Command = 72;
constexpr std::uint16_t kPartyRequest75Command = 75;
constexpr std::uint16_t kPartyMatchingTextCommand = 80;
constexpr std::uint16_t kPartyRequest82Command = 82;
constexpr std::uint16_t kPartyMatchingListCommand = 84;
constexpr std::uint16_t kTradeRequestCommand = 1;
constexpr std::uint16_t kTrade3Command = 3;
constexpr std::uint16_t kTrade6Command = 6;
constexpr std::uint16_t kTrade7Command = 7;
constexpr std::uint16_t kTrade10Command = 10;
constexpr std::uint16_t kTrade13Command = 13;
constexpr std::uint16_t kTrade17Command = 17;
constexpr std::uint16_t kTradeMoneyCommand = 21;
constexpr std::uint16_t kTrade25Command = 25;
constexpr std::uint16_t kTrade31Command = 31;
constexpr std::uint16_t kFriendRequest1Command = 1;
constexpr std::uint16_t kFriendAnswerCommand = 4;
constexpr std::uint16_t kFriendRequest5Command = 5;
constexpr std::uint16_t kKingdomQuest3Command = 3;
constexpr std::uint16_t kKingdomQuest5Command = 5;
constexpr std::uint16_t kKingdomQuest7Command = 7;
constexpr std::uint16_t kKingdomQuest27Command = 27;
constexpr std::uint16_t kPrivateStoreOpenCommand = 1;
constexpr std::uint16_t kPrivateStoreRequest4Command = 4;
constexpr std::uint16_t kPrivateStoreBrowseCommand = 7;
constexpr std::uint16_t kPrivateStoreRequest10Command = 10;
constexpr std::uint16_t kPrivateStoreRequest13Command = 13;
constexpr std::uint16_t kPrivateStoreRequest16Command = 16;
constexpr std::uint16_t kGuildChatCommand = 115;
constexpr std::uint16_t kGuildRequest172Command = 172;
constexpr std::uint16_t kGuildRequest180Command = 180;
constexpr std::uint16_t kPrisonRequest1Command = 1;
constexpr std::uint16_t kPrisonRequest4Command = 4;
constexpr std::uint16_t kPrisonRequest9Command = 9;
constexpr std::uint16_t kPlayerReportCommand = 1;
constexpr std::uint16_t kReportRequest3Command = 3;
constexpr std::uint16_t kReportRequest5Command = 5;
constexpr std::uint16_t kMiniHouseRequest1Command = 1;
constexpr std::uint16_t kMiniHouseRequest77Command = 77;
constexpr std::uint16_t kMiniHouseRequest80Command = 80;
constexpr std::uint16_t kMiniHouseRequest83Command = 83;
constexpr std::uint16_t kMiniHouseRequest101Command = 101;
constexpr std::uint16_t kHolyPromiseRequest64Command = 64;
constexpr std::uint16_t kAcademyChatCommand = 104;
constexpr std::uint16_t kChatBlockAddCommand = 3;
constexpr std::uint16_t kChatBlockRemoveCommand = 7;
constexpr std::uint16_t kChatBlockListCommand = 11;
constexpr std::uint16_t kCardRequest1Command = 1;
constexpr std::uint16_t kCardRequest8Command = 8;
constexpr std::uint16_t kCardRequest12Command = 12;
constexpr std::uint16_t kCardRequest16Command = 16;

// The flag of MoveState that auto-run sets.
constexpr std::uint32_t kAutoRunFlag = 6;
// The character states in which the private store may open while the character moves, and
// the one in which it never does.
constexpr std::uint8_t kStoreStateA = 4;
// State 4 passes the moving test of SendPrivateStoreOpen but is turned down by the stance test
// after it. Of the two states, only state 5 can open a store while moving; for state 4 the
// exemption only changes which message appears.
constexpr std::uint8_t kStoreStateB = 5;
// The guild request's kind that sends 0 in its second byte.
constexpr std::uint32_t kGuildKindZero = 2;
// The first MiniHouse inventory slot's value in 35/1.
constexpr std::uint8_t kMiniHouseSlotBase = 11;
// The prison request's fields: the name, the number, then two NUL-terminated texts.
constexpr std::uint32_t kPrisonNumberOffset = 16;
// The fields follow each other without gaps: the number at 16 to 17, the short text at 18 to 33,
// the long one at 34 to 97. kPrisonRequestSize must therefore be at least 98.
constexpr std::uint32_t kPrisonText16Offset = 18;
constexpr std::uint32_t kPrisonText16Size = 16;
constexpr std::uint32_t kPrisonText64Offset = 34;
constexpr std::uint32_t kPrisonText64Size = 64;
// The player report's fields: two names, the reason, then the report text and its length.
constexpr std::uint32_t kReportNameOffset = 16;
constexpr std::uint32_t kReportReasonOffset = 32;
// The reason has the bytes from 32 to 287, so kReportReasonSize must stay within 256 or the reason
// would run into this field.
constexpr std::uint32_t kReportLengthOffset = 288;
constexpr std::uint32_t kReportTextOffset = 290;
// The buffer has room for a completely full scratch buffer behind the fixed part, so copying the
// report text can't overrun it.
constexpr std::uint32_t kReportBodyMax = kReportTextOffset + GameFrameWork::kScratchSize;
// The OK box of the empty report.
constexpr std::int32_t kOkBoxKind = 1;
// The private store's header fields.
constexpr std::uint32_t kStoreValueOffset = 28;
// The value fills bytes 28 and 29, directly before this one. The title lies in front of both, so
// kPrivateStoreTitleSize must not exceed 28.
constexpr std::uint32_t kStoreCountOffset = 30;
// Seven bits are kept for the count because the lowest bit of the same byte carries the mode.
constexpr std::uint8_t kStoreCountBits = 127;

// CopyCut
//   The text's first bytes, at most uiMax (none for null), at pucOut; the rest of the field is
//   left as it is (the callers' buffers start zeroed).
void CopyCut(std::uint8_t* pucOut, const char* pcText, std::uint32_t uiMax) {
    // No terminator is added: a text of uiMax bytes or more fills the field to its end. A caller
    // that needs a closing NUL passes one byte less than the field, as WritePrisonBody does.
    if (pcText != nullptr) {
        std::memcpy(pucOut, pcText, strnlen(pcText, uiMax));
    }
}

// IsEmptyText
//   A null text or one of no characters.
bool IsEmptyText(const char* pcText) {
    // The null test has to stand first, since the second half reads the text.
    return pcText == nullptr || pcText[0] == '\0';
}

// IsGapOver
//   Whether a request kept uiGap ms apart may go at uiNow: always before its first send, else
//   once uiGap ms have passed since uiLast (the clock may wrap between them).
bool IsGapOver(bool bSent, std::uint32_t uiLast, std::uint32_t uiNow, std::uint32_t uiGap) {
    // The flag is needed because uiLast holds no real time before the first send. The unsigned
    // difference survives the clock's wrap: with uiLast 0xFFFFFFF0 and uiNow 0x10 it is 0x20, so
    // 32 ms have passed.
    return !bSent || uiNow - uiLast >= uiGap;
}

} // namespace

bool GameFrameWork::SendPartyInvite(const char* pcName) {
    // Nobody is invited from inside a house.
    if (m_bMiniHouseView != 0) {
        AddSystemMessage(GetTextData(kPartyInviteMiniHouseText));
        return false;
    }
    std::uint8_t aucBody[Name16::kSize];
    // The text goes through a temporary Name16 so that the body has the fixed name size, however
    // short the text is.
    Name16(pcName).Write(aucBody);
    return SendWorld(kPartyDepartment, kPartyInviteCommand, aucBody, sizeof(aucBody));
}

// Accepting and declining send the same body, the inviter's name. Only the command separates the
// two answers.
bool GameFrameWork::SendPartyInviteAccept(const Name16& kInviter) {
    std::uint8_t aucBody[Name16::kSize];
    kInviter.Write(aucBody);
    return SendWorld(kPartyDepartment, kPartyInviteAcceptCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendPartyInviteDecline(const Name16& kInviter) {
    std::uint8_t aucBody[Name16::kSize];
    kInviter.Write(aucBody);
    return SendWorld(kPartyDepartment, kPartyInviteDeclineCommand, aucBody, sizeof(aucBody));
}

// The caller supplies the member count, and 0 means that there is no party to leave. The player is
// told so and nothing is sent.
bool GameFrameWork::SendPartyLeave(std::uint32_t uiMemberCount) {
    if (uiMemberCount == 0) {
        AddSystemMessage(GetTextData(kPartyNoneText));
        return false;
    }
    return SendWorld(kPartyDepartment, kPartyLeaveCommand, nullptr, 0);
}

bool GameFrameWork::SendPartyKick(const char* pcName, bool bIsMember) {
    // An empty name and the name of someone outside the party get the same message. The caller
    // decides membership; the party list isn't looked up here.
    if (IsEmptyText(pcName) || !bIsMember) {
        AddSystemMessage(GetTextData(kPartyKickNameText));
        return false;
    }
    std::uint8_t aucBody[Name16::kSize];
    Name16(pcName).Write(aucBody);
    return SendWorld(kPartyDepartment, kPartyKickCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendPartyLeaderChange(const char* pcName, std::uint32_t uiMemberCount,
                                          bool bIsMember) {
    // This test comes before the one on the name: with no party and no name chosen, the player is
    // told about the missing party, which is the real obstacle.
    if (uiMemberCount == 0) {
        AddSystemMessage(GetTextData(kPartyNoneText));
        return false;
    }
    if (IsEmptyText(pcName) || !bIsMember) {
        AddSystemMessage(GetTextData(kPartyLeaderNameText));
        return false;
    }
    std::uint8_t aucBody[Name16::kSize];
    Name16(pcName).Write(aucBody);
    return SendWorld(kPartyDepartment, kPartyLeaderChangeCommand, aucBody, sizeof(aucBody));
}

// This is the only party request here that goes through Send; the others use SendWorld.
bool GameFrameWork::SendPartyRequest72() {
    return Send(kPartyDepartment, kPartyRequest72Command, nullptr, 0);
}

bool GameFrameWork::SendPartyRequest75(std::uint8_t ucValue) {
    return SendWorld(kPartyDepartment, kPartyRequest75Command, &ucValue, sizeof(ucValue));
}

// The caller's bytes are sent directly and always in the fixed size, with no stop at a NUL. The
// buffer must hold at least kPartyMatchingTextSize readable bytes, whatever the length of the text
// in it.
bool GameFrameWork::SendPartyMatchingText(const std::uint8_t* pucText) {
    if (pucText == nullptr) {
        return false;
    }
    return SendWorld(kPartyDepartment, kPartyMatchingTextCommand, pucText, kPartyMatchingTextSize);
}

bool GameFrameWork::SendPartyRequest82() {
    return SendWorld(kPartyDepartment, kPartyRequest82Command, nullptr, 0);
}

// The page number takes two bytes and the fixed page size follows as the third: page 2 goes as 02
// 00 and then kPartyMatchingPageSize.
bool GameFrameWork::SendPartyMatchingListRequest(std::uint16_t usPage) {
    std::uint8_t aucBody[3];
    LittleEndian::StoreU16(aucBody, usPage);
    aucBody[2] = kPartyMatchingPageSize;
    return SendWorld(kPartyDepartment, kPartyMatchingListCommand, aucBody, sizeof(aucBody));
}

// There are two refusals: inside a house the player gets a message, while an open MiniHouse slot
// window refuses silently. The caller passes in whether that window is shown.
bool GameFrameWork::SendTradeRequest(std::uint16_t usHandle, bool bMiniHouseSlotWinShown) {
    if (m_bMiniHouseView != 0) {
        AddSystemMessage(GetTextData(kTradeMiniHouseText));
        return false;
    }
    if (bMiniHouseSlotWinShown) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usHandle);
    const bool bSent = Send(kTradeDepartment, kTradeRequestCommand, aucBody, sizeof(aucBody));
    // The notice comes after both refusals, so a refused request never shows it.
    AddSystemMessage(GetTextData(kTradeRequestedText));
    return bSent;
}

bool GameFrameWork::SendTrade3() {
    return Send(kTradeDepartment, kTrade3Command, nullptr, 0);
}

bool GameFrameWork::SendTrade6() {
    return Send(kTradeDepartment, kTrade6Command, nullptr, 0);
}

bool GameFrameWork::SendTrade7() {
    return Send(kTradeDepartment, kTrade7Command, nullptr, 0);
}

bool GameFrameWork::SendTrade10() {
    return Send(kTradeDepartment, kTrade10Command, nullptr, 0);
}

bool GameFrameWork::SendTrade13(std::uint8_t ucBagSlot) {
    return Send(kTradeDepartment, kTrade13Command, &ucBagSlot, sizeof(ucBagSlot));
}

// The slot counts in the trade window here, whereas SendTrade13 takes a bag slot. Both are a plain
// byte, so the compiler won't catch a mix-up.
bool GameFrameWork::SendTrade17(std::uint8_t ucTradeSlot) {
    return Send(kTradeDepartment, kTrade17Command, &ucTradeSlot, sizeof(ucTradeSlot));
}

// The 64-bit amount goes as two 32-bit words, the low one first. For 5,000,000,000, or
// 0x12A05F200, the low word is 0x2A05F200 and the high word is 1.
bool GameFrameWork::SendTradeMoney(std::uint64_t ulMoney) {
    std::uint8_t aucBody[8];
    LittleEndian::StoreU32(aucBody, static_cast<std::uint32_t>(ulMoney));
    LittleEndian::StoreU32(aucBody + 4, static_cast<std::uint32_t>(ulMoney >> 32));
    return Send(kTradeDepartment, kTradeMoneyCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendTrade25() {
    return Send(kTradeDepartment, kTrade25Command, nullptr, 0);
}

bool GameFrameWork::SendTrade31() {
    return Send(kTradeDepartment, kTrade31Command, nullptr, 0);
}

// The player's own name comes first and the other's second. The own name is copied as raw bytes,
// so GetNamePtr must point at no fewer than Name16::kSize bytes.
bool GameFrameWork::SendFriendRequest1(const Name16& kOther) {
    std::uint8_t aucBody[2 * Name16::kSize];
    std::memcpy(aucBody, PlayerData::Get().GetNamePtr(), Name16::kSize);
    kOther.Write(aucBody + Name16::kSize);
    return SendWorld(kFriendDepartment, kFriendRequest1Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendFriendAnswer(const Name16& kOther, std::uint8_t ucAnswer) {
    std::uint8_t aucBody[2 * Name16::kSize + 1];
    std::memcpy(aucBody, PlayerData::Get().GetNamePtr(), Name16::kSize);
    kOther.Write(aucBody + Name16::kSize);
    // The answer byte follows the two names, at twice the name size. Up to that point the body
    // matches those of the friend requests 1 and 5.
    aucBody[2 * Name16::kSize] = ucAnswer;
    return SendWorld(kFriendDepartment, kFriendAnswerCommand, aucBody, sizeof(aucBody));
}

// The two names stand in the same order as in SendFriendRequest1; only the command differs.
bool GameFrameWork::SendFriendRequest5(const Name16& kOther) {
    std::uint8_t aucBody[2 * Name16::kSize];
    std::memcpy(aucBody, PlayerData::Get().GetNamePtr(), Name16::kSize);
    kOther.Write(aucBody + Name16::kSize);
    return SendWorld(kFriendDepartment, kFriendRequest5Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendKingdomQuest3(std::uint32_t uiQuestId) {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU32(aucBody, uiQuestId);
    return SendWorld(kKingdomQuestDepartment, kKingdomQuest3Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendKingdomQuest5(std::uint32_t uiQuestId) {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU32(aucBody, uiQuestId);
    return SendWorld(kKingdomQuestDepartment, kKingdomQuest5Command, aucBody, sizeof(aucBody));
}

// The flag decides, not the id: an id of 0 is sent as well if the caller says that a quest has
// been joined.
bool GameFrameWork::SendKingdomQuest7(bool bHasJoinedQuest, std::uint32_t uiJoinedQuestId) {
    if (!bHasJoinedQuest) {
        return false;
    }
    std::uint8_t aucBody[4];
    LittleEndian::StoreU32(aucBody, uiJoinedQuestId);
    return SendWorld(kKingdomQuestDepartment, kKingdomQuest7Command, aucBody, sizeof(aucBody));
}

// The request has two forms, a single zero byte or no body at all. The pointer and the length are
// chosen by the same flag so that a null pointer always goes with length 0.
bool GameFrameWork::SendKingdomQuest27(bool bWithBody) {
    const std::uint8_t ucZero = 0;
    return SendWorld(kKingdomQuestDepartment, kKingdomQuest27Command, bWithBody ? &ucZero : nullptr,
                     bWithBody ? 1 : 0);
}

// Returns the number of bytes written, or 0 for a refusal. A real body is never 0 bytes long
// because the header is always included, even with no slots.
std::uint32_t GameFrameWork::WritePrivateStoreOpenBody(
    std::uint8_t* pucOut, std::uint32_t uiCapacity, const char* pcTitle, std::uint16_t usValue,
    std::uint8_t ucMode, const PrivateStoreSlot* pkSlots, std::uint32_t uiSlotCount) {
    // Everything is checked before a byte is written: a slot the server cannot take aborts
    // the whole request.
    if (pucOut == nullptr || uiSlotCount > kPrivateStoreMaxSlots ||
        (pkSlots == nullptr && uiSlotCount != 0)) {
        return 0;
    }
    // The slot count is already limited at this point, so the product can't wrap and slip under
    // the capacity test.
    const std::uint32_t uiLength = kPrivateStoreHeaderSize + uiSlotCount * kPrivateStoreRecordSize;
    if (uiLength > uiCapacity) {
        return 0;
    }
    // A pass of its own over the slots, ahead of the writing loop, lets one bad bag slot refuse
    // the request while pucOut is still untouched.
    for (std::uint32_t i = 0; i < uiSlotCount; i++) {
        if (pkSlots[i].m_ucBagSlot >= kBagSlotCount) {
            return 0;
        }
    }
    // The clearing has to come before the title, since CopyCut leaves the rest of its field alone.
    // It also sets the header bytes that nothing below writes to 0.
    std::memset(pucOut, 0, uiLength);
    CopyCut(pucOut, pcTitle, kPrivateStoreTitleSize);
    LittleEndian::StoreU16(pucOut + kStoreValueOffset, usValue);
    // Count and mode share one byte, the mode in the lowest bit: 5 slots with mode 1 give (5 << 1)
    // | 1 = 11, with mode 0 they give 10.
    pucOut[kStoreCountOffset] =
        static_cast<std::uint8_t>(((uiSlotCount & kStoreCountBits) << 1) | (ucMode & 1u));
    // Each record uses 12 bytes: the bag slot, the store slot, 8 bytes of price with the low word
    // first, and 2 of quantity. kPrivateStoreRecordSize must not be smaller, or the records would
    // overlap.
    std::uint8_t* pucRecord = pucOut + kPrivateStoreHeaderSize;
    for (std::uint32_t i = 0; i < uiSlotCount; i++, pucRecord += kPrivateStoreRecordSize) {
        const PrivateStoreSlot& kSlot = pkSlots[i];
        pucRecord[0] = kSlot.m_ucBagSlot;
        pucRecord[1] = kSlot.m_ucStoreSlot;
        LittleEndian::StoreU32(pucRecord + 2, static_cast<std::uint32_t>(kSlot.m_ulPrice));
        LittleEndian::StoreU32(pucRecord + 6, static_cast<std::uint32_t>(kSlot.m_ulPrice >> 32));
        // The quantity is sent only in mode 0; in any other mode the field goes out as 0, whatever
        // the slot holds.
        LittleEndian::StoreU16(pucRecord + 10, ucMode == 0 ? kSlot.m_usQuantity : 0);
    }
    return uiLength;
}

// Stops the player, tests the stance, builds the body and sends it, then reports the position. The
// movement tests explain a refusal with a message; a missing player or a body that can't be built
// refuses silently. Auto-run and following stay ended even if a later test refuses.
bool GameFrameWork::SendPrivateStoreOpen(const char* pcTitle, std::uint16_t usValue,
                                         std::uint8_t ucMode, const PrivateStoreSlot* pkSlots,
                                         std::uint32_t uiSlotCount) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return false;
    }
    // The player stands still behind the counter: no auto-run, no following.
    if (m_kMoveState.m_aucFlags[kAutoRunFlag] != 0) {
        m_kMoveState.m_aucFlags[kAutoRunFlag] = 0;
        pkPlayer->StopMove(false);
    }
    // Following is tested apart from auto-run, since either can be active without the other. The
    // pointer is cleared so that nothing goes on following after the stop.
    if (m_pkFollowChar != nullptr) {
        pkPlayer->StopMove(false);
        m_pkFollowChar = nullptr;
    }
    // The state is read after the stops above, so the tests below work with what those calls have
    // left behind.
    const std::uint8_t ucState = pkPlayer->GetState();
    if (pkPlayer->IsJumping()) {
        AddSystemMessage(GetTextData(kStoreJumpingText));
        return false;
    }
    if (pkPlayer->IsMoving() && ucState != kStoreStateA && ucState != kStoreStateB) {
        AddSystemMessage(GetTextData(kStoreMovingText));
        return false;
    }
    // The player must also be playing a sequence of the store's family; outside it the stance
    // message appears even if the character stands still.
    if (ucState == kStoreStateA || pkPlayer->IsInSequenceFamily(kStoreSequenceFamily) == 0) {
        AddSystemMessage(GetTextData(kStoreStanceText));
        return false;
    }
    std::uint8_t aucBody[kPrivateStoreBodyMax];
    const std::uint32_t uiLength = WritePrivateStoreOpenBody(aucBody, sizeof(aucBody), pcTitle,
                                                             usValue, ucMode, pkSlots, uiSlotCount);
    // The length is 0 if the slots are too many, lie outside the bag or are missing despite a
    // count. Nothing has been sent yet at this point.
    if (uiLength == 0) {
        return false;
    }
    const bool bSent = Send(kPrivateStoreDepartment, kPrivateStoreOpenCommand, aucBody, uiLength);
    NiPoint3 kPosition;
    pkPlayer->GetPosition(kPosition);
    // The stop report follows the opening request and carries the character's current position.
    // Its result is dropped, so the caller learns only about the opening.
    SendMoveStop(kPosition);
    return bSent;
}

bool GameFrameWork::SendPrivateStoreRequest4() {
    return Send(kPrivateStoreDepartment, kPrivateStoreRequest4Command, nullptr, 0);
}

bool GameFrameWork::SendPrivateStoreBrowse(std::uint16_t usOwner) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usOwner);
    return Send(kPrivateStoreDepartment, kPrivateStoreBrowseCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendPrivateStoreRequest10(std::uint16_t usOwner) {
    // The clock is read once, so the time that is tested and the time that is stored are the same.
    const std::uint32_t uiNow = timeGetTime();
    if (!IsGapOver(m_bPrivateStoreRequest10Sent, m_uiPrivateStoreRequest10Time, uiNow,
                   kPrivateStoreRequest10Gap)) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usOwner);
    const bool bSent =
        Send(kPrivateStoreDepartment, kPrivateStoreRequest10Command, aucBody, sizeof(aucBody));
    // The flag and the time are set whatever Send returned, so a failed attempt also starts the
    // gap anew. A refused call leaves both alone, and repeated clicks don't prolong the wait.
    m_bPrivateStoreRequest10Sent = true;
    m_uiPrivateStoreRequest10Time = uiNow;
    return bSent;
}

// The fields are packed without padding: the owner in bytes 0 and 1, the store slot in byte 2 and
// the count in bytes 3 and 4. That is why they are stored one by one and not sent as a struct.
bool GameFrameWork::SendPrivateStoreRequest13(std::uint16_t usOwner, std::uint8_t ucStoreSlot,
                                              std::uint16_t usCount) {
    std::uint8_t aucBody[5];
    LittleEndian::StoreU16(aucBody, usOwner);
    aucBody[2] = ucStoreSlot;
    LittleEndian::StoreU16(aucBody + 3, usCount);
    return Send(kPrivateStoreDepartment, kPrivateStoreRequest13Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendPrivateStoreRequest16() {
    return Send(kPrivateStoreDepartment, kPrivateStoreRequest16Command, nullptr, 0);
}

bool GameFrameWork::SendGuildChat(const char* pcText) {
    // The one extra byte beyond kSocialTextMax is room that WriteText needs besides the text. Only
    // the length it returns is sent, so the unset rest of the buffer stays here.
    std::uint8_t aucBody[1 + kSocialTextMax];
    const std::uint32_t uiLength = game_request::WriteText(aucBody, pcText, kSocialTextMax);
    if (uiLength == 0) {
        return false;
    }
    return SendWorld(kGuildDepartment, kGuildChatCommand, aucBody, uiLength);
}

bool GameFrameWork::SendGuildRequest172(std::uint8_t ucValue, const char* pcText) {
    if (IsEmptyText(pcText)) {
        return false;
    }
    // One byte more than the limit is enough to recognise a name that is too long, however long
    // the text is. A name of exactly Name16::kSize bytes passes; one byte more gets the message.
    if (strnlen(pcText, Name16::kSize + 1) > Name16::kSize) {
        AddSystemMessage(GetTextData(kGuildNameTooLongText));
        return false;
    }
    std::uint8_t aucBody[1 + Name16::kSize];
    aucBody[0] = ucValue;
    Name16(pcText).Write(aucBody + 1);
    return KtNetManager::GetInstance().Send(kGuildDepartment, kGuildRequest172Command, aucBody,
                                            sizeof(aucBody));
}

bool GameFrameWork::SendGuildRequest180(std::uint8_t ucValue, std::uint32_t uiKind) {
    // The kind isn't sent as it is: 2 becomes 0 and every other value, 0 included, becomes 1.
    const std::uint8_t aucBody[2] = {ucValue,
                                     static_cast<std::uint8_t>(uiKind == kGuildKindZero ? 0 : 1)};
    return KtNetManager::GetInstance().Send(kGuildDepartment, kGuildRequest180Command, aucBody,
                                            sizeof(aucBody));
}

namespace {

// WritePrisonBody
//   The prison request's kPrisonRequestSize bytes at pucOut.
void WritePrisonBody(std::uint8_t* pucOut, const Name16& kName, std::uint16_t usNumber,
                     const char* pcText16, const char* pcText64) {
    // The clearing must stay ahead of the writes below, or it would wipe them. It also supplies
    // the terminators, as CopyCut adds none.
    std::memset(pucOut, 0, GameFrameWork::kPrisonRequestSize);
    kName.Write(pucOut);
    LittleEndian::StoreU16(pucOut + kPrisonNumberOffset, usNumber);
    // Each text keeps room for its terminator.
    CopyCut(pucOut + kPrisonText16Offset, pcText16, kPrisonText16Size - 1);
    // At most 63 bytes are copied into the 64, so the last one stays 0. The shorter text is
    // likewise held to 15 of its 16.
    CopyCut(pucOut + kPrisonText64Offset, pcText64, kPrisonText64Size - 1);
}

} // namespace

bool GameFrameWork::SendPrisonRequest1(const Name16& kName, std::uint16_t usNumber,
                                       const char* pcText16, const char* pcText64) {
    std::uint8_t aucBody[kPrisonRequestSize];
    WritePrisonBody(aucBody, kName, usNumber, pcText16, pcText64);
    return SendWorld(kPrisonDepartment, kPrisonRequest1Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendPrisonRequest4() {
    const std::uint8_t ucZero = 0;
    // The body is one zero byte, not an empty one. Other requests of this kind send a null body
    // with length 0, so the two forms are not interchangeable.
    return SendWorld(kPrisonDepartment, kPrisonRequest4Command, &ucZero, sizeof(ucZero));
}

// WritePrisonBody lays out the same fields for this and for SendPrisonRequest1, so a change there
// alters both requests.
bool GameFrameWork::SendPrisonRequest9(const Name16& kName, std::uint16_t usNumber,
                                       const char* pcText16, const char* pcText64) {
    std::uint8_t aucBody[kPrisonRequestSize];
    WritePrisonBody(aucBody, kName, usNumber, pcText16, pcText64);
    return SendWorld(kPrisonDepartment, kPrisonRequest9Command, aucBody, sizeof(aucBody));
}

// The report text isn't a parameter: it is taken from m_abScratch, which the caller must have
// filled beforehand and which must not be reused in between. Only an empty text is refused, with a
// message box.
bool GameFrameWork::SendPlayerReport(const Name16& kFirst, const char* pcName,
                                     const char* pcReason) {
    // The search is limited to the scratch size, so a buffer filled to the end without a NUL is
    // still measured correctly.
    const std::uint32_t uiTextLength = static_cast<std::uint32_t>(
        strnlen(reinterpret_cast<const char*>(m_abScratch), kScratchSize));
    if (uiTextLength == 0) {
        KtMsgBoxWin::ShowModeless(kOkBoxKind, GetTextData(kReportEmptyText));
        return false;
    }
    std::uint8_t aucBody[kReportBodyMax];
    // Only the fixed part is cleared. The text area needs no clearing, since just the bytes that
    // are copied into it go out.
    std::memset(aucBody, 0, kReportTextOffset);
    kFirst.Write(aucBody);
    Name16(pcName).Write(aucBody + kReportNameOffset);
    CopyCut(aucBody + kReportReasonOffset, pcReason, kReportReasonSize);
    LittleEndian::StoreU16(aucBody + kReportLengthOffset, static_cast<std::uint16_t>(uiTextLength));
    std::memcpy(aucBody + kReportTextOffset, m_abScratch, uiTextLength);
    // The body is only as long as its text: "abc" puts 3 into the length field and sends 290 + 3 =
    // 293 bytes.
    return SendWorld(kReportDepartment, kPlayerReportCommand, aucBody,
                     kReportTextOffset + uiTextLength);
}

bool GameFrameWork::SendReportRequest3(std::uint32_t uiReportNumber) {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU32(aucBody, uiReportNumber);
    return SendWorld(kReportDepartment, kReportRequest3Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendReportRequest5() {
    const std::uint8_t ucZero = 0;
    return SendWorld(kReportDepartment, kReportRequest5Command, &ucZero, sizeof(ucZero));
}

bool GameFrameWork::SendMiniHouseRequest1(std::uint8_t ucSlot) {
    // The slot is tested before the clock, so an invalid slot neither sends anything nor starts
    // the waiting time.
    if (ucSlot >= kMiniHouseSlotCount) {
        return false;
    }
    const std::uint32_t uiNow = timeGetTime();
    if (!IsGapOver(m_bMiniHouseRequest1Sent, m_uiMiniHouseRequest1Time, uiNow,
                   kMiniHouseRequest1Gap)) {
        return false;
    }
    // The slot is shifted to the numbering of the request: slot 0 goes out as 11, slot 3 as 14.
    const std::uint8_t ucBody = static_cast<std::uint8_t>(kMiniHouseSlotBase + ucSlot);
    const bool bSent = Send(kMiniHouseDepartment, kMiniHouseRequest1Command, &ucBody, 1);
    // As with the store's request 10, the attempt counts for the gap even if Send failed.
    m_bMiniHouseRequest1Sent = true;
    m_uiMiniHouseRequest1Time = uiNow;
    return bSent;
}

bool GameFrameWork::SendMiniHouseRequest77(std::uint16_t usId) {
    // kMiniHouseNoId marks that there is no item to act on, so it must never go out as an id.
    if (usId == kMiniHouseNoId) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usId);
    return KtNetManager::GetInstance().Send(kMiniHouseDepartment, kMiniHouseRequest77Command,
                                            aucBody, sizeof(aucBody));
}

// The caller has to look for a blocking object in the world and pass the answer in; nothing here
// checks the world itself.
bool GameFrameWork::SendMiniHouseRequest80(std::uint16_t usId, bool bWorldHoldsBlockingObject) {
    if (usId == kMiniHouseNoId || bWorldHoldsBlockingObject) {
        return false;
    }
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usId);
    return KtNetManager::GetInstance().Send(kMiniHouseDepartment, kMiniHouseRequest80Command,
                                            aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendMiniHouseRequest83() {
    const std::uint8_t ucZero = 0;
    return KtNetManager::GetInstance().Send(kMiniHouseDepartment, kMiniHouseRequest83Command,
                                            &ucZero, sizeof(ucZero));
}

bool GameFrameWork::SendMiniHouseRequest101() {
    return Send(kMiniHouseDepartment, kMiniHouseRequest101Command, nullptr, 0);
}

bool GameFrameWork::SendHolyPromiseRequest64() {
    const std::uint8_t ucZero = 0;
    return Send(kHolyPromiseDepartment, kHolyPromiseRequest64Command, &ucZero, sizeof(ucZero));
}

// The body is built as for the guild chat, with the same text limit. Only the department and the
// command direct it to the other channel.
bool GameFrameWork::SendAcademyChat(const char* pcText) {
    std::uint8_t aucBody[1 + kSocialTextMax];
    const std::uint32_t uiLength = game_request::WriteText(aucBody, pcText, kSocialTextMax);
    if (uiLength == 0) {
        return false;
    }
    return SendWorld(kAcademyDepartment, kAcademyChatCommand, aucBody, uiLength);
}

// The caller says whether the name is already on the list; a second entry for it is refused
// without a message.
bool GameFrameWork::SendChatBlockAdd(const Name16& kName, bool bIsBlocked) {
    if (bIsBlocked) {
        return false;
    }
    std::uint8_t aucBody[Name16::kSize];
    kName.Write(aucBody);
    return SendWorld(kChatBlockDepartment, kChatBlockAddCommand, aucBody, sizeof(aucBody));
}

// No test matches the one of SendChatBlockAdd: a name that isn't on the list is sent all the same.
bool GameFrameWork::SendChatBlockRemove(const Name16& kName) {
    std::uint8_t aucBody[Name16::kSize];
    kName.Write(aucBody);
    return SendWorld(kChatBlockDepartment, kChatBlockRemoveCommand, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendChatBlockListRequest() {
    return SendWorld(kChatBlockDepartment, kChatBlockListCommand, nullptr, 0);
}

// The card requests go through Send, unlike those of the chat block list above, although this body
// is the same lone name.
bool GameFrameWork::SendCardRequest1(const Name16& kName) {
    std::uint8_t aucBody[Name16::kSize];
    kName.Write(aucBody);
    return Send(kCardDepartment, kCardRequest1Command, aucBody, sizeof(aucBody));
}

// The caller reports whether the card view is still busy. The player then gets a message and the
// request is dropped, not queued for later.
bool GameFrameWork::SendCardRequest8(std::uint8_t ucValue, bool bCardViewBusy) {
    if (bCardViewBusy) {
        AddSystemMessage(GetTextData2(kCardBusyText));
        return false;
    }
    return Send(kCardDepartment, kCardRequest8Command, &ucValue, sizeof(ucValue));
}

bool GameFrameWork::SendCardRequest12(std::uint16_t usFirst, std::uint16_t usSecond) {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU16(aucBody, usFirst);
    // A second value of 0 means that there is none and is replaced by kCardNoValue: the pair 7 and
    // 0 goes out as 7 and kCardNoValue.
    LittleEndian::StoreU16(aucBody + 2, usSecond == 0 ? kCardNoValue : usSecond);
    return Send(kCardDepartment, kCardRequest12Command, aucBody, sizeof(aucBody));
}

bool GameFrameWork::SendCardRequest16(std::uint16_t usFirst, std::uint16_t usSecond) {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU16(aucBody, usFirst);
    // Here 0 is sent as it is, without the replacement that SendCardRequest12 makes, so the two
    // senders can't share one body routine unchanged.
    LittleEndian::StoreU16(aucBody + 2, usSecond);
    return Send(kCardDepartment, kCardRequest16Command, aucBody, sizeof(aucBody));
}
