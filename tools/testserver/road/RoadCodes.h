#pragma once

// The messages of the login road past the world login, by department and command, and the
// result codes the test server answers with. Codes the client tells apart are the client's;
// where several codes fit a refusal the server picks the one named here.

#include <cstdint>

#include "tools/testserver/road/ServerReply.h"

namespace RoadMsg {

using Id = MessageId;

// World manager, character select: requests and replies.
inline constexpr Id kSelect{4, 1};
inline constexpr Id kSelectRefused{4, 2};
inline constexpr Id kSelectAccepted{4, 3};
inline constexpr Id kDelete{5, 7};
inline constexpr Id kDeleteRefused{5, 10};
inline constexpr Id kDeleteDone{5, 12};
inline constexpr Id kRename{5, 15};
inline constexpr Id kRenameResult{5, 16};
inline constexpr Id kForcedRename{45, 9};
inline constexpr Id kForcedRenameResult{45, 12};

// World manager, account data: each request has no body and one reply.
inline constexpr Id kQuickSlotRequest{28, 2};
inline constexpr Id kQuickSlotData{28, 3};
inline constexpr Id kGameOptionRequest{28, 4};
inline constexpr Id kGameOptionBlock{28, 5};
inline constexpr Id kSystemOptionRequest{28, 10};
inline constexpr Id kSystemOptionBlock{28, 11};
inline constexpr Id kWindowLayoutRequest{28, 12};
inline constexpr Id kWindowLayoutBlock{28, 13};
inline constexpr Id kKeyMappingRequest{28, 14};
inline constexpr Id kKeyMappingBlock{28, 15};
inline constexpr Id kPrisonRequest{31, 6};
inline constexpr Id kPrisonState{31, 7};

// World manager, character creation.
inline constexpr Id kCreate{5, 1};
inline constexpr Id kCreateRefused{5, 4};
inline constexpr Id kCreateDone{5, 6};

// World manager, hair shop.
inline constexpr Id kPriceRequest{4, 124};
inline constexpr Id kPriceTable{4, 125};
inline constexpr Id kPurchase{4, 120};
inline constexpr Id kPurchaseResult{4, 121};
inline constexpr Id kLeaveShop{3, 31};
inline constexpr Id kCharacterList{3, 20};

// Zone server, zone login and the character's data.
inline constexpr Id kZoneLogin{6, 1};
inline constexpr Id kZoneLoginAccepted{6, 2};
inline constexpr Id kZoneLoginRefused{6, 4};
inline constexpr Id kCharBrief{4, 56};
inline constexpr Id kShapeInfo{4, 57};
inline constexpr Id kQuestProgressList{4, 58};
inline constexpr Id kQuestDoneList{4, 59};
inline constexpr Id kEntryList36{4, 60};
inline constexpr Id kSkillList{4, 61};
inline constexpr Id kPassiveSkillList{4, 62};
inline constexpr Id kItemList{4, 71};
inline constexpr Id kChargedEffectList{4, 74};
inline constexpr Id kGambleAmounts{4, 222};

// Zone server and world manager, in the game: the latency probe and the server's clock.
inline constexpr Id kTimeStampProbe{2, 19};
inline constexpr Id kServerClock{2, 73};

// Is
//   True when department and command name the message id.
constexpr bool Is(Id id, std::uint8_t department, std::uint16_t command) {
    return id.department == department && id.command == command;
}

} // namespace RoadMsg

namespace RoadCode {

inline constexpr std::uint16_t kSelectNoCharacter = 321;    // 4/2: no character in the slot
inline constexpr std::uint16_t kDeleteNoCharacter = 199;    // 5/10: no character in the slot
inline constexpr std::uint16_t kRenameDone = 208;           // 5/16
inline constexpr std::uint16_t kRenameRefused = 209;        // 5/16: taken or invalid name, no slot
inline constexpr std::uint16_t kForcedRenameDone = 8384;    // 45/12
inline constexpr std::uint16_t kForcedRenameBadName = 8391; // 45/12: taken or invalid name
inline constexpr std::uint16_t kForcedRenameNotDue =
    8401;                                              // 45/12: no such character or no rename due
inline constexpr std::uint16_t kCreateNameTaken = 130; // 5/4
inline constexpr std::uint16_t kCreateNameInvalid = 131;   // 5/4
inline constexpr std::uint16_t kCreateNoSlot = 132;        // 5/4: slot out of range or in use
inline constexpr std::uint16_t kCreateBadAppearance = 133; // 5/4
inline constexpr std::uint16_t kPriceTableValid = 4736;    // 4/125
inline constexpr std::uint16_t kPurchaseDone = 4736;       // 4/121
inline constexpr std::uint16_t kPurchaseNoCoupon = 4739;   // 4/121
inline constexpr std::uint16_t kPurchaseRefused = 4740;    // 4/121: no character, or class change
inline constexpr std::uint16_t kPurchaseNothingChanged = 4741; // 4/121
inline constexpr std::uint16_t kInPrison = 3504;               // 31/7
inline constexpr std::uint16_t kNotInPrison = 0;               // 31/7
inline constexpr std::uint16_t kZoneDataFileDiffers = 327;     // 6/4, with the table index
inline constexpr std::uint16_t kZoneUnknownCharacter = 1;      // 6/4: handle or name not known

} // namespace RoadCode
