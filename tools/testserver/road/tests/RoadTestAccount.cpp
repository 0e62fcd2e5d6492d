#include "tools/testserver/road/tests/RoadTestAccount.h"

#include "platform/system/LittleEndian.h"

RoadAccount MakeTestAccount() {
    RoadAccount account;
    account.name = "tester";
    account.characterHandle = 42;
    RoadCharacter alpha;
    alpha.charNo = 500;
    alpha.slot = 0;
    alpha.name = MakeCharName("Alpha_1");
    alpha.level = 12;
    alpha.map = MakeMapName("Rou");
    alpha.appearance = {0x85, 3, 1, 2};
    RoadCharacter bravo;
    bravo.charNo = 501;
    bravo.slot = 3;
    bravo.name = MakeCharName("Bravo22");
    bravo.level = 3;
    bravo.map = MakeMapName("Elder");
    bravo.appearance = {0x19, 0, 0, 0};
    bravo.renameRequired = 1;
    bravo.renameSecond = 1;
    account.characters = {alpha, bravo};
    account.arrivalPoints = {ArrivalPoint{MakeMapName("Rou"), 3550, 3634},
                             ArrivalPoint{MakeMapName("Elder"), 100, 200}};
    return account;
}

std::vector<std::uint8_t> NameBytes(std::string_view text) {
    const CharName name = MakeCharName(text);
    return std::vector<std::uint8_t>(name.begin(), name.end());
}

std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LittleEndian::LoadU16(bytes.data() + offset);
}

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LittleEndian::LoadU32(bytes.data() + offset);
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const std::vector<std::uint8_t>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
