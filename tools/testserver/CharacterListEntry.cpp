#include "tools/testserver/CharacterListEntry.h"

#include <algorithm>
#include <cstring>

#include "platform/system/LittleEndian.h"

namespace {

// Copies at most uiSize characters of the text into a zero-padded field.
void WriteText(std::uint8_t* pucField, std::size_t uiSize, const std::string& kText) {
    std::memset(pucField, 0, uiSize);
    std::memcpy(pucField, kText.data(), std::min(uiSize, kText.size()));
}

} // namespace

bool WriteCharacterListEntry(const TestCharacter& kCharacter, std::span<std::uint8_t> kEntry) {
    if (kEntry.size() < CHARACTER_LIST_ENTRY_SIZE) {
        return false;
    }
    std::uint8_t* pucEntry = kEntry.data();
    std::memset(pucEntry, 0, CHARACTER_LIST_ENTRY_SIZE);
    WriteText(pucEntry + 4, TestAccounts::CHARACTER_NAME_LENGTH, kCharacter.kName);
    LittleEndian::StoreU16(pucEntry + 20, kCharacter.usLevel);
    pucEntry[22] = kCharacter.ucSlot;
    WriteText(pucEntry + 23, TestAccounts::MAP_NAME_LENGTH, kCharacter.kMap);
    std::memcpy(pucEntry + 40, kCharacter.aucAppearance.data(), 4);
    pucEntry[115] = kCharacter.bRenameRequired ? 1 : 0;
    pucEntry[116] = kCharacter.bSecondRename ? 1 : 0;
    return true;
}
