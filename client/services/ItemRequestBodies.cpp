/*
 * Lays out three request bodies as fixed-size byte arrays that start zeroed, so a byte left
 * unwritten goes out as 0.
 */
#include "client/services/ItemRequestBodies.h"

#include "platform/system/LittleEndian.h"

BattleRequest84Body MakeBattleRequest84Body(std::uint16_t usValue) {
    BattleRequest84Body kBody{};
    LittleEndian::StoreU16(kBody.data(), usValue);
    return kBody;
}

ItemSlotPairBody MakeItemSlotPairBody(std::uint16_t usSource, std::uint16_t usTarget) {
    ItemSlotPairBody kBody{};
    LittleEndian::StoreU16(kBody.data(), usSource);
    LittleEndian::StoreU16(kBody.data() + 2, usTarget);
    return kBody;
}

TitleSelectBody MakeTitleSelectBody(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    TitleSelectBody kBody{};
    kBody[0] = ucTitleId;
    if (ucTitleId != kTitleSelectGatherId) {
        // A level of 0xC5 is stored as 0x05; for the gathering title this byte stays 0.
        kBody[1] = static_cast<std::uint8_t>(ucLevel & kTitleSelectLevelMask);
    }
    return kBody;
}
