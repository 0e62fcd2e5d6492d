/*
 * Builds two small scene graphs in code, a rising spark and an arrow with a trail node, and saves
 * each one as a scene file. Each builder assembles named nodes and geometry under a root and hands
 * that root to Finish as its last step. Children and controllers therefore have to be attached
 * before Finish, which derives the update flags and transforms from what it finds in the tree.
 */
#include "tools/sampledata/SampleProjectiles.h"

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

// The arrow's shaft: its half length and half thickness.
constexpr float kShaftHalfLength = 12.0f;
// With these two halves the shaft box measures 1 by 24 by 1 units, centred on the arrow's origin.
constexpr float kShaftHalfWidth = 0.5f;

NiNodePtr Named(const char* pcName) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

// Finish
//   The selective-update bits from the controllers, as an exporter leaves them, and the
//   transforms and bounds once.
NiNodePtr Finish(NiNodePtr spRoot) {
    bool bSelective = false;
    bool bRigid = true;
    // The flags go first so that the Update below already runs with them. Both locals serve only
    // this call; what it derives stays in the nodes.
    spRoot->SetSelectiveUpdateFlags(bSelective, true, bRigid);
    spRoot->Update(0.0f);
    return spRoot;
}

// TrailPlane
//   The plane the trail takes its look from: a square across the shaft, hidden, drawn with
//   additive blending and a white emissive material.
NiRefPtr<NiTriShape> TrailPlane() {
    // With a gap of 4 this is 2, so the square spans -2 to 2 in x and z, and its side equals the
    // distance between the dummies.
    const float h = kSampleArrowDummyGap * 0.5f;
    auto* pkVertices = new NiPoint3[4]{NiPoint3(-h, 0.0f, -h), NiPoint3(h, 0.0f, -h),
                                       NiPoint3(h, 0.0f, h), NiPoint3(-h, 0.0f, h)};
    // Two triangles share the diagonal from corner 0 to corner 2 and are wound alike, so both face
    // -y, towards the arrow's head.
    auto* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiRefPtr<NiTriShape> spPlane = new NiTriShape(
        new NiTriShapeData(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
    spPlane->SetName("AfterImgPlane");
    // The plane is culled so that it is not drawn itself; it stays in the scene to carry its
    // properties.
    spPlane->SetAppCulled(true);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    // Source alpha with a destination factor of one adds light to the background: a source of 0.5
    // at alpha 0.5 adds 0.25 and darkens nothing.
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(0.8f, 0.9f, 1.0f));
    spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spPlane->AttachPropertyRef(spAlpha);
    spPlane->AttachPropertyRef(spMaterial);
    return spPlane;
}

} // namespace

NiNodePtr BuildSampleMineSuc() {
    NiNodePtr spRoot = Named("MineSuc");
    NiNodePtr spSpark = Named("MineSucSpark");
    spSpark->AttachChild(BuildBox("MineSucMesh", NiPoint3(-2.0f, -2.0f, 0.0f),
                                  NiPoint3(2.0f, 2.0f, 4.0f), NiColor(1.0f, 0.85f, 0.2f)));
    spRoot->AttachChild(spSpark);
    NiTransformData* pkData = new NiTransformData;
    // The count of 2 must match the number of keys made here. The keys are linear, so at half the
    // play time the spark stands at 7.5 of its 15 units.
    pkData->ReplacePosKeys(
        MakeLinearPosKeys({0.0f, kSampleMineSucSeconds},
                          {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, kSampleMineSucRise)}),
        2, NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> spController =
        new NiTransformController(new NiTransformInterpolator(pkData));
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(kSampleMineSucSeconds);
    // Clamping holds the last key after the end time; a looping cycle would drop the spark back to
    // the start.
    spController->SetCycleType(NiTimeController::CLAMP);
    // The target is the child, not the root, so the animation leaves the root's own transform
    // alone. This has to precede Finish, which sets flags from the controllers.
    spController->SetTarget(spSpark);
    return Finish(spRoot);
}

NiNodePtr BuildSampleArrow() {
    NiNodePtr spRoot = Named("Arrow");
    spRoot->AttachChild(BuildBox(
        "ArrowShaft", NiPoint3(-kShaftHalfWidth, -kShaftHalfLength, -kShaftHalfWidth),
        NiPoint3(kShaftHalfWidth, kShaftHalfLength, kShaftHalfWidth), NiColor(0.55f, 0.4f, 0.25f)));
    // The head fills y from -15 to -12, directly against the shaft's end, and is 3 units wide
    // against the shaft's 1.
    spRoot->AttachChild(BuildBox("ArrowHead", NiPoint3(-1.5f, -kShaftHalfLength - 3.0f, -1.5f),
                                 NiPoint3(1.5f, -kShaftHalfLength, 1.5f),
                                 NiColor(0.75f, 0.75f, 0.8f)));

    NiNodePtr spTrail = Named(kSampleArrowTrailNode);
    // The trail's children are placed relative to the tail, so the dummies end up at (0, 12, 2)
    // and (0, 12, -2) in the arrow's space.
    spTrail->SetTranslate(0.0f, kShaftHalfLength, 0.0f);
    spTrail->AttachChild(TrailPlane());
    for (int i = 0; i < 2; i++) {
        NiNodePtr spDummy = Named(i == 0 ? "AftImgDummy0" : "AftImgDummy1");
        spDummy->SetTranslate(0.0f, 0.0f, (i == 0 ? 0.5f : -0.5f) * kSampleArrowDummyGap);
        spTrail->AttachChild(spDummy);
    }
    const NiTextKey kSettings(0.0f, kSampleArrowTrailSettings);
    auto* pkKeys = new NiTextKeyExtraData;
    pkKeys->SetKeys(&kSettings, 1);
    spTrail->AddExtraData("AfterImgSettings", pkKeys);
    spRoot->AttachChild(spTrail);
    return Finish(spRoot);
}

bool WriteSampleProjectiles(const std::string& folder, std::string& error) {
    NiNodePtr spMineSuc = BuildSampleMineSuc();
    NiNodePtr spArrow = BuildSampleArrow();
    // The && stops at the first failure: the arrow is then not attempted, and error keeps the
    // spark's message. If only the arrow fails, the spark's file stays on disk.
    return WriteSceneFile(folder, kSampleMineSucFile, {spMineSuc}, error) &&
           WriteSceneFile(folder, kSampleArrowFile, {spArrow}, error);
}
