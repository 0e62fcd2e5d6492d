#include "tools/testserver/ReplySeeds.h"

#include <fstream>
#include <utility>
#include <vector>

#include "tools/testserver/CharacterListEntry.h"
#include "tools/testserver/TestServer.h"

bool WriteReplySeeds(const TestAccounts& kAccounts, const CharacterEntryWriter& kWriter,
                     const std::string& kFolder, std::size_t& uiWritten, std::string& kError) {
    const CharacterEntryWriter kEntries =
        kWriter ? kWriter : CharacterEntryWriter(WriteCharacterListEntry);
    std::vector<TestCharacter> kCharacters;
    for (const TestAccount& kAccount : kAccounts.GetAccounts()) {
        if (kAccount.kCharacters.size() > kCharacters.size()) {
            kCharacters = kAccount.kCharacters;
        }
    }
    std::array<std::uint8_t, SESSION_BLOCK_SIZE> aucBlock{};
    for (std::size_t i = 0; i < aucBlock.size(); i++) {
        aucBlock[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    const std::array<std::uint8_t, SESSION_BLOCK_SIZE> aucNone{};

    std::vector<std::pair<std::string, ServerPayload>> kSeeds;
    for (const char* pcListener : {"login", "worldmgr", "zone0"}) {
        const std::string kName = pcListener;
        kSeeds.emplace_back(kName + "-2-7", MakeSeed(0x1234));
        kSeeds.emplace_back(kName + "-2-4", MakePayload(2, 4));
        kSeeds.emplace_back(kName + "-2-14", MakeServerTime(23, 59, 58));
    }
    kSeeds.emplace_back("login-3-2", MakePayload(3, 2, kAccounts.GetVersionStamp()));
    kSeeds.emplace_back("login-3-3", MakePayload(3, 3));
    kSeeds.emplace_back("login-3-9", MakeCode(3, 9, TestServer::LOGIN_REFUSED_CODE));
    kSeeds.emplace_back("login-3-10", MakeWorldList(10, kAccounts.GetWorlds()));
    kSeeds.emplace_back("login-3-28", MakeWorldList(28, kAccounts.GetWorlds()));
    kSeeds.emplace_back("login-3-12-accepted",
                        MakeWorldChoiceAnswer(6, "127.0.0.1", 9123, aucBlock));
    kSeeds.emplace_back("login-3-12-refused",
                        MakeWorldChoiceAnswer(TestServer::WORLD_REFUSED_STATUS, "", 0, aucNone));
    kSeeds.emplace_back("login-3-23", MakeCode(3, 23, DUPLICATE_LOGIN_CODE));
    kSeeds.emplace_back("worldmgr-3-20", MakeWorldLoginAccepted(1, kCharacters, kEntries));
    kSeeds.emplace_back("worldmgr-3-21", MakeCode(3, 21, TestServer::WORLD_LOGIN_REFUSED_CODE));
    kSeeds.emplace_back("worldmgr-3-23", MakeCode(3, 23, DUPLICATE_LOGIN_CODE));

    uiWritten = 0;
    for (const auto& [kName, kPayload] : kSeeds) {
        const std::string kPath = kFolder + "/" + kName + ".bin";
        std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
        kFile.write(reinterpret_cast<const char*>(kPayload.data()),
                    static_cast<std::streamsize>(kPayload.size()));
        if (!kFile) {
            kError = "cannot write " + kPath;
            return false;
        }
        uiWritten++;
    }
    return true;
}
