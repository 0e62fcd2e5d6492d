#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

// Drags particles towards a wind: Magnitude along "Direction" (turned with the field object
// when "Inherit Rotation" is set), plus "Inherit Velocity" times the object's own velocity
// between updates. Only particles slower than the wind along it speed up, by the wind times
// "AirFriction" per second; with "Enable Spread" the wind blows outwards from the object in a
// cone of "Spread" x 90 degrees about its direction, each particle along its own bearing. The
// object's last position and time outlive system resets; "Component Only" is kept and written
// but changes nothing.
class NiPSysAirFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysAirFieldModifier, NiPSysFieldModifier);

public:
    // NiPSysAirFieldModifier
    //   The field base's defaults, wind along (-1, 0, 0), no friction, no inherited velocity
    //   or rotation, no spread, no last position or time.
    NiPSysAirFieldModifier();
    ~NiPSysAirFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   g the unit direction (turned by the object with Inherit Rotation); q the object's
    //   displacement since the last update times Inherit Velocity over the time between (0 on
    //   the first update or at an equal time); the object's position and fTime are kept for
    //   the next update; W = g x Magnitude + q, nothing more when W is 0. For every live
    //   particle with dt > 0 inside the cut-off, within the spread cone when spread is on:
    //   target T = W (with spread: the particle's unit bearing from the object times |W|);
    //   when (v - T) . T < 0, v += T x AirFriction x f, f = dt x (1 - r / Max Distance)^
    //   Attenuation with the cut-off and an Attenuation, else dt. Nothing without particles
    //   or a field object.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetDirection / SetDirection, GetUnitDirection
    //   The wind's direction as set, and at unit length ((1, 0, 0) for a direction of length
    //   at most 1e-6).
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& kDirection);
    const NiPoint3& GetUnitDirection() const { return m_kUnitDirection; }

    // Getters and setters of the parameters.
    float GetAirFriction() const { return m_fAirFriction; }
    void SetAirFriction(float fAirFriction) { m_fAirFriction = fAirFriction; }
    float GetInheritVelocity() const { return m_fInheritVelocity; }
    void SetInheritVelocity(float fInheritVelocity) { m_fInheritVelocity = fInheritVelocity; }
    bool GetInheritRotation() const { return m_bInheritRotation; }
    void SetInheritRotation(bool bInheritRotation) { m_bInheritRotation = bInheritRotation; }
    bool GetComponentOnly() const { return m_bComponentOnly; }
    void SetComponentOnly(bool bComponentOnly) { m_bComponentOnly = bComponentOnly; }
    bool GetEnableSpread() const { return m_bEnableSpread; }
    void SetEnableSpread(bool bEnableSpread) { m_bEnableSpread = bEnableSpread; }
    float GetSpread() const { return m_fSpread; }
    void SetSpread(float fSpread) { m_fSpread = fSpread; }

    // GetLastFieldPosition / GetLastUpdateTime
    //   The object's position and the time of the last update that got that far; FLT_MAX
    //   (in each component) before the first.
    const NiPoint3& GetLastFieldPosition() const { return m_kLastFieldPosition; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }

    // NiObject's operations (NiObject.h). The record adds Direction, AirFriction, Inherit
    // Velocity, the Inherit Rotation, Component Only and Enable Spread bytes, and Spread. A
    // clone has no last position or time.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The two ways through Update: the lean one for Attenuation 0 and Inherit Velocity 0
    //   without spread, which stops at once (keeping nothing) for Magnitude 0, and the general
    //   one for every setting.
    void UpdateLeanLoop(float fTime, NiPSysData* pkData);
    void UpdateGeneralLoop(float fTime, NiPSysData* pkData);

    // WindDirection
    //   g of this update.
    NiPoint3 WindDirection(const NiPSysObjectFrame& kFrame) const;

    NiPoint3 m_kLastFieldPosition;
    float m_fLastUpdateTime;
    NiPoint3 m_kDirection;
    NiPoint3 m_kUnitDirection;
    float m_fAirFriction;
    float m_fInheritVelocity;
    bool m_bInheritRotation;
    bool m_bComponentOnly;
    bool m_bEnableSpread;
    float m_fSpread;
};

using NiPSysAirFieldModifierPtr = NiRefPtr<NiPSysAirFieldModifier>;
