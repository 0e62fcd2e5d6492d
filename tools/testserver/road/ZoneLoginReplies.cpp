/*
 * Builds the bodies of the zone login's replies, one free function per message, with no state kept
 * between calls. Fixed-size messages start as zero-filled buffers into which fields are stored at
 * layout offsets; the short lists and the item list are appended through BodyWriter, where the
 * order of the calls is the order on the wire. BuildArrivalMessages strings together what follows
 * an accepted login. The accepted or refused answer itself is not in its result, so a caller has
 * to send that separately.
 */
#include "tools/testserver/road/ZoneLoginReplies.h"

#include <algorithm>
#include <span>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/RoadCodes.h"

// The last field ends exactly at the buffer's end: kArrivalY at 234 plus four bytes is 238. A
// field placed beyond it needs kZoneLoginAcceptedSize raised too, as the stores take a bare
// pointer and no size.
ServerReply BuildZoneLoginAccepted(std::uint16_t handle, std::uint32_t x, std::uint32_t y) {
    namespace L = ZoneLoginAcceptedLayout;
    std::vector<std::uint8_t> body(kZoneLoginAcceptedSize, 0);
    LittleEndian::StoreU16(body.data() + L::kHandle, handle);
    LittleEndian::StoreU32(body.data() + L::kMaxHp, kArrivalHp);
    LittleEndian::StoreU32(body.data() + L::kMaxSp, kArrivalHp);
    LittleEndian::StoreU32(body.data() + L::kArrivalX, x);
    LittleEndian::StoreU32(body.data() + L::kArrivalY, y);
    return MakeReply(RoadMsg::kZoneLoginAccepted, std::move(body));
}

ServerReply BuildZoneLoginRefused(std::uint16_t code, std::uint8_t tableIndex) {
    return MakeReply(RoadMsg::kZoneLoginRefused, BodyWriter().U16(code).U8(tableIndex).Take());
}

ServerReply BuildCharBrief(const RoadCharacter& character, std::uint32_t x, std::uint32_t y) {
    namespace L = CharBriefLayout;
    std::vector<std::uint8_t> body(kCharBriefSize, 0);
    LittleEndian::StoreU32(body.data() + L::kCharNo, character.charNo);
    // Copies the whole array without checking it against the layout. Bytes 4 to 19 are the name's;
    // a longer array would run on towards the level at 21.
    std::copy(character.name.begin(), character.name.end(), body.begin() + L::kName);
    // Limited before the cast, since the field is one byte: level 300 goes out as 255, while the
    // cast alone would make it 44.
    body[L::kLevel] = static_cast<std::uint8_t>(std::min<std::uint16_t>(character.level, 255));
    LittleEndian::StoreU32(body.data() + L::kHp, kArrivalHp);
    LittleEndian::StoreU32(body.data() + L::kSp, kArrivalHp);
    // The map's 12 bytes end at 69, directly before kPosX at 70.
    std::copy(character.map.begin(), character.map.end(), body.begin() + L::kMap);
    LittleEndian::StoreU32(body.data() + L::kPosX, x);
    LittleEndian::StoreU32(body.data() + L::kPosY, y);
    return MakeReply(RoadMsg::kCharBrief, std::move(body));
}

ServerReply BuildShapeInfo(const RoadAppearance& appearance) {
    return MakeReply(RoadMsg::kShapeInfo, BodyWriter().Bytes(appearance).Take());
}

ServerReply BuildQuestProgressList() {
    return MakeReply(RoadMsg::kQuestProgressList, BodyWriter().Zeros(4).U8(1).U8(0).Take());
}

ServerReply BuildQuestDoneList() {
    return MakeReply(RoadMsg::kQuestDoneList, BodyWriter().Zeros(4).U16(0).Take());
}

ServerReply BuildEntryList36() {
    return MakeReply(RoadMsg::kEntryList36, BodyWriter().Zeros(4).U16(0).Take());
}

ServerReply BuildSkillList() {
    return MakeReply(RoadMsg::kSkillList, BodyWriter().U8(0).Zeros(4).U16(0).Take());
}

ServerReply BuildPassiveSkillList() {
    return MakeReply(RoadMsg::kPassiveSkillList, BodyWriter().U16(0).Take());
}

ServerReply BuildItemList(const std::vector<RoadItem>& items) {
    // The count byte and the loop share this limit, so the count always matches the items that
    // follow; with 300 items the first 255 are sent.
    const std::size_t count = std::min<std::size_t>(items.size(), 255);
    BodyWriter body;
    body.U8(static_cast<std::uint8_t>(count)).U8(kBagStorageType).U8(1);
    for (std::size_t i = 0; i < count; i++) {
        const RoadItem& item = items[i];
        // Data beyond 255 bytes is cut, so that the length byte agrees with what is appended. The
        // length covers the data alone: an item with 4 data bytes carries length 4 and takes 9
        // bytes with its key and id.
        const std::size_t length = std::min<std::size_t>(item.data.size(), 255);
        body.U8(static_cast<std::uint8_t>(length)).U16(item.key).U16(item.itemId);
        body.Bytes(std::span<const std::uint8_t>(item.data.data(), length));
    }
    return MakeReply(RoadMsg::kItemList, body.Take());
}

ServerReply BuildChargedEffectList() {
    return MakeReply(RoadMsg::kChargedEffectList, BodyWriter().U16(0).Take());
}

ServerReply BuildGambleAmounts(std::uint64_t coins, std::uint64_t amount2) {
    return MakeReply(RoadMsg::kGambleAmounts, BodyWriter().U64(coins).U64(amount2).Take());
}

ServerReply BuildMainCharData(std::uint16_t handle, std::uint32_t x, std::uint32_t y,
                              std::size_t uiSize) {
    namespace L = MainCharZoneData;
    std::vector<std::uint8_t> full(L::kSize, 0);
    LittleEndian::StoreU16(full.data() + L::kHandle, handle);
    LittleEndian::StoreU32(full.data() + L::kHP, kZoneDataHp);
    LittleEndian::StoreU32(full.data() + L::kSP, kZoneDataSp);
    LittleEndian::StoreU32(full.data() + L::kZoneValue1, kZoneDataValues[0]);
    LittleEndian::StoreU32(full.data() + L::kZoneValue2, kZoneDataValues[1]);
    LittleEndian::StoreU32(full.data() + L::kZoneValue3, kZoneDataValues[2]);
    LittleEndian::StoreU32(full.data() + L::kX, x);
    LittleEndian::StoreU32(full.data() + L::kY, y);
    // Resized only after the stores, which need the full layout to stay in bounds. A smaller
    // uiSize cuts off the tail, with any field lying there; a larger one adds zeros.
    full.resize(uiSize, 0);
    return ServerReply{static_cast<std::uint8_t>(L::kDepartment), L::kCommand, std::move(full)};
}

std::vector<ServerReply> BuildArrivalMessages(const RoadCharacter& character, std::uint16_t handle,
                                              std::uint32_t x, std::uint32_t y,
                                              std::size_t uiMainCharSize) {
    std::vector<ServerReply> replies;
    // The brief and BuildMainCharData below get the same x and y, so both messages place the
    // character at one point.
    replies.push_back(BuildCharBrief(character, x, y));
    replies.push_back(BuildShapeInfo(character.appearance));
    replies.push_back(BuildQuestProgressList());
    replies.push_back(BuildQuestDoneList());
    replies.push_back(BuildEntryList36());
    replies.push_back(BuildSkillList());
    replies.push_back(BuildPassiveSkillList());
    replies.push_back(BuildItemList(character.items));
    replies.push_back(BuildMainCharData(handle, x, y, uiMainCharSize));
    replies.push_back(BuildChargedEffectList());
    replies.push_back(BuildGambleAmounts(0, 0));
    return replies;
}
