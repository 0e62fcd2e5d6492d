// The zone's test monsters: their briefs with the map, the target's information on a select,
// and the fight: each attack a swing and its hit with the HP left, the last hit followed by
// the death and the drop; a dead monster or a target that is none gets no answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/MonsterAnswers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two different bytes, so a swapped byte order shows wherever the player's handle is compared.
constexpr std::uint16_t kPlayer = 0x0102;

// Two monsters that differ only in handle and x; the bear copies everything else from the wolf,
// its HP and drop included. With 60 HP and 25 damage a monster lasts three hits: 25, 25 and the
// remaining 10.
std::vector<TestMonster> Monsters() {
    TestMonster kWolf;
    kWolf.usHandle = 8001;
    kWolf.usMobId = 1;
    kWolf.uiX = 130;
    kWolf.uiY = 30;
    kWolf.uiHP = 60;
    kWolf.uiDamage = 25;
    kWolf.usDropItem = 5001;
    TestMonster kBear = kWolf;
    kBear.usHandle = 8002;
    kBear.uiX = 400;
    return {kWolf, kBear};
}

// The two-byte little-endian handle that both a target select and a pick-up carry as their whole
// body.
Bytes HandleBody(std::uint16_t usHandle) {
    Bytes kBody(2);
    LittleEndian::StoreU16(kBody.data(), usHandle);
    return kBody;
}

// Writes the replies' ids as one string, such as "9/71 9/72", so a single comparison checks their
// number and order. Asserting it first also makes indexing the replies afterwards valid.
std::string Ids(const std::vector<ServerReply>& kReplies) {
    std::string kText;
    for (const ServerReply& kReply : kReplies) {
        kText += (kText.empty() ? "" : " ") + std::to_string(kReply.department) + "/" +
                 std::to_string(kReply.command);
    }
    return kText;
}

TEST(MonsterAnswersTest, TheMapBringsEachMonstersBriefAliveOrDead) {
    const std::vector<TestMonster> kMonsters = Monsters();
    MonsterFight kFight;
    std::vector<ServerReply> kBriefs = AnswerMapReady(kMonsters, kFight);
    ASSERT_EQ(Ids(kBriefs), "7/8 7/8");
    // The brief's fields are packed without padding: the handle at 0, the state at 2, the mob id
    // at 3, x at 5 and y at 9. The four-byte values start at odd offsets, which is why they are
    // read through the LittleEndian helpers.
    const Bytes& kWolf = kBriefs[0].body;
    ASSERT_EQ(kWolf.size(), kMonsterBriefSize);
    EXPECT_EQ(LittleEndian::LoadU16(kWolf.data()), 8001);
    EXPECT_EQ(kWolf[2], 0) << "alive";
    EXPECT_EQ(LittleEndian::LoadU16(kWolf.data() + 3), 1);
    EXPECT_EQ(LittleEndian::LoadU32(kWolf.data() + 5), 130u);
    EXPECT_EQ(LittleEndian::LoadU32(kWolf.data() + 9), 30u);
    EXPECT_EQ(kWolf[14], 0) << "no abnormal state";

    // HP is kept in the fight by the monster's place in the list, so index 0 is the wolf. The
    // monster list itself stays constant; only the fight knows who is dead.
    kFight.kHP[0] = 0;
    kBriefs = AnswerMapReady(kMonsters, kFight);
    ASSERT_EQ(kBriefs.size(), 2u);
    EXPECT_EQ(kBriefs[0].body[2], 3) << "a dead monster comes dead";
    EXPECT_EQ(kBriefs[1].body[2], 0);
}

TEST(MonsterAnswersTest, ASelectOfAMonsterAnswersItsInformationAndAnyOtherNothing) {
    const std::vector<TestMonster> kMonsters = Monsters();
    MonsterFight kFight;
    std::vector<ServerReply> kInfo = AnswerTargetSelect(kMonsters, kFight, HandleBody(8002));
    ASSERT_EQ(Ids(kInfo), "9/2");
    const Bytes& kBody = kInfo[0].body;
    ASSERT_EQ(kBody.size(), 22u);
    EXPECT_EQ(kBody[0], 0) << "the target itself";
    EXPECT_EQ(LittleEndian::LoadU16(kBody.data() + 1), 8002);
    // Both HP values are 60 as long as the monster is unhurt.
    EXPECT_EQ(LittleEndian::LoadU32(kBody.data() + 3), 60u);
    EXPECT_EQ(LittleEndian::LoadU32(kBody.data() + 7), 60u);
    EXPECT_EQ(kBody[19], kMonsterLevel);
    // The select is remembered in the fight; the attacks carry no target of their own and strike
    // whatever was selected last.
    EXPECT_EQ(kFight.usTarget, 8002);

    // 0x41 0x1F is 8001 in little-endian order, so the long body begins with a real monster's
    // handle and the short one with half of it. Neither may select the wolf: the length has to be
    // exactly two.
    const struct {
        const char* pcWhat;
        Bytes kBody;
    } kNothing[] = {
        {"the player", HandleBody(kPlayer)},
        {"no target", HandleBody(0xFFFF)},
        {"a short body", Bytes{0x41}},
        {"a long body", Bytes{0x41, 0x1F, 0}},
    };
    for (const auto& kCase : kNothing) {
        SCOPED_TRACE(kCase.pcWhat);
        EXPECT_TRUE(AnswerTargetSelect(kMonsters, kFight, kCase.kBody).empty());
    }
    // The bear was selected before the loop, so a select without a monster does not merely go
    // unanswered, it also drops the old target. An attack after it has nothing to hit.
    EXPECT_EQ(kFight.usTarget, MonsterFight::kNoTarget) << "the last select named no monster";
}

TEST(MonsterAnswersTest, AttacksHitUntilTheMonsterDiesAndDropsItsItem) {
    const std::vector<TestMonster> kMonsters = Monsters();
    MonsterFight kFight;
    std::string kNote;
    // A fresh fight has no target, so an attack needs a select first.
    EXPECT_TRUE(AnswerAttack(kMonsters, kFight, kPlayer, kNote).empty()) << "no target yet";
    ASSERT_FALSE(AnswerTargetSelect(kMonsters, kFight, HandleBody(8001)).empty());

    // The damage is cut to the HP that is left: 60 - 25 = 35, 35 - 25 = 10, and the third hit
    // reports 10 instead of 25, so the HP stops at 0 and does not wrap below it.
    const struct {
        std::uint32_t uiDamage;
        std::uint32_t uiLeft;
        const char* pcIds;
        const char* pcNote;
    } kHits[] = {
        {25, 35, "9/71 9/72", "monster 8001 hit 25, 35 left"},
        {25, 10, "9/71 9/72", "monster 8001 hit 25, 10 left"},
        {10, 0, "9/71 9/72 9/74 7/10", "monster 8001 hit 10, 0 left; dies"},
    };
    // The two counters start differently: the hit's sequence is raised before it is compared and
    // so begins at 1, while the swing's number begins at 0. Both go up by one with each attack.
    std::uint16_t usSequence = 0;
    std::uint8_t ucSwing = 0;
    for (const auto& kHit : kHits) {
        SCOPED_TRACE(kHit.pcNote);
        // Emptied before each attack, so the text compared below is what this attack wrote.
        kNote.clear();
        const std::vector<ServerReply> kReplies = AnswerAttack(kMonsters, kFight, kPlayer, kNote);
        ASSERT_EQ(Ids(kReplies), kHit.pcIds);
        EXPECT_EQ(kNote, kHit.pcNote);
        const Bytes& kSwing = kReplies[0].body;
        ASSERT_EQ(kSwing.size(), 9u);
        EXPECT_EQ(LittleEndian::LoadU16(kSwing.data()), kPlayer);
        EXPECT_EQ(LittleEndian::LoadU16(kSwing.data() + 2), 8001);
        EXPECT_EQ(LittleEndian::LoadU16(kSwing.data() + 5), kSwingMilliseconds);
        EXPECT_EQ(kSwing[8], ucSwing);
        const Bytes& kAttack = kReplies[1].body;
        ASSERT_EQ(kAttack.size(), 15u);
        EXPECT_EQ(LittleEndian::LoadU16(kAttack.data()), kPlayer);
        EXPECT_EQ(LittleEndian::LoadU16(kAttack.data() + 2), 8001);
        // The damage takes two bytes at 5 and the HP left four bytes at 7, directly followed by
        // the sequence at 11.
        EXPECT_EQ(LittleEndian::LoadU16(kAttack.data() + 5), kHit.uiDamage);
        EXPECT_EQ(LittleEndian::LoadU32(kAttack.data() + 7), kHit.uiLeft);
        EXPECT_EQ(LittleEndian::LoadU16(kAttack.data() + 11), ++usSequence);
        EXPECT_EQ(kAttack[13], kSwingHitKey);
        EXPECT_EQ(kAttack[14], ucSwing) << "the hit belongs to its swing";
        ucSwing++;
        // Only the killing hit brings four replies, the death and the drop coming after the swing
        // and the hit.
        if (kReplies.size() == 4) {
            const Bytes& kDeath = kReplies[2].body;
            ASSERT_EQ(kDeath.size(), 4u);
            // The order is turned round from the swing and the hit: here the dead monster comes
            // first and its killer second.
            EXPECT_EQ(LittleEndian::LoadU16(kDeath.data()), 8001);
            EXPECT_EQ(LittleEndian::LoadU16(kDeath.data() + 2), kPlayer);
            // The drop gets a handle of its own, apart from the monster's, and lies where the wolf
            // stood, at 130 and 30. The monster's handle follows at byte 12.
            const Bytes& kDrop = kReplies[3].body;
            ASSERT_EQ(kDrop.size(), 15u);
            EXPECT_EQ(LittleEndian::LoadU16(kDrop.data()), kDropHandleBase);
            EXPECT_EQ(LittleEndian::LoadU16(kDrop.data() + 2), 5001);
            EXPECT_EQ(LittleEndian::LoadU32(kDrop.data() + 4), 130u);
            EXPECT_EQ(LittleEndian::LoadU32(kDrop.data() + 8), 30u);
            EXPECT_EQ(LittleEndian::LoadU16(kDrop.data() + 12), 8001) << "it waits for the death";
        }
    }
    kNote.clear();
    // The wolf is still the monster that was selected, but with no HP left an attack must neither
    // answer nor leave a note.
    EXPECT_TRUE(AnswerAttack(kMonsters, kFight, kPlayer, kNote).empty()) << "dead";
    EXPECT_EQ(kNote, "");
    EXPECT_EQ(kFight.kHP[1], 60u) << "the other monster is untouched";
}

} // namespace

// The start of an attack brings the whole fight: each swing a swing's time after the one
// before, the first sent at once, the later ones held, the death and the
// drop with the last hit; a second start, or a start on the dead monster, brings nothing.
TEST(MonsterAnswersTest, AnAttacksStartBringsTheWholeFightASwingApart) {
    const std::vector<TestMonster> kMonsters = Monsters();
    MonsterFight kFight;
    std::vector<std::string> kNotes;
    EXPECT_TRUE(AnswerAttackStart(kMonsters, kFight, kPlayer, kNotes).empty()) << "no target";
    ASSERT_FALSE(AnswerTargetSelect(kMonsters, kFight, HandleBody(8001)).empty());
    // One call plays the fight to its end, so the fight already counts the monster as dead while
    // the later replies are still waiting to be sent.
    const std::vector<ServerReply> kReplies = AnswerAttackStart(kMonsters, kFight, kPlayer, kNotes);
    ASSERT_EQ(Ids(kReplies), "9/71 9/72 9/71 9/72 9/71 9/72 9/74 7/10");
    // A swing and its hit share one hold, and each further swing adds 800: 0, 800, 1600. The death
    // and the drop carry the third swing's 1600, so they do not arrive before the hit that causes
    // them.
    const std::uint32_t auiHolds[] = {0, 0, 800, 800, 1600, 1600, 1600, 1600};
    for (std::size_t i = 0; i < kReplies.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kReplies[i].holdMs, auiHolds[i]);
        EXPECT_EQ(kReplies[i].route, ReplyRoute::Sender);
    }
    // Index 5 is the third 9/72, whose HP left stands at byte 7.
    EXPECT_EQ(LittleEndian::LoadU32(kReplies[5].body.data() + 7), 0u) << "the last hit kills";
    EXPECT_EQ(kNotes, (std::vector<std::string>{"monster 8001 hit 25, 35 left",
                                                "monster 8001 hit 25, 10 left",
                                                "monster 8001 hit 10, 0 left; dies"}));
    kNotes.clear();
    EXPECT_TRUE(AnswerAttackStart(kMonsters, kFight, kPlayer, kNotes).empty()) << "dead";
    EXPECT_TRUE(kNotes.empty());
}

// A drop on the ground is picked up into the first bag slot neither the character's items nor
// an earlier pick-up hold, and leaves the ground; a handle on no ground is answered as gone; a
// full bag answers nothing.
TEST(MonsterAnswersTest, APickedUpDropGoesIntoTheFirstFreeBagSlotAndLeavesTheGround) {
    std::vector<TestMonster> kMonsters = Monsters();
    // The drop's own data, one byte here, which must come out again at the end of the item's
    // message when it is picked up.
    kMonsters[0].kDropData = {7};
    // A different item from the wolf's, so the second pick-up can be told from the first by its
    // id.
    kMonsters[1].usDropItem = 5002;
    MonsterFight kFight;
    std::string kNote;
    // Both monsters are killed in one fight, which lays two drops on the ground. The handles must
    // differ, the second being one step above the base, or a pick-up could not say which it means.
    for (const std::uint16_t usTarget : {std::uint16_t{8001}, std::uint16_t{8002}}) {
        ASSERT_FALSE(AnswerTargetSelect(kMonsters, kFight, HandleBody(usTarget)).empty());
        std::vector<std::string> kNotes;
        ASSERT_FALSE(AnswerAttackStart(kMonsters, kFight, kPlayer, kNotes).empty());
    }
    ASSERT_EQ(kFight.kGround.size(), 2u);
    EXPECT_EQ(kFight.kGround[0].usHandle, kDropHandleBase);
    EXPECT_EQ(kFight.kGround[1].usHandle, kDropHandleBase + kDropHandleStep);
    // Slots 2 and 4 are the first free ones. This list stays the same for both pick-ups, so the
    // fight itself has to remember the slot that the first one filled.
    const std::uint16_t auiUsed[] = {0, 1, 3};

    std::vector<ServerReply> kReplies =
        AnswerPickUp(kFight, auiUsed, HandleBody(kDropHandleBase), kNote);
    // Three replies: the answer to the pick-up, the item in its slot, and the drop's handle, which
    // takes it off the ground.
    ASSERT_EQ(Ids(kReplies), "12/9 12/0 6/5");
    // In little-endian order 5001 is 0x89 0x13, 833 is 0x41 0x03 and 9001 is 0x29 0x23.
    EXPECT_EQ(kReplies[0].body, (Bytes{0x89, 0x13, 0, 0, 0, 0, 0x41, 0x03, 0x29, 0x23}))
        << "item 5001, amount 0, 833, handle 9001";
    // The slot number sits in the low ten bits with 9 above them: 9 * 1024 + 2 = 9218, or 0x2402.
    // It is sent twice, as 0x02 0x24 each time, followed by the item's id and its data byte.
    const std::uint16_t usSlot2 = 9 << 10 | 2;
    EXPECT_EQ(kReplies[1].body,
              (Bytes{static_cast<std::uint8_t>(usSlot2), static_cast<std::uint8_t>(usSlot2 >> 8),
                     static_cast<std::uint8_t>(usSlot2), static_cast<std::uint8_t>(usSlot2 >> 8),
                     0x89, 0x13, 7}));
    EXPECT_EQ(kReplies[2].body, HandleBody(kDropHandleBase));
    EXPECT_EQ(kNote, "picked up 9001 into bag slot 2");
    ASSERT_EQ(kFight.kGround.size(), 1u);

    // The next one skips the slot the first filled.
    kReplies = AnswerPickUp(kFight, auiUsed, HandleBody(kDropHandleBase + kDropHandleStep), kNote);
    ASSERT_EQ(Ids(kReplies), "12/9 12/0 6/5");
    // Slot 3 is in the character's list and slot 2 was filled a moment ago, which leaves 4.
    EXPECT_EQ(LittleEndian::LoadU16(kReplies[1].body.data() + 2), 9 << 10 | 4);
    EXPECT_EQ(LittleEndian::LoadU16(kReplies[1].body.data() + 4), 5002);
    EXPECT_TRUE(kFight.kGround.empty());

    // Picked up already: gone.
    kReplies = AnswerPickUp(kFight, auiUsed, HandleBody(kDropHandleBase), kNote);
    ASSERT_EQ(Ids(kReplies), "12/9");
    // The code stands at byte 6, where a successful pick-up has 833, and the handle asked for
    // comes back at 8. No item and no removal follow, so one reply is all there is.
    EXPECT_EQ(LittleEndian::LoadU16(kReplies[0].body.data() + 6), kPickUpGoneCode);
    EXPECT_EQ(LittleEndian::LoadU16(kReplies[0].body.data() + 8), kDropHandleBase);
    EXPECT_TRUE(AnswerPickUp(kFight, auiUsed, Bytes(3, 0), kNote).empty()) << "a body of 3";

    // A full bag takes nothing and the drop stays.
    kFight.kGround.push_back({kDropHandleBase, 5001, {1}});
    std::vector<std::uint16_t> kFull;
    for (std::uint16_t us = 0; us < kBagSlotCount; us++) {
        kFull.push_back(us);
    }
    EXPECT_TRUE(AnswerPickUp(kFight, kFull, HandleBody(kDropHandleBase), kNote).empty());
    EXPECT_EQ(kNote, "pick-up of 9001: the bag is full");
    // The drop has to stay in the fight, or a refused pick-up would lose the item.
    EXPECT_EQ(kFight.kGround.size(), 1u);
}

// A run or walk whose destination lies near the living target is the chase of an attack;
// any other move, request or body, and every move once the target is dead, is not.
TEST(MonsterAnswersTest, OnlyAMoveTowardTheLivingTargetIsAChase) {
    const std::vector<TestMonster> kMonsters = Monsters();
    MonsterFight kFight;
    // Only the destination is filled in, x at byte 8 and y at byte 12; the first eight bytes stay
    // 0, so the result cannot depend on a sensible starting point.
    const auto kMove = [](std::uint32_t uiX, std::uint32_t uiY) {
        Bytes kBody(16, 0);
        LittleEndian::StoreU32(kBody.data() + 8, uiX);
        LittleEndian::StoreU32(kBody.data() + 12, uiY);
        return kBody;
    };
    EXPECT_FALSE(IsChaseMove(kMonsters, kFight, 8, 25, kMove(130, 30))) << "no target yet";
    ASSERT_FALSE(AnswerTargetSelect(kMonsters, kFight, HandleBody(8001)).empty());
    // The target stands at 130, 30. The edge lies between a distance of 50 (y = 80), which still
    // counts, and 51 (y = 81), which does not. The run to 102, 2 is off by 28 on both axes, about
    // 40 in a straight line. The last case aims at the target's own place, so only its department
    // can rule it out.
    const struct {
        const char* pcCase;
        std::uint8_t ucDepartment;
        std::uint16_t usCommand;
        Bytes kBody;
        bool bChase;
    } kCases[] = {
        {"a run to the target's side", 8, 25, kMove(102, 2), true},
        {"a walk just within reach", 8, 23, kMove(130, 80), true},
        {"a run just beyond reach", 8, 25, kMove(130, 81), false},
        {"a run elsewhere", 8, 25, kMove(300, 300), false},
        {"a stop there", 8, 18, Bytes(8, 0), false},
        {"a short body", 8, 25, Bytes(15, 0), false},
        {"another department", 9, 25, kMove(130, 30), false},
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(IsChaseMove(kMonsters, kFight, kCase.ucDepartment, kCase.usCommand, kCase.kBody),
                  kCase.bChase)
            << kCase.pcCase;
    }
    std::string kNote;
    while (kNote.find("dies") == std::string::npos) {
        // The assertion also ends the loop: if an attack brought no answer before the note says
        // "dies", the test would stop here and not run on forever.
        ASSERT_FALSE(AnswerAttack(kMonsters, kFight, kPlayer, kNote).empty());
    }
    // The destination is the monster's own place, well within reach, so nothing but its death can
    // make this false.
    EXPECT_FALSE(IsChaseMove(kMonsters, kFight, 8, 25, kMove(130, 30))) << "the target is dead";
}
