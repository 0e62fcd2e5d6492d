/*
 * Builds the ground markers as small scene graphs, computes their textures from the distance to
 * the centre, and writes both to disk. The writer walks the marker table and passes each index to
 * the model and texture builders, which switch on it. The table's order, the Marker values and the
 * two switches therefore have to change together. A model only names its texture, so it can be
 * built before the texture file exists.
 */
#include "tools/sampledata/SampleMiscMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "testkit/ImageFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

constexpr float kPlaneHalf = 25.0f;

// The values are indices into kSampleMiscMarkers and must keep its order; a swapped pair would put
// one marker's shape and texels under another's file name.
enum Marker : std::size_t { MOVE_TARGET, TARGET_RING, SKILL_AREA, SHADOW };

struct Texel {
    std::uint8_t red, green, blue, alpha;
};

// The texel at a distance from the texture's centre, 0 at the centre and 1 at the middle of an
// edge.
using RadialTexel = Texel (*)(float fRadius);

// Full alpha at radius 0.8, falling in a straight line to 0 at 0.65 and 0.95: a radius of 0.875 is
// 0.075 off the ring and gets about half alpha. The clamp keeps the value in range for the cast to
// a byte.
Texel RingTexel(float fRadius) {
    const float fFromRing = std::fabs(fRadius - 0.8f);
    const float fAlpha = std::clamp(1.0f - fFromRing / 0.15f, 0.0f, 1.0f);
    return {255, 255, 255, static_cast<std::uint8_t>(fAlpha * 255.0f)};
}

Texel SkillAreaTexel(float fRadius) {
    // The corners of the square texture lie beyond radius 1; alpha 0 there makes the square plane
    // show as a disc.
    if (fRadius > 1.0f) {
        return {150, 200, 255, 0};
    }
    return fRadius > 0.85f ? Texel{200, 230, 255, 230} : Texel{150, 200, 255, 110};
}

// Multiplied into the ground: white leaves it, grey darkens it.
Texel ShadowTexel(float fRadius) {
    // Squaring the shade keeps the middle dark for longer: 70 at the centre, 116 at radius 0.45,
    // 255 from 0.9 on. The edge has to reach 255, as anything darker would show the plane's square
    // outline on the ground.
    const float fShade = std::clamp(fRadius / 0.9f, 0.0f, 1.0f);
    const auto ucGrey = static_cast<std::uint8_t>(70.0f + fShade * fShade * 185.0f);
    return {ucGrey, ucGrey, ucGrey, 255};
}

std::string RadialDds(RadialTexel pfnTexel) {
    return RadialArgb32Dds(kSampleMarkerTextureSide, [pfnTexel](float fRadius) {
        const Texel kTexel = pfnTexel(fRadius);
        // A 32-bit ARGB pixel lies in memory with its low byte first, hence blue, green, red,
        // alpha.
        return std::array<std::uint8_t, 4>{kTexel.blue, kTexel.green, kTexel.red, kTexel.alpha};
    });
}

// Plane
//   A square of the planes' size facing up, its texture spanning it once, carrying the
//   texture (named only: the file is written beside the model), the alpha blending and a white
//   emissive material.
NiRefPtr<NiTriShape> Plane(const char* pcName, const char* pcTexture,
                           NiAlphaProperty::AlphaFunction eSource,
                           NiAlphaProperty::AlphaFunction eDestination) {
    const float h = kPlaneHalf;
    // The corners run counter-clockwise seen from above, and both triangles keep that order, so
    // the front faces point up along z like the normals.
    auto* pkVertices = new NiPoint3[4]{NiPoint3(-h, -h, 0.0f), NiPoint3(h, -h, 0.0f),
                                       NiPoint3(h, h, 0.0f), NiPoint3(-h, h, 0.0f)};
    auto* pkNormals = new NiPoint3[4]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                      NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f)};
    auto* pkUvs = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f), NiPoint2(1.0f, 0.0f),
                                  NiPoint2(0.0f, 0.0f)};
    auto* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spPlane = new NiTriShape(
        new NiTriShapeData(4, pkVertices, pkNormals, nullptr, pkUvs, 1, 0, 2, pusTriangles));
    spPlane->SetName(pcName);

    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // The preloading switch is shared by all source textures. It is off only while this one is
    // created, as its file may not be written yet, and then gets its old value back so that other
    // textures load as before.
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    spTexturing->SetBaseTexture(
        NiSourceTexture::Create(pcTexture, NiSourceTexture::GetDefaultFormatPrefs(), false));
    NiSourceTexture::SetUsePreloading(bPreload);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(eSource);
    spAlpha->SetDestBlendMode(eDestination);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spPlane->AttachPropertyRef(spTexturing);
    spPlane->AttachPropertyRef(spAlpha);
    spPlane->AttachPropertyRef(spMaterial);
    return spPlane;
}

// Puts the child under a named node and updates the whole tree, so world transforms and bounds are
// set before it is handed out. The caller's own reference to the child may end with its return
// statement; from then on the root's reference keeps it alive.
NiRefPtr<NiAVObject> Rooted(const char* pcName, NiAVObject* pkChild) {
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(pcName);
    spRoot->AttachChild(pkChild);
    spRoot->Update(0.0f, true);
    return NiRefPtr<NiAVObject>(spRoot);
}

} // namespace

NiRefPtr<NiAVObject> BuildSampleMiscMarker(std::size_t index) {
    // Null past the table, but only the cases below read it, and their indices 0 to 3 all have an
    // entry.
    const SampleMiscMarker* pkMarker =
        index < std::size(kSampleMiscMarkers) ? &kSampleMiscMarkers[index] : nullptr;
    switch (index) {
    case MOVE_TARGET:
        return Rooted(pkMarker->plane,
                      BuildBox("MoveTargetPointBox", NiPoint3(-2.0f, -2.0f, 0.0f),
                               NiPoint3(2.0f, 2.0f, 12.0f), NiColor(1.0f, 0.9f, 0.2f)));
    case TARGET_RING:
        return Rooted("CharSelectMark",
                      Plane(pkMarker->plane, pkMarker->texture, NiAlphaProperty::ALPHA_SRCALPHA,
                            NiAlphaProperty::ALPHA_INVSRCALPHA));
    case SKILL_AREA:
        return Rooted("SkillAreaMark",
                      Plane(pkMarker->plane, pkMarker->texture, NiAlphaProperty::ALPHA_SRCALPHA,
                            NiAlphaProperty::ALPHA_INVSRCALPHA));
    // The plane is itself the top object, so it needs the update that Rooted gives the others. The
    // blending multiplies the ground by the texel: grey 70 leaves about 27 percent of its
    // brightness, white leaves it as it was.
    case SHADOW: {
        NiRefPtr<NiTriShape> spPlane =
            Plane(pkMarker->plane, pkMarker->texture, NiAlphaProperty::ALPHA_ZERO,
                  NiAlphaProperty::ALPHA_SRCCOLOR);
        spPlane->Update(0.0f, true);
        return NiRefPtr<NiAVObject>(spPlane);
    }
    default:
        return nullptr;
    }
}

std::string SampleMiscMarkerTexture(std::size_t index) {
    switch (index) {
    case TARGET_RING:
        return RadialDds(&RingTexel);
    case SKILL_AREA:
        return RadialDds(&SkillAreaTexel);
    case SHADOW:
        return RadialDds(&ShadowTexel);
    default:
        return {};
    }
}

bool WriteSampleMiscMarkers(const std::string& folder, std::string& error) {
    for (std::size_t i = 0; i < std::size(kSampleMiscMarkers); i++) {
        const SampleMiscMarker& kMarker = kSampleMiscMarkers[i];
        NiRefPtr<NiAVObject> spModel = BuildSampleMiscMarker(i);
        if (!WriteSceneFile(folder, kMarker.file, {spModel}, error)) {
            return false;
        }
        // The table's texture name decides whether a file is written, so an entry with a name also
        // needs a case in SampleMiscMarkerTexture, or its file would be empty.
        if (kMarker.texture &&
            !WriteClientFile(folder, std::string("ResSystem\\Misc\\") + kMarker.texture,
                             SampleMiscMarkerTexture(i), error)) {
            return false;
        }
    }
    return true;
}
