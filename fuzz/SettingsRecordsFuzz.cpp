// Arbitrary client settings as the world manager sends them when a character is picked. The
// input's first byte chooses the record (its value mod 4: the quick-slot bar layout, the window
// layout, the game options, the key map), the rest is the record as it arrives. A record is
// taken exactly when it holds the record's bytes (23 for the bar layout) and its first five
// bytes are the default header, and then holds what came; otherwise the record stays as it
// was. The game framework then applies the stored window layout and refreshes it for its
// upload (whatever count and fractions it holds), and the four uploads run without a
// world-manager connection, sending nothing and changing no record but the bar layout's bytes
// 6 and 7.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "client/game/AccountBlocks.h"
#include "client/game/GameFrameWork.h"
#include "client/services/OptionSettings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BarLayout() {
    const std::span<const std::uint8_t> kRecord = GetShortCutBarLayout();
    return Bytes(kRecord.begin(), kRecord.end());
}

Bytes WindowLayout() {
    const std::span<const std::uint8_t> kRecord = GetWindowLayoutBlock();
    return Bytes(kRecord.begin(), kRecord.end());
}

Bytes GameOptions() {
    std::uint8_t aucOut[SystemOptionBlock::kSize];
    GetSystemOptionBlock().Write(aucOut);
    return Bytes(std::begin(aucOut), std::end(aucOut));
}

Bytes KeyMap() {
    std::uint8_t aucOut[KeyMappingBlock::kSize];
    GetKeyMappingBlock().Write(aucOut);
    return Bytes(std::begin(aucOut), std::end(aucOut));
}

struct Record {
    bool (*m_pfnAccept)(const std::uint8_t*, std::size_t);
    Bytes (*m_pfnBytes)();
    std::size_t m_uiNeeded;
    const OptionStamp* m_pkStamp;
};

const Record kRecords[] = {
    {AcceptShortCutBarLayout, BarLayout, kShortCutBarLayoutReceived, &kShortCutBarLayoutStamp},
    {AcceptWindowLayout, WindowLayout, kWindowLayoutBlockSize, &kWindowLayoutStamp},
    {AcceptGameOptions, GameOptions, kGameOptionRecordSize, &kSystemOptionBlockStamp},
    {AcceptKeyMap, KeyMap, kKeyMapRecordSize, &kKeyMappingBlockStamp},
};

GameFrameWork& TheGame() {
    static GameFrameWork* s_pkGame = new GameFrameWork;
    return *s_pkGame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    ResetAccountBlocks();
    const Record& kRecord = kRecords[data[0] % 4];
    const std::uint8_t* pucRecord = data + 1;
    const std::size_t uiSize = size - 1;
    const Bytes kBefore = kRecord.m_pfnBytes();
    const bool bValid =
        uiSize >= kRecord.m_uiNeeded && kRecord.m_pkStamp->Matches(pucRecord, uiSize);
    if (kRecord.m_pfnAccept(pucRecord, uiSize) != bValid) {
        std::abort(); // taken exactly with its bytes and the default header
    }
    const Bytes kAfter = kRecord.m_pfnBytes();
    if (!bValid && kAfter != kBefore) {
        std::abort(); // a record not taken changes nothing
    }
    if (bValid) {
        const std::size_t uiCompared = uiSize < kAfter.size() ? uiSize : kAfter.size();
        if (std::memcmp(kAfter.data(), pucRecord, uiCompared) != 0) {
            std::abort(); // a record taken holds what came
        }
    }

    GameFrameWork& rkGame = TheGame();
    rkGame.ApplyStoredLayout();
    const Bytes kLayout = WindowLayout();
    const Bytes kOptions = GameOptions();
    const Bytes kKeys = KeyMap();
    Bytes kBar = BarLayout();
    if (rkGame.UploadShortCutBarLayout() || rkGame.UploadGameOptions() ||
        rkGame.UploadWindowLayout() || rkGame.UploadKeyMap()) {
        std::abort(); // nothing goes out without the connection
    }
    kBar[kShortCutBarEntriesOffset] = 5;
    kBar[kShortCutBarShownOffset] = 0;
    // No window of the layout exists here, so the refresh before 28/21 changes nothing.
    if (BarLayout() != kBar || WindowLayout() != kLayout || GameOptions() != kOptions ||
        KeyMap() != kKeys) {
        std::abort();
    }
    return 0;
}
