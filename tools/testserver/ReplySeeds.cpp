#include "tools/testserver/ReplySeeds.h"

#include <fstream>
#include <vector>

#include "tools/testserver/RoadRecords.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/road/RoadSeeds.h"

std::vector<ReplySeed> CollectReplySeeds(const TestAccounts& kAccounts,
                                         const CharacterEntryWriter& kWriter) {
    const CharacterEntryWriter kEntries =
        kWriter ? kWriter : CharacterEntryWriter(WriteRoadListEntry);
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

    std::vector<ReplySeed> kSeeds;
    for (const char* pcListener : {"login", "worldmgr", "zone0"}) {
        const std::string kName = pcListener;
        kSeeds.push_back(ReplySeed{kName + "-2-7", MakeSeed(0x1234)});
        kSeeds.push_back(ReplySeed{kName + "-2-4", MakePayload(2, 4)});
        kSeeds.push_back(ReplySeed{kName + "-2-14", MakeServerTime(23, 59, 58)});
    }
    kSeeds.push_back(ReplySeed{"login-3-2", MakePayload(3, 2, kAccounts.GetVersionStamp())});
    kSeeds.push_back(ReplySeed{"login-3-3", MakePayload(3, 3)});
    kSeeds.push_back(ReplySeed{"login-3-9", MakeCode(3, 9, TestServer::LOGIN_REFUSED_CODE)});
    kSeeds.push_back(ReplySeed{"login-3-10", MakeWorldList(10, kAccounts.GetWorlds())});
    kSeeds.push_back(ReplySeed{"login-3-28", MakeWorldList(28, kAccounts.GetWorlds())});
    kSeeds.push_back(
        ReplySeed{"login-3-12-accepted", MakeWorldChoiceAnswer(6, "127.0.0.1", 9123, aucBlock)});
    kSeeds.push_back(
        ReplySeed{"login-3-12-refused",
                  MakeWorldChoiceAnswer(TestServer::WORLD_REFUSED_STATUS, "", 0, aucNone)});
    kSeeds.push_back(ReplySeed{"login-3-23", MakeCode(3, 23, DUPLICATE_LOGIN_CODE)});
    kSeeds.push_back(ReplySeed{"worldmgr-3-20", MakeWorldLoginAccepted(1, kCharacters, kEntries)});
    kSeeds.push_back(
        ReplySeed{"worldmgr-3-21", MakeCode(3, 21, TestServer::WORLD_LOGIN_REFUSED_CODE)});
    kSeeds.push_back(ReplySeed{"worldmgr-3-23", MakeCode(3, 23, DUPLICATE_LOGIN_CODE)});
    for (const RoadSeed& kRoad : BuildRoadSeeds()) {
        kSeeds.push_back(ReplySeed{kRoad.name, ReplyPayload(kRoad.reply)});
    }

    return kSeeds;
}

bool WriteReplySeeds(const std::vector<ReplySeed>& kSeeds, const std::string& kFolder,
                     std::string& kError) {
    for (const ReplySeed& kSeed : kSeeds) {
        const std::string kPath = kFolder + "/" + kSeed.kName + ".bin";
        std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
        kFile.write(reinterpret_cast<const char*>(kSeed.kPayload.data()),
                    static_cast<std::streamsize>(kSeed.kPayload.size()));
        if (!kFile) {
            kError = "cannot write " + kPath;
            return false;
        }
    }
    return true;
}
