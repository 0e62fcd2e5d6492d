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

// ActionNameOf / ActionKindOf
//   The action name and kind of an actor sequence's record: the names the client looks up for
//   the jump ("JumpStand_JumpStart", "JumpRun_JumpStart", "Jump_DownHill", "JumpStand_Land",
//   "JumpRun_Land"), gathering ("ActionCollect"), production ("ActionProduct"), the flag
//   ("ActionFlag"), the restart ("Restart"), the metamorphosis ("Metamorphosis", "bird_idle",
//   "UnMetamorphosis"), the emotes ("Wave", "Bow", "Dance") and the unarmed run ("Run_Non"),
//   each its own kind; any other id is its family's word and the id ("Attack301000"), of the
//   kind of the family's word ("Idle", "Move", "Attack", "Damage", "Die", "Cast", "Pose",
//   "Seat").
std::string ActionNameOf(std::uint32_t sequenceId);
std::string ActionKindOf(std::uint32_t sequenceId);

// PlayerActionRecords
//   The records of a class line's file (0 Fighter to 4 Joker): one per id of
//   CharLineSequenceIds, in order, any weapon; the first attack (301000) also starts the effect
//   "HitSpark" at the right hand at 400 ms and plays the sound "SwordSwing" there at 300 ms.
std::vector<ActionRecordSpec> PlayerActionRecords(std::uint32_t line);

// CreatureActionRecords
//   The records of a monster's file: one per id of CreatureSequenceIds, as above.
std::vector<ActionRecordSpec> CreatureActionRecords();

// WritePlayerActionFiles
//   The ten player models' files of PlayerActionRecords.
bool WritePlayerActionFiles(const std::string& clientRoot, std::string& error);

// WriteCreatureActionFile
//   "ResChar\Action\<model>.dat" of CreatureActionRecords.
bool WriteCreatureActionFile(const std::string& clientRoot, const std::string& model,
                             std::string& error);
