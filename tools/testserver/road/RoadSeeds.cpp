/*
 * Runs the reply builders over a made-up account and collects each result under a name.
 * SampleAccount supplies the filled data, a default-constructed account supplies the empty
 * variants, and a local helper appends name and reply in call order. Most names are written by
 * hand beside the builder call, and nothing here ties them to the reply's actual department and
 * command, so the two must be changed together.
 */
#include "tools/testserver/road/RoadSeeds.h"

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/AccountDataReplies.h"
#include "tools/testserver/road/CharCreateReplies.h"
#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/GameStateMessages.h"
#include "tools/testserver/road/HairShopReplies.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/ZoneLoginReplies.h"

namespace {

// Holds two characters: slot 0 has a short, padded name and no rename due, slot 1 has a name that
// fills all 16 bytes and a forced rename due. Both stand on the map that the single arrival point
// names.
RoadAccount SampleAccount() {
    RoadAccount account;
    account.name = "seedaccount";
    account.characterHandle = 7;
    for (std::uint8_t slot = 0; slot < 2; slot++) {
        RoadCharacter character;
        character.charNo = 100u + slot;
        character.slot = slot;
        character.name = MakeCharName(slot == 0 ? "Seedling" : "SixteenLettersAB");
        character.level = static_cast<std::uint16_t>(10 + slot);
        character.map = MakeMapName("Rou");
        character.renameRequired = slot;
        character.renameSecond = slot;
        account.characters.push_back(character);
    }
    account.arrivalPoints.push_back(ArrivalPoint{MakeMapName("Rou"), 3550, 3634});
    // Tiers not set here keep item id 0xFFFF, so the price table sample mixes tiers with and
    // without a coupon.
    account.coupons[1] = CouponTier{3001, 2};
    account.coupons[5] = CouponTier{3005, 1};
    // Each optional must be given a value by emplace before fill reaches through it. The blocks
    // get different fill values, so one block sent in place of another would show in the bytes.
    account.dataBlocks.gameOptions.emplace();
    account.dataBlocks.gameOptions->fill(1);
    account.dataBlocks.quickSlots.emplace();
    account.dataBlocks.quickSlots->fill(0);
    account.dataBlocks.systemOptions.emplace();
    account.dataBlocks.systemOptions->fill(2);
    account.dataBlocks.windowLayout.emplace();
    account.dataBlocks.windowLayout->fill(3);
    account.dataBlocks.keyMapping.emplace();
    account.dataBlocks.keyMapping->fill(4);
    return account;
}

} // namespace

std::vector<RoadSeed> BuildRoadSeeds() {
    const RoadAccount account = SampleAccount();
    const RoadAccount bare;
    // Stays valid for the whole function because account is const and its vector cannot
    // reallocate.
    const RoadCharacter& first = account.characters[0];
    std::vector<RoadSeed> seeds;
    auto add = [&seeds](std::string name, ServerReply reply) {
        seeds.push_back(RoadSeed{std::move(name), std::move(reply)});
    };

    add("worldmgr_3_20_character_list", BuildCharacterList(account));
    add("worldmgr_3_20_empty_list", BuildCharacterList(bare));
    // 1430 stands beside the named code as one that RoadCodes.h does not define. Its type is
    // spelled out because the braced list needs a single element type.
    for (std::uint16_t code : {RoadCode::kSelectNoCharacter, std::uint16_t{1430}}) {
        add("worldmgr_4_2_select_refused_" + std::to_string(code), BuildSelectRefused(code));
    }
    add("worldmgr_4_3_select_accepted", BuildSelectAccepted("127.0.0.1", 40123));
    for (std::uint16_t code : {RoadCode::kDeleteNoCharacter, std::uint16_t{1}}) {
        add("worldmgr_5_10_delete_refused_" + std::to_string(code), BuildDeleteRefused(code));
    }
    add("worldmgr_5_12_delete_done", BuildDeleteDone(1));
    for (std::uint16_t code : {RoadCode::kRenameDone, RoadCode::kRenameRefused}) {
        add("worldmgr_5_16_rename_" + std::to_string(code), BuildRenameResult(0, first.name, code));
    }
    for (std::uint16_t code : {RoadCode::kForcedRenameDone, RoadCode::kForcedRenameBadName,
                               RoadCode::kForcedRenameNotDue}) {
        add("worldmgr_45_12_forced_rename_" + std::to_string(code),
            BuildForcedRenameResult(code, 1, first.name));
    }
    add("worldmgr_28_3_quick_slots", BuildQuickSlotData(account.dataBlocks));
    add("worldmgr_28_3_quick_slots_absent", BuildQuickSlotData(bare.dataBlocks));
    add("worldmgr_28_5_game_options", BuildGameOptionBlock(account.dataBlocks));
    add("worldmgr_28_5_game_options_absent", BuildGameOptionBlock(bare.dataBlocks));
    add("worldmgr_28_11_system_options", BuildSystemOptionBlock(account.dataBlocks));
    add("worldmgr_28_13_window_layout", BuildWindowLayoutBlock(account.dataBlocks));
    add("worldmgr_28_15_key_mapping", BuildKeyMappingBlock(account.dataBlocks));
    add("worldmgr_31_7_in_prison", BuildPrisonState(30));
    add("worldmgr_31_7_free", BuildPrisonState(0));
    for (std::uint16_t code : {RoadCode::kCreateNameTaken, RoadCode::kCreateNameInvalid,
                               RoadCode::kCreateNoSlot, RoadCode::kCreateBadAppearance}) {
        add("worldmgr_5_4_create_refused_" + std::to_string(code), BuildCreateRefused(code));
    }
    add("worldmgr_5_6_create_done", BuildCreateDone(first));
    add("worldmgr_4_125_price_table", BuildPriceTable(RoadCode::kPriceTableValid, account.coupons));
    for (std::uint16_t code : {RoadCode::kPurchaseDone, RoadCode::kPurchaseNoCoupon,
                               RoadCode::kPurchaseRefused, RoadCode::kPurchaseNothingChanged}) {
        add("worldmgr_4_121_purchase_" + std::to_string(code), BuildPurchaseResult(code));
    }
    add("zone_6_2_zone_login_accepted",
        BuildZoneLoginAccepted(account.characterHandle, 3550, 3634));
    add("zone_6_4_data_file_differs", BuildZoneLoginRefused(RoadCode::kZoneDataFileDiffers, 8));
    add("zone_6_4_unknown_character", BuildZoneLoginRefused(RoadCode::kZoneUnknownCharacter, 0));
    // Here the name comes from the reply itself, so a 4/71 reply would become zone_4_71_arrival,
    // and two replies with the same id would share a name. The move can empty the body, but
    // department and command are plain integers that survive it, so the order in which the
    // arguments are built does not matter.
    for (ServerReply& reply : BuildArrivalMessages(first, account.characterHandle, 3550, 3634)) {
        add("zone_" + std::to_string(reply.department) + "_" + std::to_string(reply.command) +
                "_arrival",
            std::move(reply));
    }
    add("zone_2_19_time_stamp_probe", BuildTimeStampProbe());
    ServerReply stamped = BuildTimeStampProbe();
    // Overwrites four bytes in place, so the probe's body must already reach kFirstStampOffset +
    // 4. 123456 is 0x0001E240, stored as 40 E2 01 00.
    LittleEndian::StoreU32(stamped.body.data() + kFirstStampOffset, 123456);
    add("worldmgr_2_19_time_stamp_probe_stamped", std::move(stamped));
    add("zone_2_73_server_clock", BuildServerClock(kGameServerClock));
    return seeds;
}
