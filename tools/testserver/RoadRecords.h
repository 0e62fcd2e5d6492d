#pragma once

// The accounts file's records as the login road's handlers take them, and back. The accounts
// model stays the run's one copy: each road message works on a record made from it and writes
// the characters and coupons it changed back.
//
// Arrival points: the file gives X, Y and Z as decimals, the zone login carries the ground
// position as two u32 values. X and Y are rounded to the nearest whole number and held within
// 0 to 4,294,967,295 (a negative or not-a-number value is 0); Z is not sent.

#include <cstdint>
#include <span>
#include <string>

#include "tools/testserver/TestAccounts.h"
#include "tools/testserver/road/RoadAccount.h"

// ToRoadCharacter
//   The character with its name and map as zero-padded fields, the rename flags as 0 or 1,
//   the empty look block and no select or delete refusal.
RoadCharacter ToRoadCharacter(const TestCharacter& kCharacter);

// ToTestCharacter
//   The road character as the accounts model keeps it; a name or map text ends at its first
//   zero byte.
TestCharacter ToTestCharacter(const RoadCharacter& kCharacter);

// ToArrivalPoint
//   The map and the rounded, clamped X and Y of the file's arrival point.
ArrivalPoint ToArrivalPoint(const TestArrivalPoint& kPoint);

// ToRoadAccount
//   The account's name, characters, coupons, purchase refusals and create refusals with every
//   arrival point of the file in its order; the handle and selected slot are left for the
//   caller.
RoadAccount ToRoadAccount(const TestAccounts& kAccounts, const TestAccount& kAccount);

// StoreRoadAccount
//   Writes the road account's characters (in slot order), coupons, and the purchase and create
//   refusals not yet used back into kAccount.
void StoreRoadAccount(const RoadAccount& kRoad, TestAccount& kAccount);

// ZeroPaddedText
//   The text of a zero-padded field: its bytes up to the first zero.
std::string ZeroPaddedText(std::span<const std::uint8_t> kField);

// WriteRoadListEntry
//   The character's 121-byte character-list entry as the road lays it out, into the first
//   bytes of kEntry; false, writing nothing, when kEntry is shorter.
bool WriteRoadListEntry(const TestCharacter& kCharacter, std::span<std::uint8_t> kEntry);
