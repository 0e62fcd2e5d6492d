// Arbitrary bytes as the texts the head-up text layer draws over the sample zone's characters.
// The input is a run of records: a kind byte (its value modulo 3: a chat message, a store title
// or a name; bit 0 of the value divided by 3 is the kind's flag), a byte choosing one of the
// characters, a length byte (modulo one more than the kind's size: 128, 30, 16) and that many
// bytes of text (what is left when the input is shorter). A chat message goes to
// ShowChatBalloon over its speaker; a store title becomes the character's house title
// (SetHouseTitle, the flag selling or buying) with the character in the store state, whose sign
// ShowStoreSign draws; a name becomes the character's name (the flag puts it in state 4, whose
// plate shows the name through a display text; else it keeps its own state), whose plate the
// layer's UpdateNamePlates makes again. Then two frames, Update and Render inside a renderer
// frame, the second past every balloon's and sign's lifetime. At the end the layer is cleared
// and every character gets its name, state and title back; the sanitizers watch every read and
// every object's lifetime.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/Name12.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/sampledata/SampleZone.h"
#include "tools/zoneshot/ZoneSession.h"

namespace {

// The record kinds and the longest text of each.
enum RecordKind : std::uint8_t { kChat = 0, kStoreTitle = 1, kName = 2, kKinds = 3 };
constexpr std::size_t kTextSizes[kKinds] = {128, Char::kHouseTitleSize, 16};

// The characters: the player's own, one monster and other players, more of them than the
// balloon pool has cells and as many as the sign pool has.
constexpr std::uint32_t kCharacters = HeadUpTextManager::kSignCells;
constexpr std::uint16_t kPlayerHandle = 60000;
constexpr std::uint16_t kMonsterHandle = 5000;
constexpr std::uint16_t kFirstOtherHandle = 5001;
constexpr std::uint8_t kStandingState = 1;
constexpr std::uint8_t kStateFour = 4;

// The frames of a run: the texts shown at the first, the second after every lifetime.
constexpr float kShowTime = 1.0f;
constexpr float kLateTime = kShowTime + 2.0f * ChatBalloon::kNpcLifetime;
constexpr std::uint32_t kScreenWidth = 320;
constexpr std::uint32_t kScreenHeight = 240;

struct Zone {
    // First, so that it goes last.
    TempFolder m_kFolder;
    std::unique_ptr<ZoneSession> m_spSession;
    std::vector<Char*> m_kChars;
    std::vector<std::string> m_kNames;
    std::vector<std::uint8_t> m_kStates;
};

void StepWorld(float fTime) {
    PublishFrameTime(fTime);
    CharManager::GetInstance().Update(fTime);
    World::GetInstance().Update(fTime);
}

// PlaceOnGround
//   The character standing on the ground at (x, y) facing south; false without ground there.
bool PlaceOnGround(Char* pkChar, float x, float y) {
    NiPoint3 kPoint(x, y, 0.0f);
    return pkChar != nullptr && World::GetInstance().GetGroundHeight(x, y, kPoint) &&
           pkChar->SetPosition(kPoint, NiPoint3(0.0f, -1.0f, 0.0f));
}

Char* AddPlayer(std::uint16_t usHandle, const std::string& kName, float x, float y) {
    PlayerBriefBuilder kBuilder;
    kBuilder.Handle(usHandle)
        .Name(kName)
        .Position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
        .State(kStandingState);
    PlayerBriefInfo kRecord;
    if (!PlayerBriefInfo::Read(kBuilder.Bytes().data(), kBuilder.Bytes().size(), kRecord)) {
        return nullptr;
    }
    CharManager& kManager = CharManager::GetInstance();
    Char* pkChar = kManager.AddPlayerFromBrief(kRecord);
    if (pkChar != nullptr) {
        kManager.FlushPendingBuild(pkChar);
    }
    return pkChar;
}

Char* AddMonster(std::uint16_t usHandle, float x, float y) {
    MobBriefBuilder kBrief;
    kBrief.Handle(usHandle)
        .MobId(kSampleMonsterId)
        .Position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    CharManager& kManager = CharManager::GetInstance();
    Char* pkMob = kManager.CreateMobFromBody(kBrief.Bytes().data(), kBrief.Bytes().size());
    if (pkMob != nullptr) {
        kManager.FlushPendingBuild(pkMob);
    }
    return pkMob;
}

// TheZone
//   Once per run: the sample data, a headless zone session on it with the sample map loaded,
//   the player's own character at the start point, the monster and the other players on a
//   ring around it, and the layer built; aborts when a step fails.
Zone& TheZone() {
    static Zone* s_pkZone = [] {
        NiInit();
        Zone* pkZone = new Zone;
        std::string kError;
        if (!pkZone->m_kFolder.IsValid() || !WriteSampleData(pkZone->m_kFolder.Path(), 4, kError)) {
            std::abort();
        }
        pkZone->m_spSession =
            std::make_unique<ZoneSession>(pkZone->m_kFolder.Path(), kScreenWidth, kScreenHeight);
        CharManager& kManager = CharManager::GetInstance();
        if (!pkZone->m_spSession->Open(kError) || !kManager.CreateMainChar()) {
            std::abort();
        }
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        const Name12 kMap(kSampleZoneMapName);
        g_PKMAINCHAR->SetPosition(ZoneSession::MapStartPoint(kMap), NiPoint3(0.0f, 1.0f, 0.0f));
        if (!pkZone->m_spSession->LoadZone(kMap, kError)) {
            std::abort();
        }
        World::GetInstance().AddCharNode(g_PKMAINCHAR);
        pkZone->m_kChars.push_back(g_PKMAINCHAR);

        // In front of the player (who faces north from the start point), within 60 units.
        for (std::uint32_t ui = 1; ui < kCharacters; ui++) {
            const float x = kSampleZoneStartX - 60.0f + 3.0f * static_cast<float>(ui);
            const float y = kSampleZoneStartY + 20.0f + 10.0f * static_cast<float>(ui % 4);
            Char* pkChar = ui == 1 ? AddMonster(kMonsterHandle, x, y)
                                   : AddPlayer(static_cast<std::uint16_t>(kFirstOtherHandle + ui),
                                               "Player" + std::to_string(ui), x, y);
            if (!PlaceOnGround(pkChar, x, y)) {
                std::abort();
            }
            pkZone->m_kChars.push_back(pkChar);
        }
        for (const Char* pkChar : pkZone->m_kChars) {
            pkZone->m_kNames.emplace_back(pkChar->GetName());
            pkZone->m_kStates.push_back(pkChar->GetState());
        }
        // The first frames show the characters and settle the camera.
        for (int i = 1; i <= 10; i++) {
            StepWorld(0.05f * static_cast<float>(i));
        }
        if (!HeadUpTextManager::GetInstance().Build()) {
            std::abort();
        }
        return pkZone;
    }();
    return *s_pkZone;
}

// ApplyRecord
//   One record's text on its character.
void ApplyRecord(Zone& kZone, std::uint8_t ucKind, std::uint8_t ucWho, const std::string& kText) {
    HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
    const std::uint32_t uiWho = ucWho % kCharacters;
    Char* pkChar = kZone.m_kChars[uiWho];
    const bool bFlag = ((ucKind / kKinds) & 1) != 0;
    switch (ucKind % kKinds) {
    case kChat:
        kLayer.ShowChatBalloon(pkChar->GetHandle(), kText.c_str());
        break;
    case kStoreTitle:
        pkChar->SetHouseTitle(kText.c_str(), bFlag ? 1 : 0);
        pkChar->SetState(HeadUpTextManager::kStoreState);
        kLayer.ShowStoreSign(pkChar->GetHandle());
        break;
    default:
        pkChar->SetName(kText.c_str());
        pkChar->SetState(bFlag ? kStateFour : kZone.m_kStates[uiWho]);
        kLayer.UpdateNamePlates(kShowTime, World::GetInstance().GetMainCamera());
        break;
    }
}

// Frame
//   The layer's frame step at the time, then its scene drawn inside a renderer frame.
void Frame(Zone& kZone, float fTime) {
    HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
    PublishFrameTime(fTime);
    kLayer.Update(fTime, World::GetInstance().GetMainCamera());
    NiDX9Renderer* pkRenderer = kZone.m_spSession->GetRenderer();
    if (pkRenderer->BeginFrame() &&
        pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        kLayer.Render();
        pkRenderer->EndUsingRenderTargetGroup();
        pkRenderer->EndFrame();
        pkRenderer->DisplayFrame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    Zone& kZone = TheZone();
    PublishFrameTime(kShowTime);
    std::size_t uiAt = 0;
    while (uiSize - uiAt >= 3) {
        const std::uint8_t ucKind = pucData[uiAt];
        const std::uint8_t ucWho = pucData[uiAt + 1];
        const std::size_t uiLimit = kTextSizes[ucKind % kKinds];
        const std::size_t uiLength =
            std::min<std::size_t>(pucData[uiAt + 2] % (uiLimit + 1), uiSize - uiAt - 3);
        uiAt += 3;
        const std::string kText(reinterpret_cast<const char*>(pucData + uiAt), uiLength);
        uiAt += uiLength;
        ApplyRecord(kZone, ucKind, ucWho, kText);
    }
    Frame(kZone, kShowTime);
    Frame(kZone, kLateTime);

    HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
    kLayer.Clear();
    HeadUpTextManager::SetBalloonLifetime(ChatBalloon::kLifetime);
    for (std::uint32_t ui = 0; ui < kCharacters; ui++) {
        Char* pkChar = kZone.m_kChars[ui];
        pkChar->SetName(kZone.m_kNames[ui].c_str());
        pkChar->SetHouseTitle("", 0);
        pkChar->SetState(kZone.m_kStates[ui]);
    }
    return 0;
}
