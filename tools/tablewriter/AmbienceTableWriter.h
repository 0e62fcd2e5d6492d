#pragma once

// Writes a map's ambience table ("<map>.brn" in "ResSystem\AmbienceSound") as the client reads
// it, for the sample data and the fuzz seeds: scrambled, one record of 156 data bytes per
// emitter, an id and reserved bytes before the sound name at 32, the centre's x and y at 128
// and 132, the radius at 136, the value that must be 0 at 140, the volume percentage at 148
// and the kind (0 plain loop, 1 positioned) at 152.

#include <cstdint>

#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

// The client's version of the table.
inline constexpr std::uint32_t kAmbienceTableVersion = 1054;

// One emitter's fields.
struct AmbienceTableEmitter {
    const char* sound = "";
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float zero = 0.0f; // the value at 140
    std::uint32_t volume = 100;
    std::uint32_t kind = 0;
};

// MakeAmbienceTable
//   An empty scrambled table of the version with the record's columns.
TableWriter MakeAmbienceTable(std::uint32_t version = kAmbienceTableVersion);

// AmbienceTableRecord
//   The record of the emitter with the id.
TableRecord AmbienceTableRecord(std::uint32_t id, const AmbienceTableEmitter& emitter);
