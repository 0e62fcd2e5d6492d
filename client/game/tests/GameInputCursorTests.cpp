// The cursor the game input shows for what lies under the mouse, on a scene built in code: the
// world's camera looks along +x and the characters and the ground item stand on its ray
// through the middle of the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/dinput8/InputScript.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The camera's place and the pixel its ray leaves through (the middle of 1024 x 768).
const NiPoint3 kEye(0.0f, 100.0f, 20.0f);
const NiPoint3 kAlongX(1.0f, 0.0f, 0.0f);
constexpr std::int32_t kMiddleX = 512;
constexpr std::int32_t kMiddleY = 384;

// FacingQuad
//   A square of half-side 5 centred on kCentre, facing back along +x (the picks see its front
//   only).
NiRefPtr<NiTriShape> FacingQuad(const NiPoint3& kCentre) {
    const NiPoint3 kU(0.0f, -5.0f, 0.0f);
    const NiPoint3 kV(0.0f, 0.0f, 5.0f);
    NiPoint3* pkVertex =
        new NiPoint3[4]{kCentre - kU - kV, kCentre + kU - kV, kCentre + kU + kV, kCentre - kU + kV};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusList));
}

// Body
//   A node with a collision sphere of radius 2 whose near side lies on the ray at t.
NiRefPtr<NiNode> Body(float t) {
    NiRefPtr<NiNode> spBody = new NiNode;
    spBody->SetName("Body");
    spBody->SetTranslate(kEye + kAlongX * (t + 2.0f));
    NiCollisionData* pkData = new NiCollisionData(spBody);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(new NiSphereBV(2.0f));
    spBody->AttachChild(FacingQuad(NiPoint3(0.0f, 0.0f, 0.0f)));
    return spBody;
}

// An entry of class 6 the character manager can make a preview of without tables.
CharListEntry Entry() {
    std::uint8_t aucBytes[CharListEntry::kSize] = {};
    aucBytes[40] = 6 << 2;
    aucBytes[41] = 3;
    return CharListEntry::FromBytes(aucBytes);
}

std::vector<std::int32_t>& CursorShapes() {
    static std::vector<std::int32_t> s_kShapes;
    return s_kShapes;
}
bool RecordShape(std::int32_t iShape) {
    CursorShapes().push_back(iShape);
    return true;
}

// A game framework on the test's input devices.
class CursorGame : public GameFrameWork {
public:
    NiInputKeyboard* GetKeyboard() const override { return m_pkKeyboard; }
    NiInputMouse* GetMouse() const override { return m_pkMouse; }
    NiInputKeyboard* m_pkKeyboard = nullptr;
    NiInputMouse* m_pkMouse = nullptr;
};

// The scene's fixture over the window manager's (TBase): the world's layers, picker and camera,
// the player, a game framework on the test's devices and the recorded cursor.
template <class TBase>
class CursorSceneTest : public TBase {
protected:
    void SetUp() override {
        TBase::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        World& kWorld = World::GetInstance();
        ASSERT_TRUE(kWorld.BuildLayers());
        kWorld.ClearLayers(true);
        if (kWorld.GetPicker() == nullptr) {
            kWorld.CreatePicker();
        }
        // The pixel of the cursor converts against the bound back buffer, which the game's
        // renderer keeps bound between its frames.
        ASSERT_TRUE(this->m_spRenderer->BeginFrame());
        ASSERT_TRUE(this->m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
        m_bGroupBound = true;
        ASSERT_TRUE(kWorld.CreateCamera(1024.0f, 768.0f));
        NiCamera* pkCamera = kWorld.GetMainCamera();
        pkCamera->SetTranslate(kEye);
        pkCamera->SetRotate(NiMatrix3::IDENTITY);
        pkCamera->GetParent()->Update(0.0f);
        CharManager::GetInstance().RemoveEverything();
        m_kPlayer.emplace();
        m_spGame = std::make_unique<CursorGame>();
        m_spGame->m_pkKeyboard = this->m_spInput->GetKeyboard();
        m_spGame->m_pkMouse = this->m_spInput->GetMouse();
        GameFrameWork::ResetGameInputState();
        CursorShapes().clear();
        m_pfnPreviousShape = SetGameCursorHook(RecordShape);
    }

    void TearDown() override {
        SetGameCursorHook(m_pfnPreviousShape);
        GameFrameWork::ResetGameInputState();
        m_spGame.reset();
        g_kGroundItems.ReleaseAll();
        m_kPlayer.reset();
        CharManager::GetInstance().Shutdown();
        SetCharWorldHooks(nullptr);
        World::GetInstance().Shutdown();
        if (m_bGroupBound) {
            this->m_spRenderer->EndUsingRenderTargetGroup();
            this->m_spRenderer->EndFrame();
        }
        if (m_bItemTables) {
            ItemViewInfoHolder::ReleaseInstance();
            NiImageConverter::SetImageConverter(m_spPreviousConverter);
            m_spPreviousConverter = nullptr;
            InitClientDirectories();
        }
        TBase::TearDown();
    }

    // AddChar
    //   A listed character of the player kind with its body on the ray at distance t.
    static Char* AddChar(float t, std::uint8_t ucPlayerKind) {
        PreviewChar* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            Entry(), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), true);
        EXPECT_NE(pkChar, nullptr);
        if (pkChar == nullptr) {
            return nullptr;
        }
        pkChar->m_ucPlayerKind = ucPlayerKind;
        pkChar->GetRootNode()->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        pkChar->GetRootNode()->SetRotate(NiMatrix3::IDENTITY);
        pkChar->GetRootNode()->AttachChild(Body(t));
        World::GetInstance().GetCharLayer()->AttachChild(pkChar->GetRootNode());
        return pkChar;
    }

    // AddItem
    //   A dropped item of the sample tables with a square facing the ray at distance t.
    GroundItemEntry* AddItem(std::uint16_t usHandle, float t) {
        if (!m_bItemTables) {
            std::string kError;
            EXPECT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
            InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
            m_spPreviousConverter = NiImageConverter::GetInstance();
            NiImageConverter::SetImageConverter(new NiFullImageConverter);
            const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
            EXPECT_TRUE(WriteTableRows(kPath, ItemViewInfoHolder::kVersion,
                                       {SampleGroundItemViewRow(7, 1, kSampleIconSheet, 1.0f)}));
            EXPECT_TRUE(ItemViewInfoHolder::Load(kPath.c_str()));
            m_bItemTables = true;
        }
        SetCharWorldHooks(&CharWorldAnswers::Instance());
        EXPECT_TRUE(g_kGroundItems.Add(7, usHandle, false, NiPoint3(0.0f, 0.0f, 0.0f), false));
        GroundItemEntry* pkEntry = g_kGroundItems.FindByHandle(usHandle);
        EXPECT_NE(pkEntry, nullptr);
        if (pkEntry != nullptr) {
            pkEntry->m_spNode->AttachChild(FacingQuad(kEye + kAlongX * t));
        }
        return pkEntry;
    }

    // InputFrame
    //   The scene brought up to date, the devices polled, the windows' input, the game's input
    //   with the pointer in the middle of the screen; the shapes it asked for.
    std::vector<std::int32_t> InputFrame(bool bLeft = false) {
        World& kWorld = World::GetInstance();
        kWorld.GetSceneRoot()->Update(0.0f);
        CursorShapes().clear();
        this->m_spCursor->SetPosition(0.0f, kMiddleX, kMiddleY);
        dinput8::SetMouseButton(0, bLeft);
        EXPECT_EQ(this->m_spInput->UpdateAllDevices(), 0u);
        TBase::Manager().ProcessInput(true);
        m_spGame->ProcessGameInput();
        return CursorShapes();
    }

    TempFolder m_kFolder;
    std::optional<game_player_test::PlayerScope> m_kPlayer;
    std::unique_ptr<CursorGame> m_spGame;
    GameCursorFn m_pfnPreviousShape = nullptr;
    bool m_bItemTables = false;
    bool m_bGroupBound = false;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

using GameInputCursorTest = CursorSceneTest<wmtest::WindowManagerTest>;
using GameInputBorderTest = CursorSceneTest<gamewindowstest::GameWindowsTest>;

using Shapes = std::vector<std::int32_t>;

TEST_F(GameInputCursorTest, TheRayLeavesTheCameraThroughTheCursor) {
    InputFrame();
    EXPECT_NEAR((m_spGame->GetRayDir() - kAlongX).Length(), 0.0f, 0.01f);
    EXPECT_NEAR(m_spGame->GetRayOrigin().y, kEye.y, 0.5f);
    EXPECT_NEAR(m_spGame->GetRayOrigin().z, kEye.z, 0.5f);
}

TEST_F(GameInputCursorTest, ACharacterUnderTheMouseChoosesTheCursorByWhatItIs) {
    const struct {
        const char* pcWhat;
        std::uint8_t ucPlayerKind;
        Shapes kShapes;
    } kCases[] = {
        {"a hostile one", 5, {GameFrameWork::kCursorAttack}},
        {"an NPC", Char::kPlayerKindNpc, {GameFrameWork::kCursorNpc}},
        {"another player, not hostile: the cursor stays", 0, {}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Char* pkChar = AddChar(60.0f, kCase.ucPlayerKind);
        ASSERT_NE(pkChar, nullptr);
        EXPECT_EQ(InputFrame(), kCase.kShapes);
        EXPECT_EQ(GameFrameWork::GetHoverChar(), pkChar);
        EXPECT_EQ(GameFrameWork::GetHoverGroundItem(), nullptr);
        World::GetInstance().ClearLayers(true);
        CharManager::GetInstance().Remove(pkChar);
    }
}

TEST_F(GameInputCursorTest, AGroundItemShowsTheDropCursorsAndIsHoveredUntilTheButtonIsDown) {
    GroundItemEntry* pkItem = AddItem(3, 80.0f);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(InputFrame(), Shapes{GameFrameWork::kCursorDrop});
    EXPECT_EQ(GameFrameWork::GetHoverGroundItem(), pkItem);
    EXPECT_EQ(InputFrame(true), Shapes{GameFrameWork::kCursorDropHeld});
    EXPECT_EQ(GameFrameWork::GetHoverGroundItem(), nullptr);
}

TEST_F(GameInputCursorTest, AWindowOverACharacterKeepsTheNormalCursor) {
    ASSERT_NE(AddChar(60.0f, 5), nullptr);
    Shown(kMiddleX - 50, kMiddleY - 50, 100, 100);
    EXPECT_EQ(InputFrame(), Shapes{GameFrameWork::kCursorNormal});
    EXPECT_EQ(GameFrameWork::GetHoverChar(), nullptr);
}

TEST_F(GameInputCursorTest, ARightClickOnACharacterTakesTheReleaseButADragDoesNot) {
    ASSERT_NE(AddChar(60.0f, 0), nullptr);
    const struct {
        const char* pcWhat;
        std::int32_t iMove;
        bool bTaken;
    } kCases[] = {
        {"a click", 0, true},
        {"a drag that turned the camera", 25, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        dinput8::SetMouseButton(1, true);
        InputFrame();
        dinput8::MoveMouse(kCase.iMove, 0);
        InputFrame();
        dinput8::SetMouseButton(1, false);
        InputFrame();
        EXPECT_EQ(IsMouseEvent(KT_MOUSE_RIGHT_RELEASED), !kCase.bTaken);
        EXPECT_FALSE(GameFrameWork::IsCameraDragActive());
    }
}

} // namespace

TEST_F(GameInputBorderTest, ABuffBarsBorderOverACharacterShowsTheResizeCursor) {
    ASSERT_NE(AddChar(60.0f, 5), nullptr);
    ASSERT_TRUE(m_spGame->CreateGameWindows());
    StatusbuffWin* pkBar = m_spGame->GetStatusbuffWin(0);
    ASSERT_NE(pkBar, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkBar));
    // The bar placed so that the middle of the screen lies on its handle, 3 pixels before the
    // box's left edge: over a window and on the box's border.
    pkBar->SetPosition(300, 300);
    pkBar->SetBoxSize(100, 60);
    std::int32_t iBoxX = 0;
    std::int32_t iBoxY = 0;
    pkBar->GetBox()->GetScreenPosition(iBoxX, iBoxY);
    pkBar->SetPosition(300 + kMiddleX - (iBoxX - 3), 300 + kMiddleY - (iBoxY + 10));
    EXPECT_EQ(InputFrame(), Shapes{GameFrameWork::kCursorDrop});
    EXPECT_EQ(GameFrameWork::GetHoverChar(), nullptr) << "the window hides the character";
}
