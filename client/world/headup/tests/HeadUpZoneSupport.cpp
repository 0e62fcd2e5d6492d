/*
 * Builds the world that the head-up tests share on top of the sample zone: a single stored zone,
 * the player's own character, further players read from built brief records, cameras, and table
 * fields patched for a scope. OpenZone comes first, since it makes the main character and loads
 * the map. It stores the zone only once these steps have succeeded, so after a failed open nothing
 * is kept and a later call tries again with a new zone.
 */
#include "client/world/headup/tests/HeadUpZoneSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTable.h"
#include "client/world/World.h"
#include "testkit/BriefRecordBuilders.h"

namespace headuptest {

namespace {

std::unique_ptr<zonetest::SampleZone>& Zone() {
    static std::unique_ptr<zonetest::SampleZone> s_spZone;
    return s_spZone;
}

} // namespace

const char* TestWorldHooks::FindGuildName(std::uint32_t uiGuildId) {
    const auto kIt = m_kGuildNames.find(uiGuildId);
    // The pointer leads into the map's own string, so it lasts only until the test changes or
    // erases that entry.
    return kIt != m_kGuildNames.end() ? kIt->second.c_str() : nullptr;
}

bool TestWorldHooks::FindPartyMember(const char* pcName) {
    // The 16 byte cap keeps a full-length name without a terminator from being read past its end.
    // Only the key counts: an entry mapped to false is still a member.
    return pcName != nullptr && m_kParty.count(std::string(pcName, strnlen(pcName, 16))) != 0;
}

zonetest::SampleZone* OpenZone(std::string& rkError) {
    if (Zone()) {
        return Zone().get();
    }
    auto spZone = std::make_unique<zonetest::SampleZone>();
    if (!spZone->Open(rkError)) {
        return nullptr;
    }
    if (!CharManager::GetInstance().CreateMainChar()) {
        rkError = "the player's own character was not made";
        return nullptr;
    }
    g_PKMAINCHAR->SetHandle(kPlayerHandle);
    if (!spZone->LoadMap(rkError)) {
        return nullptr;
    }
    World::GetInstance().AddCharNode(g_PKMAINCHAR);
    Zone() = std::move(spZone);
    return Zone().get();
}

void CloseZone() {
    Zone().reset();
}

Char* AddPlayer(std::uint16_t usHandle, const char* pcName, float x, float y,
                std::uint32_t uiGuildId, std::uint8_t ucAcademy) {
    PlayerBriefBuilder kBuilder;
    // The brief carries whole units, so 60.5 is sent as 60; SetPosition below then applies the
    // exact floats. The unsigned conversion needs x and y not to be negative.
    kBuilder.Handle(usHandle)
        .Name(pcName)
        .Position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
        .State(1)
        .GuildId(uiGuildId)
        .Academy(ucAcademy);
    PlayerBriefInfo kRecord;
    if (!PlayerBriefInfo::Read(kBuilder.Bytes().data(), kBuilder.Bytes().size(), kRecord)) {
        ADD_FAILURE() << "the brief of " << pcName << " does not read";
        return nullptr;
    }
    CharManager& kManager = CharManager::GetInstance();
    Char* pkChar = kManager.AddPlayerFromBrief(kRecord);
    EXPECT_NE(pkChar, nullptr) << pcName;
    if (pkChar != nullptr) {
        kManager.FlushPendingBuild(pkChar);
        pkChar->SetPosition(zonetest::Ground(x, y), NiPoint3(0.0f, -1.0f, 0.0f));
    }
    return pkChar;
}

NiCameraPtr CameraAt(const NiPoint3& kEye, const NiPoint3& kTarget) {
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetTranslate(kEye);
    // The look is taken from the camera's world place: update it there first.
    spCamera->Update(0.0f);
    spCamera->LookAtWorldPoint(kTarget, NiPoint3(0.0f, 0.0f, 1.0f));
    // Height over width keeps pixels square: a 1024 x 768 screen would give 0.75, so a top of
    // 0.375 against a right edge of 0.5.
    const float fAspect = static_cast<float>(zonetest::kHeight) / zonetest::kWidth;
    spCamera->SetViewFrustum(
        NiFrustum(-0.5f, 0.5f, 0.5f * fAspect, -0.5f * fAspect, 1.0f, 5000.0f));
    spCamera->Update(0.0f);
    return spCamera;
}

KtUiCameraPtr MakeLayerCamera() {
    KtUiCameraPtr spCamera = new KtUiCamera;
    spCamera->SetScreenFrustum();
    spCamera->Update(0.0f);
    return spCamera;
}

RowPatch::RowPatch(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t uiValue) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiBefore = 0;
    // A field that runs past the row's end is refused too. m_pucField then stays null, which tells
    // the destructor that there is nothing to restore.
    if (pucRow == nullptr || !kRow.Seek(uiOffset) || !kRow.U32(uiBefore)) {
        ADD_FAILURE() << "the row has no field at " << uiOffset;
        return;
    }
    // The loaded table's own bytes: the row is the table's, shared by its monsters.
    m_pucField = const_cast<std::uint8_t*>(pucRow) + uiOffset;
    // Copied bytewise because an offset such as 66 or 99 is not a multiple of four.
    std::memcpy(m_aucBefore, m_pucField, sizeof(m_aucBefore));
    std::memcpy(m_pucField, &uiValue, sizeof(uiValue));
}

RowPatch::~RowPatch() {
    if (m_pucField != nullptr) {
        std::memcpy(m_pucField, m_aucBefore, sizeof(m_aucBefore));
    }
}

} // namespace headuptest
