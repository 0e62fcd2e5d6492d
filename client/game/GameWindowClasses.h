#pragma once

// The window classes of the in-game window set, declared for the game framework's fields: each
// field is a plain pointer to a window the window manager holds, null while its window does
// not exist (a class still to come, or a factory that failed).
//
// The window set's tables (the head-up list, the layouts, the positions kept on leaving) name
// every field, also those of classes only declared here. GameWin gives such a field as a KtWin:
// the window itself once its class's header is included where the table is, and null while the
// class is only declared (its field cannot have been filled then: no code can make it yet).
// Its linkage is internal, so that each source answers by what it includes itself.

#include <type_traits>

class KtWin;

class AnnounceWin;
class AnswerMsgWin;
class AttendButton;
class AttendCheckWin;
class AttendRewardWin;
class BasicInfoTipWin;
class BlockListWin;
class CalculatorWin;
class CharInfoWin;
class ChargedItemWin;
class ChatDisplayWin2;
class CoinExchangeWin;
class CollectCardWin;
class CollectWin;
class DiceGaemRateSheet;
class DiceGame;
class DiceGameMinWin;
class DiceHelp;
class DiceRank;
class DragIconWin;
class ExitFadePanel;
class FriendAddWin;
class FriendCallWin;
class FriendWin;
class GTInformWin;
class GambleDiceGame;
class GambleHouseCardWin;
class GambleMoneyMinWin;
class GambleWin;
class GateChannelWin;
class GraphicOptionPanel;
class GuildAcademyWin;
class GuildWarInformWin;
class GuildWarStateWin;
class GuildWin;
class HelpWin;
class HolyPromisWin;
class HolyPromiseAddWin;
class HolyRewardMoneyWin;
class InventoryWin;
class ItemMallMenuWin;
class ItemRepairWin;
class ItemShopWin;
class ItemUpgradeWin;
class KQuestTimeWin;
class KeyRemappingWin;
class KingdomQuestWin;
class LotInputWin;
class MHDiceRewardMoneyWin;
class MainMenuWin;
class MakeKarisWin;
class MapLinkGateWin;
class MiniHouseInventoryWin;
class MiniHouseMenuWin;
class MiniMapWin;
class MoneyWin;
class MoveModeWin;
class MyHomeMinButtonWin;
class MyHomeMouseControlWin;
class MysteryVaultWin;
class NPCDialogWin;
class NPCItemWin;
class NPCSkillWin;
class NPCSoulWin;
class NewbieToolTipWin;
class OptionBaseWin;
class PartyGaugeWin;
class PartyMatchingWin;
class PartyMemberWinGroup;
class PkKqRankingWin;
class PkRealTiemRankWin;
class PlayGuideContent;
class PlayGuideMinWin;
class PopupListWin;
class PrisonTimeWin;
class PrivateStoreWin;
class QuestFinishWin;
class QuestNewsWin;
class QuestWin;
class ReportWin;
class ReviveMenuWin;
class RewardWin;
class RidePetWin;
class RoarWin;
class ServerTimeWin;
class ShopWin;
class ShortCutWin;
class SkillWin;
class SlotHelp;
class SlotMachineMinWin;
class SlotMachineWin;
class SlotRank;
class SoundOptionPanel;
class SpeechBubbleWin;
class StackInputWin;
class StatusWin;
class StatusbuffWin;
class StorageWin;
class SysMsgDisplayWin;
class SystemOptionPanel;
class SystemWin;
class TargetOfTheTargetWin;
class TargetWin;
class UserTradeWin;
class WeaponTitleDeleteWin;
class WeaponTitleWin;
class WeddingInfoWin;
class WingStoneMapWin;
class WingStoneWin;
class mhEditRoomWin;
class mhEmotionWin;
class mhGuestBookWin;
class mhInfoWin;
class mhInputPassWordWin;
class mhJoinWin;
class mhPortalListWin;
class mhRepairObjWin;

namespace {

// IsWindowClassKnown
//   Whether TWin is defined (its header included) in this source.
template <class TWin, class = void>
struct IsWindowClassKnown : std::false_type {};
template <class TWin>
struct IsWindowClassKnown<TWin, std::void_t<decltype(sizeof(TWin))>> : std::true_type {};

// GameWin
//   The window as a KtWin; null for null and for a class only declared in this source.
template <class TWin>
KtWin* GameWin(TWin* pkWin) {
    if constexpr (IsWindowClassKnown<TWin>::value) {
        return pkWin;
    } else {
        return nullptr;
    }
}

} // namespace
