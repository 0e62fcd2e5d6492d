/*
 * Holds the two layout records in static storage and decides whether a received record may replace
 * any of the four stamped ones. The layout records get their default header on first access
 * through the getters, and the accept functions use those same getters, so stamping comes before
 * any received bytes. Game options and key map pass the same size and header test here, then their
 * own blocks read them. ResetAccountBlocks returns everything to the starting state.
 */
#include "client/game/AccountBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/services/OptionSettings.h"

namespace {

// A function-local static exists from its first use, whatever the start-up order. This returns the
// bare bytes without stamping them, so other code goes through GetGameOptionBlock.
std::array<std::uint8_t, kShortCutBarLayoutSize>& BarLayout() {
    static std::array<std::uint8_t, kShortCutBarLayoutSize> s_aucRecord{};
    return s_aucRecord;
}

std::array<std::uint8_t, kWindowLayoutBlockSize>& WindowLayout() {
    static std::array<std::uint8_t, kWindowLayoutBlockSize> s_aucRecord{};
    return s_aucRecord;
}

std::uint32_t s_uiShownBarCount = 0;
bool s_bWindowLayoutReceived = false;

// WriteStamp
//   The record emptied, then its header at the start.
void WriteStamp(std::span<std::uint8_t> kRecord, const OptionStamp& kStamp) {
    // Clearing first removes whatever an earlier received record left behind the header.
    std::fill(kRecord.begin(), kRecord.end(), 0);
    kStamp.Write(kRecord.data());
}

bool s_bStamped = false;

void StampOnce() {
    // Stamping a second time would wipe an accepted or changed record, so the flag lets it happen
    // once.
    if (!s_bStamped) {
        s_bStamped = true;
        WriteStamp(BarLayout(), kShortCutBarLayoutStamp);
        WriteStamp(WindowLayout(), kWindowLayoutStamp);
    }
}

// TakeRecord
//   The first uiCopy bytes of the received record over the global one, when uiSize holds at
//   least uiNeeded bytes and the header matches; true then.
bool TakeRecord(std::span<std::uint8_t> kRecord, const OptionStamp& kStamp,
                const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiNeeded) {
    // The null and size tests come first, so the header is compared only on data that is long
    // enough.
    if (pucData == nullptr || uiSize < uiNeeded || !kStamp.Matches(pucData, uiSize)) {
        return false;
    }
    // The smaller size limits the copy at both ends. A bar layout of 23 bytes leaves byte 23 of
    // the record as it was; a window layout of 392 bytes fills only the 226 there are.
    std::memcpy(kRecord.data(), pucData, std::min(uiSize, kRecord.size()));
    return true;
}

} // namespace

std::span<std::uint8_t> GetGameOptionBlock() {
    StampOnce();
    return BarLayout();
}

std::span<std::uint8_t> GetWindowLayoutBlock() {
    StampOnce();
    return WindowLayout();
}

std::uint32_t GetShownBarCount() {
    return s_uiShownBarCount;
}

void SetShownBarCount(std::uint32_t uiCount) {
    s_uiShownBarCount = uiCount;
}

bool AcceptShortCutBarLayout(const std::uint8_t* pucData, std::size_t uiSize) {
    return TakeRecord(GetShortCutBarLayout(), kShortCutBarLayoutStamp, pucData, uiSize,
                      kShortCutBarLayoutReceived);
}

bool AcceptWindowLayout(const std::uint8_t* pucData, std::size_t uiSize) {
    if (!TakeRecord(GetWindowLayoutBlock(), kWindowLayoutStamp, pucData, uiSize,
                    kWindowLayoutBlockSize)) {
        return false;
    }
    // Set only after a successful copy; a later refused record does not clear it.
    s_bWindowLayoutReceived = true;
    return true;
}

bool IsWindowLayoutReceived() {
    return s_bWindowLayoutReceived;
}

bool AcceptGameOptions(const std::uint8_t* pucData, std::size_t uiSize) {
    if (pucData == nullptr || uiSize < kGameOptionRecordSize ||
        !kSystemOptionBlockStamp.Matches(pucData, uiSize)) {
        return false;
    }
    // Even with a matching header, the result is that of the block's own Read.
    return GetSystemOptionBlock().Read(pucData, uiSize);
}

bool AcceptKeyMap(const std::uint8_t* pucData, std::size_t uiSize) {
    if (pucData == nullptr || uiSize < kKeyMapRecordSize ||
        !kKeyMappingBlockStamp.Matches(pucData, uiSize)) {
        return false;
    }
    return GetKeyMappingBlock().Read(pucData, uiSize);
}

void ResetAccountBlocks() {
    s_bStamped = true;
    WriteStamp(BarLayout(), kShortCutBarLayoutStamp);
    WriteStamp(WindowLayout(), kWindowLayoutStamp);
    // Assignment keeps the same global object, so references to it stay valid and see the
    // defaults.
    GetSystemOptionBlock() = SystemOptionBlock();
    GetKeyMappingBlock() = KeyMappingBlock();
    s_uiShownBarCount = 0;
    s_bWindowLayoutReceived = false;
}
