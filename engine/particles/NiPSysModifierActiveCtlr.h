#pragma once

#include "engine/particles/NiPSysModifierBoolCtlr.h"

// Switches its modifier, of any class, on and off: the value is the modifier's active flag.
// SetActive is called only when the flag changes.
class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr {
    NiDeclareTypeRecord(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr);

public:
    NiPSysModifierActiveCtlr();
    ~NiPSysModifierActiveCtlr() override;

    // CreateObject
    //   A new unbound controller for the loader registry.
    static NiObject* CreateObject();

    // GetModifierValue / SetModifierValue
    //   The bound modifier's active flag; setting calls the modifier's SetActive only when the
    //   flag differs. Nothing when unbound.
    void GetModifierValue(bool& bValue) const override;
    void SetModifierValue(bool bValue) override;

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // AcceptsModifier
    //   Any modifier.
    bool AcceptsModifier(const NiPSysModifier* pkModifier) const override;
};

using NiPSysModifierActiveCtlrPtr = NiRefPtr<NiPSysModifierActiveCtlr>;
