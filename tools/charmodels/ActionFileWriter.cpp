#include "tools/charmodels/ActionFileWriter.h"

#include <cstring>

#include "platform/system/LittleEndian.h"
#include "tools/charmodels/CharModelWriter.h"

const char* const kPlayerActionModels[10] = {"Fighter-M", "Fighter-F", "Cleric-M", "Cleric-F",
                                             "Archer-M",  "Archer-F",  "Mage-M",   "Mage-F",
                                             "Joker-M",   "Joker-F"};

namespace {

constexpr std::size_t kRecordSize = 352;
constexpr std::size_t kTextField = 33;
constexpr char kReserved = '\xCD';

void PutText(std::string& bytes, std::size_t offset, const std::string& text) {
    std::memset(&bytes[offset], 0, kTextField);
    std::memcpy(&bytes[offset], text.data(), text.size() < kTextField ? text.size() : kTextField);
}

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    LittleEndian::StoreU32(&bytes[offset], value);
}

} // namespace

std::string ActionRecordBytes(const ActionRecordSpec& record) {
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

bool WritePlayerActionFiles(const std::string& clientRoot, std::string& error) {
    std::vector<ActionRecordSpec> records;
    for (std::uint32_t id : kCharSequenceIds) {
        ActionRecordSpec record;
        record.name = "Seq" + std::to_string(id);
        record.kind = "Idle";
        record.sequenceId = id;
        records.push_back(record);
    }
    for (const char* model : kPlayerActionModels) {
        if (!WriteActionFile(clientRoot, model, records, error)) {
            return false;
        }
    }
    return true;
}
