/*
 * Builds each message by appending to a byte vector: MakePayload writes the opcode, and the other
 * builders add their fields behind it in wire order. Numbers go in little-endian and texts in
 * fixed-width fields, so the order of the append calls is the message layout. The functions share
 * no state and leave sending to the caller.
 */
#include "tools/testserver/ServerReplies.h"

#include <algorithm>
#include <cstring>

#include "platform/system/LittleEndian.h"
#include "tools/testserver/road/CharSelectReplies.h"

namespace {

void AppendU16(ServerPayload& kPayload, std::uint16_t usValue) {
    std::uint8_t aucBytes[2];
    LittleEndian::StoreU16(aucBytes, usValue);
    kPayload.insert(kPayload.end(), aucBytes, aucBytes + 2);
}

// Appends exactly uiSize bytes: a shorter text is padded with zeros and a longer one is cut. A
// text that fills the field has no zero after it, so a reader must go by the field width.
void AppendText(ServerPayload& kPayload, std::string_view kText, std::size_t uiSize) {
    const std::size_t uiAt = kPayload.size();
    kPayload.resize(uiAt + uiSize, 0);
    std::memcpy(kPayload.data() + uiAt, kText.data(), std::min(uiSize, kText.size()));
}

} // namespace

// For 2/7 the opcode is 2 * 1024 + 7 = 2055, or 0x0807, sent as the bytes 07 08.
ServerPayload MakePayload(std::uint8_t ucDepartment, std::uint16_t usCommand,
                          std::span<const std::uint8_t> kBody) {
    ServerPayload kPayload;
    kPayload.reserve(2 + kBody.size());
    AppendU16(kPayload, MakeOpcode(ucDepartment, usCommand));
    kPayload.insert(kPayload.end(), kBody.begin(), kBody.end());
    return kPayload;
}

ServerPayload MakeSeed(std::uint16_t usSeed) {
    ServerPayload kPayload = MakePayload(2, 7);
    AppendU16(kPayload, usSeed);
    return kPayload;
}

ServerPayload MakeServerTime(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond) {
    const std::uint8_t aucBody[3] = {ucHour, ucMinute, ucSecond};
    return MakePayload(2, 14, aucBody);
}

ServerPayload MakeCode(std::uint8_t ucDepartment, std::uint16_t usCommand, std::uint16_t usCode) {
    ServerPayload kPayload = MakePayload(ucDepartment, usCommand);
    AppendU16(kPayload, usCode);
    return kPayload;
}

ServerPayload MakeWorldList(std::uint16_t usCommand, const std::vector<TestWorld>& kWorlds) {
    ServerPayload kPayload = MakePayload(3, usCommand);
    // The count travels in one byte, so the list is capped to match it; 256 worlds would otherwise
    // be announced as 0. Two worlds make 2 + 1 + 2 * 18 = 39 bytes.
    const std::size_t uiCount = std::min<std::size_t>(kWorlds.size(), 255);
    kPayload.push_back(static_cast<std::uint8_t>(uiCount));
    for (std::size_t i = 0; i < uiCount; i++) {
        kPayload.push_back(kWorlds[i].ucNumber);
        AppendText(kPayload, kWorlds[i].kName, TestAccounts::WORLD_NAME_LENGTH);
        kPayload.push_back(kWorlds[i].ucStatus);
    }
    return kPayload;
}

// The length is the same for every address: 2 + 1 + 16 + 2 + 64 = 85 bytes.
ServerPayload MakeWorldChoiceAnswer(std::uint8_t ucStatus, std::string_view kAddress,
                                    std::uint16_t usPort,
                                    const std::array<std::uint8_t, SESSION_BLOCK_SIZE>& aucBlock) {
    ServerPayload kPayload = MakePayload(3, 12);
    kPayload.push_back(ucStatus);
    AppendText(kPayload, kAddress, 16);
    AppendU16(kPayload, usPort);
    kPayload.insert(kPayload.end(), aucBlock.begin(), aucBlock.end());
    return kPayload;
}

// Characters past the limit are left out, and the count byte matches the entries that follow. Two
// characters make 2 + 2 + 1 + 2 * 121 = 247 bytes.
ServerPayload MakeWorldLoginAccepted(std::uint16_t usHandle,
                                     const std::vector<TestCharacter>& kCharacters,
                                     const CharacterEntryWriter& kWriter) {
    ServerPayload kPayload = MakePayload(3, 20);
    AppendU16(kPayload, usHandle);
    const std::size_t uiCount = std::min(kCharacters.size(), TestAccounts::MAX_CHARACTERS);
    kPayload.push_back(static_cast<std::uint8_t>(uiCount));
    for (std::size_t i = 0; i < uiCount; i++) {
        // The position is kept as an offset and the span made after the resize, because growing
        // the vector can move its bytes.
        const std::size_t uiAt = kPayload.size();
        kPayload.resize(uiAt + kCharListEntrySize, 0);
        std::span<std::uint8_t> kEntry(kPayload.data() + uiAt, kCharListEntrySize);
        // An empty writer is tested first, since calling an empty std::function throws. The fill
        // clears anything a writer put down before refusing, and the entry keeps its place so that
        // later ones stay aligned.
        if (!kWriter || !kWriter(kCharacters[i], kEntry)) {
            std::fill(kEntry.begin(), kEntry.end(), std::uint8_t{0});
        }
    }
    return kPayload;
}
