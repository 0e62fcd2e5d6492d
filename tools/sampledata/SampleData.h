#pragma once

// The sample data folder: every table the client's holders load, and the weapon-title and
// character-title tables, written with the table writer into "ResSystem" under a client folder,
// and "font.ini" beside them.
// Each table has a few rows in the shape its readers expect: the right version, ids that agree
// between tables (the view tables carry the ids of their info tables, the weapon titles the
// monster ids), skills in families of five levels, 54 colours, display texts for every server
// code the client maps, and filter words with the actions they name. The same builder scales every
// table up for the benchmarks. The client root gets the settings file "Zorvik.ini" (one channel
// name, "Original"), and the interface data of the message box and the message window (its
// layout and slot textures, tools/uilayout) with the captions of the box's buttons in
// "TextData.brn", the fourteen cursor files "cursor\..." (tools/curwriter/SampleCursors.h) and
// the text shader files and programs of "shader\" (SampleShaders.h).

#include <cstdint>
#include <string>

#include "client/services/DataTableHolders.h"
#include "tools/tablewriter/TableWriter.h"

// The face of the sample data's fonts (one fontconfig knows from fonts-dejavu-core; no font
// file is copied into the sample data), and the first line of its "font.ini" naming it with
// the scrambled fonts on.
inline constexpr const char kSampleFontFace[] = "DejaVu Sans";
inline constexpr const char kSampleFontIniLine[] = "DejaVu#Sans 1";

// A display text of the sample data: a greeting, with a voice, in "TextData.brn".
inline constexpr std::uint32_t kSampleGreetingTextId = 0x00000001;

// The name of the sample data's first map ("MapInfo.brn" and "MapViewInfo.brn" id 1), the map
// the test server's characters stand on.
inline constexpr const char kSampleFirstMapName[] = "Village01";
// The name of the second map (id 2): the dungeon on which a new server's arrival faces
// direction byte 0.
inline constexpr const char kSampleSecondMapName[] = "Job1_Dn01";

// SampleMapName
//   The map name of the sample map id: kSampleFirstMapName for 1, kSampleSecondMapName for 2,
//   else "MapInfo <id>" (both map tables carry it).
std::string SampleMapName(std::uint16_t id);

// BuildSampleTable
//   The sample table of holder id with rows rows (a colour table always has 54), scrambled.
TableWriter BuildSampleTable(TableId id, std::uint32_t rows);

// BuildSampleWeaponTitles
//   The sample weapon-title table: ten levels for each of the first rows / 10 monster ids (at
//   least one), scrambled.
TableWriter BuildSampleWeaponTitles(std::uint32_t rows);

// BuildSampleCharacterTitles
//   The sample character-title table with rows records of four titles, scrambled.
TableWriter BuildSampleCharacterTitles(std::uint32_t rows);

// WriteSampleData
//   Writes every sample table with rows rows and "font.ini" into folder/ResSystem (folder and
//   ResSystem made when missing), "Zorvik.ini" into folder, the interface data (WriteUiData)
//   and the cursor files (WriteSampleCursors) under it, the sign-up address file
//   "ResSystem\Quillnest.hb" (QuillnestAddressFile.h), the shader folder (WriteSampleShaders),
//   "Default.conf" (SampleConf.h), the terrain (SampleTerrain.h), the character models
//   (WriteSampleCharacters), the dressed character's gear (SampleLookGear.h) and the MiniHouse
//   models (SampleMiniHouse.h), and returns true; false with error naming the file that failed.
bool WriteSampleData(const std::string& folder, std::uint32_t rows, std::string& error);
