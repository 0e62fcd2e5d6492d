#pragma once

// The particle effect that the end-to-end, pixel and load tests and the particle benchmarks
// share: a fountain as an artist's scene file holds it. A world-space system whose box emitter
// on a nozzle object throws particles up at a birth rate of 10 a second, made by an emitter
// controller over a loop of 2 seconds; a reset-on-loop controller restarts the effect when the
// loop wraps, and an update controller runs the simulation after both. The particles age and
// die after 1.5 seconds, fall under gravity, move, turn from yellow through red to purple, grow
// in and fade out, and the bound follows them. Everything in it is made by the particle and
// animation libraries' own classes, so the stream writer saves it as it is.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysResetOnLoopCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiParticleSystem.h"

namespace psys_effect {

// Particles a second, the length of the controllers' loop and each particle's life span.
constexpr float BIRTH_RATE = 10.0f;
constexpr float LOOP_LENGTH = 2.0f;
constexpr float LIFE_SPAN = 1.5f;
// Slots of the system: more than a loop's births ever leaves alive.
constexpr std::uint16_t CAPACITY = 64;
// Where the nozzle stands: 10 units along +x (where the pixel tests' camera at the origin
// looks) and 3 below the middle of the picture.
inline const NiPoint3 NOZZLE(10, -3, 0);

// ColorKeys
//   Linear colour keys over the life span: yellow at birth, red halfway, purple at the end.
inline NiColorData* ColorKeys() {
    NiColorData* pkData = new NiColorData;
    const NiColorRGBA akColors[3] = {NiColorRGBA(1, 1, 0, 1), NiColorRGBA(1, 0, 0, 1),
                                     NiColorRGBA(0.5f, 0, 1, 1)};
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY).NewArray(3);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = 0.5f * static_cast<float>(ui);
        pkKey->m_kColor = akColors[ui];
    }
    pkData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), 3, NiKeyLibrary::LINKEY);
    return pkData;
}

// MakeEmptyData
//   Particle data (of class TData) of usCapacity slots with positions, colours, radii and
//   sizes, and with bRotations angles, axes and speeds; none live.
template <class TData = NiPSysData>
TData* MakeEmptyData(std::uint16_t usCapacity, bool bRotations = false) {
    NiPoint3* pkPositions = new NiPoint3[usCapacity];
    NiColorRGBA* pkColors = new NiColorRGBA[usCapacity];
    TData* pkData = new TData(usCapacity, pkPositions, nullptr, pkColors, nullptr, 0, 0);
    float* pfRadii = new float[usCapacity];
    float* pfSizes = new float[usCapacity];
    for (std::uint16_t us = 0; us < usCapacity; us++) {
        pfRadii[us] = 1.0f;
        pfSizes[us] = 1.0f;
    }
    pkData->SetRadii(pfRadii);
    pkData->SetSizes(pfSizes);
    if (bRotations) {
        float* pfAngles = new float[usCapacity];
        float* pfSpeeds = new float[usCapacity];
        NiPoint3* pkAxes = new NiPoint3[usCapacity];
        for (std::uint16_t us = 0; us < usCapacity; us++) {
            pfAngles[us] = 0.0f;
            pfSpeeds[us] = 0.0f;
            pkAxes[us] = NiPoint3::UNIT_X;
        }
        pkData->SetRotationAngles(pfAngles);
        pkData->SetRotationSpeeds(pfSpeeds);
        pkData->SetRotationAxes(pkAxes);
    }
    pkData->SetActiveVertexCount(0);
    return pkData;
}

// LoopOver
//   pkController running at frequency 1 over the loop [0, LOOP_LENGTH].
inline void LoopOver(NiTimeController* pkController) {
    pkController->SetFrequency(1.0f);
    pkController->SetPhase(0.0f);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(LOOP_LENGTH);
    pkController->SetCycleType(NiTimeController::LOOP);
}

// AddEffectModifiers
//   Age/death, the box emitter "nozzle" on pkNozzle (throwing yellow particles up, +y, at
//   about 6 units a second, spread sideways), gravity down the y axis placed by pkPull (they
//   reach about 4 units above the nozzle), position, colour, grow/fade and bound update, in the
//   Orders an artist's tool gives them.
inline void AddEffectModifiers(NiParticleSystem* pkSystem, NiAVObject* pkNozzle,
                               NiAVObject* pkPull) {
    NiPSysAgeDeathModifier* pkAge = new NiPSysAgeDeathModifier;
    pkAge->SetName("age");
    pkAge->SetOrder(0);
    pkSystem->AddModifier(pkAge);

    NiPSysBoxEmitter* pkBox = new NiPSysBoxEmitter;
    pkBox->SetName("nozzle");
    pkBox->SetOrder(1000);
    pkBox->SetEmitterObj(pkNozzle);
    pkBox->SetEmitterWidth(0.5f);
    pkBox->SetEmitterHeight(0.25f);
    pkBox->SetEmitterDepth(0.5f);
    pkBox->SetSpeed(6.0f);
    pkBox->SetSpeedVar(1.0f);
    // Declination and planar angle a quarter turn: along +y, tilted towards z (across the
    // picture) and x (away from the camera).
    pkBox->SetDeclination(1.5707964f);
    pkBox->SetDeclinationVar(0.5f);
    pkBox->SetPlanarAngle(1.5707964f);
    pkBox->SetPlanarAngleVar(0.25f);
    pkBox->SetInitialColor(NiColorRGBA(1, 1, 0, 1));
    pkBox->SetInitialRadius(0.3f);
    pkBox->SetRadiusVar(0.1f);
    pkBox->SetLifeSpan(LIFE_SPAN);
    pkBox->SetLifeSpanVar(0.0f);
    pkSystem->AddModifier(pkBox);

    NiPSysGravityModifier* pkGravity = new NiPSysGravityModifier;
    pkGravity->SetName("gravity");
    pkGravity->SetOrder(3000);
    pkGravity->SetGravityObj(pkPull);
    pkGravity->SetGravityAxis(NiPoint3(0, -1, 0));
    pkGravity->SetStrength(3.0f);
    pkSystem->AddModifier(pkGravity);

    NiPSysPositionModifier* pkPosition = new NiPSysPositionModifier;
    pkPosition->SetName("position");
    pkPosition->SetOrder(6000);
    pkSystem->AddModifier(pkPosition);

    NiPSysColorModifier* pkColor = new NiPSysColorModifier;
    pkColor->SetName("colour");
    pkColor->SetOrder(7000);
    pkColor->SetColorData(ColorKeys());
    pkSystem->AddModifier(pkColor);

    NiPSysGrowFadeModifier* pkGrowFade = new NiPSysGrowFadeModifier;
    pkGrowFade->SetName("grow fade");
    pkGrowFade->SetOrder(7000);
    pkGrowFade->SetGrowTime(0.25f);
    pkGrowFade->SetFadeTime(0.5f);
    pkSystem->AddModifier(pkGrowFade);

    NiPSysBoundUpdateModifier* pkBound = new NiPSysBoundUpdateModifier;
    pkBound->SetName("bound");
    pkBound->SetOrder(9000);
    pkBound->SetUpdateSkip(-1);
    pkSystem->AddModifier(pkBound);
}

// AddEffectControllers
//   The system's controllers, chained as an artist's tool chains them: the emitter controller
//   of the modifier pcEmitter at a constant rate of fBirthRate, always on, and (with
//   bResetOnLoop) the reset-on-loop controller, both over the loop, then the update controller
//   at the end of the chain.
inline void AddEffectControllers(NiParticleSystem* pkSystem, const char* pcEmitter,
                                 bool bResetOnLoop = true, float fBirthRate = BIRTH_RATE) {
    NiPSysUpdateCtlr* pkUpdate = new NiPSysUpdateCtlr;
    pkUpdate->SetTarget(pkSystem);

    if (bResetOnLoop) {
        NiPSysResetOnLoopCtlr* pkReset = new NiPSysResetOnLoopCtlr;
        LoopOver(pkReset);
        pkReset->SetTarget(pkSystem);
    }

    NiPSysEmitterCtlr* pkEmitter = new NiPSysEmitterCtlr;
    LoopOver(pkEmitter);
    pkEmitter->SetModifierName(pcEmitter);
    pkEmitter->SetInterpolator(new NiFloatInterpolator(fBirthRate),
                               NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    pkEmitter->SetInterpolator(new NiBoolInterpolator(static_cast<std::uint8_t>(1)),
                               NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    pkEmitter->SetTarget(pkSystem);
}

// MakeEffectScene
//   A root "effect" holding the fountain system "fountain" (world space, usCapacity slots, none
//   live, emitting fBirthRate particles a second), the nozzle object at NOZZLE and the object
//   "pull" that places gravity.
inline NiRefPtr<NiNode> MakeEffectScene(std::uint16_t usCapacity = CAPACITY,
                                        float fBirthRate = BIRTH_RATE) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("effect");
    NiNode* pkNozzle = new NiNode;
    pkNozzle->SetName("nozzle object");
    pkNozzle->SetTranslate(NOZZLE);
    spRoot->AttachChild(pkNozzle);
    NiNode* pkPull = new NiNode;
    pkPull->SetName("pull");
    spRoot->AttachChild(pkPull);

    NiParticleSystem* pkSystem = new NiParticleSystem(MakeEmptyData(usCapacity), true);
    pkSystem->SetName("fountain");
    spRoot->AttachChild(pkSystem);
    AddEffectModifiers(pkSystem, pkNozzle, pkPull);
    AddEffectControllers(pkSystem, "nozzle", true, fBirthRate);
    return spRoot;
}

// MakeMeshEffectScene
//   The fountain with mesh particles: a root "mesh effect" holding the nozzle, the pull and the
//   mesh particle system "mesh fountain", whose particles are instances of pkMaster (a mesh
//   update modifier "meshes" makes them) turning about x (the pixel test's line of sight) at
//   about 3 radians a second either way from angles spread over a half turn, 0.5 units in radius.
//   With uiPool, generation 0 has a pool of that capacity, filled with clones of the master when
//   the file is loaded; without bResetOnLoop the system has no reset-on-loop controller and
//   runs on across the loops of its emitter controller. The system has usCapacity slots and
//   emits fBirthRate particles a second.
inline NiRefPtr<NiNode> MakeMeshEffectScene(NiAVObject* pkMaster, std::uint32_t uiPool,
                                            bool bResetOnLoop = true,
                                            std::uint16_t usCapacity = CAPACITY,
                                            float fBirthRate = BIRTH_RATE) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("mesh effect");
    NiNode* pkNozzle = new NiNode;
    pkNozzle->SetName("nozzle object");
    pkNozzle->SetTranslate(NOZZLE);
    spRoot->AttachChild(pkNozzle);
    NiNode* pkPull = new NiNode;
    pkPull->SetName("pull");
    spRoot->AttachChild(pkPull);

    NiMeshPSysData* pkData = MakeEmptyData<NiMeshPSysData>(usCapacity, true);
    if (uiPool) {
        pkData->SetDefaultPoolSize(uiPool);
        pkData->SetGenerationPoolCount(1);
        pkData->SetFillPoolsOnLoad(true);
    }
    NiMeshParticleSystem* pkSystem = new NiMeshParticleSystem(pkData, true);
    pkSystem->SetName("mesh fountain");
    spRoot->AttachChild(pkSystem);
    AddEffectModifiers(pkSystem, pkNozzle, pkPull);
    if (NiPSysEmitter* pkBox =
            NiDynamicCast<NiPSysEmitter>(pkSystem->GetModifierByName("nozzle"))) {
        pkBox->SetInitialRadius(0.5f);
        pkBox->SetRadiusVar(0.0f);
    }
    NiPSysRotationModifier* pkRotation = new NiPSysRotationModifier;
    pkRotation->SetName("spin");
    pkRotation->SetOrder(5000);
    pkRotation->SetInitialRotSpeed(3.0f);
    pkRotation->SetInitialRotSpeedVar(1.0f);
    pkRotation->SetInitialRotAngle(0.0f);
    pkRotation->SetInitialRotAngleVar(1.5707964f);
    pkRotation->SetInitialAxis(NiPoint3::UNIT_X);
    pkRotation->SetRandomInitialAxis(false);
    pkRotation->SetRandomRotSpeedSign(true);
    pkSystem->AddModifier(pkRotation);
    NiPSysMeshUpdateModifier* pkMeshes = new NiPSysMeshUpdateModifier;
    pkMeshes->SetName("meshes");
    pkMeshes->AddMeshParticle(pkMaster);
    pkSystem->AddModifier(pkMeshes);

    AddEffectControllers(pkSystem, "nozzle", bResetOnLoop, fBirthRate);
    return spRoot;
}

// SaveScene
//   The scene file of pkTop as the stream writer writes it; empty on failure.
inline std::vector<char> SaveScene(NiObject* pkTop) {
    NiObjectStream kStream;
    kStream.InsertObject(pkTop);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        return {};
    }
    return std::vector<char>(spBuffer.get(), spBuffer.get() + uiSize);
}

// FindSystem
//   The first particle system among pkRoot's children, or null.
template <class TSystem = NiParticleSystem>
TSystem* FindSystem(NiNode* pkRoot) {
    for (std::uint32_t ui = 0; pkRoot && ui < pkRoot->GetChildCount(); ui++) {
        if (TSystem* pkSystem = NiDynamicCast<TSystem>(pkRoot->GetAt(ui))) {
            return pkSystem;
        }
    }
    return nullptr;
}

} // namespace psys_effect
