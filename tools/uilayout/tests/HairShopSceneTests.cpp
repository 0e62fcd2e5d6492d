#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/HairShopScene.h"

namespace {

// The hair shop's scene written into a client folder of the test's own, pointed at as the
// client root.
class HairShopSceneTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteHairShopScene(m_folder.Path(), error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
    }

    void StopTestLibraries() override { InitClientDirectories(); }

    // MenuPath
    //   The menu folder joined with a file name as the client writes it.
    static std::string MenuPath(const char* pcName) { return JoinPath(GetMenuDir(), pcName); }

    TempFolder m_folder;
};

// FirstCamera
//   The first camera depth first at or under pkObject; null when there is none.
NiCamera* FirstCamera(NiAVObject* pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    if (NiCamera* pkCamera = NiDynamicCast<NiCamera>(pkObject)) {
        return pkCamera;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            if (NiCamera* pkCamera = FirstCamera(pkNode->GetAt(i))) {
                return pkCamera;
            }
        }
    }
    return nullptr;
}

TEST_F(HairShopSceneTest, TheBackgroundHoldsACameraThePreviewStandsAndTheGround) {
    NiNodePtr spScene = KtLayout::LoadNifAll(MenuPath("\\shop\\HairShopBack.nif").c_str(), nullptr);
    ASSERT_TRUE(spScene);
    EXPECT_NE(FirstCamera(spScene), nullptr);
    for (const char* pcName : {"Avatar01", "Avatar_Face", "Object33"}) {
        EXPECT_NE(NiDynamicCast<NiNode>(spScene->FindObjectByName(pcName)), nullptr) << pcName;
    }
}

TEST_F(HairShopSceneTest, ThePropertyFileReads) {
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(MenuPath("\\shop\\shop.conf").c_str()));
}

} // namespace
