#pragma once

// What the login windows' tests share: the dialogs' fixture (window manager, application main
// window, sample data with the login screen's layouts, slot textures and texts, box font) with
// PNG pictures readable, the session record and the frame clock put back at the end, and small
// helpers for the world list and the keyboard.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/renderer/image/NiFullImageConverter.h"

namespace loginwintest {

// One world of a world-list body.
struct World {
    std::uint8_t ucNumber;
    std::uint8_t ucStatus;
};

class LoginWindowsTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // PNG pictures, as the application's start-up adds them.
        auto* pkConverter = dynamic_cast<NiFullImageConverter*>(NiImageConverter::GetInstance());
        ASSERT_NE(pkConverter, nullptr);
        pkConverter->AddReader(std::make_unique<NiPngImageReader>());
        KtSessionInfo::Get().Reset();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
    }

    void TearDown() override {
        KtSessionInfo::Get().Reset();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        inputdlgtest::InputDlgTest::TearDown();
    }

    // SetWorlds
    //   The session record's world list: the worlds named "World<number>" in this order.
    static void SetWorlds(const std::vector<World>& kWorlds) {
        std::vector<std::uint8_t> kBody;
        kBody.push_back(static_cast<std::uint8_t>(kWorlds.size()));
        for (const World& kWorld : kWorlds) {
            kBody.push_back(kWorld.ucNumber);
            std::string kName = "World" + std::to_string(kWorld.ucNumber);
            kName.resize(KtWorldEntry::kNameSize, '\0');
            kBody.insert(kBody.end(), kName.begin(), kName.end());
            kBody.push_back(kWorld.ucStatus);
        }
        ASSERT_TRUE(KtSessionInfo::Get().SetWorldList(kBody.data(), kBody.size()));
    }

    // Keyboard
    //   The window manager's keyboard.
    static NiInputKeyboard* Keyboard() { return Manager().GetKeyboard(); }

    // PressOnly
    //   A frame state in which only uiKey went down (every other key up, before and now).
    static void PressOnly(std::uint32_t uiKey) {
        NiInputKeyboard* pkKeyboard = Keyboard();
        for (std::uint32_t ui = 1; ui < NiInputKeyboard::KEY_TOTAL_COUNT; ui++) {
            pkKeyboard->ReleaseKey(ui);
        }
        pkKeyboard->SavePreviousState();
        pkKeyboard->PressKey(uiKey);
    }

    // ReleaseAll
    //   Every key up, before and now.
    static void ReleaseAll() {
        NiInputKeyboard* pkKeyboard = Keyboard();
        for (std::uint32_t ui = 1; ui < NiInputKeyboard::KEY_TOTAL_COUNT; ui++) {
            pkKeyboard->ReleaseKey(ui);
        }
        pkKeyboard->SavePreviousState();
    }
};

} // namespace loginwintest
