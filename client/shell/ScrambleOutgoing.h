#pragma once

// The scrambling of outgoing payloads: a rolling XOR over a fixed table that the servers hold
// too. Each socket keeps its own position in the table; the position carries over from one
// payload to the next, so the server must see every scrambled byte in order.

#include <cstdint>

constexpr std::uint16_t SCRAMBLE_TABLE_SIZE = 499;

// GetScrambleTable
//   The SCRAMBLE_TABLE_SIZE bytes of the table, never null.
const std::uint8_t* GetScrambleTable();

// ScrambleOutgoing
//   XORs each byte of the range with the table at usIndex, advancing usIndex (0 after 498);
//   returns pucRange. A length of 0 or less, or a null range, changes nothing.
std::uint8_t* ScrambleOutgoing(std::uint16_t& usIndex, std::uint8_t* pucRange, int iLength);
