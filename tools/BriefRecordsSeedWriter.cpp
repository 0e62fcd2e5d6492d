// Writes the seeds of the brief-record fuzz target:
//   brief_records_seed_writer <folder>
// Each seed is the kind byte (0 players, 1 monsters, 2 doors) and a message body built by the
// testkit's brief-record builders: a list of three players (one riding, one in a titled house),
// a monster list with both tails, a door record, an empty list and a player list one byte
// short.

#include <cstdint>
#include <cstdio>
#include <string>

#include "testkit/BriefRecordBuilders.h"

namespace {

// Returns true only when the open, both writes and the close all succeed. A failed write leaves
// the partial file in the folder.
bool WriteSeed(const std::string& path, std::uint8_t kind, const BriefBytes& body) {
    // Binary mode matters on Windows, where text mode would turn each 0x0A byte of a record into
    // two bytes. An existing seed of the same name is overwritten.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "brief_records_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    // fputc returns the byte it wrote, 0 to 255, or the negative EOF, so comparing with kind
    // detects failure even for kind 0. If the kind byte fails, the body is not attempted.
    const bool written = std::fputc(kind, file) == kind &&
                         std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}

// The records differ in State: the first never sets it, the second pairs 6 with RidingId, and the
// third pairs 5 with HouseModel and HouseTitle. Keep these pairings when editing.
BriefBytes ThreePlayers() {
    const BriefBytes fighter = PlayerBriefBuilder()
                                   .Handle(101)
                                   .Name("Aria")
                                   .Position(12000, 34000)
                                   .Direction(45)
                                   .Appearance(0x81, 2, 1, 3)
                                   .Class(1)
                                   .EquipId(4, 250)
                                   .EquipId(6, 1300)
                                   .EquipLevels(0x35, 0x02, 0x01)
                                   .Action(3, 1500)
                                   .Title(2, 1)
                                   .AbState(0)
                                   .AbState(7)
                                   .AbState(492)
                                   .GuildId(77)
                                   .Academy(1)
                                   .MiniPet(1)
                                   .Bytes();
    // The name is exactly 16 characters (7 + 4 + 4 + 1), so a replacement text needs the same
    // length to keep this case.
    const BriefBytes rider = PlayerBriefBuilder()
                                 .Handle(102)
                                 .Name("SixteenCharName!")
                                 .Position(12100, 34050)
                                 .Direction(170)
                                 .State(6)
                                 .Class(4)
                                 .RidingId(9)
                                 .MetamorphMobId(310)
                                 .Title(10, 3, 12)
                                 .PlayerKind(4)
                                 .Bytes();
    const BriefBytes house = PlayerBriefBuilder()
                                 .Handle(103)
                                 .Name("Homebody")
                                 .Position(11900, 33900)
                                 .State(5)
                                 .HouseModel(2)
                                 .HouseTitle(1, "Rose Cottage")
                                 .Bytes();
    return BriefList({fighter, rider, house});
}

BriefBytes Monsters() {
    const BriefBytes wolf = MobBriefBuilder()
                                .Handle(201)
                                .MobId(15)
                                .Position(500, 700)
                                .Direction(30)
                                .AbState(3)
                                .AbState(100)
                                .Bytes();
    const BriefBytes dead =
        MobBriefBuilder().Handle(202).Mode(3).MobId(16).Position(520, 710).Bytes();
    // The only record here that sets TailKind, together with MapName; the wolf has AbState entries
    // instead.
    const BriefBytes gate = MobBriefBuilder()
                                .Handle(203)
                                .MobId(900)
                                .Position(800, 800)
                                .Direction(90)
                                .TailKind(1)
                                .MapName("RouCos01")
                                .Bytes();
    // 0xFFFF is the largest 16-bit value; position and direction stay as the builder starts them.
    const BriefBytes none = MobBriefBuilder().Handle(204).MobId(0xFFFF).Bytes();
    return BriefList({wolf, dead, gate, none});
}

} // namespace

// Exits with 0 when every seed was written, 1 when one or more failed and 2 on a wrong argument
// count. The folder must already exist, since fopen creates no directories.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brief_records_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    BriefBytes shortPlayers = ThreePlayers();
    // Shortens this copy only; players.seed gets a newly built, whole list below.
    shortPlayers.pop_back();
    // Written as a bare record, without the BriefList wrapping that players and monsters get.
    const BriefBytes door = DoorBriefBuilder()
                                .Handle(301)
                                .MobId(640)
                                .Position(1500, 1600)
                                .Direction(0)
                                .Mode(1)
                                .Name("Door01")
                                .Scale(1500)
                                .Bytes();
    bool ok = WriteSeed(folder + "players.seed", 0, ThreePlayers());
    // WriteSeed stands left of && so that an earlier failure cannot skip it. If monsters.seed
    // fails, ok turns false, the remaining seeds are still written, and the exit code is 1.
    ok = WriteSeed(folder + "monsters.seed", 1, Monsters()) && ok;
    ok = WriteSeed(folder + "door.seed", 2, door) && ok;
    ok = WriteSeed(folder + "empty_list.seed", 1, BriefList({})) && ok;
    ok = WriteSeed(folder + "players_short.seed", 0, shortPlayers) && ok;
    return ok ? 0 : 1;
}
