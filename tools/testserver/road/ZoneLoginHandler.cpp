/*
 * Checks a zone login in a fixed order: message id, body length, character, then data digests. A
 * failed check returns at once and the state is written just on success, so a refused login leaves
 * the previously accepted account in place. The body is read at fixed offsets, which is why the
 * length test must come before the reads.
 */
#include "tools/testserver/road/ZoneLoginHandler.h"

#include <algorithm>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/ZoneLoginReplies.h"

namespace {

constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kDigestsOffset = 2 + kCharNameSize;

// The index of the first digest of body that differs from the expected one; -1 when none does.
int FirstDifferingDigest(const ZoneDigestSet& expected, std::span<const std::uint8_t> body) {
    for (std::size_t i = 0; i < kTableDigestCount; i++) {
        // Relies on the caller's length check, since subspan does not promise to check bounds:
        // digest 8 starts at 18 + 8 * 32 = 274, and the last one ends at 18 + 28 * 32 = 914.
        const auto sent = body.subspan(kDigestsOffset + i * kTableDigestLength, kTableDigestLength);
        const TableDigestText& digest = expected.digests[i];
        // char may be signed, so without the cast a byte such as 0x80 would compare unequal to the
        // same bits in the digest.
        if (!std::equal(sent.begin(), sent.end(), digest.begin(), digest.end(),
                        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

RoadResult HandleZoneLogin(ZoneLoginState& state, std::uint8_t department, std::uint16_t command,
                           std::span<const std::uint8_t> body) {
    if (!RoadMsg::Is(RoadMsg::kZoneLogin, department, command)) {
        return RoadResult{};
    }
    if (body.size() != kZoneLoginSize) {
        return RefuseLength(department, command, kZoneLoginSize, body.size());
    }
    const std::uint16_t handle = LittleEndian::LoadU16(body.data());
    CharName name{};
    std::copy_n(body.begin() + kNameOffset, name.size(), name.begin());

    // An unset findAccount counts as an unknown handle; calling an empty std::function would
    // throw.
    RoadAccount* account = state.findAccount != nullptr ? state.findAccount(handle) : nullptr;
    const RoadCharacter* character = account != nullptr ? FindSelectedCharacter(*account) : nullptr;
    // All 16 bytes count, so differing bytes after a name's terminator also cause the refusal.
    if (character == nullptr || character->name != name) {
        return HandledWith({BuildZoneLoginRefused(RoadCode::kZoneUnknownCharacter, 0)});
    }
    if (state.digests != nullptr) {
        const int differing = FirstDifferingDigest(*state.digests, body);
        if (differing >= 0) {
            return HandledWith({BuildZoneLoginRefused(RoadCode::kZoneDataFileDiffers,
                                                      static_cast<std::uint8_t>(differing))});
        }
    }
    const ArrivalPoint* point = FindArrivalPoint(*account, character->map);
    const std::uint32_t x = point != nullptr ? point->x : 0;
    const std::uint32_t y = point != nullptr ? point->y : 0;
    std::vector<ServerReply> replies =
        BuildArrivalMessages(*character, account->characterHandle, x, y, account->mainCharDataSize);
    // Queued after the arrival messages, with the same coordinates they were given.
    replies.push_back(BuildZoneLoginAccepted(account->characterHandle, x, y));
    state.account = account;
    return HandledWith(std::move(replies));
}
