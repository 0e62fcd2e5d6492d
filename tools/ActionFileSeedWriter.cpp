// Writes the seeds of the action-file fuzz target:
//   action_file_seed_writer <folder>
// Each seed is a whole action file made by the character-model writer's action-file writer: a
// player file with weapon-masked kinds and timed effects and sounds, a monster file with
// repeated sequence ids and names, an empty file, a file whose names fill their fields, and a
// file one record short of its count.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/charmodels/ActionFileWriter.h"

namespace {

bool WriteSeed(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "action_file_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

ActionRecordSpec Record(const char* name, const char* kind, std::uint32_t sequence,
                        std::uint32_t mask) {
    ActionRecordSpec record;
    record.name = name;
    record.kind = kind;
    record.sequenceId = sequence;
    record.weaponMask = mask;
    return record;
}

std::vector<ActionRecordSpec> PlayerRecords() {
    ActionRecordSpec attack = Record("Attack01", "Attack", 301010, 0x1);
    attack.effects[0] = "*Eff_Slash";
    attack.effectAttach[0] = 3;
    attack.effectTime[0] = 300;
    attack.effects[2] = "Eff_Dust";
    attack.effectAttach[2] = 8;
    attack.effectTime[2] = 600;
    attack.effectFollow[2] = 1;
    attack.sounds[0] = "Snd_Swing";
    attack.soundAttach[0] = 1;
    attack.soundTime[0] = 250;
    attack.sounds[1] = "Snd_Swing2";
    attack.soundRandom = 1;
    return {Record("Idle", "Stand", 101010, 0xFFFFFFFFu),
            Record("&JumpStand_Land", "Restart", 401000, 0xFFFFFFFFu),
            attack,
            Record("Collect", "ActionCollect", 501000, 0x800),
            Record("Collect_Bare", "ActionCollect", 501010, 0),
            Record("Run", "Run_Bow", 201040, 0x10)};
}

std::vector<ActionRecordSpec> MonsterRecords() {
    return {Record("Idle", "Stand", 101000, 0xFFFFFFFFu), Record("Idle", "Stand", 101000, 0),
            Record("Walk", "Move", 201000, 0xFFFFFFFFu), Record("Die", "Die", 901000, 0)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: action_file_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string full(33, 'N');
    ActionRecordSpec named = Record(full.c_str(), full.c_str(), 1, 0xFFFFFFFFu);
    named.effects[1] = full;
    named.sounds[0] = full;
    bool ok = WriteSeed(folder + "player.seed", ActionFileBytes(PlayerRecords()));
    ok = WriteSeed(folder + "monster.seed", ActionFileBytes(MonsterRecords())) && ok;
    ok = WriteSeed(folder + "empty.seed", ActionFileBytes({})) && ok;
    ok = WriteSeed(folder + "full_names.seed", ActionFileBytes({named})) && ok;
    ok = WriteSeed(folder + "short.seed", ActionFileBytes(MonsterRecords(), 5)) && ok;
    return ok ? 0 : 1;
}
