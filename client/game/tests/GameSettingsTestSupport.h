#pragma once

// The stored client settings as the uploads send them: each record's bytes padded to the size
// its message carries, and the four uploads of the leave-the-world paths in their order.

#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "client/game/AccountBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/tests/NetConnectionTestSupport.h"

namespace game_settings_test {

using net_test::Bytes;

// Padded
//   The bytes followed by zeros up to uiSize.
inline Bytes Padded(Bytes kBytes, std::size_t uiSize) {
    kBytes.resize(uiSize, 0);
    return kBytes;
}

inline Bytes BytesOf(std::span<const std::uint8_t> kSpan) {
    return Bytes(kSpan.begin(), kSpan.end());
}

inline Bytes GameOptionBytes() {
    std::uint8_t aucOut[SystemOptionBlock::kSize];
    GetSystemOptionBlock().Write(aucOut);
    return Bytes(std::begin(aucOut), std::end(aucOut));
}

inline Bytes KeyMapBytes() {
    std::uint8_t aucOut[KeyMappingBlock::kSize];
    GetKeyMappingBlock().Write(aucOut);
    return Bytes(std::begin(aucOut), std::end(aucOut));
}

// StoredSettingsUploads
//   28/17 (the bar layout with 5 entries and the shown-bar count), 28/21, 28/22 and 28/20 as
//   the records stand now.
inline std::vector<Bytes> StoredSettingsUploads(std::uint8_t ucShownBars) {
    Bytes kBar = BytesOf(GetShortCutBarLayout());
    kBar[6] = 5;
    kBar[7] = ucShownBars;
    return {net_test::Payload(28, 17, kBar),
            net_test::Payload(28, 21, Padded(BytesOf(GetWindowLayoutBlock()), 392)),
            net_test::Payload(28, 22, Padded(KeyMapBytes(), 308)),
            net_test::Payload(28, 20, Padded(GameOptionBytes(), 64))};
}

} // namespace game_settings_test
