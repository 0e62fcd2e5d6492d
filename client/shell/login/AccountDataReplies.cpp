/*
 * Handles account data replies, which are told apart by a department and a command number.
 * HandleAccountDataReply picks the message and checks its body length, then calls the handler that
 * stores the result in the shared AccountDataState, the session or the client's settings. The
 * handlers read the body without a length check of their own, so any other caller must check it
 * first. The block replies start with a flag byte, where zero means that no block is used,
 * followed by a block of fixed size.
 */
#include "client/shell/login/AccountDataReplies.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "client/characters/PlayerData.h"
#include "client/game/AccountBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/windows/status/StoreSetting.h"
#include "client/windows/travel/ShortCutData.h"
#include "platform/system/LittleEndian.h"

namespace {

// The departments and commands.
constexpr std::uint32_t kLoginDepartment = 3;
constexpr std::uint32_t kDuplicateLoginCommand = 23;
constexpr std::uint32_t kAccountDataDepartment = 28;
constexpr std::uint32_t kQuickSlotCommand = 3;
constexpr std::uint32_t kGameOptionCommand = 5;
// Commands 7 and 9 are claimed as handled, but their bodies are neither checked nor read.
constexpr std::uint32_t kIgnoredCommand7 = 7;
constexpr std::uint32_t kIgnoredCommand9 = 9;
// This command is accepted under two departments, 28 and 22, with the same body.
constexpr std::uint32_t kSystemOptionCommand = 11;
constexpr std::uint32_t kWindowLayoutCommand = 13;
constexpr std::uint32_t kKeyMappingCommand = 15;
constexpr std::uint32_t kSystemOptionDepartment2 = 22;
constexpr std::uint32_t kPrisonDepartment = 31;
constexpr std::uint32_t kPrisonCommand = 7;
constexpr std::uint32_t kStoreDepartment = 36;
constexpr std::uint32_t kStoreSlotCountCommand = 16;

// The game option block's byte the mirror takes.
constexpr std::size_t kGameOptionMirrorByte = 7;

// One checked message: its body length, then what it does.
bool Fixed(KtNetConnection* pkConnection, std::uint32_t uiDepartment, std::uint32_t uiCommand,
           std::uint32_t uiLength, std::uint32_t uiExpected) {
    // The handlers run only when this returns true.
    return CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, uiExpected);
}

} // namespace

// Only the one code has an effect; other codes leave the session as it is, and nothing here clears
// the mark again.
void OnDuplicateLoginNotice(std::uint16_t usCode) {
    if (usCode == kDuplicateLoginCode) {
        KtSessionInfo::Get().SetKicked(true);
    }
}

// Expects a flag byte and then kQuickSlotBlobSize bytes. The old slots and both flags are cleared
// first, so nothing from an earlier reply survives an empty or refused one.
void OnQuickSlotData(const std::uint8_t* pucBody) {
    AccountDataState& kState = GetAccountDataState();
    // Arrival is marked before the content is looked at, so a reply with a zero flag or a refused
    // block still counts as arrived.
    MarkAccountDataArrived(AccountDataPart::QuickSlots);
    ShortCutData& kShortCuts = ShortCutData::Get();
    kShortCuts.Clear();
    kState.bDefaultQuickSlots = false;
    kState.bQuickSlotDataPresent = false;
    if (pucBody[0] == 0) {
        // With no stored slots, only a character below the limit gets the default ones. The level
        // is read now, so PlayerData must already hold it.
        if (PlayerData::Get().GetLevel() < kDefaultQuickSlotLevel) {
            kState.bDefaultQuickSlots = true;
        }
        return;
    }
    kState.bQuickSlotDataPresent = true;
    if (kShortCuts.LoadFromServer(pucBody + 1, kQuickSlotBlobSize)) {
        kShortCuts.PurgeUnlearnedSkills();
    } else {
        // Takes back the flag set before the load, so data counts as present only if the blob was
        // accepted.
        kState.bQuickSlotDataPresent = false;
    }
}

void OnGameOptionBlock(const std::uint8_t* pucBody) {
    AccountDataState& kState = GetAccountDataState();
    MarkAccountDataArrived(AccountDataPart::GameOptions);
    // A zero flag ends the test early, so the block is not passed on. Note the pairing: this block
    // goes to AcceptShortCutBarLayout, while AcceptGameOptions takes the system option block.
    kState.bGameOptionsAccepted =
        pucBody[0] != 0 && AcceptShortCutBarLayout(pucBody + 1, kGameOptionReplySize);
    if (kState.bGameOptionsAccepted) {
        // The byte is read from the accepted block and not from pucBody, where the flag byte would
        // shift the index by one. After a refusal the mirror keeps its former value.
        kState.ucGameOptionMirror = GetGameOptionBlock()[kGameOptionMirrorByte];
    }
}

void OnSystemOptionBlock(const std::uint8_t* pucBody) {
    AccountDataState& kState = GetAccountDataState();
    MarkAccountDataArrived(AccountDataPart::SystemOptions);
    // Unlike the other block handlers, this one only ever sets its flag to true, so a later
    // refused block does not undo an earlier acceptance.
    if (pucBody[0] != 0 && AcceptGameOptions(pucBody + 1, kSystemOptionReplySize)) {
        kState.bSystemOptionsAccepted = true;
    }
}

void OnWindowLayoutBlock(const std::uint8_t* pucBody) {
    AccountDataState& kState = GetAccountDataState();
    MarkAccountDataArrived(AccountDataPart::WindowLayout);
    kState.bWindowLayoutAccepted =
        pucBody[0] != 0 && AcceptWindowLayout(pucBody + 1, kWindowLayoutReplySize);
}

void OnKeyMappingBlock(const std::uint8_t* pucBody) {
    AccountDataState& kState = GetAccountDataState();
    MarkAccountDataArrived(AccountDataPart::KeyMapping);
    kState.bKeyMappingAccepted = pucBody[0] != 0 && AcceptKeyMap(pucBody + 1, kKeyMappingReplySize);
}

void OnPrisonNotice(std::uint16_t usCode, std::uint16_t usMinutes) {
    AccountDataState& kState = GetAccountDataState();
    MarkAccountDataArrived(AccountDataPart::PrisonState);
    kState.bInPrison = usCode == kInPrisonCode;
    // The minutes count only together with the prison code: 30 minutes with that code store 30,
    // with any other code 0.
    kState.uiPrisonMinutes = kState.bInPrison ? usMinutes : 0;
}

void OnStoreSlotCount(std::uint8_t ucCount) {
    // SetStoreSlotCount itself ignores a count above 20.
    SetStoreSlotCount(ucCount);
}

// Returns whether the message belongs here, not whether it was used: a body of the wrong length
// skips the handler but still gives true.
bool HandleAccountDataReply(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                            std::uint32_t uiCommand, std::uint32_t uiLength,
                            const std::uint8_t* pucBody) {
    using LittleEndian::LoadU16;
    const auto Is = [&](std::uint32_t uiDept, std::uint32_t uiCmd) {
        return uiDepartment == uiDept && uiCommand == uiCmd;
    };
    if (Is(kLoginDepartment, kDuplicateLoginCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 2)) {
            OnDuplicateLoginNotice(LoadU16(pucBody));
        }
        return true;
    }
    if (Is(kAccountDataDepartment, kQuickSlotCommand)) {
        // The added 1 is the flag byte in front of the block, here and in the other block replies.
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1 + kQuickSlotBlobSize)) {
            OnQuickSlotData(pucBody);
        }
        return true;
    }
    if (Is(kAccountDataDepartment, kGameOptionCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1 + kGameOptionReplySize)) {
            OnGameOptionBlock(pucBody);
        }
        return true;
    }
    if (Is(kAccountDataDepartment, kSystemOptionCommand) ||
        Is(kSystemOptionDepartment2, kSystemOptionCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1 + kSystemOptionReplySize)) {
            OnSystemOptionBlock(pucBody);
        }
        return true;
    }
    if (Is(kAccountDataDepartment, kWindowLayoutCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1 + kWindowLayoutReplySize)) {
            OnWindowLayoutBlock(pucBody);
        }
        return true;
    }
    if (Is(kAccountDataDepartment, kKeyMappingCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1 + kKeyMappingReplySize)) {
            OnKeyMappingBlock(pucBody);
        }
        return true;
    }
    if (Is(kPrisonDepartment, kPrisonCommand)) {
        // Four bytes hold two little-endian 16-bit values, the code at offset 0 and the minutes at
        // offset 2; the bytes 30, 0 read as 30 minutes.
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 4)) {
            OnPrisonNotice(LoadU16(pucBody), LoadU16(pucBody + 2));
        }
        return true;
    }
    if (Is(kStoreDepartment, kStoreSlotCountCommand)) {
        if (Fixed(pkConnection, uiDepartment, uiCommand, uiLength, 1)) {
            OnStoreSlotCount(pucBody[0]);
        }
        return true;
    }
    // Anything that reaches this point and is not one of the two ignored commands gives false,
    // which tells the caller that the message was not handled here.
    return Is(kAccountDataDepartment, kIgnoredCommand7) ||
           Is(kAccountDataDepartment, kIgnoredCommand9);
}
