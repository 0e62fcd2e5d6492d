/*
 * Packs grouped text entries into one byte string, 4 bytes for the count and 136 for each entry,
 * so two entries give 276 bytes. Every part is XORed with the key, so the same XOR restores it.
 */
#include "tools/sampledata/GroupedTextWriter.h"

#include <cstring>

#include "client/services/GroupedTextKey.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::size_t kTextSize = 128;

void AppendU32(std::string& bytes, std::uint32_t value) {
    char field[4];
    LittleEndian::StoreU32(field, value);
    bytes.append(field, sizeof(field));
}

} // namespace

std::uint32_t ScrambleGroupedTextCount(std::uint32_t count) {
    return count ^ LittleEndian::LoadU32(kGroupedTextKey.data());
}

std::string BuildGroupedTextFile(const std::vector<GroupedTextEntry>& entries) {
    std::string bytes;
    AppendU32(bytes, ScrambleGroupedTextCount(static_cast<std::uint32_t>(entries.size())));
    for (const GroupedTextEntry& entry : entries) {
        AppendU32(bytes, entry.group ^ kGroupedTextKey[1]);
        AppendU32(bytes, entry.index ^ kGroupedTextKey[2]);
        for (std::size_t i = 0; i < kTextSize; i++) {
            const auto plain =
                static_cast<std::uint8_t>(i < entry.text.size() ? entry.text[i] : '\0');
            // The key position follows i, so the key starts again at its first element for each
            // entry's text.
            bytes.push_back(static_cast<char>(plain ^ kGroupedTextKey[i % kGroupedTextKey.size()]));
        }
    }
    return bytes;
}
