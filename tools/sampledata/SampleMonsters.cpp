/*
 * Fills the monster rows of the two mob tables and writes the one creature they all use, the model
 * name tying the view rows to the actor and action files.
 */
#include "tools/sampledata/SampleMonsters.h"

#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SamplePortraits.h"

namespace {

constexpr std::uint32_t kNameWidth = 32;

} // namespace

void AppendSampleMobInfo(TableRecord& record, std::uint16_t id) {
    const std::string name =
        id == kSampleMonsterId ? std::string(kSampleMonsterName) : "Monster " + std::to_string(id);
    // Fields are packed without padding, so the order and width of each write fix the offsets: the
    // name ends at 66, and four zero bytes bring the hit points to 70.
    record.Text(name, kNameWidth).Zeros(4);
    record.U32(120).U32(60).U32(150); // hit points, walk and run speed
    record.U8(0).U32(1000);           // not an NPC, full size
    record.U32(1).U32(1).Zeros(4);    // weapon kinds
    record.U32(1).U8(0).U32(40).Zeros(2);
}

void AppendSampleMobView(TableRecord& record, std::uint16_t id) {
    record.Text(kSampleMonsterModel, kNameWidth).Text("-", kNameWidth);
    // The model is the same for every id, but the portrait follows the id: "Wolf" for 1, "Mob002"
    // for 2.
    record.U32(0).Text("-", kNameWidth).Text(SampleMobPortraitName(id), kNameWidth).Zeros(8);
    record.U16(0).Zeros(2).U16(0).U8(0).Zeros(1);
}

bool WriteSampleMonsters(const std::string& folder, std::string& error) {
    CharBodyOptions options;
    options.rootName = std::string(kSampleMonsterModel) + "Root";
    options.face = false;
    options.eyeShape = false;
    options.hairParts = 0;
    options.red = 120;
    options.green = 110;
    options.blue = 100;
    options.pickVolume = true;
    return WriteCreatureActor(folder, kSampleMonsterModel, options, error) &&
           WriteCreatureActionFile(folder, kSampleMonsterModel, error);
}
