#pragma once

// What the account framework's tests share: the login windows' fixture (window manager, sample
// data with the login screen's scene, pictures, layouts and texts, box font) with the network
// manager's connections made, a scripted login server the login connection reaches, and the
// framework itself, entered or not. The framework's frame updates run on a replaced clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "testkit/ScriptedPeer.h"

namespace accounttest {

using net_test::Bytes;

// The framework with the window manager's keyboard as its key map's keyboard (the test
// application has no input system of its own).
class KeyedAccountFrameWork : public AccountFrameWork {
public:
    NiInputKeyboard* GetKeyboard() const override {
        return KtWindowManager::GetInstance().GetKeyboard();
    }
};

class AccountTest : public loginwintest::LoginWindowsTest {
protected:
    void SetUp() override {
        loginwintest::LoginWindowsTest::SetUp();
        if (!NiAnimationLibrary::IsInitialized()) {
            NiAnimationLibrary::Init();
            m_bAnimationStarted = true;
        }
        KtNetManager::GetInstance().CreateConnections();
        KtFrameWorkManager::GetInstance().Init();
        DrainRequests();
        AccountFrameWork::ResetEnteredOnce();
        AccountFrameWork::ResetWorldListClock();
        AccountFrameWork::ResetWorldListSeen();
        MsgBoxAcknowledged = false;
        PlayerData::Get().Reset();
        ASSERT_TRUE(m_kPeer.IsListening());
        KtSessionInfo::Get().SetLoginServerAddress("127.0.0.1");
        KtSessionInfo::Get().SetLoginServerPort(m_kPeer.GetPort());
        m_spFrameWork = std::make_unique<KeyedAccountFrameWork>();
    }

    void TearDown() override {
        m_kPeer.Finish();
        if (m_spFrameWork->IsEntered()) {
            m_spFrameWork->Leave();
        }
        m_spFrameWork.reset();
        KtNetManager::GetInstance().Shutdown();
        DrainRequests();
        KtFrameWorkManager::GetInstance().Init();
        MsgBoxAcknowledged = false;
        PlayerData::Get().Reset();
        if (m_bAnimationStarted) {
            NiAnimationLibrary::Shutdown();
        }
        loginwintest::LoginWindowsTest::TearDown();
    }

    // EnterConnected
    //   Enter; true when the framework entered with the login connection connected (the
    //   test has the peer accept it first).
    bool EnterConnected() { return m_spFrameWork->Enter(nullptr) && Login()->IsConnected(); }

    KtGameConnection* Login() const { return KtNetManager::GetInstance().GetLoginConnection(); }
    KtGameConnection* World() const { return KtNetManager::GetInstance().GetWorldConnection(); }

    // NextFrame
    //   One framework update at the next replaced-clock time (a frame of 1/30 s).
    void NextFrame() {
        m_fTime += 1.0f / 30.0f;
        m_spFrameWork->Update(m_fTime);
    }

    // UpdateUntil
    //   Frames until kDone or 5 s of real time; kDone's last answer.
    bool UpdateUntil(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!kDone()) {
            if (std::chrono::steady_clock::now() > kEnd) {
                return false;
            }
            NextFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Deliver
    //   The message as the login connection hands it over.
    std::uint32_t Deliver(std::uint16_t usDepartment, std::uint16_t usCommand,
                          const Bytes& kBody = {}) {
        return m_spFrameWork->OnNetMessage(usDepartment, usCommand,
                                           static_cast<std::uint32_t>(kBody.size()),
                                           kBody.empty() ? nullptr : kBody.data());
    }

    // ModalBoxText
    //   The lines of the modal message box joined by blanks (a text the box wrapped at a blank
    //   reads as it was given); "<none>" without a box.
    static std::string ModalBoxText() {
        KtMsgBoxWin* pkBox = ModalBox();
        if (pkBox == nullptr) {
            return "<none>";
        }
        std::string kText;
        for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
            const KtWinText* pkLine = pkBox->GetLine(ui);
            const char* pcLine = pkLine != nullptr ? pkLine->GetText() : nullptr;
            if (pcLine == nullptr || pcLine[0] == '\0') {
                continue;
            }
            if (!kText.empty() && kText.back() != ' ' && pcLine[0] != ' ') {
                kText += ' ';
            }
            kText += pcLine;
        }
        return kText;
    }

    static KtMsgBoxWin* ModalBox() {
        return NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
    }

    // DrainRequests
    //   Takes every queued framework request off the manager's ring (none of the frameworks
    //   they name is registered here).
    static void DrainRequests() {
        for (int i = 0; i < 4; i++) {
            KtFrameWorkManager::GetInstance().RunCommands();
        }
    }

    // LastRequest
    //   The newest queued framework request; kind 0 when none waits.
    static KtFrameWorkRequest LastRequest() {
        const auto& kRing = KtFrameWorkManager::GetInstance().GetRequestRing();
        const std::uint32_t uiCount = kRing.GetCount();
        if (uiCount == 0) {
            return KtFrameWorkRequest{};
        }
        return *kRing.At(uiCount - 1);
    }

    // WorldListBody
    //   A world-list body of the worlds (number, name, status).
    struct WorldRow {
        std::uint8_t ucNumber;
        std::string kName;
        std::uint8_t ucStatus;
    };
    static Bytes WorldListBody(const std::vector<WorldRow>& kRows) {
        Bytes kBody{static_cast<std::uint8_t>(kRows.size())};
        for (const WorldRow& kRow : kRows) {
            kBody.push_back(kRow.ucNumber);
            std::string kName = kRow.kName;
            kName.resize(16, '\0');
            kBody.insert(kBody.end(), kName.begin(), kName.end());
            kBody.push_back(kRow.ucStatus);
        }
        return kBody;
    }

    net_test::SocketLayer m_kSockets;
    ScriptedPeer m_kPeer{net_test::ScrambleTable()};
    std::unique_ptr<AccountFrameWork> m_spFrameWork;
    float m_fTime = 0.0f;
    bool m_bAnimationStarted = false;
};

} // namespace accounttest
