#pragma once

// Writes action files as the game's data lays them out: a u32 record count, then records of
// 352 bytes (names in 33-byte fields, "-" for none), little-endian, at
// "ResChar\Action\<model>.dat" under a client folder. The writer does not share the client's
// reader, so tests read what it writes against the layout itself.

#include <cstdint>
#include <string>
#include <vector>

struct ActionRecordSpec {
    // Texts longer than 32 characters fill their 33-byte field without a terminator; longer
    // than 33 they are cut.
    std::string name = "-";
    std::string kind = "-";
    std::uint32_t weaponMask = 0xFFFFFFFFu;
    std::uint32_t sequenceId = 0;
    std::string effects[3] = {"-", "-", "-"};
    std::uint32_t effectAttach[3] = {};
    std::uint32_t effectTime[3] = {};
    std::uint32_t effectFollow[3] = {};
    std::uint32_t effectValue[3] = {};
    std::string sounds[2] = {"-", "-"};
    std::uint32_t soundAttach[2] = {};
    std::uint32_t soundTime[2] = {};
    std::uint32_t soundRandom = 0;
};

// ActionRecordBytes
//   The 352 bytes of one record; the reserved bytes are filled with 0xCD, so a reader that
//   reads them shows.
std::string ActionRecordBytes(const ActionRecordSpec& record);

// ActionFileBytes
//   The count (the number of records unless count is given) and the records.
std::string ActionFileBytes(const std::vector<ActionRecordSpec>& records);
std::string ActionFileBytes(const std::vector<ActionRecordSpec>& records, std::uint32_t count);

// WriteActionFile
//   ActionFileBytes(records) at "ResChar\Action\<model>.dat"; false with error naming the file.
bool WriteActionFile(const std::string& clientRoot, const std::string& model,
                     const std::vector<ActionRecordSpec>& records, std::string& error);

// kPlayerActionModels
//   The ten player models, "Fighter-M", "Fighter-F" ... "Joker-F".
extern const char* const kPlayerActionModels[10];

// WritePlayerActionFiles
//   The ten player models' files, each with one record per written actor sequence
//   (kCharSequenceIds): name "Seq<id>", kind "Idle", any weapon.
bool WritePlayerActionFiles(const std::string& clientRoot, std::string& error);
