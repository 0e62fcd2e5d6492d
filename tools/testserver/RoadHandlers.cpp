#include "tools/testserver/RoadHandlers.h"

#include <memory>
#include <string>
#include <vector>

#include "tools/testserver/RoadRecords.h"
#include "tools/testserver/road/ChatAnswers.h"
#include "tools/testserver/road/GameRequests.h"
#include "tools/testserver/road/GameStateMessages.h"
#include "tools/testserver/road/MonsterAnswers.h"
#include "tools/testserver/road/MoveAnswers.h"
#include "tools/testserver/road/WorldRoadHandler.h"
#include "tools/testserver/road/ZoneLoginHandler.h"

namespace {

// The zone's chat line: a length byte, then the text.
constexpr std::uint8_t kChatDepartment = 8;
constexpr std::uint8_t kMapDepartment = 6;
constexpr std::uint16_t kMapReadyCommand = 3;
constexpr std::uint8_t kBattleDepartment = 9;
constexpr std::uint16_t kTargetSelectCommand = 1;
constexpr std::uint16_t kAttackCommand = 43;
constexpr std::uint8_t kItemDepartment = 12;
constexpr std::uint16_t kPickUpCommand = 9;
constexpr std::uint16_t kChatCommand = 1;
// The world manager's whisper: the receiver's name, a length byte, then the text.
constexpr std::uint16_t kWhisperCommand = 12;

// One world login of the run: its account, handle and the slot its connection selected.
struct RoadPick {
    TestAccount* pkAccount = nullptr;
    std::uint16_t usHandle = 0;
    int iSelectedSlot = -1;
};

// What the handlers share for the run; used on the server's thread only.
struct RoadRun {
    std::optional<ZoneDigestSet> kDigests;
    std::vector<RoadPick> kPicks;

    RoadPick* Find(std::uint16_t usHandle) {
        for (RoadPick& kPick : kPicks) {
            if (kPick.usHandle == usHandle) {
                return &kPick;
            }
        }
        return nullptr;
    }

    // SelectedName
    //   The name of the character the pick's connection selected; empty before a selection.
    static std::string SelectedName(const RoadPick& kPick) {
        if (kPick.pkAccount == nullptr || kPick.iSelectedSlot < 0) {
            return {};
        }
        const TestCharacter* pkCharacter = TestAccounts::FindCharacter(
            *kPick.pkAccount, static_cast<std::uint8_t>(kPick.iSelectedSlot));
        return pkCharacter != nullptr ? pkCharacter->kName : std::string();
    }

    RoadPick& PickFor(TestAccount* pkAccount, std::uint16_t usHandle) {
        RoadPick* pkPick = Find(usHandle);
        if (pkPick == nullptr) {
            kPicks.push_back(RoadPick{pkAccount, usHandle, -1});
            return kPicks.back();
        }
        if (pkPick->pkAccount != pkAccount) {
            *pkPick = RoadPick{pkAccount, usHandle, -1}; // the handle came round again
        }
        return *pkPick;
    }
};

// A zone connection's record of the account its login named.
class ZoneConnectionState : public TestConnectionState {
public:
    RoadAccount kAccount;
    TestAccount* pkAccount = nullptr;
    MonsterFight kFight;
};

std::string OpcodeText(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    return std::to_string(ucDepartment) + "/" + std::to_string(usCommand);
}

constexpr ServerListener kWorldManagerListeners[] = {ServerListener::WorldMgr};
constexpr ServerListener kZoneListeners[] = {ServerListener::Zone0, ServerListener::Zone1};

// Sends a reply routed to another connection of the account; a reply with nowhere to go is
// logged and dropped.
void SendRouted(TestServerContext& kContext, const ServerReply& kReply) {
    const bool bZone = kReply.route == ReplyRoute::AccountZone;
    const std::span<const ServerListener> kListeners =
        bZone ? std::span<const ServerListener>(kZoneListeners)
              : std::span<const ServerListener>(kWorldManagerListeners);
    if (!kContext.SendToAccount(kListeners, kReply.department, kReply.command, kReply.body,
                                kReply.holdMs)) {
        kContext.Note(OpcodeText(kReply.department, kReply.command) +
                      " not sent: the account has " +
                      (bZone ? "no zone connection" : "no world-manager connection"));
    }
}

// Sends the result's replies or refuses the message; false when the road did not know it.
bool TakeResult(TestServerContext& kContext, const RoadResult& kResult) {
    switch (kResult.outcome) {
    case RoadOutcome::NotHandled:
        return false;
    case RoadOutcome::BadLength:
    case RoadOutcome::Refused:
        kContext.Refuse(kResult.reason);
        return true;
    case RoadOutcome::Handled:
        break;
    }
    for (const ServerReply& kReply : kResult.replies) {
        if (kReply.route != ReplyRoute::Sender) {
            SendRouted(kContext, kReply);
            continue;
        }
        kContext.Reply(kReply.department, kReply.command, kReply.body, kReply.holdMs);
        if (kReply.close) {
            kContext.Refuse(OpcodeText(kReply.department, kReply.command) + " ends the connection");
            break;
        }
    }
    return true;
}

// AnswerWhisper
//   The whisper of the sender's pick: to a character of the sender's own account both 8/15 and
//   8/13 go back to the sender; to the character another online account selected, 8/13 goes
//   to that account's world-manager connection and 8/15 back; any other name gets 8/14 3945.
void AnswerWhisper(RoadRun& kRun, TestServerContext& kContext, const RoadPick& kSender,
                   std::span<const std::uint8_t> kBody) {
    const std::optional<WhisperRequest> kRequest = ReadWhisperRequest(kBody);
    if (!kRequest) {
        return; // the layout check has refused it already
    }
    const std::string kSenderName = RoadRun::SelectedName(kSender);
    const auto Send = [&](const ServerReply& kReply) {
        kContext.Reply(kReply.department, kReply.command, kReply.body, kReply.holdMs);
    };
    for (const TestCharacter& kCharacter : kSender.pkAccount->kCharacters) {
        if (kCharacter.kName == kRequest->kReceiver) {
            kContext.Note("whisper " + kSenderName + " > " + kRequest->kReceiver + " (own)");
            Send(MakeWhisperSent(kRequest->kReceiver, kRequest->kText));
            Send(MakeWhisperReceived(kSenderName, kRequest->kText));
            return;
        }
    }
    for (const RoadPick& kPick : kRun.kPicks) {
        if (kPick.pkAccount == kSender.pkAccount || kRequest->kReceiver.empty() ||
            RoadRun::SelectedName(kPick) != kRequest->kReceiver) {
            continue;
        }
        const ServerReply kReceived = MakeWhisperReceived(kSenderName, kRequest->kText);
        if (kContext.SendToOtherAccount(kPick.pkAccount, kWorldManagerListeners,
                                        kReceived.department, kReceived.command, kReceived.body)) {
            kContext.Note("whisper " + kSenderName + " > " + kRequest->kReceiver);
            Send(MakeWhisperSent(kRequest->kReceiver, kRequest->kText));
            return;
        }
    }
    kContext.Note("whisper " + kSenderName + " > " + kRequest->kReceiver + ": nobody");
    Send(MakeWhisperFailed(kWhisperUnknownNameCode));
}

bool HandleWorldManager(RoadRun& kRun, TestServerContext& kContext, std::uint8_t ucDepartment,
                        std::uint16_t usCommand, std::span<const std::uint8_t> kBody) {
    TestAccounts& kAccounts = kContext.GetAccounts();
    TestAccount* pkAccount = kContext.GetAccount();
    CharSelectState kState;
    kState.zonePort = kContext.GetPort(ServerListener::Zone0);
    // The road checks the account's own characters; the other accounts are checked here.
    kState.isNameTaken = [&](const CharName& kName) {
        const std::string kText = ZeroPaddedText(kName);
        for (const TestAccount& kOther : kAccounts.GetAccounts()) {
            for (const TestCharacter& kCharacter : kOther.kCharacters) {
                if (&kOther != pkAccount && kCharacter.kName == kText) {
                    return true;
                }
            }
        }
        return false;
    };
    kState.allocateCharNo = [&] { return kAccounts.NextCharNo(); };

    if (pkAccount == nullptr) {
        RoadAccount kNone; // only to learn whether the message is the road's
        if (HandleWorldManagerRoad(kState, kNone, ucDepartment, usCommand, kBody).outcome ==
            RoadOutcome::NotHandled) {
            return false;
        }
        kContext.Refuse(OpcodeText(ucDepartment, usCommand) + " before the world login");
        return true;
    }
    RoadPick& kPick = kRun.PickFor(pkAccount, kContext.GetCharacterHandle());
    RoadAccount kRoad = ToRoadAccount(kAccounts, *pkAccount);
    kRoad.characterHandle = kPick.usHandle;
    kRoad.selectedSlot = kPick.iSelectedSlot;
    const RoadResult kResult =
        HandleWorldManagerRoad(kState, kRoad, ucDepartment, usCommand, kBody);
    if (kResult.outcome == RoadOutcome::Handled) {
        StoreRoadAccount(kRoad, *pkAccount);
        kPick.iSelectedSlot = kRoad.selectedSlot;
    }
    const bool bTaken = TakeResult(kContext, kResult);
    if (kResult.outcome == RoadOutcome::Handled && ucDepartment == kChatDepartment &&
        usCommand == kWhisperCommand) {
        AnswerWhisper(kRun, kContext, kPick, kBody);
    }
    return bTaken;
}

// BagSlotsUsed
//   The bag slots the playing character's items of the data file hold.
std::vector<std::uint16_t> BagSlotsUsed(const RoadAccount& kAccount) {
    std::vector<std::uint16_t> kSlots;
    for (const RoadCharacter& kCharacter : kAccount.characters) {
        if (static_cast<int>(kCharacter.slot) != kAccount.selectedSlot) {
            continue;
        }
        for (const RoadItem& kItem : kCharacter.items) {
            if (kItem.key >> 10 == kBagListType) {
                kSlots.push_back(static_cast<std::uint16_t>(kItem.key & 0x3FF));
            }
        }
    }
    return kSlots;
}

// AnswerFight
//   The monsters' briefs on the map-ready request (6/3), the target's information on a select
//   (9/1) and the whole fight on an attack (9/43): its swings, hits, death and drop, each hit
//   noted in the log; the pick-up of a drop (12/9), noted too.
void AnswerFight(TestServerContext& kContext, ZoneConnectionState& kZone, std::uint8_t ucDepartment,
                 std::uint16_t usCommand, std::span<const std::uint8_t> kBody,
                 std::vector<ServerReply>& rkReplies) {
    const std::vector<TestMonster>& kMonsters = kContext.GetAccounts().GetMonsters();
    std::vector<ServerReply> kAnswers;
    if (ucDepartment == kMapDepartment && usCommand == kMapReadyCommand) {
        kAnswers = AnswerMapReady(kMonsters, kZone.kFight);
    } else if (ucDepartment == kBattleDepartment && usCommand == kTargetSelectCommand) {
        kAnswers = AnswerTargetSelect(kMonsters, kZone.kFight, kBody);
    } else if (ucDepartment == kBattleDepartment && usCommand == kAttackCommand) {
        std::vector<std::string> kNotes;
        kAnswers =
            AnswerAttackStart(kMonsters, kZone.kFight, kZone.kAccount.characterHandle, kNotes);
        for (const std::string& kNote : kNotes) {
            kContext.Note(kNote);
        }
    } else if (ucDepartment == kItemDepartment && usCommand == kPickUpCommand) {
        std::string kNote;
        kAnswers = AnswerPickUp(kZone.kFight, BagSlotsUsed(kZone.kAccount), kBody, kNote);
        if (!kNote.empty()) {
            kContext.Note(kNote);
        }
    }
    for (ServerReply& kAnswer : kAnswers) {
        rkReplies.push_back(std::move(kAnswer));
    }
}

bool HandleZone(RoadRun& kRun, TestServerContext& kContext, std::uint8_t ucDepartment,
                std::uint16_t usCommand, std::span<const std::uint8_t> kBody) {
    std::unique_ptr<TestConnectionState>& pkState = kContext.GetState();
    if (pkState == nullptr) {
        pkState = std::make_unique<ZoneConnectionState>();
    }
    ZoneConnectionState* pkZone = dynamic_cast<ZoneConnectionState*>(pkState.get());
    if (pkZone == nullptr) {
        return false; // another handler's connection
    }
    ZoneLoginState kState;
    kState.digests = kRun.kDigests ? &*kRun.kDigests : nullptr;
    kState.findAccount = [&](std::uint16_t usHandle) -> RoadAccount* {
        const RoadPick* pkPick = kRun.Find(usHandle);
        if (pkPick == nullptr) {
            return nullptr;
        }
        pkZone->kAccount = ToRoadAccount(kContext.GetAccounts(), *pkPick->pkAccount);
        pkZone->kAccount.characterHandle = usHandle;
        pkZone->kAccount.selectedSlot = pkPick->iSelectedSlot;
        pkZone->pkAccount = pkPick->pkAccount;
        return &pkZone->kAccount;
    };
    RoadResult kResult = HandleZoneLogin(kState, ucDepartment, usCommand, kBody);
    if (kResult.outcome == RoadOutcome::Handled && kState.account != nullptr) {
        kContext.SetAccount(pkZone->pkAccount);
    }
    if (kResult.outcome == RoadOutcome::NotHandled) {
        kResult = HandleTimeStampProbe(ProbeLeg::Zone, ucDepartment, usCommand, kBody);
    }
    if (kResult.outcome == RoadOutcome::NotHandled) {
        kResult = CheckGameRequest(RequestConnection::Zone, ucDepartment, usCommand, kBody);
        // A chat line of the right layout is logged with its text ("zone0 chat &adminlevel").
        if (kResult.outcome == RoadOutcome::Handled && ucDepartment == kChatDepartment &&
            usCommand == kChatCommand) {
            kContext.Note("chat " + std::string(kBody.begin() + 1, kBody.end()));
            // Echoed to the speaker, or the notices of the administrator query.
            if (pkZone->pkAccount != nullptr) {
                std::vector<ServerReply> kAnswers = AnswerChatLine(
                    pkZone->kAccount.characterHandle, pkZone->pkAccount->bAdministrator, kBody);
                for (ServerReply& kAnswer : kAnswers) {
                    kResult.replies.push_back(std::move(kAnswer));
                }
            }
        }
        // The data file's monsters come with the map; the player targets and fights them.
        if (kResult.outcome == RoadOutcome::Handled && pkZone->pkAccount != nullptr) {
            AnswerFight(kContext, *pkZone, ucDepartment, usCommand, kBody, kResult.replies);
        }
        // The player's walk, run and stop requests are answered with its move or placement;
        // its chase of its target is left to it.
        if (kResult.outcome == RoadOutcome::Handled && pkZone->pkAccount != nullptr &&
            !IsChaseMove(kContext.GetAccounts().GetMonsters(), pkZone->kFight, ucDepartment,
                         usCommand, kBody)) {
            if (std::optional<ServerReply> kAnswer = AnswerMoveRequest(
                    pkZone->kAccount.characterHandle, ucDepartment, usCommand, kBody)) {
                kResult.replies.push_back(std::move(*kAnswer));
            }
        }
    }
    return TakeResult(kContext, kResult);
}

} // namespace

void InstallRoadHandlers(TestServerConfig& kConfig, std::optional<ZoneDigestSet> kDigests) {
    const std::shared_ptr<RoadRun> pkRun = std::make_shared<RoadRun>();
    pkRun->kDigests = std::move(kDigests);
    kConfig.akHandlers[static_cast<std::size_t>(ServerListener::WorldMgr)] =
        [pkRun](TestServerContext& kContext, std::uint8_t ucDepartment, std::uint16_t usCommand,
                std::span<const std::uint8_t> kBody) {
            return HandleWorldManager(*pkRun, kContext, ucDepartment, usCommand, kBody);
        };
    const TestServerHandler kZone = [pkRun](TestServerContext& kContext, std::uint8_t ucDepartment,
                                            std::uint16_t usCommand,
                                            std::span<const std::uint8_t> kBody) {
        return HandleZone(*pkRun, kContext, ucDepartment, usCommand, kBody);
    };
    kConfig.akHandlers[static_cast<std::size_t>(ServerListener::Zone0)] = kZone;
    kConfig.akHandlers[static_cast<std::size_t>(ServerListener::Zone1)] = kZone;
}
