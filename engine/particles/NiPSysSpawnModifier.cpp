/*
 * Turns one parent particle into child particles in this modifier's own system. SpawnParticles
 * decides whether the parent spawns at all and how many children it gets, then calls SpawnParticle
 * once per child. SpawnParticle brings the parent's position and velocity into the target system's
 * frame, claims a slot, fills it from the parent and from random draws, and hands it to the system
 * last. Both return without effect when a system or its data is absent. The remaining methods
 * clone, stream, compare and print the same parameters, so a new parameter must be added to each
 * of them.
 */
#include "engine/particles/NiPSysSpawnModifier.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// Below this, in either sign, the child's direction is too close to the parent's axis for the
// general rotation, which then becomes the identity or its negation.
constexpr float ROTATION_THRESHOLD = 0.0001f;

// ChaosRotation
//   The matrix that turns a direction about +z into the frame of the parent velocity kV of
//   length fLength, for the child direction kDir.
NiMatrix3 ChaosRotation(const NiPoint3& kV, float fLength, const NiPoint3& kDir) {
    // Works out to kV.z x (kDir.x kV.x + kDir.y kV.y) - kDir.z x (kV.x^2 + kV.y^2). A vertical or
    // zero kV gives 0 and goes to the last return, so a parent at rest never reaches the division
    // by fLength.
    const float fS = NiPoint3::Cross(kDir, kV).Dot(NiPoint3(kV.y, -kV.x, 0.0f));
    if (fS > ROTATION_THRESHOLD || fS < -ROTATION_THRESHOLD) {
        // |s| is at most the squared horizontal speed, so neither divisor is 0 here.
        const NiMatrix3 kK(0.0f, 0.0f, -kV.x, 0.0f, 0.0f, -kV.y, kV.x, kV.y, 0.0f);
        // Both matrices below are the axis-angle formula I +/- sin a K + (1 - cos a) K^2 without
        // trigonometry: cos a is kV.z / fLength, and fC with fInvLength supplies the (1 - cos a)
        // factor. They turn by the same angle in opposite senses and keep lengths.
        const float fC = (fLength - kV.z) / (kV.x * kV.x + kV.y * kV.y);
        const float fInvLength = 1.0f / fLength;
        if (fS > ROTATION_THRESHOLD) {
            return NiMatrix3::IDENTITY +
                   (kK * (NiMatrix3::IDENTITY + kK.ScaledBy(fC))).ScaledBy(fInvLength);
        }
        // An undisturbed direction (0, 0, 1) comes here, as fS is then minus the squared
        // horizontal speed. For kV (3, 0, 4) and fLength 5, fS is -9, fC is 1/9 and +z turns to
        // (0.6, 0, 0.8), the parent's own direction.
        return NiMatrix3::IDENTITY -
               (kK * (NiMatrix3::IDENTITY - kK.ScaledBy(fC))).ScaledBy(fInvLength);
    }
    // The axis is nearly vertical or fS cancelled out: +z serves as the axis for an upward or zero
    // kV.z, and the negation points the direction the other way for a downward one.
    return kV.z >= 0.0f ? NiMatrix3::IDENTITY : NiMatrix3::IDENTITY.ScaledBy(-1.0f);
}

// BothHave
//   Whether both arrays exist.
template <class T>
bool BothHave(const T* pkOwn, const T* pkParent) {
    return pkOwn && pkParent;
}

} // namespace

NiPSysSpawnModifier::NiPSysSpawnModifier()
    : m_usNumSpawnGenerations(1), m_fPercentageSpawned(1.0f), m_usMinNumToSpawn(1),
      m_usMaxNumToSpawn(1), m_fSpawnSpeedChaos(0.0f), m_fSpawnDirChaos(0.0f), m_fLifeSpan(0.0f),
      m_fLifeSpanVar(0.0f) {}

NiPSysSpawnModifier::~NiPSysSpawnModifier() = default;

NiObject* NiPSysSpawnModifier::CreateObject() {
    return new NiPSysSpawnModifier;
}

void NiPSysSpawnModifier::Update(float /*fTime*/, NiPSysData* /*pkData*/) {}

std::uint16_t NiPSysSpawnModifier::ComputeSpawnCount(std::uint16_t usMinNumToSpawn, float fX) {
    // The cast drops the fraction, which the next test then rounds. With a minimum of 2, fX 2.6
    // gives 4 and then 5, while exactly 2.5 stays at 4. A negative fX, from a maximum below the
    // minimum, lowers the count and is never rounded up, since fmod keeps its sign.
    int iCount = usMinNumToSpawn + static_cast<int>(fX);
    if (std::fmod(fX, 1.0) > 0.5) {
        iCount++;
    }
    const auto usCount = static_cast<std::uint16_t>(iCount);
    // Even with minimum and maximum both 0, a parent that passed the earlier tests gets one child.
    return usCount == 0 ? std::uint16_t{1} : usCount;
}

void NiPSysSpawnModifier::SpawnParticles(float fTime, float fEventTime, std::uint16_t usParent,
                                         NiParticleSystem* pkParentSystem) {
    NiPSysData* pkParentData = pkParentSystem ? pkParentSystem->GetPSysData() : nullptr;
    if (!pkParentData || !pkParentData->GetParticleInfo() ||
        usParent >= pkParentData->GetVertexCount()) {
        return;
    }
    // Ends the chain of spawning: with a limit of 1, a parent of generation 0 spawns, but its
    // children carry generation 1 and stop here.
    if (pkParentData->GetParticleInfo()[usParent].m_usGeneration >= m_usNumSpawnGenerations) {
        return;
    }
    // One draw decides for the whole group of children, not for each child.
    if (NiUnitRandom() > m_fPercentageSpawned) {
        return;
    }
    const int iRange = int{m_usMaxNumToSpawn} - int{m_usMinNumToSpawn};
    // The product is formed in integers before scaling. For draws up to 32767 and the widest
    // range, 65535, it is 2147385345, which still fits 32 signed bits.
    const float fX = static_cast<float>(NiRandom() * iRange) * NI_UNIT_RANDOM_FACTOR;
    const std::uint16_t usCount = ComputeSpawnCount(m_usMinNumToSpawn, fX);
    for (std::uint16_t us = 0; us < usCount; us++) {
        SpawnParticle(fTime, fEventTime, usParent, pkParentSystem);
    }
}

// Makes one child without testing generation or percentage; a direct caller skips those checks of
// SpawnParticles.
void NiPSysSpawnModifier::SpawnParticle(float fTime, float fEventTime, std::uint16_t usParent,
                                        NiParticleSystem* pkParentSystem) {
    NiParticleSystem* pkSystem = m_pkSystem;
    NiPSysData* pkData = pkSystem ? pkSystem->GetPSysData() : nullptr;
    NiPSysData* pkParentData = pkParentSystem ? pkParentSystem->GetPSysData() : nullptr;
    if (!pkData || !pkParentData || usParent >= pkParentData->GetVertexCount()) {
        return;
    }
    // These array pointers are taken before AddParticle and used after it, so claiming a slot must
    // not move the arrays.
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    NiPoint3* pkPositions = pkData->GetVertices();
    const NiParticleInfo* pkParentInfo = pkParentData->GetParticleInfo();
    const NiPoint3* pkParentPositions = pkParentData->GetVertices();
    if (!pkInfo || !pkPositions || !pkParentInfo || !pkParentPositions) {
        return;
    }

    NiPoint3 kPosition = pkParentPositions[usParent];
    NiPoint3 kVelocity = pkParentInfo[usParent].m_kVelocity;
    if (pkParentSystem != pkSystem) {
        // Through world space, with the world transforms of the last scene update.
        const NiTransform& kParentWorld = pkParentSystem->GetWorldTransform();
        kPosition = kParentWorld.TimesPoint(kPosition);
        // Only the rotation is applied to the velocity, so neither translation nor the scale of
        // either system changes it; the position takes the full transform.
        kVelocity = kParentWorld.m_kRotate.TimesPoint(kVelocity);
        const NiTransform kToSystem = pkSystem->GetWorldTransform().Invert();
        kPosition = kToSystem.TimesPoint(kPosition);
        kVelocity = kToSystem.m_kRotate.TimesPoint(kVelocity);
    }

    // Claimed only after all checks have passed, so no early return leaves a half-filled slot.
    // When the data is full, no random numbers are drawn for this child.
    const std::uint16_t usSlot = pkData->AddParticle();
    if (usSlot == NiPSysData::NO_ROOM) {
        return;
    }

    const float fAge = fTime - fEventTime;
    const float fLength = kVelocity.Length();
    // Chaos only adds speed when it is positive: 0.5 gives between 1 and 1.5 times the parent's
    // speed.
    const float fSpeed = fLength * (1.0f + m_fSpawnSpeedChaos * NiUnitRandom());
    const float fDeclination =
        static_cast<float>(NiRandom()) * m_fSpawnDirChaos * NI_PI * NI_UNIT_RANDOM_FACTOR;
    const float fPlanar = static_cast<float>(NiRandom()) * NI_TWO_PI * NI_UNIT_RANDOM_FACTOR;
    const float fSinDeclination = std::sin(fDeclination);
    // A unit vector around +z, so the length of the child's velocity comes from fSpeed alone. A
    // direction chaos of 0.5 allows a declination of up to a quarter turn, 1 up to the opposite
    // direction.
    const NiPoint3 kDirection(fSinDeclination * std::cos(fPlanar),
                              fSinDeclination * std::sin(fPlanar), std::cos(fDeclination));
    const NiMatrix3 kRotation = ChaosRotation(kVelocity, fLength, kDirection);

    const std::uint16_t usGeneration = pkParentInfo[usParent].m_usGeneration;
    NiParticleInfo& kInfo = pkInfo[usSlot];
    kInfo.m_kVelocity = kRotation.ScaledBy(fSpeed).TimesPoint(kDirection);
    kInfo.m_fAge = fAge;
    // The variation is the full width of the spread, centred on the life span: 2 with variation 1
    // gives 1.5 to 2.5.
    kInfo.m_fLifeSpan = m_fLifeSpan + (NiUnitRandom() - 0.5f) * m_fLifeSpanVar;
    kInfo.m_usGeneration = static_cast<std::uint16_t>(usGeneration + 1);
    pkPositions[usSlot] = kPosition;

    // Each optional array is copied only when both systems have it; otherwise the child's slot
    // keeps what it held after the claim.
    if (BothHave(pkData->GetColors(), pkParentData->GetColors())) {
        pkData->GetColors()[usSlot] = pkParentData->GetColors()[usParent];
    }
    if (BothHave(pkData->GetRadii(), pkParentData->GetRadii())) {
        pkData->GetRadii()[usSlot] = pkParentData->GetRadii()[usParent];
    }
    if (BothHave(pkData->GetSizes(), pkParentData->GetSizes())) {
        pkData->GetSizes()[usSlot] = pkParentData->GetSizes()[usParent];
    }
    if (BothHave(pkData->GetRotationAxes(), pkParentData->GetRotationAxes())) {
        pkData->GetRotationAxes()[usSlot] = pkParentData->GetRotationAxes()[usParent];
    }
    if (BothHave(pkData->GetRotationAngles(), pkParentData->GetRotationAngles())) {
        pkData->GetRotationAngles()[usSlot] = pkParentData->GetRotationAngles()[usParent];
        if (BothHave(pkData->GetRotationSpeeds(), pkParentData->GetRotationSpeeds())) {
            pkData->GetRotationSpeeds()[usSlot] = pkParentData->GetRotationSpeeds()[usParent];
        }
    }

    // Equals the event time up to rounding, so the child's next update covers the time since the
    // event. For an event at 2.0 handled at 2.1, the age is 0.1 and the last update 2.0.
    kInfo.m_fLastUpdate = fTime - fAge;
    // Comes last, so the system sees a filled slot, and whatever it writes there replaces the
    // values set above.
    pkSystem->InitializeNewParticle(usSlot);
}

NiObject* NiPSysSpawnModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysSpawnModifier* pkClone = new NiPSysSpawnModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usNumSpawnGenerations = m_usNumSpawnGenerations;
    pkClone->m_fPercentageSpawned = m_fPercentageSpawned;
    pkClone->m_usMinNumToSpawn = m_usMinNumToSpawn;
    pkClone->m_usMaxNumToSpawn = m_usMaxNumToSpawn;
    pkClone->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    pkClone->m_fSpawnDirChaos = m_fSpawnDirChaos;
    pkClone->m_fLifeSpan = m_fLifeSpan;
    pkClone->m_fLifeSpanVar = m_fLifeSpanVar;
    return pkClone;
}

// The fields have no tags in the stream, so the order here must match SaveBinary exactly.
void NiPSysSpawnModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.LoadBinary(m_usNumSpawnGenerations);
    kStream.LoadBinary(m_fPercentageSpawned);
    kStream.LoadBinary(m_usMinNumToSpawn);
    kStream.LoadBinary(m_usMaxNumToSpawn);
    kStream.LoadBinary(m_fSpawnSpeedChaos);
    kStream.LoadBinary(m_fSpawnDirChaos);
    kStream.LoadBinary(m_fLifeSpan);
    kStream.LoadBinary(m_fLifeSpanVar);
}

void NiPSysSpawnModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_usNumSpawnGenerations);
    kStream.SaveBinary(m_fPercentageSpawned);
    kStream.SaveBinary(m_usMinNumToSpawn);
    kStream.SaveBinary(m_usMaxNumToSpawn);
    kStream.SaveBinary(m_fSpawnSpeedChaos);
    kStream.SaveBinary(m_fSpawnDirChaos);
    kStream.SaveBinary(m_fLifeSpan);
    kStream.SaveBinary(m_fLifeSpanVar);
}

bool NiPSysSpawnModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysSpawnModifier* pkOther = NiDynamicCast<NiPSysSpawnModifier>(pkObject);
    return pkOther && m_usNumSpawnGenerations == pkOther->m_usNumSpawnGenerations &&
           m_fPercentageSpawned == pkOther->m_fPercentageSpawned &&
           m_usMinNumToSpawn == pkOther->m_usMinNumToSpawn &&
           m_usMaxNumToSpawn == pkOther->m_usMaxNumToSpawn &&
           m_fSpawnSpeedChaos == pkOther->m_fSpawnSpeedChaos &&
           m_fSpawnDirChaos == pkOther->m_fSpawnDirChaos && m_fLifeSpan == pkOther->m_fLifeSpan &&
           m_fLifeSpanVar == pkOther->m_fLifeSpanVar;
}

void NiPSysSpawnModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysSpawnModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeUShortString("Num Spawn Generations", m_usNumSpawnGenerations));
    kStrings.Add(NiMakeFloatString("Percentage Spawned", m_fPercentageSpawned));
    kStrings.Add(NiMakeUShortString("Min Num to Spawn", m_usMinNumToSpawn));
    kStrings.Add(NiMakeUShortString("Max Num to Spawn", m_usMaxNumToSpawn));
    kStrings.Add(NiMakeFloatString("Spawn Speed Chaos", m_fSpawnSpeedChaos));
    kStrings.Add(NiMakeFloatString("Spawn Dir Chaos", m_fSpawnDirChaos));
    kStrings.Add(NiMakeFloatString("Life Span", m_fLifeSpan));
    kStrings.Add(NiMakeFloatString("Life Span Variation", m_fLifeSpanVar));
}
