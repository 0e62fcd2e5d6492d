#pragma once

// The sign-up service's page addresses: records of group 1 of the record file
// "%sQuillnest.hb" in the system data folder (index 0 the sign-up page, index 1 the notice
// page). No address is built into the client.

#include <cstddef>
#include <cstdint>

// The address file's name format (the system data folder comes first) and its group.
inline constexpr const char* kQuillnestAddressFile = "%sQuillnest.hb";
inline constexpr std::uint32_t kQuillnestAddressGroup = 1;
// The record indices of the two pages.
inline constexpr std::uint32_t kSignUpPageIndex = 0;
inline constexpr std::uint32_t kNoticePageIndex = 1;
// The size of an address field of the sign-up windows, terminator included.
inline constexpr std::size_t kQuillnestAddressSize = 512;

// ReadQuillnestAddress
//   Loads the address file and copies the text of record (group 1, uiIndex) into pcAddress
//   (uiSize bytes, always terminated) when that record exists. False, pcAddress unchanged,
//   when no reader can be made or the file has no group 1 (a missing or unreadable file has
//   none); true otherwise, also when group 1 lacks the index (the address then stays).
bool ReadQuillnestAddress(std::uint32_t uiIndex, char* pcAddress, std::size_t uiSize);
