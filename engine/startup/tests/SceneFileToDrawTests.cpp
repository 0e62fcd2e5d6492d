// One scene file taken the whole way: written by the engine's own writer, read back by name,
// updated, culled against a camera and drawn through the scene drawing into a recording renderer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "testkit/TempFolder.h"

namespace {

// What a shape carried when the renderer was asked to draw it.
struct DrawnShape {
    // A copy, so it stays readable whatever happens to the shape; a shape without a name gives an
    // empty string.
    std::string m_kName;
    // Held by reference, so the test can still look into both states after the draw has returned.
    NiRefPtr<NiPropertyState> m_spProperties;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
};

// Passes each shape on to the base renderer first, then notes what it carried at that moment, so
// the base class's own call log and m_kShapes grow together.
class RecordingRenderer : public DrawRenderer {
public:
    void RenderShape(NiTriShape* pkTriShape) override {
        DrawRenderer::RenderShape(pkTriShape);
        // A std::string must not be built from a null pointer, hence the fallback to "".
        m_kShapes.push_back({pkTriShape->GetName() ? pkTriShape->GetName() : "",
                             pkTriShape->GetPropertyState(), pkTriShape->GetEffectState()});
    }
    std::vector<DrawnShape> m_kShapes;
};

// Runs each test with texture preloading off. The setting is static and outlives the test, so the
// old value is kept in m_bPreload and put back in the reverse order of the start.
class SceneFileToDrawTest : public SceneTest {
protected:
    void StartTestLibraries() override {
        SceneTest::StartTestLibraries();
        m_bPreload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false);
    }
    void StopTestLibraries() override {
        NiSourceTexture::SetUsePreloading(m_bPreload);
        SceneTest::StopTestLibraries();
    }

    // The scene: a node holding a point light, a textured shape in front of the camera and a
    // shape far behind it.
    static NiRefPtr<NiNode> MakeScene() {
        NiRefPtr<NiNode> spRoot = new NiNode;
        spRoot->SetName("root");

        NiRefPtr<NiTriShape> spVisible = MakeBall("in front", {6, 0, 0});
        NiRefPtr<NiPixelData> spPixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32);
        // 2 x 2 pixels of 4 bytes make 16 bytes. Byte i holds i * 16, so the values run from 0 to
        // 240 and still fit in 8 bits.
        for (std::uint32_t i = 0; i < 16; ++i) {
            spPixels->GetPixels()[i] = static_cast<std::uint8_t>(i * 16);
        }
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs());
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(spTexture);
        spVisible->AttachPropertyRef(spTexturing);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetAlpha(0.5f);
        spVisible->AttachPropertyRef(spMaterial);
        spRoot->AttachChild(spVisible);

        spRoot->AttachChild(MakeBall("behind", {-40, 0, 0}));

        NiRefPtr<NiPointLight> spLight = new NiPointLight;
        spLight->SetName("lamp");
        // All three parts are exact in binary, so the test can compare the colour with == after
        // the round trip.
        spLight->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
        // Two separate links: this one names the root as a node to light, while AttachChild below
        // places the lamp in the tree as the root's third child.
        spLight->AttachAffectedNode(spRoot);
        spRoot->AttachChild(spLight);
        return spRoot;
    }

    bool m_bPreload = true;
};

TEST_F(SceneFileToDrawTest, OnlyTheVisibleShapeIsDrawnWithItsTextureMaterialAndLight) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kPath = kFolder.PathOf("scene.nif");
    {
        // The block destroys the writer before the reader opens the file, so the checks below look
        // at loaded objects and not at the ones made here.
        NiObjectStream kWriter;
        kWriter.InsertObject(MakeScene());
        ASSERT_TRUE(kWriter.Save(kPath.c_str())) << kWriter.GetErrorText();
    }

    NiObjectStream kReader;
    ASSERT_TRUE(kReader.Load(kPath.c_str())) << kReader.GetErrorText();
    // Only the root is top-level; the shapes and the lamp are reached through its links.
    ASSERT_EQ(kReader.GetObjectCount(), 1u);
    NiRefPtr<NiNode> spRoot = NiDynamicCast<NiNode>(kReader.GetObjectAt(0));
    ASSERT_TRUE(spRoot);
    EXPECT_STREQ(spRoot->GetName(), "root");
    ASSERT_EQ(spRoot->GetChildCount(), 3u);

    // These passes must come before the draw: culling needs world positions and bounds, and the
    // recorded property and effect states are what the two later calls hand down to the shapes.
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();

    RecordingRenderer kRenderer;
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    NiVisibleArray kVisible;
    // The culler keeps a pointer to kVisible, which is therefore declared first and destroyed
    // last.
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(spCamera, spRoot, kCuller);

    // Must stop the test on a mismatch, since the next line reads element 0.
    ASSERT_EQ(kRenderer.m_kShapes.size(), 1u) << "the shape behind the camera is culled";
    const DrawnShape& kDrawn = kRenderer.m_kShapes[0];
    EXPECT_EQ(kDrawn.m_kName, "in front");
    EXPECT_EQ(kRenderer.CallsOf("RenderShape").size(), 1u);

    // Its properties came through the file: the texture with its pixels, and the material.
    ASSERT_TRUE(kDrawn.m_spProperties);
    NiTexturingProperty* pkTexturing = kDrawn.m_spProperties->GetTexturing();
    ASSERT_TRUE(pkTexturing);
    NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
    ASSERT_TRUE(pkTexture);
    ASSERT_TRUE(pkTexture->GetSourcePixelData());
    EXPECT_EQ(pkTexture->GetSourcePixelData()->GetWidth(), 2u);
    // The last of the 16 bytes: 15 * 16 = 240.
    EXPECT_EQ(pkTexture->GetSourcePixelData()->GetPixels()[15], 240);
    ASSERT_TRUE(kDrawn.m_spProperties->GetMaterial());
    EXPECT_EQ(kDrawn.m_spProperties->GetMaterial()->GetAlpha(), 0.5f);

    // Its effects hold the light, which the file gave the root to light.
    ASSERT_TRUE(kDrawn.m_spEffects);
    // GetNextLight moves kPos on, so the second call below returning null shows that the list ends
    // after the lamp.
    NiDynamicEffectState::Iterator kPos = kDrawn.m_spEffects->GetLightHeadPos();
    NiPointLight* pkLight = NiDynamicCast<NiPointLight>(kDrawn.m_spEffects->GetNextLight(kPos));
    ASSERT_TRUE(pkLight);
    EXPECT_STREQ(pkLight->GetName(), "lamp");
    EXPECT_EQ(pkLight->GetDiffuseColor(), NiColor(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(kDrawn.m_spEffects->GetNextLight(kPos), nullptr) << "one light only";

    kRenderer.SetAccumulator(nullptr);
}

} // namespace
