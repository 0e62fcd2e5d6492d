/*
 * Builds the zone login in a caller's fixed buffer and sends it behind its opcode. SendZoneLogin
 * has MakeZoneLoginBody gather the handle, name and digests from the program's records, and
 * BuildZoneLoginBody lays them out from its arguments alone. The refusal box uses the same
 * registry order in reverse, turning the index a server returns into a table name.
 */
#include "client/shell/login/ZoneLoginBody.h"

#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetConnection.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/LittleEndian.h"

void BuildZoneLoginBody(std::uint16_t usHandle, const std::uint8_t* puc16Name,
                        const TableDigestRegistry& kRegistry,
                        std::uint8_t (&aucBody)[kZoneLoginBodySize]) {
    // SendZoneLogin passes an uninitialised array, so the zeros must come first: a null name or
    // digest skips its copy below and would otherwise send stack bytes.
    std::memset(aucBody, 0, sizeof(aucBody));
    LittleEndian::StoreU16(aucBody, usHandle);
    if (puc16Name != nullptr) {
        std::memcpy(aucBody + kZoneLoginNameOffset, puc16Name, kZoneLoginNameSize);
    }
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        const char* pcDigest = kRegistry.GetDigest(i);
        if (pcDigest != nullptr) {
            // Digest 1 starts at 18 + 32 = 50 and digest 27 at 882, ending exactly at 914.
            std::memcpy(aucBody + kZoneLoginDigestOffset +
                            static_cast<std::size_t>(i) * kTableDigestLength,
                        pcDigest, kTableDigestLength);
        }
    }
}

void MakeZoneLoginBody(std::uint8_t (&aucBody)[kZoneLoginBodySize]) {
    const CharListEntry* pkEntry = PlayerData::Get().GetSelectedChar();
    BuildZoneLoginBody(KtSessionInfo::Get().GetSelectedCharacterHandle(),
                       pkEntry != nullptr ? pkEntry->GetNameBytes() : nullptr,
                       TableDigestRegistry::Instance(), aucBody);
}

bool SendZoneLogin(KtNetConnection* pkConnection) {
    if (pkConnection == nullptr) {
        return false;
    }
    std::uint8_t aucBody[kZoneLoginBodySize];
    MakeZoneLoginBody(aucBody);
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode,
                           KtNetConnection::MakeOpcode(kZoneLoginDepartment, kZoneLoginCommand));
    // The opcode goes in ahead of the body, as the receiver needs it to tell what follows.
    pkConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    return pkConnection->SendData(aucBody, sizeof(aucBody));
}

const char* GetRefusedTableName(std::uint8_t ucIndex) {
    return TableDigestRegistry::Instance().GetName(ucIndex);
}

bool ShowDataFileBox(std::uint32_t uiTextId, std::uint8_t ucIndex) {
    const char* pcName = GetRefusedTableName(ucIndex);
    // The index comes from the server and may name no table, so an empty string replaces the null
    // name.
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(uiTextId), pcName ? pcName : "");
    if (pkBox == nullptr) {
        return false;
    }
    KtWindowManager::GetInstance().BringToFront(pkBox);
    return true;
}
