#pragma once

// The zone's test monsters and its answers to the player's fight with them, as pure functions
// over the request bodies and the fight's state (one fight per zone connection):
//
//   6/3 the map is ready   -> 7/8, the brief record of every monster: u16 handle, u8 mode (0
//                             alive, 3 dead), u16 MobInfo id, u32 x, u32 y, u8 direction,
//                             u8 tail kind 0, 62 bytes of no abnormal state
//   9/1 select (u16)       -> 9/2 for a monster: u8 kind 0, u16 handle, u32 HP, u32 maximum HP,
//                             u32 SP, u32 maximum SP, u8 level, u16 HP sequence
//   9/43 attack the target -> the whole fight, a swing's time apart: each time 9/71, the
//                             player's swing at it (u16 caster, u16 target, u8 action
//                             code, u16 swing time in ms, u8 hit key, u8 swing index), and 9/72,
//                             its hit (u16 attacker, u16 target, u8 flags, u16 damage, u32 HP
//                             after, u16 HP sequence, u8 hit key, u8 swing index); the hit that
//                             takes the last HP is followed by 9/74 (u16 dead, u16 killer) and
//                             7/10, the drop (u16 ground-item handle, u16 item id, u32 x,
//                             u32 y, u16 the monster it waits for, u8 0)
//   12/9 pick up (u16)     -> for a drop on the ground: 12/9 833, 12/0 into the first free
//                             bag slot and 6/5, the object gone (AnswerPickUp)
// A dead monster, or a target that is no monster of the data file, gets no answer.
// The player's run or walk toward its living target is its chase to attack: the zone leaves it
// to the client (no move answer), which attacks once it arrives.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/testserver/road/ServerReply.h"

// A monster of the data file ("monster HANDLE MOBID X Y HP DAMAGE DROP").
struct TestMonster {
    std::uint16_t usHandle = 0;
    std::uint16_t usMobId = 0;
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    std::uint32_t uiHP = 0;
    std::uint32_t uiDamage = 0; // what each of the player's hits takes
    std::uint16_t usDropItem = 0;
    // The drop's class data as a bag's cell change carries it after the id.
    std::vector<std::uint8_t> kDropData{1};
};

// A drop of the fight lying on the ground.
struct GroundDrop {
    std::uint16_t usHandle = 0;
    std::uint16_t usItemId = 0;
    std::vector<std::uint8_t> kData;
};

// The fight of one zone connection: the monsters' HP left, the player's target.
struct MonsterFight {
    static constexpr std::uint16_t kNoTarget = 0xFFFF;

    std::vector<std::uint32_t> kHP; // by the monsters' order; filled at the first answer
    std::uint16_t usTarget = kNoTarget;
    std::uint16_t usHPSequence = 0;
    std::uint8_t ucSwingIndex = 0;
    std::vector<GroundDrop> kGround;           // the drops not picked up yet
    std::vector<std::uint16_t> kTakenBagSlots; // the bag slots the pick-ups filled
};

// The fixed values of the answers.
inline constexpr std::size_t kMonsterBriefSize = 77;
inline constexpr std::uint8_t kMonsterLevel = 5;
inline constexpr std::uint8_t kAttackActionCode = 1;
inline constexpr std::uint16_t kSwingMilliseconds = 800;
inline constexpr std::uint8_t kSwingHitKey = 1;
// How near its target a move's destination lies to be the chase of an attack (the client
// stops its attack range, at most 40, short of the target).
inline constexpr float kChaseReach = 50.0f;
// The ground-item handle of a monster's drop: this base plus eight times the monster's order
// (the low bits 001 make it a ground item's handle).
inline constexpr std::uint16_t kDropHandleBase = 9001;
inline constexpr std::uint16_t kDropHandleStep = 8;
// The bag's slots, its list type in an item location (type << 10 | slot), and the pick-up's
// result codes.
inline constexpr std::uint16_t kBagSlotCount = 144;
inline constexpr std::uint16_t kBagListType = 9;
inline constexpr std::uint16_t kPickedUpCode = 833;
inline constexpr std::uint16_t kPickUpGoneCode = 843;

// AnswerMapReady
//   7/8 of every monster (alive or dead as the fight left it).
std::vector<ServerReply> AnswerMapReady(const std::vector<TestMonster>& kMonsters,
                                        MonsterFight& kFight);

// AnswerTargetSelect
//   The answer to 9/1 (its u16 handle): 9/2 when the handle is a monster's; the target is kept
//   (none for another handle or a body that breaks the layout).
std::vector<ServerReply> AnswerTargetSelect(const std::vector<TestMonster>& kMonsters,
                                            MonsterFight& kFight,
                                            std::span<const std::uint8_t> kBody);

// AnswerAttackStart
//   The zone's answer to 9/43, the start of the player's attack: the zone swings on its own
//   until the target dies, so every swing of the fight comes at once, each held a swing's time
//   longer than the one before it (the first goes at once), each with its hit, the last with the
//   death and the drop; kNotes gets each hit's line. Nothing for a dead target, none or one whose
//   fight is under way.
std::vector<ServerReply> AnswerAttackStart(const std::vector<TestMonster>& kMonsters,
                                           MonsterFight& kFight, std::uint16_t usPlayer,
                                           std::vector<std::string>& kNotes);

// AnswerAttack
//   One swing of the fight: the answers to 9/43 by the player of usPlayer: the swing and its hit on
//   the living target, with the death and the drop when its HP reaches 0; kNote gets a line for the
//   server's log
//   ("monster 8001 hit 25, 35 left"; "... dies").
std::vector<ServerReply> AnswerAttack(const std::vector<TestMonster>& kMonsters,
                                      MonsterFight& kFight, std::uint16_t usPlayer,
                                      std::string& kNote);

// IsChaseMove
//   Whether a walk (8/23) or run (8/25) request's destination (u32 x, y at 8 and 12 of its
//   16-byte body) lies within kChaseReach of the fight's living target.
bool IsChaseMove(const std::vector<TestMonster>& kMonsters, const MonsterFight& kFight,
                 std::uint8_t ucDepartment, std::uint16_t usCommand,
                 std::span<const std::uint8_t> kBody);

// AnswerPickUp
//   The answer to 12/9 (its u16 ground-item handle) by the player whose bag holds the items of
//   the slots kBagUsed: for a drop of the fight on the ground, 12/9 (u16 item id, u32 amount
//   0, u16 kPickedUpCode, u16 handle), 12/0, its cell change into the first free bag slot (u16
//   source and u16 target both that slot's location, the item: u16 id and the drop's data)
//   and 6/5 (u16 handle), the drop off the ground and the slot taken; kNote gets "picked up
//   HANDLE into bag slot N". For a handle on no ground 12/9 with kPickUpGoneCode; with the bag
//   full nothing (kNote says so); for a body of another size nothing.
std::vector<ServerReply> AnswerPickUp(MonsterFight& kFight, std::span<const std::uint16_t> kBagUsed,
                                      std::span<const std::uint8_t> kBody, std::string& kNote);
