#pragma once

// The whole client once per benchmark process, started headless on the sample data as the
// program starts it (the wiring, the renderer on the headless Direct3D 9 layer, the tables, the
// player's character, the world), and the game framework the application made; the player's
// zone record and the sample zone's map name are set so that entering can place the character.
// The start-up's connections are made but not connected.

#include <cstdint>
#include <memory>
#include <string>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/services/Name12.h"
#include "client/shell/app/KtGameApp.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "testkit/TempFolder.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/sampledata/SampleZone.h"

class RunningClient {
public:
    RunningClient() {
        if (!m_kFolder.IsValid()) {
            m_kError = "no temporary folder";
            return;
        }
        if (!m_kSandbox.Open(m_kFolder.Path(), m_kError)) {
            return;
        }
        ClientSandbox::InstallStartupHooks();
        if (!ClientSandbox::StartApplication(m_spApp, [] { return KtGameApp::Create(); })) {
            m_kError = "the application did not start";
            return;
        }
        m_pkGame = NiDynamicCast<GameFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
        if (m_pkGame == nullptr || g_PKMAINCHAR == nullptr) {
            m_kError = "no game framework or no player's character";
            return;
        }
        const std::uint8_t aucRecord[PlayerData::kZoneCharRecordSize] = {};
        if (!PlayerData::Get().SetZoneCharRecord(aucRecord, sizeof(aucRecord))) {
            m_kError = "the zone record is not taken";
            return;
        }
        PlayerData::Get().SetMapName(Name12(kSampleZoneMapName));
        m_bReady = true;
    }

    ~RunningClient() {
        if (m_pkGame != nullptr && m_pkGame->IsEntered()) {
            m_pkGame->Leave();
        }
        ClientSandbox::StopApplication(m_spApp);
        ClientSandbox::RemoveStartupHooks();
        m_kSandbox.Close();
    }

    RunningClient(const RunningClient&) = delete;
    RunningClient& operator=(const RunningClient&) = delete;

    // IsReady / GetError
    //   Whether the client started with its game framework; else the reason.
    bool IsReady() const { return m_bReady; }
    const std::string& GetError() const { return m_kError; }

    // Game
    //   The application's game framework (only when ready).
    GameFrameWork& Game() { return *m_pkGame; }

private:
    TempFolder m_kFolder;
    ClientSandbox m_kSandbox;
    std::unique_ptr<NiApplication> m_spApp;
    GameFrameWork* m_pkGame = nullptr;
    std::string m_kError;
    bool m_bReady = false;
};
