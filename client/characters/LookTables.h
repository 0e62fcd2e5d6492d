#pragma once

// The rows of the look tables that the characters' looks and the creation and hair-shop screens
// read: "HairInfo.brn" (found by hair id, its byte 0), "HairColorInfo.brn" and "FaceInfo.brn"
// (found by row index), and the parts those screens offer at creation (required grade 0).

#include <cstdint>
#include <functional>
#include <vector>

// Row fields read here.
inline constexpr std::uint32_t kHairGradeOffset = 65;      // u8, 0: offered at creation
inline constexpr std::uint32_t kHairColorGradeOffset = 61; // u8, 0: offered at creation
inline constexpr std::uint32_t kFaceGradeOffset = 33;      // u8, 0: offered at creation
inline constexpr std::uint32_t kFaceDefaultsOffset = 34;   // u8 pairs per class line and gender
// The face numbers that leave a character's stored ones unchanged.
inline constexpr std::uint8_t kNoFaceNumber = 255;

// FindHairInfo
//   The first "HairInfo.brn" row whose byte 0 equals the hair id; null when none does or the
//   table is not loaded.
const std::uint8_t* FindHairInfo(std::uint8_t ucHairId);

// FindHairColorInfo / FindFaceInfo
//   The row of that index in "HairColorInfo.brn" / "FaceInfo.brn"; null past the table or when
//   it is not loaded.
const std::uint8_t* FindHairColorInfo(std::uint32_t uiIndex);
const std::uint8_t* FindFaceInfo(std::uint32_t uiIndex);

// GetFaceDefaults
//   The face model and face texture numbers that "FaceInfo.brn" row uiRow gives a class line
//   (1, 6, 11, 16 or 21) and gender (1 male, 0 female): the byte pair at 34 (line 1 male), 36
//   (line 1 female), 38, 40 (line 6) ... 52 (line 21 female). Both kNoFaceNumber when the row
//   is missing or too short, or for any other class line. True when the row exists.
bool GetFaceDefaults(std::uint32_t uiRow, std::uint8_t ucClassLine, std::uint8_t ucGender,
                     std::uint8_t& ucModel, std::uint8_t& ucTexture);

// GetCreationHairRows
//   The positions of the "HairInfo.brn" rows offered at creation to the class's line and the
//   gender, in row order: required grade 0 and the line's availability (u32 at 66 Fighter, 70
//   Archer, 74 Cleric, 78 Mage and Joker) 3, or 1 for a male, or 2 for a female. The positions
//   are what creation writes as hair ids, so a position past 255 is left out. Empty for a class
//   outside the five lines or without the table.
std::vector<std::uint8_t> GetCreationHairRows(std::uint8_t ucClassId, std::uint8_t ucGender);

// GetCreationHairColorRows / GetCreationFaceRows
//   The "HairColorInfo.brn" / "FaceInfo.brn" row indices whose required grade is 0, in row
//   order (indices past 255 left out: the appearance keeps a byte).
std::vector<std::uint8_t> GetCreationHairColorRows();
std::vector<std::uint8_t> GetCreationFaceRows();

// LookGradeWanted
//   Whether a list takes a row of the grade (the row's u8 required grade).
using LookGradeWanted = std::function<bool(std::uint8_t ucGrade)>;

// GetHairRowsOfGrades
//   As GetCreationHairRows, with the rows whose grade is wanted instead of grade 0 (the hair
//   shop's grade pages).
std::vector<std::uint8_t> GetHairRowsOfGrades(std::uint8_t ucClassId, std::uint8_t ucGender,
                                              const LookGradeWanted& kWanted);

// GetHairColorRowsOfGrades / GetFaceRowsOfGrades
//   As GetCreationHairColorRows / GetCreationFaceRows, with the rows whose grade is wanted.
std::vector<std::uint8_t> GetHairColorRowsOfGrades(const LookGradeWanted& kWanted);
std::vector<std::uint8_t> GetFaceRowsOfGrades(const LookGradeWanted& kWanted);
