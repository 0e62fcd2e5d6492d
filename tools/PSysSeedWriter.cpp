// Writes small scene files that start the particle fuzz target off inside the format:
//   psys_seed_writer <folder>
// The files hold particle systems in world and in local space with every modifier of the
// particle library: the age/death, position and bound update modifiers, the box, cylinder and
// sphere emitters (with and without their emitter object), gravity, drag and bomb forces with
// every force, symmetry and decay type, the gravity, drag, turbulence, vortex, radial and air
// fields (with and without a maximum distance and an object), a collider manager with a chain
// of planar and spherical colliders (bouncing, dying, spawning, and a chain that loops back on
// itself), spawn modifiers fed by dying and by colliding particles, in their own system and in
// another, and the rotation, colour and grow/fade modifiers; the controllers that emit, run
// and reset systems and every parameter controller of the emitters, forces, fields and
// rotations (a controller named after a modifier of another class, and one naming no
// modifier), the emitter controller's old key data, and mesh particle systems with generation
// pools filled on load, their mesh update modifier and mesh emitters over triangles, lines
// and a skinned mesh. Each system of the older scenes carries live particles. Files of the old
// forms the classes read (40-byte particle records with quaternions, no radius variation, no
// turbulence, no sphere radius, no rotation speeds, the short rotation record, controllers
// linking key data, and mesh data with the container link only) are built byte by byte, as the
// stream writer writes only the current form.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysCylinderEmitter.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysEmitterFloatCtlrs.h"
#include "engine/particles/NiPSysFieldFloatCtlrs.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGravityStrengthCtlr.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysInitialRotCtlrs.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysModifierActiveCtlr.h"
#include "engine/particles/NiPSysModifierCtlr.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysResetOnLoopCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiPSysSphereEmitter.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/particles/tests/PSysEffectScene.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "platform/system/ClientPath.h"
#include "testkit/ByteBuilder.h"

namespace {

// ---- Particles ------------------------------------------------------------------------------

// What the data of a system keeps beside positions and records.
struct Arrays {
    bool m_bColors = true;
    bool m_bRadii = true;
    bool m_bSizes = true;
    bool m_bRotations = true; // angles, axes and speeds
};

// The live particle usIndex of a seed: spread over a few units around kCentre, moving a
// little in every direction, at ages that reach up to beyond their life span of 2 (so that
// some die at the first update), of generations 0 and 1.
NiParticleInfo SeedRecord(std::uint16_t usIndex) {
    const float f = static_cast<float>(usIndex);
    NiParticleInfo kInfo;
    kInfo.m_kVelocity = NiPoint3(0.25f * static_cast<float>(usIndex % 5) - 0.5f,
                                 0.5f - 0.125f * static_cast<float>(usIndex % 9),
                                 static_cast<float>(usIndex % 3) - 1.0f);
    kInfo.m_fAge = 0.25f * f;
    kInfo.m_fLifeSpan = 2.0f;
    kInfo.m_fLastUpdate = 0.0f;
    kInfo.m_usGeneration = static_cast<std::uint16_t>(usIndex % 2);
    kInfo.m_usExtra = 0;
    return kInfo;
}

NiPoint3 SeedPosition(std::uint16_t usIndex, const NiPoint3& kCentre) {
    const float f = static_cast<float>(usIndex);
    return kCentre + NiPoint3(0.5f * static_cast<float>(usIndex % 4) - 0.75f,
                              0.375f * static_cast<float>(usIndex % 7) - 1.0f, 0.125f * f);
}

// MakeData
//   Particle data of usCapacity slots, the first usLive of them live particles of SeedRecord
//   around kCentre, with the arrays asked for (colours fading along the slots, radii and sizes
//   around 1, angles about varying axes with speeds).
NiPSysData* MakeData(std::uint16_t usCapacity, std::uint16_t usLive, const NiPoint3& kCentre,
                     const Arrays& kArrays = {}) {
    NiPoint3* pkPositions = new NiPoint3[usCapacity];
    NiColorRGBA* pkColors = kArrays.m_bColors ? new NiColorRGBA[usCapacity] : nullptr;
    for (std::uint16_t us = 0; us < usCapacity; us++) {
        pkPositions[us] = SeedPosition(us, kCentre);
        if (pkColors) {
            const float f = static_cast<float>(us) / static_cast<float>(usCapacity);
            pkColors[us] = NiColorRGBA(1.0f, 1.0f - f, 0.5f * f, 1.0f - 0.5f * f);
        }
    }
    NiPSysData* pkData = new NiPSysData(usCapacity, pkPositions, nullptr, pkColors, nullptr, 0, 0);
    if (kArrays.m_bRadii) {
        float* pfRadii = new float[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pfRadii[us] = 0.5f + 0.125f * static_cast<float>(us % 5);
        }
        pkData->SetRadii(pfRadii);
    }
    if (kArrays.m_bSizes) {
        float* pfSizes = new float[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pfSizes[us] = 1.0f + 0.25f * static_cast<float>(us % 3);
        }
        pkData->SetSizes(pfSizes);
    }
    if (kArrays.m_bRotations) {
        float* pfAngles = new float[usCapacity];
        float* pfSpeeds = new float[usCapacity];
        NiPoint3* pkAxes = new NiPoint3[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pfAngles[us] = 0.5f * static_cast<float>(us % 13);
            pfSpeeds[us] = static_cast<float>(us % 4) - 1.5f;
            pkAxes[us] = us % 3 == 0 ? NiPoint3::UNIT_Z : NiPoint3(0.6f, 0.0f, 0.8f);
        }
        pkData->SetRotationAngles(pfAngles);
        pkData->SetRotationSpeeds(pfSpeeds);
        pkData->SetRotationAxes(pkAxes);
    }
    for (std::uint16_t us = 0; us < usCapacity; us++) {
        pkData->GetParticleInfo()[us] = SeedRecord(us);
    }
    pkData->SetActiveVertexCount(usLive);
    return pkData;
}

// MakeSystem
//   A named system over MakeData's data.
NiParticleSystem* MakeSystem(const char* pcName, bool bWorldSpace, std::uint16_t usCapacity,
                             std::uint16_t usLive, const NiPoint3& kCentre,
                             const Arrays& kArrays = {}) {
    NiParticleSystem* pkSystem =
        new NiParticleSystem(MakeData(usCapacity, usLive, kCentre, kArrays), bWorldSpace);
    pkSystem->SetName(pcName);
    return pkSystem;
}

// Named
//   pkModifier with its name and Order.
template <class T>
T* Named(T* pkModifier, const char* pcName, std::uint32_t uiOrder) {
    pkModifier->SetName(pcName);
    pkModifier->SetOrder(uiOrder);
    return pkModifier;
}

// The Orders of a typical system: particles age and die, are made, pushed, collide, turn,
// move, take their colour and size, and the bound follows them.
constexpr std::uint32_t ORDER_AGE = 0;
constexpr std::uint32_t ORDER_EMIT = 1000;
constexpr std::uint32_t ORDER_SPAWN = 1500;
constexpr std::uint32_t ORDER_FORCE = 3000;
constexpr std::uint32_t ORDER_COLLIDE = 4000;
constexpr std::uint32_t ORDER_ROTATE = 5000;
constexpr std::uint32_t ORDER_POSITION = 6000;
constexpr std::uint32_t ORDER_APPEARANCE = 7000;
constexpr std::uint32_t ORDER_BOUND = 9000;

// ZRotation
//   The rotation by fAngle about +z that takes +x towards +y.
NiMatrix3 ZRotation(float fAngle) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(-fAngle);
    return kRotate;
}

// MakeObject
//   A named node placed so, attached to pkParent.
NiNode* MakeObject(NiNode* pkParent, const char* pcName, const NiPoint3& kTranslate,
                   const NiMatrix3& kRotate = NiMatrix3::IDENTITY, float fScale = 1.0f) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kTranslate);
    pkNode->SetRotate(kRotate);
    pkNode->SetScale(fScale);
    pkParent->AttachChild(pkNode);
    return pkNode;
}

// AddBasics
//   Age/death (spawning on death through pkSpawn when given), position and bound update
//   modifiers, the bound's update skip sSkip.
NiPSysAgeDeathModifier* AddBasics(NiParticleSystem* pkSystem, std::int16_t sSkip,
                                  NiPSysSpawnModifier* pkSpawn = nullptr) {
    NiPSysAgeDeathModifier* pkAge = Named(new NiPSysAgeDeathModifier, "age", ORDER_AGE);
    if (pkSpawn) {
        pkAge->SetSpawnOnDeath(true);
        pkAge->SetSpawnModifier(pkSpawn);
    }
    pkSystem->AddModifier(pkAge);
    pkSystem->AddModifier(Named(new NiPSysPositionModifier, "position", ORDER_POSITION));
    NiPSysBoundUpdateModifier* pkBound = Named(new NiPSysBoundUpdateModifier, "bound", ORDER_BOUND);
    pkBound->SetUpdateSkip(sSkip);
    pkSystem->AddModifier(pkBound);
    return pkAge;
}

// SetEmitterParameters
//   Speed 2 varied by 1, a declination of 0.5 varied by 0.25, a planar angle of 1 varied by
//   pi, an orange start colour, radius 0.5 varied by 0.25 and a life span of 2 varied by 1.
void SetEmitterParameters(NiPSysEmitter* pkEmitter) {
    pkEmitter->SetSpeed(2.0f);
    pkEmitter->SetSpeedVar(1.0f);
    pkEmitter->SetDeclination(0.5f);
    pkEmitter->SetDeclinationVar(0.25f);
    pkEmitter->SetPlanarAngle(1.0f);
    pkEmitter->SetPlanarAngleVar(3.1415927f);
    pkEmitter->SetInitialColor(NiColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
    pkEmitter->SetInitialRadius(0.5f);
    pkEmitter->SetRadiusVar(0.25f);
    pkEmitter->SetLifeSpan(2.0f);
    pkEmitter->SetLifeSpanVar(1.0f);
}

NiPSysSpawnModifier* MakeSpawn(const char* pcName, std::uint16_t usMin, std::uint16_t usMax,
                               std::uint16_t usGenerations = 2, float fPercentage = 1.0f) {
    NiPSysSpawnModifier* pkSpawn = Named(new NiPSysSpawnModifier, pcName, ORDER_SPAWN);
    pkSpawn->SetMinNumToSpawn(usMin);
    pkSpawn->SetMaxNumToSpawn(usMax);
    pkSpawn->SetNumSpawnGenerations(usGenerations);
    pkSpawn->SetPercentageSpawned(fPercentage);
    pkSpawn->SetSpawnSpeedChaos(0.5f);
    pkSpawn->SetSpawnDirChaos(0.25f);
    pkSpawn->SetLifeSpan(1.5f);
    pkSpawn->SetLifeSpanVar(0.5f);
    return pkSpawn;
}

// AddColliders
//   A manager over the chain, each collider told its manager.
NiPSysColliderManager* AddColliders(NiParticleSystem* pkSystem, const char* pcName,
                                    const std::vector<NiPSysCollider*>& kChain) {
    NiPSysColliderManager* pkManager = Named(new NiPSysColliderManager, pcName, ORDER_COLLIDE);
    for (std::size_t ui = 0; ui < kChain.size(); ui++) {
        kChain[ui]->SetManager(pkManager);
        if (ui + 1 < kChain.size()) {
            kChain[ui]->SetNext(kChain[ui + 1]);
        }
    }
    pkManager->SetColliders(kChain.empty() ? nullptr : kChain.front());
    pkSystem->AddModifier(pkManager);
    return pkManager;
}

// ColorCurve
//   Linear colour keys at the given times and colours; none for an empty list.
NiColorData* ColorCurve(const std::vector<float>& kTimes, const std::vector<NiColorRGBA>& kColors) {
    NiColorData* pkData = new NiColorData;
    const auto uiCount = static_cast<std::uint32_t>(kTimes.size());
    if (uiCount == 0) {
        return pkData;
    }
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY).NewArray(uiCount);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kColor = kColors[ui];
    }
    pkData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), uiCount, NiKeyLibrary::LINKEY);
    return pkData;
}

// AddAppearance
//   A rotation modifier (a random axis and sign when bRandom), a colour modifier over keys at
//   0.2 and 0.8 of the life span, and a grow/fade modifier of 0.5 and 0.5 from generation 1
//   on.
void AddAppearance(NiParticleSystem* pkSystem, bool bRandom) {
    NiPSysRotationModifier* pkRotation = Named(new NiPSysRotationModifier, "spin", ORDER_ROTATE);
    pkRotation->SetInitialRotSpeed(2.0f);
    pkRotation->SetInitialRotSpeedVar(1.0f);
    pkRotation->SetInitialRotAngle(0.5f);
    pkRotation->SetInitialRotAngleVar(0.25f);
    pkRotation->SetInitialAxis(NiPoint3(0, 0, 1));
    pkRotation->SetRandomInitialAxis(bRandom);
    pkRotation->SetRandomRotSpeedSign(bRandom);
    pkSystem->AddModifier(pkRotation);

    NiPSysColorModifier* pkColor = Named(new NiPSysColorModifier, "colour", ORDER_APPEARANCE);
    pkColor->SetColorData(ColorCurve({0.2f, 0.8f}, {NiColorRGBA(1.0f, 0.75f, 0.0f, 1.0f),
                                                    NiColorRGBA(0.25f, 0.0f, 1.0f, 0.0f)}));
    pkSystem->AddModifier(pkColor);

    NiPSysGrowFadeModifier* pkGrowFade =
        Named(new NiPSysGrowFadeModifier, "grow fade", ORDER_APPEARANCE);
    pkGrowFade->SetGrowTime(0.5f);
    pkGrowFade->SetFadeTime(0.5f);
    pkGrowFade->SetGrowGeneration(1);
    pkGrowFade->SetFadeGeneration(0);
    pkSystem->AddModifier(pkGrowFade);
}

// ---- Scenes the stream writer writes -------------------------------------------------------

// A world-space system with one of every modifier: a box emitter on a turned and scaled
// object, a spawn modifier fed by the dying particles, gravity, drag and a bomb placed by
// objects, a floor and a ball to collide with, rotation, colour and grow/fade, and the basics.
NiRefPtr<NiNode> MakeWorldScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("world");
    spRoot->SetTranslate(NiPoint3(1.0f, 2.0f, 0.5f));
    NiNode* pkEmitterObject =
        MakeObject(spRoot, "emitter", NiPoint3(0, 0, 5), ZRotation(1.5707964f), 2.0f);
    NiNode* pkFloor = MakeObject(spRoot, "floor", NiPoint3(0, 0, -1));
    NiNode* pkBall = MakeObject(spRoot, "ball", NiPoint3(2, 0, 1), NiMatrix3::IDENTITY, 1.5f);
    NiNode* pkPull = MakeObject(spRoot, "pull", NiPoint3(0, 0, 10), ZRotation(0.5f));
    NiNode* pkBomb = MakeObject(spRoot, "bomb", NiPoint3(1, 1, 1));

    NiParticleSystem* pkSystem = MakeSystem("sparks", true, 40, 16, NiPoint3(0, 0, 2));
    spRoot->AttachChild(pkSystem);

    NiPSysSpawnModifier* pkSpawn = MakeSpawn("spawn", 1, 3);
    pkSystem->AddModifier(pkSpawn);
    AddBasics(pkSystem, -1, pkSpawn);

    NiPSysBoxEmitter* pkEmitter = Named(new NiPSysBoxEmitter, "box", ORDER_EMIT);
    SetEmitterParameters(pkEmitter);
    pkEmitter->SetEmitterObj(pkEmitterObject);
    pkEmitter->SetEmitterWidth(2.0f);
    pkEmitter->SetEmitterHeight(4.0f);
    pkEmitter->SetEmitterDepth(0.0f);
    pkSystem->AddModifier(pkEmitter);

    NiPSysGravityModifier* pkGravity = Named(new NiPSysGravityModifier, "gravity", ORDER_FORCE);
    pkGravity->SetGravityObj(pkPull);
    pkGravity->SetGravityAxis(NiPoint3(0, 0, -1));
    pkGravity->SetStrength(1.0f);
    pkSystem->AddModifier(pkGravity);

    NiPSysDragModifier* pkDrag = Named(new NiPSysDragModifier, "drag", ORDER_FORCE);
    pkDrag->SetDragObj(pkPull);
    pkDrag->SetDragAxis(NiPoint3(1, 0, 0));
    pkDrag->SetPercentage(0.25f);
    pkDrag->SetRange(4.0f);
    pkDrag->SetRangeFalloff(8.0f);
    pkSystem->AddModifier(pkDrag);

    NiPSysBombModifier* pkBombModifier = Named(new NiPSysBombModifier, "bomb", ORDER_FORCE);
    pkBombModifier->SetBombObj(pkBomb);
    pkBombModifier->SetDeltaV(3.0f);
    pkBombModifier->SetDecay(5.0f);
    pkBombModifier->SetDecayType(NiPSysBombModifier::LINEAR);
    pkSystem->AddModifier(pkBombModifier);

    AddColliders(pkSystem, "colliders",
                 {new NiPSysPlanarCollider(0.5f, false, false, nullptr, pkFloor, 8.0f, 8.0f,
                                           NiPoint3::UNIT_X, NiPoint3::UNIT_Y),
                  new NiPSysSphericalCollider(0.75f, false, false, nullptr, pkBall, 1.0f)});
    AddAppearance(pkSystem, false);
    return spRoot;
}

// A local-space system under a node turned a quarter about z, scaled 2 and moved: a cylinder
// emitter on an object outside the system's branch, spherical gravity with decay and
// turbulence, drag with a range, a cylindrical bomb with an exponential falloff, a sphere
// that kills what hits it, and rotation about random axes, colour and grow/fade.
NiRefPtr<NiNode> MakeLocalScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("local");
    NiNode* pkHolder =
        MakeObject(spRoot, "holder", NiPoint3(3, -2, 1), ZRotation(1.5707964f), 2.0f);
    NiNode* pkEmitterObject = MakeObject(spRoot, "nozzle", NiPoint3(0, 1, 0), ZRotation(0.25f));
    NiNode* pkCentre = MakeObject(pkHolder, "centre", NiPoint3(0, 0, 3));

    NiParticleSystem* pkSystem = MakeSystem("smoke", false, 24, 10, NiPoint3::ZERO);
    pkSystem->SetTranslate(NiPoint3(0.5f, 0, 0));
    pkHolder->AttachChild(pkSystem);
    AddBasics(pkSystem, 3);

    NiPSysCylinderEmitter* pkEmitter = Named(new NiPSysCylinderEmitter, "cylinder", ORDER_EMIT);
    SetEmitterParameters(pkEmitter);
    pkEmitter->SetEmitterObj(pkEmitterObject);
    pkEmitter->SetEmitterRadius(1.5f);
    pkEmitter->SetEmitterHeight(3.0f);
    pkSystem->AddModifier(pkEmitter);

    NiPSysGravityModifier* pkGravity = Named(new NiPSysGravityModifier, "well", ORDER_FORCE);
    pkGravity->SetGravityObj(pkCentre);
    pkGravity->SetType(NiPSysGravityModifier::FORCE_SPHERICAL);
    pkGravity->SetStrength(2.0f);
    pkGravity->SetDecay(2.0f);
    pkGravity->SetTurbulence(0.5f);
    pkGravity->SetTurbulenceScale(2.0f);
    pkSystem->AddModifier(pkGravity);

    NiPSysDragModifier* pkDrag = Named(new NiPSysDragModifier, "drag", ORDER_FORCE);
    pkDrag->SetDragObj(pkCentre);
    pkDrag->SetDragAxis(NiPoint3(0, 1, 1));
    pkDrag->SetPercentage(0.5f);
    pkDrag->SetRange(2.0f);
    pkDrag->SetRangeFalloff(4.0f);
    pkSystem->AddModifier(pkDrag);

    NiPSysBombModifier* pkBomb = Named(new NiPSysBombModifier, "bomb", ORDER_FORCE);
    pkBomb->SetBombObj(pkCentre);
    pkBomb->SetBombAxis(NiPoint3(0, 0, 1));
    pkBomb->SetSymmType(NiPSysBombModifier::CYLINDRICAL);
    pkBomb->SetDecayType(NiPSysBombModifier::EXPONENTIAL);
    pkBomb->SetDecay(1.5f);
    pkBomb->SetDeltaV(4.0f);
    pkSystem->AddModifier(pkBomb);

    AddColliders(pkSystem, "colliders",
                 {new NiPSysSphericalCollider(1.0f, false, true, nullptr, pkCentre, 0.5f)});
    AddAppearance(pkSystem, true);
    return spRoot;
}

// Three systems, one per emitter shape: a box of 2 x 4 x 0 on an object turned a quarter about
// z and scaled 2 into data with room for two more; a cylinder without an object; a sphere on
// an object into data without radii (no radius draw) and without colours or sizes.
NiRefPtr<NiNode> MakeEmitterScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("emitters");
    NiNode* pkTurned = MakeObject(spRoot, "turned", NiPoint3(1, 0, 0), ZRotation(1.5707964f), 2.0f);
    NiNode* pkBall = MakeObject(spRoot, "ball", NiPoint3(0, 0, 4));

    NiParticleSystem* pkBoxSystem = MakeSystem("box system", true, 7, 5, NiPoint3::ZERO);
    spRoot->AttachChild(pkBoxSystem);
    AddBasics(pkBoxSystem, 0);
    NiPSysBoxEmitter* pkBox = Named(new NiPSysBoxEmitter, "box", ORDER_EMIT);
    SetEmitterParameters(pkBox);
    pkBox->SetEmitterObj(pkTurned);
    pkBox->SetEmitterWidth(2.0f);
    pkBox->SetEmitterHeight(4.0f);
    pkBoxSystem->AddModifier(pkBox);

    NiParticleSystem* pkCylinderSystem =
        MakeSystem("cylinder system", false, 12, 4, NiPoint3::ZERO);
    pkCylinderSystem->SetTranslate(NiPoint3(-3, 0, 0));
    spRoot->AttachChild(pkCylinderSystem);
    AddBasics(pkCylinderSystem, 2);
    NiPSysCylinderEmitter* pkCylinder = Named(new NiPSysCylinderEmitter, "cylinder", ORDER_EMIT);
    SetEmitterParameters(pkCylinder);
    pkCylinder->SetEmitterRadius(1.0f);
    pkCylinder->SetEmitterHeight(2.0f);
    pkCylinderSystem->AddModifier(pkCylinder);

    Arrays kBare;
    kBare.m_bColors = false;
    kBare.m_bRadii = false;
    kBare.m_bSizes = false;
    kBare.m_bRotations = false;
    NiParticleSystem* pkSphereSystem =
        MakeSystem("sphere system", true, 16, 8, NiPoint3(0, 0, 4), kBare);
    spRoot->AttachChild(pkSphereSystem);
    AddBasics(pkSphereSystem, -1);
    NiPSysSphereEmitter* pkSphere = Named(new NiPSysSphereEmitter, "sphere", ORDER_EMIT);
    SetEmitterParameters(pkSphere);
    pkSphere->SetEmitterObj(pkBall);
    pkSphere->SetEmitterRadius(2.0f);
    pkSphereSystem->AddModifier(pkSphere);
    return spRoot;
}

// Systems pushed by every kind of force: planar gravity with and without an object, spherical
// gravity with decay and turbulence, a force type outside the two, drag with a range and with
// no axis, and bombs of every symmetry and decay type (and a symmetry type outside the
// three, a bomb without an object and a linear one of decay 0).
NiRefPtr<NiNode> MakeForceScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("forces");
    NiNode* pkAbove = MakeObject(spRoot, "above", NiPoint3(0, 0, 3), ZRotation(0.75f));
    NiNode* pkSide = MakeObject(spRoot, "side", NiPoint3(2, 0, 0), NiMatrix3::IDENTITY, 0.5f);

    NiParticleSystem* pkGravitySystem = MakeSystem("gravity", true, 16, 12, NiPoint3::ZERO);
    spRoot->AttachChild(pkGravitySystem);
    AddBasics(pkGravitySystem, 4);
    struct GravityRow {
        const char* m_pcName;
        NiNode* m_pkObject;
        std::uint32_t m_uiType;
        float m_fDecay;
        float m_fTurbulence;
    };
    const GravityRow akGravities[4] = {
        {"down", nullptr, 0, 0.0f, 0.0f},
        {"tilted", pkAbove, 0, 0.5f, 0.0f},
        {"well", pkAbove, 1, 2.0f, 1.0f},
        {"unknown type", pkSide, 5, 1.0f, 0.25f},
    };
    for (const GravityRow& kRow : akGravities) {
        NiPSysGravityModifier* pkGravity =
            Named(new NiPSysGravityModifier, kRow.m_pcName, ORDER_FORCE);
        pkGravity->SetGravityObj(kRow.m_pkObject);
        pkGravity->SetGravityAxis(NiPoint3(0, 0, -1));
        pkGravity->SetType(static_cast<NiPSysGravityModifier::ForceType>(kRow.m_uiType));
        pkGravity->SetStrength(1.0f);
        pkGravity->SetDecay(kRow.m_fDecay);
        pkGravity->SetTurbulence(kRow.m_fTurbulence);
        pkGravity->SetTurbulenceScale(0.5f);
        pkGravitySystem->AddModifier(pkGravity);
    }

    NiParticleSystem* pkDragSystem = MakeSystem("drag", false, 12, 12, NiPoint3(0, 1, 0));
    spRoot->AttachChild(pkDragSystem);
    AddBasics(pkDragSystem, 1);
    const NiPoint3 akAxes[3] = {NiPoint3(1, 0, 0), NiPoint3(0, 0, 0), NiPoint3(0, 3, 4)};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiPSysDragModifier* pkDrag = Named(new NiPSysDragModifier, "drag", ORDER_FORCE + ui);
        pkDrag->SetDragObj(ui == 1 ? nullptr : pkSide);
        pkDrag->SetDragAxis(akAxes[ui]);
        pkDrag->SetPercentage(0.25f * static_cast<float>(ui + 1));
        pkDrag->SetRange(ui == 2 ? 0.0f : 1.0f);
        pkDrag->SetRangeFalloff(2.0f);
        pkDragSystem->AddModifier(pkDrag);
    }

    NiParticleSystem* pkBombSystem = MakeSystem("bombs", true, 20, 20, NiPoint3(1, 1, 0));
    spRoot->AttachChild(pkBombSystem);
    AddBasics(pkBombSystem, -1);
    std::uint32_t uiOrder = ORDER_FORCE;
    for (std::uint32_t uiSymmetry : {0u, 1u, 2u, 7u}) {
        for (std::uint32_t uiDecay : {0u, 1u, 2u, 4u}) {
            NiPSysBombModifier* pkBomb = Named(new NiPSysBombModifier, "bomb", uiOrder++);
            pkBomb->SetBombObj(uiDecay == 4 ? nullptr : pkSide);
            pkBomb->SetBombAxis(NiPoint3(0, 0.6f, 0.8f));
            pkBomb->SetSymmType(static_cast<NiPSysBombModifier::SymmType>(uiSymmetry));
            pkBomb->SetDecayType(static_cast<NiPSysBombModifier::DecayType>(uiDecay));
            pkBomb->SetDecay(uiSymmetry == 2 && uiDecay == 1 ? 0.0f : 3.0f);
            pkBomb->SetDeltaV(2.0f);
            pkBombSystem->AddModifier(pkBomb);
        }
    }
    return spRoot;
}

// Colliders: a chain of a bouncing floor, a ball that particles bounce off from inside and a
// wall that kills them, all on objects, and a second manager of a ball without an object
// around particles at rest; the colliders of each chain share the same spawn-free settings.
NiRefPtr<NiNode> MakeColliderScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("colliders");
    NiNode* pkFloor = MakeObject(spRoot, "floor", NiPoint3(0, 0, -0.5f), ZRotation(0.3f));
    NiNode* pkBall = MakeObject(spRoot, "ball", NiPoint3(0, 0, 1), NiMatrix3::IDENTITY, 2.0f);
    NiNode* pkWall = MakeObject(spRoot, "wall", NiPoint3(1.5f, 0, 0));

    NiParticleSystem* pkSystem = MakeSystem("bouncing", true, 24, 20, NiPoint3(0, 0, 0.5f));
    spRoot->AttachChild(pkSystem);
    AddBasics(pkSystem, 2);
    NiPSysGravityModifier* pkGravity = Named(new NiPSysGravityModifier, "gravity", ORDER_FORCE);
    pkGravity->SetGravityAxis(NiPoint3(0, 0, -1));
    pkGravity->SetStrength(4.0f);
    pkSystem->AddModifier(pkGravity);
    AddColliders(pkSystem, "chain",
                 {new NiPSysPlanarCollider(0.5f, false, false, nullptr, pkFloor, 4.0f, 3.0f,
                                           NiPoint3::UNIT_X, NiPoint3::UNIT_Y),
                  new NiPSysSphericalCollider(0.9f, false, false, nullptr, pkBall, 1.0f),
                  new NiPSysPlanarCollider(1.0f, false, true, nullptr, pkWall, 10.0f, 10.0f,
                                           NiPoint3::UNIT_Y, NiPoint3::UNIT_Z)});

    NiParticleSystem* pkResting = MakeSystem("resting", false, 8, 8, NiPoint3::ZERO);
    for (std::uint16_t us = 0; us < 8; us++) {
        pkResting->GetPSysData()->GetParticleInfo()[us].m_kVelocity = NiPoint3::ZERO;
    }
    spRoot->AttachChild(pkResting);
    AddBasics(pkResting, 1);
    AddColliders(pkResting, "inside",
                 {new NiPSysSphericalCollider(1.0f, false, false, nullptr, nullptr, 3.0f)});
    return spRoot;
}

// Spawning: parents that die into children of another system 10 units away (Min 2 Max 5, two
// generations) and into their own (Min 5 Max 2, Min 0 Max 0 beside), parents that collide
// with a floor and spawn into children with room for one, and a spawn modifier that spawns
// for a third of the parents only.
NiRefPtr<NiNode> MakeSpawnScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("spawning");
    NiNode* pkFar = MakeObject(spRoot, "far", NiPoint3(10, 0, 0));
    NiNode* pkFloor = MakeObject(spRoot, "floor", NiPoint3(0, 0, -0.25f));

    NiParticleSystem* pkChildren = MakeSystem("children", false, 40, 2, NiPoint3::ZERO);
    pkFar->AttachChild(pkChildren);
    NiPSysSpawnModifier* pkFarSpawn = MakeSpawn("far spawn", 2, 5);
    pkChildren->AddModifier(pkFarSpawn);
    AddBasics(pkChildren, -1);

    NiParticleSystem* pkParents = MakeSystem("parents", true, 30, 12, NiPoint3::ZERO);
    spRoot->AttachChild(pkParents);
    NiPSysSpawnModifier* pkOwnSpawn = MakeSpawn("own spawn", 5, 2, 3);
    pkParents->AddModifier(pkOwnSpawn);
    pkParents->AddModifier(MakeSpawn("none", 0, 0, 1, 0.3333f));
    AddBasics(pkParents, 3, pkFarSpawn);
    AddColliders(pkParents, "floor",
                 {new NiPSysPlanarCollider(0.5f, true, false, pkOwnSpawn, pkFloor, 6.0f, 6.0f,
                                           NiPoint3::UNIT_X, NiPoint3::UNIT_Y)});

    NiParticleSystem* pkCrowded = MakeSystem("crowded", true, 9, 8, NiPoint3(0, 0, 1));
    spRoot->AttachChild(pkCrowded);
    NiPSysSpawnModifier* pkCrowdedSpawn = MakeSpawn("crowded spawn", 1, 4);
    pkCrowded->AddModifier(pkCrowdedSpawn);
    AddBasics(pkCrowded, 0);
    AddColliders(pkCrowded, "floor",
                 {new NiPSysPlanarCollider(0.0f, true, true, pkCrowdedSpawn, pkFloor, 6.0f, 6.0f,
                                           NiPoint3::UNIT_X, NiPoint3::UNIT_Y),
                  new NiPSysSphericalCollider(0.5f, true, true, pkCrowdedSpawn, nullptr, 0.75f)});
    return spRoot;
}

// AddFields
//   One of each field, those of even index on pkObject and the others without an object; the
//   fields attenuate by 2 and those on an object stop at a distance of 10.
void AddFields(NiParticleSystem* pkSystem, NiAVObject* pkObject) {
    NiPSysGravityFieldModifier* pkGravity = new NiPSysGravityFieldModifier;
    pkGravity->SetDirection(NiPoint3(0, 0, 5));
    NiPSysDragFieldModifier* pkDrag = new NiPSysDragFieldModifier;
    pkDrag->SetUseDirection(true);
    pkDrag->SetDirection(NiPoint3(1, 0, 0));
    NiPSysTurbulenceFieldModifier* pkTurbulence = new NiPSysTurbulenceFieldModifier;
    pkTurbulence->SetFrequency(10.0f);
    NiPSysVortexFieldModifier* pkVortex = new NiPSysVortexFieldModifier;
    pkVortex->SetDirection(NiPoint3(0, 0, 1));
    NiPSysRadialFieldModifier* pkRadial = new NiPSysRadialFieldModifier;
    pkRadial->SetRadialType(0.5f);
    NiPSysAirFieldModifier* pkAir = new NiPSysAirFieldModifier;
    pkAir->SetDirection(NiPoint3(0, 1, 0));
    pkAir->SetAirFriction(0.5f);
    pkAir->SetInheritVelocity(0.25f);
    pkAir->SetInheritRotation(true);
    pkAir->SetEnableSpread(true);
    pkAir->SetSpread(0.5f);
    NiPSysAirFieldModifier* pkComponentAir = new NiPSysAirFieldModifier;
    pkComponentAir->SetDirection(NiPoint3(1, 1, 0));
    pkComponentAir->SetAirFriction(1.0f);
    pkComponentAir->SetComponentOnly(true);
    NiPSysTurbulenceFieldModifier* pkSlow = new NiPSysTurbulenceFieldModifier;
    pkSlow->SetFrequency(0.00005f);
    NiPSysDragFieldModifier* pkPlainDrag = new NiPSysDragFieldModifier;
    pkPlainDrag->SetDirection(NiPoint3(0, 1, 0));

    NiPSysFieldModifier* const apkFields[] = {pkGravity,      pkDrag,   pkTurbulence,
                                              pkVortex,       pkRadial, pkAir,
                                              pkComponentAir, pkSlow,   pkPlainDrag};
    const char* const apcNames[] = {"gravity field", "drag field",      "turbulence",
                                    "vortex",        "radial",          "air",
                                    "component air", "slow turbulence", "plain drag field"};
    std::uint32_t ui = 0;
    for (NiPSysFieldModifier* pkField : apkFields) {
        Named(pkField, apcNames[ui], ORDER_FORCE + ui);
        pkField->SetMagnitude(2.0f);
        pkField->SetAttenuation(ui == 1 ? 0.0f : 2.0f);
        if (ui % 2 == 0) {
            pkField->SetFieldObj(pkObject);
            pkField->SetUseMaxDistance(true);
            pkField->SetMaxDistance(10.0f);
        }
        pkSystem->AddModifier(pkField);
        ui++;
    }
}

// Every field in a world-space system and in a local-space one under a turned and scaled
// node, the fields' object turned and moved.
NiRefPtr<NiNode> MakeFieldScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("fields");
    NiNode* pkSource = MakeObject(spRoot, "source", NiPoint3(0, 2, 1), ZRotation(0.5f), 1.5f);
    NiNode* pkHolder =
        MakeObject(spRoot, "holder", NiPoint3(-2, 0, 0), ZRotation(1.5707964f), 2.0f);

    NiParticleSystem* pkWorld = MakeSystem("world fields", true, 24, 16, NiPoint3::ZERO);
    spRoot->AttachChild(pkWorld);
    AddBasics(pkWorld, -1);
    AddFields(pkWorld, pkSource);

    NiParticleSystem* pkLocal = MakeSystem("local fields", false, 24, 16, NiPoint3(0, 0, 1));
    pkHolder->AttachChild(pkLocal);
    AddBasics(pkLocal, 2);
    AddFields(pkLocal, pkSource);
    return spRoot;
}

// Rotation, colour and grow/fade: a system of each axis mode, one without rotation arrays,
// one of colour data without keys, and grow/fade of zero times.
NiRefPtr<NiNode> MakeAppearanceScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("appearance");

    NiParticleSystem* pkFixed = MakeSystem("fixed axis", true, 16, 12, NiPoint3::ZERO);
    spRoot->AttachChild(pkFixed);
    AddBasics(pkFixed, 1);
    AddAppearance(pkFixed, false);

    NiParticleSystem* pkRandom = MakeSystem("random axis", false, 16, 12, NiPoint3(0, 0, 2));
    spRoot->AttachChild(pkRandom);
    AddBasics(pkRandom, 1);
    AddAppearance(pkRandom, true);

    Arrays kPlain;
    kPlain.m_bRotations = false;
    NiParticleSystem* pkPlain = MakeSystem("plain", true, 12, 8, NiPoint3(0, 2, 0), kPlain);
    spRoot->AttachChild(pkPlain);
    AddBasics(pkPlain, 0);
    AddAppearance(pkPlain, true);
    NiPSysColorModifier* pkNoKeys = Named(new NiPSysColorModifier, "no keys", ORDER_APPEARANCE + 1);
    pkNoKeys->SetColorData(ColorCurve({}, {}));
    pkPlain->AddModifier(pkNoKeys);
    NiPSysGrowFadeModifier* pkInstant =
        Named(new NiPSysGrowFadeModifier, "instant", ORDER_APPEARANCE + 1);
    pkInstant->SetGrowTime(0.0f);
    pkInstant->SetFadeTime(0.0f);
    pkPlain->AddModifier(pkInstant);
    pkPlain->AddModifier(Named(new NiPSysColorModifier, "no data", ORDER_APPEARANCE + 2));
    return spRoot;
}

// ---- Controllers ----------------------------------------------------------------------------

// FloatCurve
//   A float interpolator over new float data of linear keys (time, value).
NiFloatInterpolator* FloatCurve(const std::vector<std::pair<float, float>>& kKeys) {
    const auto uiCount = static_cast<std::uint32_t>(kKeys.size());
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY).NewArray(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kKeys[ui].first;
        pkKey->m_fValue = kKeys[ui].second;
    }
    NiFloatData* pkData = new NiFloatData;
    pkData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiCount, NiKeyLibrary::LINKEY);
    return new NiFloatInterpolator(pkData);
}

// Switches
//   A bool interpolator over new bool data of step keys (time, value).
NiBoolInterpolator* Switches(const std::vector<std::pair<float, bool>>& kKeys) {
    const auto uiCount = static_cast<std::uint32_t>(kKeys.size());
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY);
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY).NewArray(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto* pkKey = static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kKeys[ui].first;
        pkKey->m_bBool = kKeys[ui].second;
    }
    NiBoolData* pkData = new NiBoolData;
    pkData->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), uiCount, NiKeyLibrary::STEPKEY);
    return new NiBoolInterpolator(pkData);
}

// Drive
//   A new controller of class TCtlr over the loop of the effect scenes, driving the modifier
//   pcModifier of pkSystem through pkInterpolator.
template <class TCtlr>
void Drive(NiParticleSystem* pkSystem, const char* pcModifier, NiInterpolator* pkInterpolator) {
    TCtlr* pkController = new TCtlr;
    psys_effect::LoopOver(pkController);
    pkController->SetModifierName(pcModifier);
    pkController->SetInterpolator(pkInterpolator);
    pkController->SetTarget(pkSystem);
}

// EmitFrom
//   An emitter controller of pcEmitter over the loop, with the two interpolators given.
void EmitFrom(NiParticleSystem* pkSystem, const char* pcEmitter, NiInterpolator* pkBirthRate,
              NiInterpolator* pkActive) {
    NiPSysEmitterCtlr* pkController = new NiPSysEmitterCtlr;
    psys_effect::LoopOver(pkController);
    pkController->SetModifierName(pcEmitter);
    pkController->SetInterpolator(pkBirthRate, NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    pkController->SetInterpolator(pkActive, NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    pkController->SetTarget(pkSystem);
}

// A system with a controller for every parameter: a box emitter emitting at a keyed rate
// while keyed on, its seven parameters animated; gravity's strength, switched on and off; a
// gravity field's magnitude, attenuation and maximum distance; an air field's friction,
// inherited velocity and spread (keys beyond the clamps); the four initial rotation values;
// a strength controller named after the emitter and an active controller naming no
// modifier; the reset-on-loop controller, and the update controller last.
NiRefPtr<NiNode> MakeControllerScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("controllers");
    NiNode* pkNozzle = MakeObject(spRoot, "nozzle", NiPoint3(0, 0, 1), ZRotation(0.5f));
    NiNode* pkField = MakeObject(spRoot, "field", NiPoint3(1, 1, 3));

    NiParticleSystem* pkSystem = MakeSystem("controlled", true, 48, 10, NiPoint3::ZERO);
    spRoot->AttachChild(pkSystem);
    AddBasics(pkSystem, -1);
    NiPSysBoxEmitter* pkBox = Named(new NiPSysBoxEmitter, "box", ORDER_EMIT);
    SetEmitterParameters(pkBox);
    pkBox->SetEmitterObj(pkNozzle);
    pkBox->SetEmitterWidth(1.0f);
    pkBox->SetEmitterHeight(1.0f);
    pkBox->SetEmitterDepth(1.0f);
    pkSystem->AddModifier(pkBox);
    NiPSysGravityModifier* pkGravity = Named(new NiPSysGravityModifier, "gravity", ORDER_FORCE);
    pkGravity->SetGravityObj(pkNozzle);
    pkGravity->SetGravityAxis(NiPoint3(0, 0, -1));
    pkSystem->AddModifier(pkGravity);
    NiPSysGravityFieldModifier* pkGravityField =
        Named(new NiPSysGravityFieldModifier, "gravity field", ORDER_FORCE + 1);
    pkGravityField->SetFieldObj(pkField);
    pkGravityField->SetDirection(NiPoint3(0, 0, -1));
    pkGravityField->SetMagnitude(2.0f);
    pkGravityField->SetAttenuation(0.5f);
    pkGravityField->SetUseMaxDistance(true);
    pkGravityField->SetMaxDistance(4.0f);
    pkSystem->AddModifier(pkGravityField);
    NiPSysAirFieldModifier* pkAir = Named(new NiPSysAirFieldModifier, "air", ORDER_FORCE + 2);
    pkAir->SetFieldObj(pkField);
    pkAir->SetDirection(NiPoint3(1, 0, 0));
    pkAir->SetMagnitude(1.0f);
    pkAir->SetEnableSpread(true);
    pkSystem->AddModifier(pkAir);
    AddAppearance(pkSystem, false);

    NiPSysUpdateCtlr* pkUpdate = new NiPSysUpdateCtlr;
    pkUpdate->SetTarget(pkSystem);
    NiPSysResetOnLoopCtlr* pkReset = new NiPSysResetOnLoopCtlr;
    psys_effect::LoopOver(pkReset);
    pkReset->SetTarget(pkSystem);
    EmitFrom(pkSystem, "box", FloatCurve({{0.0f, 5.0f}, {1.0f, 40.0f}, {2.0f, 5.0f}}),
             Switches({{0.0f, true}, {0.75f, false}, {1.25f, true}, {1.75f, false}}));
    Drive<NiPSysEmitterSpeedCtlr>(pkSystem, "box", FloatCurve({{0.0f, 1.0f}, {2.0f, 4.0f}}));
    Drive<NiPSysEmitterDeclinationCtlr>(pkSystem, "box", FloatCurve({{0.0f, 0.0f}, {2.0f, 3.0f}}));
    Drive<NiPSysEmitterDeclinationVarCtlr>(pkSystem, "box",
                                           FloatCurve({{0.0f, 0.5f}, {2.0f, 0.0f}}));
    Drive<NiPSysEmitterInitialRadiusCtlr>(pkSystem, "box",
                                          FloatCurve({{0.0f, 0.25f}, {2.0f, 1.0f}}));
    Drive<NiPSysEmitterLifeSpanCtlr>(pkSystem, "box", FloatCurve({{0.0f, 0.5f}, {2.0f, 3.0f}}));
    Drive<NiPSysEmitterPlanarAngleCtlr>(pkSystem, "box", FloatCurve({{0.0f, 0.0f}, {2.0f, 6.0f}}));
    Drive<NiPSysEmitterPlanarAngleVarCtlr>(pkSystem, "box",
                                           FloatCurve({{0.0f, 3.0f}, {2.0f, 0.0f}}));
    Drive<NiPSysGravityStrengthCtlr>(pkSystem, "gravity", FloatCurve({{0.0f, 0.0f}, {2.0f, 5.0f}}));
    Drive<NiPSysModifierActiveCtlr>(pkSystem, "gravity",
                                    Switches({{0.0f, true}, {1.0f, false}, {1.5f, true}}));
    Drive<NiPSysFieldMagnitudeCtlr>(pkSystem, "gravity field",
                                    FloatCurve({{0.0f, 0.0f}, {2.0f, 4.0f}}));
    Drive<NiPSysFieldAttenuationCtlr>(pkSystem, "gravity field",
                                      FloatCurve({{0.0f, 0.0f}, {2.0f, 2.0f}}));
    Drive<NiPSysFieldMaxDistanceCtlr>(pkSystem, "gravity field",
                                      FloatCurve({{0.0f, 3.0f}, {2.0f, 0.5f}}));
    Drive<NiPSysAirFieldAirFrictionCtlr>(pkSystem, "air",
                                         FloatCurve({{0.0f, -0.5f}, {2.0f, 1.5f}}));
    Drive<NiPSysAirFieldInheritVelocityCtlr>(pkSystem, "air",
                                             FloatCurve({{0.0f, 1.5f}, {2.0f, -0.5f}}));
    Drive<NiPSysAirFieldSpreadCtlr>(pkSystem, "air", FloatCurve({{0.0f, -0.5f}, {2.0f, 1.5f}}));
    Drive<NiPSysInitialRotAngleCtlr>(pkSystem, "spin", FloatCurve({{0.0f, 0.0f}, {2.0f, 3.0f}}));
    Drive<NiPSysInitialRotAngleVarCtlr>(pkSystem, "spin", FloatCurve({{0.0f, 1.0f}, {2.0f, 0.0f}}));
    Drive<NiPSysInitialRotSpeedCtlr>(pkSystem, "spin", FloatCurve({{0.0f, -2.0f}, {2.0f, 2.0f}}));
    Drive<NiPSysInitialRotSpeedVarCtlr>(pkSystem, "spin", FloatCurve({{0.0f, 0.0f}, {2.0f, 1.0f}}));
    Drive<NiPSysGravityStrengthCtlr>(pkSystem, "box", FloatCurve({{0.0f, 9.0f}, {2.0f, 9.0f}}));
    Drive<NiPSysModifierActiveCtlr>(pkSystem, "missing", Switches({{0.0f, false}}));
    return spRoot;
}

// The emitter controller's key data of older files, written on its own: 3 linear birth-rate
// keys and 2 step emitter-active keys.
NiRefPtr<NiPSysEmitterCtlrData> MakeEmitterCtlrData() {
    NiRefPtr<NiPSysEmitterCtlrData> spData = new NiPSysEmitterCtlrData;
    const std::uint8_t ucFloatSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    NiAnimKey* pkRates =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY).NewArray(3);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkRates, ui, ucFloatSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_fValue = ui == 1 ? 10.0f : 5.0f;
    }
    spData->SetBirthRateKeys(static_cast<NiFloatKey*>(pkRates), 3, NiKeyLibrary::LINKEY);
    const std::uint8_t ucBoolSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY);
    NiAnimKey* pkActive =
        NiKeyLibrary::GetOperations(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY).NewArray(2);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        auto* pkKey = static_cast<NiBoolKey*>(NiKeyLibrary::GetKeyAt(pkActive, ui, ucBoolSize));
        pkKey->m_fTime = 2.0f * static_cast<float>(ui);
        pkKey->m_bBool = ui == 0;
    }
    spData->SetEmitterActiveKeys(static_cast<NiBoolKey*>(pkActive), 2, NiKeyLibrary::STEPKEY);
    return spData;
}

// ---- Mesh particles and the mesh emitter ---------------------------------------------------

// MakeSquare
//   A named square of side 2 across x and y with normals along +z, with a material.
NiTriShape* MakeSquare(const char* pcName, const NiPoint3& kTranslate) {
    NiPoint3* pkVertices = new NiPoint3[4]{NiPoint3(-1, -1, 0), NiPoint3(1, -1, 0),
                                           NiPoint3(1, 1, 0), NiPoint3(-1, 1, 0)};
    NiPoint3* pkNormals =
        new NiPoint3[4]{NiPoint3::UNIT_Z, NiPoint3::UNIT_Z, NiPoint3::UNIT_Z, NiPoint3::UNIT_Z};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiTriShape* pkSquare = new NiTriShape(
        new NiTriShapeData(4, pkVertices, pkNormals, nullptr, nullptr, 0, 0, 2, pusTriangles));
    pkSquare->SetName(pcName);
    pkSquare->SetTranslate(kTranslate);
    pkSquare->AttachPropertyRef(new NiMaterialProperty);
    return pkSquare;
}

// MakeWire
//   Named lines joining four points of a zigzag, every point joined to the next.
NiLines* MakeWire(const char* pcName) {
    NiPoint3* pkVertices =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 1), NiPoint3(2, 0, 0), NiPoint3(3, 0, 1)};
    std::uint8_t* pucFlags = new std::uint8_t[4]{1, 1, 1, 0};
    NiLines* pkLines = new NiLines(new NiLinesData(4, pkVertices, nullptr, nullptr, 0, pucFlags));
    pkLines->SetName(pcName);
    return pkLines;
}

// MeshEmitter
//   A named mesh emitter over the meshes given, of the emission and velocity types given.
NiPSysMeshEmitter* MeshEmitter(const char* pcName, const std::vector<NiGeometry*>& kMeshes,
                               std::uint32_t uiEmission, std::uint32_t uiVelocity) {
    NiPSysMeshEmitter* pkEmitter = Named(new NiPSysMeshEmitter, pcName, ORDER_EMIT);
    SetEmitterParameters(pkEmitter);
    for (NiGeometry* pkMesh : kMeshes) {
        pkEmitter->AddEmitterMesh(pkMesh);
    }
    pkEmitter->SetEmissionType(uiEmission);
    pkEmitter->SetInitVelocityType(uiVelocity);
    pkEmitter->SetEmissionAxis(NiPoint3(0, 0, 2));
    return pkEmitter;
}

// A mesh particle system whose particles are instances of two masters (generation 0 a node
// over a square, generation 1, spawned on death, a bare square), pools of 4 and 2 filled on
// load, emitted from the faces of a square, the edges of a wire and the vertices of a square
// skinned to two bones; and a plain system whose mesh emitter samples the skinned square's
// face surfaces and the wire's edge surfaces along the emission axis. Both are run by emitter
// and update controllers.
NiRefPtr<NiNode> MakeMeshScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("meshes");
    NiTriShape* pkGround = MakeSquare("ground", NiPoint3(0, 0, -1));
    spRoot->AttachChild(pkGround);
    NiLines* pkWire = MakeWire("wire");
    spRoot->AttachChild(pkWire);
    Skeleton kSkeleton = MakeSkeleton({"bone 0", "bone 1"});
    kSkeleton.m_kBones[0]->SetTranslate(NiPoint3(2, 0, 0));
    kSkeleton.m_kBones[1]->SetTranslate(NiPoint3(0, 2, 1));
    spRoot->AttachChild(kSkeleton.m_spRoot);
    NiTriShape* pkSkinned = MakeSquare("skinned", NiPoint3::ZERO);
    pkSkinned->SetSkinInstance(MakeSkinInstance(
        MakeSkinData(2, {{0, 0, 1.0f}, {0, 1, 0.5f}, {1, 1, 0.5f}, {1, 2, 1.0f}, {1, 3, 1.0f}}),
        kSkeleton.m_spRoot, BonesOf(kSkeleton)));
    spRoot->AttachChild(pkSkinned);

    NiMeshPSysData* pkData = psys_effect::MakeEmptyData<NiMeshPSysData>(24, true);
    pkData->SetDefaultPoolSize(4);
    pkData->SetGenerationPoolCount(2);
    pkData->SetFillPoolsOnLoad(true);
    NiMeshParticleSystem* pkMeshSystem = new NiMeshParticleSystem(pkData, true);
    pkMeshSystem->SetName("mesh system");
    spRoot->AttachChild(pkMeshSystem);
    NiPSysSpawnModifier* pkSpawn = MakeSpawn("spawn", 1, 2);
    pkMeshSystem->AddModifier(pkSpawn);
    AddBasics(pkMeshSystem, -1, pkSpawn);
    AddAppearance(pkMeshSystem, true);
    NiNode* pkSpark = new NiNode;
    pkSpark->SetName("spark");
    pkSpark->AttachChild(MakeSquare("spark square", NiPoint3::ZERO));
    NiPSysMeshUpdateModifier* pkMeshes = new NiPSysMeshUpdateModifier;
    pkMeshes->SetName("meshes");
    pkMeshes->AddMeshParticle(pkSpark);
    pkMeshes->AddMeshParticle(MakeSquare("ember", NiPoint3::ZERO));
    pkMeshSystem->AddModifier(pkMeshes);
    pkMeshSystem->AddModifier(MeshEmitter("faces", {pkGround},
                                          NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER,
                                          NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS));
    pkMeshSystem->AddModifier(MeshEmitter("edges", {pkWire},
                                          NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER,
                                          NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM));
    pkMeshSystem->AddModifier(MeshEmitter("vertices", {pkSkinned},
                                          NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES,
                                          NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS));
    NiPSysUpdateCtlr* pkMeshUpdate = new NiPSysUpdateCtlr;
    pkMeshUpdate->SetTarget(pkMeshSystem);
    EmitFrom(pkMeshSystem, "faces", new NiFloatInterpolator(6.0f),
             new NiBoolInterpolator(static_cast<std::uint8_t>(1)));
    EmitFrom(pkMeshSystem, "edges", FloatCurve({{0.0f, 2.0f}, {2.0f, 8.0f}}),
             Switches({{0.0f, true}, {1.0f, false}}));
    EmitFrom(pkMeshSystem, "vertices", new NiFloatInterpolator(4.0f),
             new NiBoolInterpolator(static_cast<std::uint8_t>(1)));

    NiParticleSystem* pkPlain = MakeSystem("surfaces", true, 32, 6, NiPoint3::ZERO);
    spRoot->AttachChild(pkPlain);
    AddBasics(pkPlain, 2);
    pkPlain->AddModifier(MeshEmitter("surface", {pkSkinned, pkWire},
                                     NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE,
                                     NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION));
    pkPlain->AddModifier(MeshEmitter("edge surface", {pkWire, pkGround},
                                     NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE,
                                     NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION));
    psys_effect::AddEffectControllers(pkPlain, "surface");
    EmitFrom(pkPlain, "edge surface", new NiFloatInterpolator(3.0f),
             new NiBoolInterpolator(static_cast<std::uint8_t>(1)));
    return spRoot;
}

// The effect scenes of the tests and benchmarks: the fountain, and the fountain of mesh
// particles with a pool of 16 filled on load.
NiRefPtr<NiNode> MakeMeshEffectScene() {
    NiRefPtr<NiNode> spMaster = new NiNode;
    spMaster->SetName("spark");
    spMaster->AttachChild(MakeSquare("spark square", NiPoint3::ZERO));
    return psys_effect::MakeMeshEffectScene(spMaster, 16);
}

// Describe
//   For every particle system at or below pkObject, depth first: its name, the name of each
//   modifier with, for a collider manager, the length of its chain up to a repeat, and the
//   class of each controller with, for a modifier controller, the name of its modifier.
std::string Describe(NiAVObject* pkObject) {
    std::string kText;
    if (NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(pkObject)) {
        kText += std::string("[") + (pkSystem->GetName() ? pkSystem->GetName() : "") + ":";
        const NiParticleSystem::ModifierList& kList = pkSystem->GetModifiers();
        for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            NiPSysModifier* pkModifier = kPos->m_element;
            kText += std::string(" ") + (pkModifier->GetName() ? pkModifier->GetName() : "");
            if (auto* pkManager = NiDynamicCast<NiPSysColliderManager>(pkModifier)) {
                std::vector<const NiPSysCollider*> kSeen;
                for (const NiPSysCollider* pkCollider = pkManager->GetColliders(); pkCollider;
                     pkCollider = pkCollider->GetNext()) {
                    if (std::find(kSeen.begin(), kSeen.end(), pkCollider) != kSeen.end()) {
                        break;
                    }
                    kSeen.push_back(pkCollider);
                }
                kText += "(" + std::to_string(kSeen.size()) + ")";
            }
        }
        // The controllers, with what each modifier controller is bound to.
        for (NiTimeController* pkController = pkSystem->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            kText += std::string(" ") + pkController->GetTypeRecord()->GetName();
            if (auto* pkModifierCtlr = NiDynamicCast<NiPSysModifierCtlr>(pkController)) {
                const NiPSysModifier* pkBound = pkModifierCtlr->GetModifier();
                kText += std::string("(") +
                         (pkBound && pkBound->GetName() ? pkBound->GetName() : "-") + ")";
            }
        }
        kText += "]";
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                kText += Describe(pkChild);
            }
        }
    }
    return kText;
}

// WriteScene
//   Saves the scene of pkTop (and pkExtra as a second top-level object, when given) through
//   the stream writer and makes sure that it loads with the same systems, modifiers and
//   controllers.
bool WriteScene(const std::string& kPath, NiAVObject* pkTop, NiObject* pkExtra = nullptr) {
    NiObjectStream kStream;
    kStream.InsertObject(pkTop);
    if (pkExtra) {
        kStream.InsertObject(pkExtra);
    }
    if (!kStream.Save(kPath.c_str())) {
        std::fprintf(stderr, "psys_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    NiObjectStream kLoaded;
    NiAVObject* pkLoaded =
        kLoaded.Load(kPath.c_str()) ? NiDynamicCast<NiAVObject>(kLoaded.GetObjectAt(0)) : nullptr;
    const std::string kWritten = Describe(pkTop);
    const std::string kRead = pkLoaded ? Describe(pkLoaded) : std::string("nothing");
    if (kRead != kWritten) {
        std::fprintf(stderr, "psys_seed_writer: %s loads as %s, not %s: %s\n", kPath.c_str(),
                     kRead.c_str(), kWritten.c_str(), kLoaded.GetErrorText());
        return false;
    }
    return true;
}

// A chain of three colliders whose last links back to the first: the writer saves each once,
// and the loader cuts the chain at the repeat. The loop is undone after the save.
bool WriteLoopSeed(const std::string& kPath) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("loop");
    NiParticleSystem* pkSystem = MakeSystem("looping", true, 8, 6, NiPoint3::ZERO);
    spRoot->AttachChild(pkSystem);
    AddBasics(pkSystem, 1);
    NiPSysCollider* pkFirst =
        new NiPSysSphericalCollider(1.0f, false, false, nullptr, nullptr, 2.0f);
    NiPSysCollider* pkLast = new NiPSysPlanarCollider(0.5f, false, false, nullptr, nullptr, 2.0f,
                                                      2.0f, NiPoint3::UNIT_X, NiPoint3::UNIT_Y);
    AddColliders(
        pkSystem, "loop",
        {pkFirst, new NiPSysSphericalCollider(0.5f, false, false, nullptr, nullptr, 1.0f), pkLast});
    pkLast->SetNext(pkFirst);
    const bool bOk = WriteScene(kPath, spRoot);
    pkLast->SetNext(nullptr);
    return bOk;
}

bool WriteStreamSeeds(const std::string& kFolder) {
    bool bOk = WriteScene(kFolder + "/world_space.nif", MakeWorldScene());
    bOk &= WriteScene(kFolder + "/local_space.nif", MakeLocalScene());
    bOk &= WriteScene(kFolder + "/emitters.nif", MakeEmitterScene());
    bOk &= WriteScene(kFolder + "/forces.nif", MakeForceScene());
    bOk &= WriteScene(kFolder + "/colliders.nif", MakeColliderScene());
    bOk &= WriteScene(kFolder + "/spawning.nif", MakeSpawnScene());
    bOk &= WriteScene(kFolder + "/fields.nif", MakeFieldScene());
    bOk &= WriteScene(kFolder + "/appearance.nif", MakeAppearanceScene());
    bOk &= WriteLoopSeed(kFolder + "/collider_loop.nif");
    bOk &= WriteScene(kFolder + "/effect.nif", psys_effect::MakeEffectScene());
    bOk &= WriteScene(kFolder + "/mesh_effect.nif", MakeMeshEffectScene());
    bOk &= WriteScene(kFolder + "/controllers.nif", MakeControllerScene(), MakeEmitterCtlrData());
    bOk &= WriteScene(kFolder + "/meshes.nif", MakeMeshScene());
    return bOk;
}

// ---- Files of older versions, byte by byte ---------------------------------------------------

// The objects of an old file, in file order.
enum OldObject : std::uint32_t {
    OLD_ROOT,
    OLD_SYSTEM,
    OLD_EMITTER_OBJECT,
    OLD_BALL_OBJECT,
    OLD_DATA,
    OLD_AGE,
    OLD_BOX,
    OLD_POSITION,
    OLD_GRAVITY,
    OLD_MANAGER,
    OLD_BOUND,
    OLD_SPAWN,
    OLD_SPHERE,
    OLD_PLANE,
    OLD_ROTATION,
    OLD_COLOR,
    OLD_COLOR_DATA,
    OLD_GROW_FADE,
    OLD_COUNT
};

const char* const OLD_CLASSES[OLD_COUNT] = {
    "NiNode",
    "NiParticleSystem",
    "NiNode",
    "NiNode",
    "NiPSysData",
    "NiPSysAgeDeathModifier",
    "NiPSysBoxEmitter",
    "NiPSysPositionModifier",
    "NiPSysGravityModifier",
    "NiPSysColliderManager",
    "NiPSysBoundUpdateModifier",
    "NiPSysSpawnModifier",
    "NiPSysSphericalCollider",
    "NiPSysPlanarCollider",
    "NiPSysRotationModifier",
    "NiPSysColorModifier",
    "NiColorData",
    "NiPSysGrowFadeModifier",
};

// The modifiers of the old system, in its list.
const std::uint32_t OLD_MODIFIERS[] = {OLD_AGE,     OLD_BOX,      OLD_POSITION, OLD_GRAVITY,
                                       OLD_MANAGER, OLD_BOUND,    OLD_SPAWN,    OLD_ROTATION,
                                       OLD_COLOR,   OLD_GROW_FADE};
constexpr std::uint32_t OLD_MODIFIER_COUNT = sizeof(OLD_MODIFIERS) / sizeof(OLD_MODIFIERS[0]);

constexpr std::uint16_t OLD_CAPACITY = 6;
constexpr std::uint16_t OLD_LIVE = 4;

// The fields of NiPSysModifier: name, Order, the system's link and the active flag.
void AppendModifier(SceneFile& kFile, OldObject eObject, const char* pcName,
                    std::uint32_t uiOrder) {
    kFile.BeginObject(eObject);
    kFile.Bytes().SizedText(pcName).U32(uiOrder).U32(OLD_SYSTEM).U8(1);
}

// The fields of NiPSysCollider: bounce, spawn and die flags, and the spawn modifier's, the
// manager's and the next collider's links.
void AppendCollider(SceneFile& kFile, OldObject eObject, float fBounce, bool bSpawn, bool bDie,
                    std::uint32_t uiNext) {
    kFile.BeginObject(eObject);
    kFile.Bytes()
        .Float(fBounce)
        .U8(bSpawn ? 1 : 0)
        .U8(bDie ? 1 : 0)
        .U32(OLD_SPAWN)
        .U32(OLD_MANAGER)
        .U32(uiNext);
}

// AppendOldData
//   The system's data in the layout of uiVersion: positions and colours, radii and sizes,
//   quaternion rotations before 10.3.0.5 (turned into angles and axes by the loader) and
//   angles and axes from it, the records (40 bytes before 10.3.0.5), the rotation speeds from
//   20.0.0.2 and nothing pending.
void AppendOldData(ByteBuilder& kBytes, std::uint32_t uiVersion) {
    const bool bQuaternions = uiVersion < NiStreamVersion(10, 3, 0, 5);
    GeometryFields kGeometry;
    for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
        kGeometry.m_kVertices.push_back(SeedPosition(us, NiPoint3::ZERO));
        const float f = static_cast<float>(us) / OLD_CAPACITY;
        kGeometry.m_kColors.emplace_back(1.0f, f, 1.0f - f, 1.0f);
    }
    AppendGeometryData(kBytes, uiVersion, kGeometry);
    kBytes.U8(1); // radii
    for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
        kBytes.Float(0.5f + 0.25f * static_cast<float>(us % 3));
    }
    kBytes.U16(OLD_LIVE);
    kBytes.U8(1); // sizes
    for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
        kBytes.Float(1.0f + 0.5f * static_cast<float>(us % 2));
    }
    kBytes.U8(bQuaternions ? 1 : 0);
    if (bQuaternions) {
        for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
            NiQuaternion kRotation;
            kRotation.FromAngleAxis(0.5f * static_cast<float>(us), NiPoint3(0.0f, 0.6f, 0.8f));
            kBytes.Float(kRotation.w).Float(kRotation.x).Float(kRotation.y).Float(kRotation.z);
        }
    } else {
        kBytes.U8(1); // angles
        for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
            kBytes.Float(0.5f * static_cast<float>(us));
        }
        kBytes.U8(1); // axes
        for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
            AppendPoint(kBytes, us % 2 ? NiPoint3::UNIT_Z : NiPoint3(0.0f, 0.6f, 0.8f));
        }
    }
    for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
        const NiParticleInfo kInfo = SeedRecord(us);
        AppendPoint(kBytes, kInfo.m_kVelocity);
        if (bQuaternions) {
            // The vector such files keep and nothing reads.
            AppendPoint(kBytes, NiPoint3(-7.0f, 8.0f, -9.0f));
        }
        kBytes.Float(kInfo.m_fAge).Float(kInfo.m_fLifeSpan).Float(kInfo.m_fLastUpdate);
        kBytes.U16(kInfo.m_usGeneration).U16(kInfo.m_usExtra);
    }
    if (uiVersion >= NiStreamVersion(20, 0, 0, 2)) {
        kBytes.U8(1);
        for (std::uint16_t us = 0; us < OLD_CAPACITY; us++) {
            kBytes.Float(static_cast<float>(us) - 2.0f);
        }
    }
    kBytes.U16(0).U16(0);
}

// WriteBytes
//   The bytes into the file at kPath.
bool WriteBytes(const std::string& kPath, const ByteBuilder& kBytes) {
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "psys_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.Data(), 1, kBytes.Size(), pkFile) == kBytes.Size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// CountSystemModifiers
//   The modifiers of the first particle system among the children of the stream's first
//   object, counting a colour modifier only with its two keys; 0 without a system.
std::uint32_t CountSystemModifiers(NiObjectStream& kStream) {
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    for (std::uint32_t ui = 0; pkRoot && ui < pkRoot->GetChildCount(); ui++) {
        NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(pkRoot->GetAt(ui));
        if (!pkSystem) {
            continue;
        }
        std::uint32_t uiCount = 0;
        const NiParticleSystem::ModifierList& kList = pkSystem->GetModifiers();
        for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            const auto* pkColor = NiDynamicCast<NiPSysColorModifier>(kPos->m_element);
            std::uint32_t uiKeys = 0;
            NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
            std::uint8_t ucSize = 0;
            if (!pkColor ||
                (pkColor->GetColorData() &&
                 pkColor->GetColorData()->GetKeys(uiKeys, eType, ucSize) && uiKeys == 2)) {
                uiCount++;
            }
        }
        return uiCount;
    }
    return 0;
}

// WriteOldSeed
//   A root holding a system with one of each modifier whose record a version changes, in the
//   layout of uiVersion: age/death spawning on death, a box emitter (its radius variation from
//   10.3.0.2), position, gravity (its turbulence from 10.0.1.14), a collider manager over a
//   sphere (its radius from 10.0.1.19) and a plane, bound update, spawn, rotation (its
//   variations and speed sign from 20.0.0.2), colour over linear keys and grow/fade, the data
//   as AppendOldData lays it out. Checked to load with every modifier before it is written.
bool WriteOldSeed(const std::string& kPath, std::uint32_t uiVersion) {
    SceneFile kFile(uiVersion, std::vector<std::string>(OLD_CLASSES, OLD_CLASSES + OLD_COUNT));

    kFile.BeginObjectNET(OLD_ROOT, "old root")
        .AVObject({})
        .Node({OLD_SYSTEM, OLD_EMITTER_OBJECT, OLD_BALL_OBJECT});

    SceneFile::AVFields kSystemFields;
    kSystemFields.m_kTranslate = NiPoint3(0, 0, 1);
    kFile.BeginObjectNET(OLD_SYSTEM, "old system").AVObject(kSystemFields);
    kFile.Bytes().U32(OLD_DATA).U32(NULL_LINK).U8(0); // data, no skin, no shader
    kFile.Bytes().U8(1);                              // world space
    kFile.Links(std::vector<std::uint32_t>(OLD_MODIFIERS, OLD_MODIFIERS + OLD_MODIFIER_COUNT));

    SceneFile::AVFields kEmitterFields;
    kEmitterFields.m_kTranslate = NiPoint3(0, 0, 2);
    kEmitterFields.m_fScale = 2.0f;
    kFile.BeginObjectNET(OLD_EMITTER_OBJECT, "old emitter").AVObject(kEmitterFields).Node({});
    SceneFile::AVFields kBallFields;
    kBallFields.m_kTranslate = NiPoint3(1, 0, 0);
    kFile.BeginObjectNET(OLD_BALL_OBJECT, "old ball").AVObject(kBallFields).Node({});

    AppendOldData(kFile.Bytes(), uiVersion);

    AppendModifier(kFile, OLD_AGE, "old age", ORDER_AGE);
    kFile.Bytes().U8(1).U32(OLD_SPAWN);

    AppendModifier(kFile, OLD_BOX, "old box", ORDER_EMIT);
    ByteBuilder& kBox = kFile.Bytes();
    kBox.Float(2.0f).Float(1.0f);                   // speed and its variation
    kBox.Float(0.5f).Float(0.25f);                  // declination and its variation
    kBox.Float(1.0f).Float(0.5f);                   // planar angle and its variation
    kBox.Float(1.0f).Float(0.5f).Float(0).Float(1); // initial colour
    kBox.Float(0.5f);                               // initial radius
    if (uiVersion >= NiStreamVersion(10, 3, 0, 2)) {
        kBox.Float(0.25f);
    }
    kBox.Float(2.0f).Float(1.0f); // life span and its variation
    kBox.U32(OLD_EMITTER_OBJECT).Float(2.0f).Float(4.0f).Float(1.0f);

    AppendModifier(kFile, OLD_POSITION, "old position", ORDER_POSITION);

    AppendModifier(kFile, OLD_GRAVITY, "old gravity", ORDER_FORCE);
    kFile.Bytes().U32(OLD_EMITTER_OBJECT);
    AppendPoint(kFile.Bytes(), NiPoint3(0, 0, -1));
    kFile.Bytes().Float(0.5f).Float(1.0f).U32(NiPSysGravityModifier::FORCE_SPHERICAL);
    if (uiVersion >= NiStreamVersion(10, 0, 1, 14)) {
        kFile.Bytes().Float(0.5f).Float(2.0f);
    }

    AppendModifier(kFile, OLD_MANAGER, "old colliders", ORDER_COLLIDE);
    kFile.Bytes().U32(OLD_SPHERE);

    AppendModifier(kFile, OLD_BOUND, "old bound", ORDER_BOUND);
    kFile.Bytes().U16(static_cast<std::uint16_t>(-1));

    AppendModifier(kFile, OLD_SPAWN, "old spawn", ORDER_SPAWN);
    kFile.Bytes().U16(2).Float(1.0f).U16(1).U16(3).Float(0.5f).Float(0.25f).Float(1.0f).Float(0.5f);

    AppendCollider(kFile, OLD_SPHERE, 0.75f, false, true, OLD_PLANE);
    kFile.Bytes().U32(OLD_BALL_OBJECT);
    if (uiVersion >= NiStreamVersion(10, 0, 1, 19)) {
        kFile.Bytes().Float(1.5f);
    }

    AppendCollider(kFile, OLD_PLANE, 0.5f, true, false, NULL_LINK);
    kFile.Bytes().U32(NULL_LINK).Float(4.0f).Float(4.0f);
    AppendPoint(kFile.Bytes(), NiPoint3::UNIT_X);
    AppendPoint(kFile.Bytes(), NiPoint3::UNIT_Y);

    AppendModifier(kFile, OLD_ROTATION, "old spin", ORDER_ROTATE);
    kFile.Bytes().Float(1.5f);
    if (uiVersion >= NiStreamVersion(20, 0, 0, 2)) {
        kFile.Bytes().Float(0.5f).Float(0.25f).Float(0.125f).U8(1);
    }
    kFile.Bytes().U8(0);
    AppendPoint(kFile.Bytes(), NiPoint3(0, 0.6f, 0.8f));

    AppendModifier(kFile, OLD_COLOR, "old colour", ORDER_APPEARANCE);
    kFile.Bytes().U32(OLD_COLOR_DATA);
    kFile.BeginObject(OLD_COLOR_DATA);
    kFile.Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
    kFile.Bytes().Float(0.2f).Float(1).Float(1).Float(0).Float(1);
    kFile.Bytes().Float(0.8f).Float(0).Float(0.5f).Float(1).Float(0.25f);

    AppendModifier(kFile, OLD_GROW_FADE, "old grow fade", ORDER_APPEARANCE);
    kFile.Bytes().Float(0.5f).U16(1).Float(0.5f).U16(0);

    kFile.Finish();
    NiObjectStream kStream;
    const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(kFile.Bytes().Data()),
                                      static_cast<std::uint32_t>(kFile.Bytes().Size()));
    const std::uint32_t uiModifiers = bLoaded ? CountSystemModifiers(kStream) : 0;
    if (uiModifiers != OLD_MODIFIER_COUNT) {
        std::fprintf(stderr, "psys_seed_writer: %s loads with %u modifiers, not %u: %s\n",
                     kPath.c_str(), uiModifiers, OLD_MODIFIER_COUNT, kStream.GetErrorText());
        return false;
    }
    return WriteBytes(kPath, kFile.Bytes());
}

// The objects of an old file of controllers and mesh particles, in file order.
enum OldControllerObject : std::uint32_t {
    OLDC_ROOT,
    OLDC_SYSTEM,
    OLDC_NOZZLE,
    OLDC_DATA,
    OLDC_AGE,
    OLDC_BOX,
    OLDC_POSITION,
    OLDC_EMITTER_CTLR,
    OLDC_EMITTER_DATA,
    OLDC_SPEED_CTLR,
    OLDC_SPEED_DATA,
    OLDC_ACTIVE_CTLR,
    OLDC_ACTIVE_DATA,
    OLDC_UPDATE_CTLR,
    OLDC_MESH_SYSTEM,
    OLDC_MESH_DATA,
    OLDC_MESH_BOX,
    OLDC_MESH_UPDATE,
    OLDC_MASTER,
    OLDC_CONTAINER,
    OLDC_MESH_EMITTER_CTLR,
    OLDC_MESH_UPDATE_CTLR,
    OLDC_COUNT
};

const char* const OLDC_CLASSES[OLDC_COUNT] = {
    "NiNode",
    "NiParticleSystem",
    "NiNode",
    "NiPSysData",
    "NiPSysAgeDeathModifier",
    "NiPSysBoxEmitter",
    "NiPSysPositionModifier",
    "NiPSysEmitterCtlr",
    "NiPSysEmitterCtlrData",
    "NiPSysEmitterSpeedCtlr",
    "NiFloatData",
    "NiPSysModifierActiveCtlr",
    "NiBoolData",
    "NiPSysUpdateCtlr",
    "NiMeshParticleSystem",
    "NiMeshPSysData",
    "NiPSysBoxEmitter",
    "NiPSysMeshUpdateModifier",
    "NiNode",
    "NiNode",
    "NiPSysEmitterCtlr",
    "NiPSysUpdateCtlr",
};

// AppendOldTimeController
//   The fields of NiTimeController: the next controller's link, flags (active, looping),
//   frequency 1, phase 0, the key range [0, 2] and the target's link.
void AppendOldTimeController(SceneFile& kFile, OldControllerObject eObject, std::uint32_t uiNext,
                             std::uint32_t uiTarget) {
    kFile.BeginObject(eObject);
    kFile.Bytes().U32(uiNext).U16(0x000C).Float(1.0f).Float(0.0f).Float(0.0f).Float(2.0f);
    kFile.Bytes().U32(uiTarget);
}

// AppendOldBox
//   A box emitter of the old system uiSystem on the nozzle, without radius variation.
void AppendOldBox(SceneFile& kFile, OldControllerObject eObject, std::uint32_t uiSystem) {
    kFile.BeginObject(eObject);
    kFile.Bytes().SizedText("old box").U32(ORDER_EMIT).U32(uiSystem).U8(1);
    ByteBuilder& kBox = kFile.Bytes();
    kBox.Float(2.0f).Float(1.0f).Float(0.5f).Float(0.25f).Float(1.0f).Float(0.5f);
    kBox.Float(1.0f).Float(0.5f).Float(0).Float(1).Float(0.5f);
    kBox.Float(2.0f).Float(1.0f);
    kBox.U32(OLDC_NOZZLE).Float(2.0f).Float(1.0f).Float(1.0f);
}

// WriteOldControllerSeed
//   A file of uiVersion (before the interpolators of 10.1.0.104): a system emitting from a box
//   through an emitter controller linking its key data (3 birth-rate keys, 2 emitter-active
//   keys without a key type), its speed driven by a controller linking float data and its
//   position modifier switched by one linking bool data, then the update controller; and a
//   mesh particle system whose data has the container link only up to 10.1.0.0 (and pools
//   after it) and whose mesh update modifier has one master. Checked to load with both
//   systems and their controllers before it is written.
bool WriteOldControllerSeed(const std::string& kPath, std::uint32_t uiVersion) {
    SceneFile kFile(uiVersion, std::vector<std::string>(OLDC_CLASSES, OLDC_CLASSES + OLDC_COUNT));
    kFile.BeginObjectNET(OLDC_ROOT, "old root")
        .AVObject({})
        .Node({OLDC_SYSTEM, OLDC_MESH_SYSTEM, OLDC_NOZZLE});

    kFile.BeginObjectNET(OLDC_SYSTEM, "old controlled", OLDC_EMITTER_CTLR).AVObject({});
    kFile.Bytes().U32(OLDC_DATA).U32(NULL_LINK).U8(0).U8(1);
    kFile.Links({OLDC_AGE, OLDC_BOX, OLDC_POSITION});
    SceneFile::AVFields kNozzleFields;
    kNozzleFields.m_kTranslate = NiPoint3(0, 0, 1);
    kFile.BeginObjectNET(OLDC_NOZZLE, "old nozzle").AVObject(kNozzleFields).Node({});
    AppendOldData(kFile.Bytes(), uiVersion); // with NiObject's fields

    kFile.BeginObject(OLDC_AGE);
    kFile.Bytes().SizedText("old age").U32(ORDER_AGE).U32(OLDC_SYSTEM).U8(1).U8(0).U32(NULL_LINK);
    AppendOldBox(kFile, OLDC_BOX, OLDC_SYSTEM);
    kFile.BeginObject(OLDC_POSITION);
    kFile.Bytes().SizedText("old position").U32(ORDER_POSITION).U32(OLDC_SYSTEM).U8(1);

    AppendOldTimeController(kFile, OLDC_EMITTER_CTLR, OLDC_SPEED_CTLR, OLDC_SYSTEM);
    kFile.Bytes().SizedText("old box").U32(OLDC_EMITTER_DATA);
    kFile.BeginObject(OLDC_EMITTER_DATA);
    kFile.Bytes().U32(3).U32(NiKeyLibrary::LINKEY);
    kFile.Bytes().Float(0.0f).Float(5.0f).Float(1.0f).Float(10.0f).Float(2.0f).Float(5.0f);
    kFile.Bytes().U32(2).Float(0.0f).U8(1).Float(1.5f).U8(0);

    AppendOldTimeController(kFile, OLDC_SPEED_CTLR, OLDC_ACTIVE_CTLR, OLDC_SYSTEM);
    kFile.Bytes().SizedText("old box").U32(OLDC_SPEED_DATA);
    kFile.BeginObject(OLDC_SPEED_DATA);
    kFile.Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
    kFile.Bytes().Float(0.0f).Float(1.0f).Float(2.0f).Float(3.0f);

    AppendOldTimeController(kFile, OLDC_ACTIVE_CTLR, OLDC_UPDATE_CTLR, OLDC_SYSTEM);
    kFile.Bytes().SizedText("old position").U32(OLDC_ACTIVE_DATA);
    kFile.BeginObject(OLDC_ACTIVE_DATA);
    kFile.Bytes().U32(2).Float(0.0f).U8(1).Float(1.0f).U8(0);

    AppendOldTimeController(kFile, OLDC_UPDATE_CTLR, NULL_LINK, OLDC_SYSTEM);

    kFile.BeginObjectNET(OLDC_MESH_SYSTEM, "old mesh system", OLDC_MESH_EMITTER_CTLR).AVObject({});
    kFile.Bytes().U32(OLDC_MESH_DATA).U32(NULL_LINK).U8(0).U8(1);
    kFile.Links({OLDC_MESH_BOX, OLDC_MESH_UPDATE});
    AppendOldData(kFile.Bytes(), uiVersion);
    if (uiVersion > NiStreamVersion(10, 1, 0, 0)) {
        // Default pool size 2, filled on load, two generations: a pool of 3, then none.
        kFile.Bytes().U32(2).U8(1).U32(2).U32(3).U32(0);
    }
    kFile.Bytes().U32(OLDC_CONTAINER);
    AppendOldBox(kFile, OLDC_MESH_BOX, OLDC_MESH_SYSTEM);
    kFile.BeginObject(OLDC_MESH_UPDATE);
    kFile.Bytes().SizedText("old meshes").U32(100).U32(OLDC_MESH_SYSTEM).U8(1);
    kFile.Links({OLDC_MASTER});
    kFile.BeginObjectNET(OLDC_MASTER, "old master").AVObject({}).Node({});
    kFile.BeginObjectNET(OLDC_CONTAINER, "old container").AVObject({}).Node({});
    AppendOldTimeController(kFile, OLDC_MESH_EMITTER_CTLR, OLDC_MESH_UPDATE_CTLR, OLDC_MESH_SYSTEM);
    kFile.Bytes().SizedText("old box").U32(NULL_LINK);
    AppendOldTimeController(kFile, OLDC_MESH_UPDATE_CTLR, NULL_LINK, OLDC_MESH_SYSTEM);

    kFile.Finish();
    NiObjectStream kStream;
    const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(kFile.Bytes().Data()),
                                      static_cast<std::uint32_t>(kFile.Bytes().Size()));
    NiAVObject* pkRoot = bLoaded ? NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0)) : nullptr;
    const std::string kRead = pkRoot ? Describe(pkRoot) : std::string("nothing");
    const std::string kExpected =
        "[old controlled: old age old box old position NiPSysEmitterCtlr(old box) "
        "NiPSysEmitterSpeedCtlr(old box) NiPSysModifierActiveCtlr(old position) "
        "NiPSysUpdateCtlr][old mesh system: old box old meshes NiPSysEmitterCtlr(old box) "
        "NiPSysUpdateCtlr]";
    if (kRead != kExpected) {
        std::fprintf(stderr, "psys_seed_writer: %s loads as %s, not %s: %s\n", kPath.c_str(),
                     kRead.c_str(), kExpected.c_str(), kStream.GetErrorText());
        return false;
    }
    return WriteBytes(kPath, kFile.Bytes());
}

bool WriteByteSeeds(const std::string& kFolder) {
    // Each version is the last before one of the gates of the classes: no turbulence, no
    // sphere radius, no radius variation, 40-byte records, no rotation speeds and the short
    // rotation record.
    const std::uint32_t auiVersions[5] = {
        NiStreamVersion(10, 0, 1, 13), NiStreamVersion(10, 0, 1, 18), NiStreamVersion(10, 3, 0, 1),
        NiStreamVersion(10, 3, 0, 4), NiStreamVersion(20, 0, 0, 1)};
    const char* const apcNames[5] = {"old_10.0.1.13.nif", "old_10.0.1.18.nif", "old_10.3.0.1.nif",
                                     "old_10.3.0.4.nif", "old_20.0.0.1.nif"};
    bool bOk = true;
    for (int i = 0; i < 5; i++) {
        bOk &= WriteOldSeed(kFolder + "/" + apcNames[i], auiVersions[i]);
    }
    // The last versions before the interpolators (key data links) and before the pools of
    // mesh particle data.
    bOk &= WriteOldControllerSeed(kFolder + "/old_10.1.0.103.nif", NiStreamVersion(10, 1, 0, 103));
    bOk &= WriteOldControllerSeed(kFolder + "/old_10.1.0.0.nif", NiStreamVersion(10, 1, 0, 0));
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: psys_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    AddClientRoot(kFolder.c_str());
    NiInit();
    NiAnimationLibrary::Init();
    NiParticleLibrary::Init();
    bool bOk = true;
    {
        bOk &= WriteStreamSeeds(kFolder);
        bOk &= WriteByteSeeds(kFolder);
    }
    NiParticleLibrary::Shutdown();
    NiAnimationLibrary::Shutdown();
    NiShutdown();
    return bOk ? 0 : 1;
}
