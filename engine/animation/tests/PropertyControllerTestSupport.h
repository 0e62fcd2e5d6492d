#pragma once

// What the tests of the material and texture property controllers share: a headless scene whose
// shape carries a material and a texturing property with standard and shader maps, streamable
// textures, and the animation fixture with the constant interpolator loadable and texture
// preloading off (no renderer).

#include <string>
#include <vector>

#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

class PropertyControllerTest : public AnimationTest {
protected:
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
        m_bPreload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false);
    }
    void StopTestLibraries() override {
        NiSourceTexture::SetUsePreloading(m_bPreload);
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        AnimationTest::StopTestLibraries();
    }

    bool m_bPreload = true;
};

// MakeTexture
//   A texture of the file pcName (not read: preloading is off in the fixture).
inline NiRefPtr<NiSourceTexture> MakeTexture(const char* pcName) {
    return NiSourceTexture::Create(pcName, NiSourceTexture::GetDefaultFormatPrefs());
}

// The scene: "Root" holds the shape "Shape", which carries the material "Mat" (grey ambient
// and diffuse, black specular and emission, alpha 1) and the texturing property "Tex". Its maps:
// base (texture "base.dds", no transform), dark (a transform translated by (0.1, 0.2), rotated
// by 0.3, scaled by (2, 3)), glow (no transform), the other standard slots empty; shader maps
// 0 to 2 with the ids 10 to 12. Four more textures "flip0.dds" to "flip3.dds" feed the flip
// tests.
struct PropertyScene {
    PropertyScene() {
        spRoot->SetName("Root");
        NiPoint3* pkVertices = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        NiPoint2* pkTextures = new NiPoint2[3]{{0, 0}, {1, 0}, {0, 1}};
        std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
        spShape = new NiTriShape(3, pkVertices, nullptr, nullptr, pkTextures, 1,
                                 NiGeometryData::NBT_METHOD_NONE, 1, pusList);
        spShape->SetName("Shape");
        spRoot->AttachChild(spShape);

        spMaterial->SetName("Mat");
        spTexturing->SetName("Tex");
        spBase = MakeTexture("base.dds");
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(spBase, 0));
        spTexturing->SetDarkMap(new NiTexturingProperty::Map(
            nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
            new NiTextureTransform(NiPoint2(0.1f, 0.2f), 0.3f, NiPoint2(2.0f, 3.0f),
                                   NiPoint2(0.5f, 0.5f), 0)));
        spTexturing->SetGlowMap(new NiTexturingProperty::Map(nullptr, 0));
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            spTexturing->SetShaderMap(ui, new NiTexturingProperty::ShaderMap(
                                              nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP, 10 + ui));
        }
        spShape->AttachPropertyRef(spMaterial);
        spShape->AttachPropertyRef(spTexturing);
        for (int i = 0; i < 4; i++) {
            kFlips.push_back(MakeTexture(("flip" + std::to_string(i) + ".dds").c_str()));
        }
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    NiRefPtr<NiSourceTexture> spBase;
    std::vector<NiRefPtr<NiSourceTexture>> kFlips;
};
