#pragma once

#include <memory>

#include "engine/animation/NiSingleInterpController.h"

class NiParticleSystem;
class NiPSysModifier;

// The base of the controllers that drive one modifier of their particle system. The target is
// the system; the controller names its modifier and finds it in the system's name map when the
// scene file has been linked and whenever the target changes. Binding looks at the name only:
// whether the modifier is of a class the controller can drive is TargetSuitsInterpolation's
// question, and the concrete classes write nothing into a modifier of another class. The bound
// modifier is a plain pointer: the system holds its modifiers.
class NiPSysModifierCtlr : public NiSingleInterpController {
    NiDeclareTypeRecord(NiPSysModifierCtlr, NiSingleInterpController);

public:
    ~NiPSysModifierCtlr() override;

    // SetModifierName / GetModifierName
    //   The name of the driven modifier (an own copy; null or empty for none). Setting it does
    //   not bind: the next SetTarget or load does.
    void SetModifierName(const char* pcName);
    const char* GetModifierName() const { return m_pcModifierName.get(); }

    // GetModifier
    //   The bound modifier, or null: unbound, or the target has gone.
    NiPSysModifier* GetModifier() const;

    // GetControllerID
    //   The modifier name, by which controller sequences find this controller.
    const char* GetControllerID() override;

    // SetTarget
    //   Forgets the modifier, moves to pkTarget's chain, then binds to the modifier of that
    //   name in pkTarget's name map (none when pkTarget is no particle system).
    void SetTarget(NiObjectNET* pkTarget) override;

    // TargetSuitsInterpolation
    //   True only when pkTarget is a particle system, the controller has a name and a target,
    //   pkTarget maps a modifier to the name, and AcceptsModifier says yes to that modifier.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // OnSystemReset
    //   Called by the target system's reset for every modifier controller of its chain;
    //   nothing here.
    virtual void OnSystemReset();

    // NiObject's operations, each handling its base class's part first (NiObject.h). The
    // record adds the modifier name (u32 length, then the bytes; 0 for none). AfterLink binds
    // the loaded controller. The clone copies the name, not the binding: FinishClone points
    // the clone at the clone of the bound modifier when both controllers have targets.
    // Equality asks for equal names and for both bound to equal modifiers or neither bound.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void AfterLink(NiObjectStream& kStream) override;

protected:
    // NiPSysModifierCtlr
    //   No interpolator, no name, unbound.
    NiPSysModifierCtlr();

    // CopyMembers
    //   The single-interpolator controller's copy and the modifier name; the clone is unbound.
    void CopyMembers(NiPSysModifierCtlr* pkClone, NiCloneContext& kCloning);

    // AcceptsModifier
    //   Whether pkModifier (never null) is of a class this controller drives.
    virtual bool AcceptsModifier(const NiPSysModifier* pkModifier) const = 0;

    // GetTargetSystem
    //   The target as a particle system, or null.
    NiParticleSystem* GetTargetSystem() const;

    // BindModifier
    //   The modifier of the name in the target system's map, or null.
    void BindModifier();

    std::unique_ptr<char[]> m_pcModifierName;
    NiPSysModifier* m_pkModifier;
};

using NiPSysModifierCtlrPtr = NiRefPtr<NiPSysModifierCtlr>;
