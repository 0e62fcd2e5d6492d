#pragma once

// The kinds of the 16-bit object handles by which the servers name everything in a zone. The
// low bits of a handle are a prefix code for its kind, read from the lowest bit: frequent kinds
// have short codes. The rest of the handle is the object's serial.
//   00 kind 5; 001 kind 1; 010 kind 2; 110 kind 3; 0101 kind 0; 1101 kind 4; 1011 kind 8;
//   00011 kind 9; 00111 kind 6; 01111 kind 7; 10011 kind 10; 10111 and 11111 no kind.

#include <cstdint>

// The kind of a low-bit pattern that is no code.
inline constexpr std::uint8_t kNoHandleKind = 255;

// InitHandleKinds
//   Fills the kind table of the 32 low-bit patterns; until then every handle has no kind.
void InitHandleKinds();

// DecodeHandleKind
//   The kind (0 to 10) of *handle, with *serial = the handle shifted past its code; -1, serial
//   untouched, for a pattern that is no code or a null pointer.
std::int8_t DecodeHandleKind(const std::uint16_t* handle, std::uint16_t* serial);

// GetHandleKindTable
//   The kind table, one entry per value of a handle's low five bits.
const std::uint8_t* GetHandleKindTable();
