/*
 * Builds the bytes of action files in memory and writes them under a client folder. RecordsOf
 * turns sequence ids from CharMotions into record specs, ActionRecordBytes lays each spec out as a
 * block of fixed size, and ActionFileBytes joins the blocks behind their count. WriteActionFile
 * then hands the bytes to WriteClientFile, which makes the folders. Nothing is kept between calls,
 * and a failed write ends a run of files with the reason in error.
 */
#include "tools/charmodels/ActionFileWriter.h"

#include <cstring>

#include "platform/system/LittleEndian.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/charmodels/CharMotions.h"

const char* const kPlayerActionModels[10] = {"Fighter-M", "Fighter-F", "Cleric-M", "Cleric-F",
                                             "Archer-M",  "Archer-F",  "Mage-M",   "Mage-F",
                                             "Joker-M",   "Joker-F"};

namespace {

constexpr std::size_t kRecordSize = 352;
constexpr std::size_t kTextField = 33;
constexpr char kReserved = '\xCD';

// The whole field is cleared first, because the record starts filled with kReserved and a short
// text would otherwise be followed by 0xCD. "Wave" becomes 4 letters and 29 zeros.
void PutText(std::string& bytes, std::size_t offset, const std::string& text) {
    std::memset(&bytes[offset], 0, kTextField);
    std::memcpy(&bytes[offset], text.data(), text.size() < kTextField ? text.size() : kTextField);
}

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    LittleEndian::StoreU32(&bytes[offset], value);
}

} // namespace

std::string ActionRecordBytes(const ActionRecordSpec& record) {
    // Bytes that no Put call reaches keep kReserved: 0-1, 72-107, 112-115, 215 and 330-331. The
    // last number ends at 348 + 4 = 352, exactly kRecordSize, so nothing can be added after it
    // without a larger record.
    std::string bytes(kRecordSize, kReserved);
    PutText(bytes, 2, record.name);
    PutText(bytes, 35, record.kind);
    PutU32(bytes, 68, record.weaponMask);
    PutU32(bytes, 108, record.sequenceId);
    for (std::size_t i = 0; i < 3; i++) {
        PutText(bytes, 116 + i * kTextField, record.effects[i]);
        PutU32(bytes, 216 + i * 4, record.effectAttach[i]);
        PutU32(bytes, 228 + i * 4, record.effectTime[i]);
        PutU32(bytes, 240 + i * 4, record.effectFollow[i]);
        PutU32(bytes, 252 + i * 4, record.effectValue[i]);
    }
    for (std::size_t i = 0; i < 2; i++) {
        PutText(bytes, 264 + i * kTextField, record.sounds[i]);
        PutU32(bytes, 332 + i * 4, record.soundAttach[i]);
        PutU32(bytes, 340 + i * 4, record.soundTime[i]);
    }
    PutU32(bytes, 348, record.soundRandom);
    return bytes;
}

std::string ActionFileBytes(const std::vector<ActionRecordSpec>& records) {
    return ActionFileBytes(records, static_cast<std::uint32_t>(records.size()));
}

// The count is stored as given and not compared with the records, so a header can announce more or
// fewer records than follow it.
std::string ActionFileBytes(const std::vector<ActionRecordSpec>& records, std::uint32_t count) {
    std::string bytes(4, '\0');
    PutU32(bytes, 0, count);
    for (const ActionRecordSpec& record : records) {
        bytes += ActionRecordBytes(record);
    }
    return bytes;
}

bool WriteActionFile(const std::string& clientRoot, const std::string& model,
                     const std::vector<ActionRecordSpec>& records, std::string& error) {
    return WriteClientFile(clientRoot, "ResChar\\Action\\" + model + ".dat",
                           ActionFileBytes(records), error);
}

namespace {

// The names the client looks up by name; null for the other ids.
const char* NamedAction(std::uint32_t sequenceId) {
    switch (sequenceId) {
    case kJumpStandStartId:
        return "JumpStand_JumpStart";
    case kJumpRunStartId:
        return "JumpRun_JumpStart";
    case kJumpInAirId:
        return "Jump_DownHill";
    case kJumpStandLandId:
        return "JumpStand_Land";
    case kJumpRunLandId:
        return "JumpRun_Land";
    case kCollectActionId:
        return "ActionCollect";
    case kProduceActionId:
        return "ActionProduct";
    case kFlagActionId:
        return "ActionFlag";
    case kRestartActionId:
        return "Restart";
    case kMetamorphosisId:
        return "Metamorphosis";
    case kBirdIdleId:
        return "bird_idle";
    case kUnMetamorphosisId:
        return "UnMetamorphosis";
    case kWaveEmoteId:
        return "Wave";
    case kBowEmoteId:
        return "Bow";
    case kDanceEmoteId:
        return "Dance";
    case 202000:
        return "Run_Non";
    default:
        return nullptr;
    }
}

} // namespace

std::string ActionNameOf(std::uint32_t sequenceId) {
    const char* named = NamedAction(sequenceId);
    // Only unnamed ids reach ActionKindOf here, so its answer is the family's word: 101000 gives
    // "Idle101000".
    return named != nullptr ? named : ActionKindOf(sequenceId) + std::to_string(sequenceId);
}

std::string ActionKindOf(std::uint32_t sequenceId) {
    if (const char* named = NamedAction(sequenceId)) {
        return named;
    }
    static const char* const kFamilies[10] = {"Pose", "Idle", "Move", "Attack", "Damage",
                                              "Die",  "Cast", "Cast", "Pose",   "Seat"};
    // The leading digit of a six-digit id picks the word: 906020 / 100000 = 9 gives "Seat", 609000
    // gives "Cast". Ids from 1000000 up lie outside the table and take "Pose".
    const std::uint32_t family = sequenceId / 100000;
    return family < 10 ? kFamilies[family] : "Pose";
}

namespace {

std::vector<ActionRecordSpec> RecordsOf(const std::vector<std::uint32_t>& ids) {
    std::vector<ActionRecordSpec> records;
    for (std::uint32_t id : ids) {
        ActionRecordSpec record;
        record.name = ActionNameOf(id);
        record.kind = ActionKindOf(id);
        record.sequenceId = id;
        // Creature files get this effect and sound too, since kMobSequenceIds also holds 301000.
        // Other ids keep the "-" texts and zero numbers of the spec.
        if (id == 301000) {
            record.effects[0] = "HitSpark";
            record.effectAttach[0] = 3;
            record.effectTime[0] = 400;
            record.sounds[0] = "SwordSwing";
            record.soundAttach[0] = 3;
            record.soundTime[0] = 300;
        }
        records.push_back(record);
    }
    return records;
}

} // namespace

std::vector<ActionRecordSpec> PlayerActionRecords(std::uint32_t line) {
    return RecordsOf(CharLineSequenceIds(line));
}

std::vector<ActionRecordSpec> CreatureActionRecords() {
    return RecordsOf(CreatureSequenceIds());
}

bool WritePlayerActionFiles(const std::string& clientRoot, std::string& error) {
    for (std::uint32_t i = 0; i < 10; i++) {
        // The first failure ends the run; files already written stay on disk.
        if (!WriteActionFile(clientRoot, kPlayerActionModels[i], PlayerActionRecords(i / 2),
                             error)) {
            return false;
        }
    }
    return true;
}

bool WriteCreatureActionFile(const std::string& clientRoot, const std::string& model,
                             std::string& error) {
    return WriteActionFile(clientRoot, model, CreatureActionRecords(), error);
}
