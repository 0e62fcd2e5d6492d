/*
 * Plays the player's fight against the test monsters by reading request bodies, changing the
 * MonsterFight and returning the replies to send. Monster data stays constant, while HP left,
 * target, counters, drops and filled bag slots live in the fight, whose HP list runs parallel to
 * the monster list. Selecting a target stores the handle that the attack and chase checks later
 * look up. A kill puts a drop on the fight's ground, where the pick-up finds it by handle and
 * moves it to a bag slot.
 */
#include "tools/testserver/road/MonsterAnswers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/system/LittleEndian.h"

namespace {

constexpr MessageId kMonsterBrief{7, 8};
constexpr MessageId kItemDrop{7, 10};
constexpr MessageId kTargetInfo{9, 2};
constexpr MessageId kSwingStart{9, 71};
constexpr MessageId kAttackHit{9, 72};
constexpr MessageId kDeath{9, 74};
constexpr MessageId kPickUp{12, 9};
constexpr MessageId kCellChange{12, 0};
constexpr MessageId kObjectGone{6, 5};
constexpr std::size_t kPickUpAnswerSize = 10;
constexpr std::uint8_t kModeAlive = 0;
constexpr std::uint8_t kModeDead = 3;
constexpr std::size_t kTargetInfoSize = 22;
constexpr std::size_t kSwingSize = 9;
constexpr std::size_t kHitSize = 15;
constexpr std::size_t kDeathSize = 4;
constexpr std::size_t kDropSize = 15;

// Prepare
//   The monsters' HP at full the first time the fight is asked.
void Prepare(const std::vector<TestMonster>& kMonsters, MonsterFight& kFight) {
    // The size is the mark of a filled list: equal sizes keep the damage done so far, and a
    // monster list of another length starts every monster at full HP again.
    if (kFight.kHP.size() != kMonsters.size()) {
        kFight.kHP.clear();
        for (const TestMonster& kMonster : kMonsters) {
            kFight.kHP.push_back(kMonster.uiHP);
        }
    }
}

// Find
//   The order of the monster of the handle; kMonsters.size() for none.
std::size_t Find(const std::vector<TestMonster>& kMonsters, std::uint16_t usHandle) {
    const auto it =
        std::find_if(kMonsters.begin(), kMonsters.end(),
                     [&](const TestMonster& kMonster) { return kMonster.usHandle == usHandle; });
    // When two monsters share a handle the first one is found. Callers must compare the result
    // with the list's size before using it as an index.
    return static_cast<std::size_t>(it - kMonsters.begin());
}

} // namespace

std::vector<ServerReply> AnswerMapReady(const std::vector<TestMonster>& kMonsters,
                                        MonsterFight& kFight) {
    Prepare(kMonsters, kFight);
    std::vector<ServerReply> kReplies;
    for (std::size_t i = 0; i < kMonsters.size(); i++) {
        const TestMonster& kMonster = kMonsters[i];
        // The zero fill already supplies the direction, the tail kind and the 62 state bytes after
        // offset 13, so only the leading fields are stored.
        std::vector<std::uint8_t> kBody(kMonsterBriefSize, 0);
        LittleEndian::StoreU16(kBody.data(), kMonster.usHandle);
        kBody[2] = kFight.kHP[i] == 0 ? kModeDead : kModeAlive;
        LittleEndian::StoreU16(kBody.data() + 3, kMonster.usMobId);
        LittleEndian::StoreU32(kBody.data() + 5, kMonster.uiX);
        LittleEndian::StoreU32(kBody.data() + 9, kMonster.uiY);
        kReplies.push_back(MakeReply(kMonsterBrief, std::move(kBody)));
    }
    return kReplies;
}

std::vector<ServerReply> AnswerTargetSelect(const std::vector<TestMonster>& kMonsters,
                                            MonsterFight& kFight,
                                            std::span<const std::uint8_t> kBody) {
    Prepare(kMonsters, kFight);
    if (kBody.size() != 2) {
        return {};
    }
    const std::uint16_t usHandle = LittleEndian::LoadU16(kBody.data());
    const std::size_t uiAt = Find(kMonsters, usHandle);
    if (uiAt == kMonsters.size()) {
        // Dropping the old target here keeps a later attack from hitting a monster the player no
        // longer has selected.
        kFight.usTarget = MonsterFight::kNoTarget;
        return {};
    }
    kFight.usTarget = usHandle;
    std::vector<std::uint8_t> kInfo(kTargetInfoSize, 0);
    kInfo[0] = 0;
    LittleEndian::StoreU16(kInfo.data() + 1, usHandle);
    // HP left goes before the maximum. Bytes 11 to 18, the two SP values, stay 0.
    LittleEndian::StoreU32(kInfo.data() + 3, kFight.kHP[uiAt]);
    LittleEndian::StoreU32(kInfo.data() + 7, kMonsters[uiAt].uiHP);
    kInfo[19] = kMonsterLevel;
    LittleEndian::StoreU16(kInfo.data() + 20, kFight.usHPSequence);
    return {MakeReply(kTargetInfo, std::move(kInfo))};
}

std::vector<ServerReply> AnswerAttack(const std::vector<TestMonster>& kMonsters,
                                      MonsterFight& kFight, std::uint16_t usPlayer,
                                      std::string& kNote) {
    Prepare(kMonsters, kFight);
    const std::size_t uiAt = Find(kMonsters, kFight.usTarget);
    // The empty result covers no target, an unknown one and a dead one, and it is also what ends
    // the loop in AnswerAttackStart.
    if (uiAt == kMonsters.size() || kFight.kHP[uiAt] == 0) {
        return {};
    }
    const TestMonster& kMonster = kMonsters[uiAt];
    // Capping the damage at the HP left keeps the unsigned subtraction from wrapping: 25 damage
    // against 10 HP takes 10 and leaves exactly 0, the value the death test needs.
    const std::uint32_t uiDamage = std::min(kMonster.uiDamage, kFight.kHP[uiAt]);
    kFight.kHP[uiAt] -= uiDamage;
    // Raised before the hit is built, so the hit carries the new number, and a later target answer
    // repeats the latest one.
    kFight.usHPSequence++;
    // The swing and its hit must carry the same index, so it is read once; the counter wraps from
    // 255 to 0.
    const std::uint8_t ucSwing = kFight.ucSwingIndex++;

    std::vector<ServerReply> kReplies;
    std::vector<std::uint8_t> kSwing(kSwingSize, 0);
    LittleEndian::StoreU16(kSwing.data(), usPlayer);
    LittleEndian::StoreU16(kSwing.data() + 2, kMonster.usHandle);
    kSwing[4] = kAttackActionCode;
    LittleEndian::StoreU16(kSwing.data() + 5, kSwingMilliseconds);
    kSwing[7] = kSwingHitKey;
    kSwing[8] = ucSwing;
    kReplies.push_back(MakeReply(kSwingStart, std::move(kSwing)));

    std::vector<std::uint8_t> kHit(kHitSize, 0);
    LittleEndian::StoreU16(kHit.data(), usPlayer);
    LittleEndian::StoreU16(kHit.data() + 2, kMonster.usHandle);
    // The damage field has 16 bits. A hit of 70000 is shown as 65535, where a bare cast would show
    // 4464; the HP field still reflects the full loss.
    LittleEndian::StoreU16(kHit.data() + 5,
                           static_cast<std::uint16_t>(std::min<std::uint32_t>(uiDamage, 0xFFFF)));
    LittleEndian::StoreU32(kHit.data() + 7, kFight.kHP[uiAt]);
    LittleEndian::StoreU16(kHit.data() + 11, kFight.usHPSequence);
    kHit[13] = kSwingHitKey;
    kHit[14] = ucSwing;
    kReplies.push_back(MakeReply(kAttackHit, std::move(kHit)));

    kNote = "monster " + std::to_string(kMonster.usHandle) + " hit " + std::to_string(uiDamage) +
            ", " + std::to_string(kFight.kHP[uiAt]) + " left";
    if (kFight.kHP[uiAt] > 0) {
        return kReplies;
    }
    kNote += "; dies";
    std::vector<std::uint8_t> kDeathBody(kDeathSize, 0);
    LittleEndian::StoreU16(kDeathBody.data(), kMonster.usHandle);
    LittleEndian::StoreU16(kDeathBody.data() + 2, usPlayer);
    kReplies.push_back(MakeReply(kDeath, std::move(kDeathBody)));

    // The monster's order makes the handle unique within the fight: the third monster, order 2,
    // drops 9001 + 16 = 9017.
    const auto usDrop = static_cast<std::uint16_t>(kDropHandleBase + kDropHandleStep * uiAt);
    // The entry holds its own copy of the item data, so the pick-up needs no monster list. A dead
    // monster is turned away above, so it drops once.
    kFight.kGround.push_back({usDrop, kMonster.usDropItem, kMonster.kDropData});
    std::vector<std::uint8_t> kDropBody(kDropSize, 0);
    LittleEndian::StoreU16(kDropBody.data(), usDrop);
    LittleEndian::StoreU16(kDropBody.data() + 2, kMonster.usDropItem);
    LittleEndian::StoreU32(kDropBody.data() + 4, kMonster.uiX);
    LittleEndian::StoreU32(kDropBody.data() + 8, kMonster.uiY);
    LittleEndian::StoreU16(kDropBody.data() + 12, kMonster.usHandle);
    kReplies.push_back(MakeReply(kItemDrop, std::move(kDropBody)));
    return kReplies;
}

// The fight is settled in memory before the first reply goes out: the target's HP is already 0
// while later swings are still held, which is why a second request during the fight gets nothing.
std::vector<ServerReply> AnswerAttackStart(const std::vector<TestMonster>& kMonsters,
                                           MonsterFight& kFight, std::uint16_t usPlayer,
                                           std::vector<std::string>& kNotes) {
    std::vector<ServerReply> kAll;
    for (std::uint32_t uiSwing = 0;; uiSwing++) {
        std::string kNote;
        std::vector<ServerReply> kReplies = AnswerAttack(kMonsters, kFight, usPlayer, kNote);
        if (kReplies.empty()) {
            break;
        }
        kNotes.push_back(kNote);
        for (ServerReply& kReply : kReplies) {
            // Everything of one swing shares its hold, death and drop included. A monster with 60
            // HP taking 25 a hit gets three swings, held 0, 800 and 1600 ms.
            kReply.holdMs = uiSwing * kSwingMilliseconds;
            kAll.push_back(std::move(kReply));
        }
    }
    return kAll;
}

std::vector<ServerReply> AnswerPickUp(MonsterFight& kFight, std::span<const std::uint16_t> kBagUsed,
                                      std::span<const std::uint8_t> kBody, std::string& kNote) {
    if (kBody.size() != 2) {
        return {};
    }
    const std::uint16_t usHandle = LittleEndian::LoadU16(kBody.data());
    const auto it =
        std::find_if(kFight.kGround.begin(), kFight.kGround.end(),
                     [&](const GroundDrop& kDrop) { return kDrop.usHandle == usHandle; });
    std::vector<std::uint8_t> kAnswer(kPickUpAnswerSize, 0);
    // Stored before the lookup because both the success and the gone answer carry the handle; the
    // amount at bytes 2 to 5 stays 0.
    LittleEndian::StoreU16(kAnswer.data() + 8, usHandle);
    if (it == kFight.kGround.end()) {
        LittleEndian::StoreU16(kAnswer.data() + 6, kPickUpGoneCode);
        kNote = "pick-up of " + std::to_string(usHandle) + ": on no ground";
        return {MakeReply(kPickUp, std::move(kAnswer))};
    }
    // The caller's list and the slots filled by this fight's earlier pick-ups both count as
    // occupied.
    const auto kTaken = [&](std::uint16_t usSlot) {
        return std::find(kBagUsed.begin(), kBagUsed.end(), usSlot) != kBagUsed.end() ||
               std::find(kFight.kTakenBagSlots.begin(), kFight.kTakenBagSlots.end(), usSlot) !=
                   kFight.kTakenBagSlots.end();
    };
    std::uint16_t usSlot = 0;
    // With slots 0 and 1 in the bag and 2 filled by a pick-up, the search stops at 3.
    while (usSlot < kBagSlotCount && kTaken(usSlot)) {
        usSlot++;
    }
    // Leaving before the erase keeps the drop on the ground for another try.
    if (usSlot == kBagSlotCount) {
        kNote = "pick-up of " + std::to_string(usHandle) + ": the bag is full";
        return {};
    }
    kFight.kTakenBagSlots.push_back(usSlot);
    // The copy must come before the erase, which invalidates the iterator, because the item id and
    // data are still needed below.
    const GroundDrop kDrop = *it;
    kFight.kGround.erase(it);
    LittleEndian::StoreU16(kAnswer.data(), kDrop.usItemId);
    LittleEndian::StoreU16(kAnswer.data() + 6, kPickedUpCode);
    // The slot stays below 144 and so fits the ten low bits: slot 3 gives 9 * 1024 + 3 = 9219.
    const auto usLocation = static_cast<std::uint16_t>(kBagListType << 10 | usSlot);
    std::vector<std::uint8_t> kCell(6, 0);
    LittleEndian::StoreU16(kCell.data(), usLocation);
    LittleEndian::StoreU16(kCell.data() + 2, usLocation);
    LittleEndian::StoreU16(kCell.data() + 4, kDrop.usItemId);
    // The item data follows the id directly, so the body's length varies with the drop; the
    // default single byte makes it 7.
    kCell.insert(kCell.end(), kDrop.kData.begin(), kDrop.kData.end());
    std::vector<std::uint8_t> kGone(2, 0);
    LittleEndian::StoreU16(kGone.data(), usHandle);
    kNote = "picked up " + std::to_string(usHandle) + " into bag slot " + std::to_string(usSlot);
    return {MakeReply(kPickUp, std::move(kAnswer)), MakeReply(kCellChange, std::move(kCell)),
            MakeReply(kObjectGone, std::move(kGone))};
}

bool IsChaseMove(const std::vector<TestMonster>& kMonsters, const MonsterFight& kFight,
                 std::uint8_t ucDepartment, std::uint16_t usCommand,
                 std::span<const std::uint8_t> kBody) {
    constexpr std::uint8_t kActDepartment = 8;
    constexpr std::uint16_t kWalkCommand = 23;
    constexpr std::uint16_t kRunCommand = 25;
    constexpr std::size_t kMoveBodySize = 16;
    if (ucDepartment != kActDepartment || (usCommand != kWalkCommand && usCommand != kRunCommand) ||
        kBody.size() != kMoveBodySize) {
        return false;
    }
    const std::size_t uiAt = Find(kMonsters, kFight.usTarget);
    // The fight is const here and its HP list may not be filled yet, so the index is checked
    // first; a monster without an entry counts as living.
    if (uiAt == kMonsters.size() || (uiAt < kFight.kHP.size() && kFight.kHP[uiAt] == 0)) {
        return false;
    }
    // Converting before subtracting allows negative distances: 100 against 130 gives -30, where
    // u32 arithmetic would wrap to a huge value.
    const double dX = static_cast<double>(LittleEndian::LoadU32(kBody.data() + 8)) -
                      static_cast<double>(kMonsters[uiAt].uiX);
    const double dY = static_cast<double>(LittleEndian::LoadU32(kBody.data() + 12)) -
                      static_cast<double>(kMonsters[uiAt].uiY);
    // The limit is inclusive: offsets of 30 and 40 give exactly 50 and still count as a chase.
    return std::sqrt(dX * dX + dY * dY) <= static_cast<double>(kChaseReach);
}
