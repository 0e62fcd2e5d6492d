// Writes the seeds of the ambience-table fuzz target:
//   ambience_seed_writer <folder>
// Each seed is a whole map ambience table (version 1054, records of 156 bytes with the sound
// name at 32, the centre and radius at 128 to 136, the float that must be 0 at 140, the volume
// at 148 and the kind at 152), made by the table writer: a plain and a positioned emitter apart,
// overlapping plain emitters with one of another kind and positioned ones sharing a file,
// records the channel skips (0.5 at 140, too short) and a table of another version. The sounds
// are the two the fuzz target writes, "ambience\Wind.wav" and "ambience\Brook.wav".

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tablewriter/AmbienceTableWriter.h"

namespace {

constexpr std::uint32_t kVersion = kAmbienceTableVersion;
constexpr const char kWind[] = "ambience\\Wind.wav";
constexpr const char kBrook[] = "ambience\\Brook.wav";

struct Emitter {
    const char* sound;
    float x;
    float y;
    float radius;
    std::uint32_t volume;
    std::uint32_t kind;
    float zero;
};

// Table
//   The emitters as records of the table's columns; cut, when non-zero, shortens the last
//   record's data to that many bytes.
TableWriter Table(const std::vector<Emitter>& emitters, std::uint32_t version = kVersion,
                  std::size_t cut = 0) {
    TableWriter writer = MakeAmbienceTable(version);
    std::uint32_t id = 1;
    for (const Emitter& emitter : emitters) {
        const TableRecord record =
            AmbienceTableRecord(id, {emitter.sound, emitter.x, emitter.y, emitter.radius,
                                     emitter.zero, emitter.volume, emitter.kind});
        std::vector<std::uint8_t> data = record.Data();
        if (cut != 0 && id == emitters.size()) {
            data.resize(cut);
        }
        writer.AddRecordBytes(data.data(), data.size());
        id++;
    }
    return writer;
}

bool WriteSeed(const std::string& path, const TableWriter& table) {
    if (!table.Write(path)) {
        std::fprintf(stderr, "ambience_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ambience_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok =
        WriteSeed(folder + "apart.brn", Table({{kWind, 160.0f, 140.0f, 20.0f, 80, 0, 0.0f},
                                               {kBrook, 50.0f, 190.0f, 50.0f, 100, 1, 0.0f}}));
    ok = WriteSeed(folder + "overlapping.brn",
                   Table({{kWind, 0.0f, 0.0f, 25.0f, 100, 0, 0.0f},
                          {kBrook, 0.0f, 0.0f, 50.0f, 50, 0, 0.0f},
                          {kWind, 0.0f, 0.0f, 50.0f, 100, 0, 0.0f},
                          {kBrook, 30.0f, 0.0f, 15.0f, 100, 0, 0.0f},
                          {kWind, 10.0f, 0.0f, 30.0f, 100, 2, 0.0f},
                          {kBrook, -20.0f, 5.0f, 40.0f, 100, 1, 0.0f},
                          {kBrook, 20.0f, -5.0f, 40.0f, 30, 1, 0.0f}})) &&
         ok;
    ok = WriteSeed(folder + "skipped.brn", Table({{kWind, 0.0f, 0.0f, 40.0f, 100, 0, 0.5f},
                                                  {kBrook, 10.0f, 0.0f, 40.0f, 100, 1, 0.0f},
                                                  {kWind, 20.0f, 0.0f, 40.0f, 100, 0, 0.0f}},
                                                 kVersion, 150)) &&
         ok;
    ok = WriteSeed(folder + "version.brn",
                   Table({{kWind, 0.0f, 0.0f, 40.0f, 100, 0, 0.0f}}, kVersion - 1)) &&
         ok;
    return ok ? 0 : 1;
}
