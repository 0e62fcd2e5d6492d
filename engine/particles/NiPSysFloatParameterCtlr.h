#pragma once

#include "engine/core/object/NiDebugStrings.h"
#include "engine/particles/NiPSysModifierCtlr.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"

// What every float parameter controller has in common, given the controller class TCtlr, the
// modifier class TModifier it drives and the parameter's getter and setter: the create and
// clone functions, the debug header with TCtlr's name, the class test of the bound modifier
// (TModifier or derived; a modifier of any other class is neither read nor written) and the
// value passed straight through, or clamped to [0, 1] (a NaN passes unchanged).
template <class TCtlr, class TModifier, float (TModifier::*pfnGet)() const,
          void (TModifier::*pfnSet)(float), bool bClampToUnit = false>
class NiPSysFloatParameterCtlr : public NiPSysModifierFloatCtlr {
public:
    // CreateObject
    //   A new unbound controller for the loader registry.
    static NiObject* CreateObject() { return new TCtlr; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TCtlr* pkClone = new TCtlr;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override {
        NiPSysModifierFloatCtlr::GetDebugStrings(kStrings);
        kStrings.Add(NiMakeHeaderString(TCtlr::ms_kTypeRecord.GetName()));
    }

    void GetModifierValue(float& fValue) const override {
        if (const TModifier* pkModifier = NiDynamicCast<TModifier>(GetModifier())) {
            fValue = (pkModifier->*pfnGet)();
        }
    }

    void SetModifierValue(float fValue) override {
        TModifier* pkModifier = NiDynamicCast<TModifier>(GetModifier());
        if (!pkModifier) {
            return;
        }
        if constexpr (bClampToUnit) {
            if (fValue < 0.0f) {
                fValue = 0.0f;
            } else if (fValue > 1.0f) {
                fValue = 1.0f;
            }
        }
        (pkModifier->*pfnSet)(fValue);
    }

protected:
    bool AcceptsModifier(const NiPSysModifier* pkModifier) const override {
        return NiIsKindOf(TModifier::GetStaticTypeRecord(), pkModifier) != nullptr;
    }
};
