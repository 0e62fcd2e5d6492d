// Effect models: read once from the effect folder, named after the effect and kept; the switch
// and a missing file give none, and the window library's timers play clones of them.

#include "client/world/effects/EffectManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/effects/EffectUiHooks.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene-file classes are registered by the engine's start-up.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::create_directories(m_kFolder.PathOf("ResEffect"));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(EffectManager::Init());
    }
    void TearDown() override {
        EffectManager::Clear();
        EffectManager::SetEffectsEnabled(true);
        SetEffectHooks(nullptr);
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Writes "ResEffect/<name>.nif" holding one node with a child.
    void WriteModel(const char* pcName) {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Scene Root");
        spRoot->AttachChild(new NiNode);
        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath = m_kFolder.PathOf(std::string("ResEffect/") + pcName + ".nif");
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

TEST_F(EffectManagerTest, AModelIsReadOnceNamedAfterItsEffectAndKept) {
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "no file yet";
    WriteModel("WeaponTitle");
    NiNode* pkModel = EffectManager::LoadEffectModel("WeaponTitle");
    ASSERT_NE(pkModel, nullptr) << "a failed load caches nothing";
    EXPECT_STREQ(pkModel->GetName(), "WeaponTitle");
    std::filesystem::remove(m_kFolder.PathOf("ResEffect/WeaponTitle.nif"));
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), pkModel) << "from the cache";
    EXPECT_EQ(EffectManager::LoadEffectModel(nullptr), nullptr);

    EffectManager::SetEffectsEnabled(false);
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "the switch is off";
    EffectManager::SetEffectsEnabled(true);

    EffectManager::Clear();
    EXPECT_FALSE(EffectManager::IsInitialized());
    EXPECT_EQ(EffectManager::LoadEffectModel("WeaponTitle"), nullptr) << "the cache is empty";
}

TEST_F(EffectManagerTest, TheWindowTimersPlayAClone) {
    SetEffectHooks(&EffectUiHooks::Instance());
    EXPECT_EQ(GetEffectHooks().CreateEffectTimer("WeaponTitle"), nullptr);
    WriteModel("WeaponTitle");
    std::unique_ptr<KtNodeAniTimer> spTimer = GetEffectHooks().CreateEffectTimer("WeaponTitle");
    ASSERT_NE(spTimer, nullptr);
    NiNodePtr spSlot = new NiNode;
    PublishFrameTime(1.0f);
    spTimer->Start(spSlot);
    ASSERT_EQ(spSlot->GetEffectiveChildCount(), 1u);
    NiAVObject* pkShown = spSlot->GetAt(0);
    EXPECT_NE(pkShown, EffectManager::LoadEffectModel("WeaponTitle")) << "a clone";
    ASSERT_NE(NiDynamicCast<NiNode>(pkShown), nullptr);
    EXPECT_EQ(NiDynamicCast<NiNode>(pkShown)->GetEffectiveChildCount(), 1u) << "the model's child";
    spTimer->Update(1.5f);
    EXPECT_EQ(spSlot->GetEffectiveChildCount(), 0u);
}

} // namespace
