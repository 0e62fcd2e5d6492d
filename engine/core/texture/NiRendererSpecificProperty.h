#pragma once

#include "engine/core/texture/NiProperty.h"

// A property without fields, holding the slot of renderer-specific state. It streams,
// compares and copies only what NiObjectNET has.
class NiRendererSpecificProperty : public NiProperty {
    NiDeclareTypeRecord(NiRendererSpecificProperty, NiProperty);

public:
    // NiRendererSpecificProperty / ~NiRendererSpecificProperty
    //   A property without a name, extra data or controllers.
    NiRendererSpecificProperty();
    ~NiRendererSpecificProperty() override;

    // CreateObject
    //   A new NiRendererSpecificProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // MakeClone
    //   A clone with NiObjectNET's copy; null when memory runs out.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiProperty's lines, then the class's header line.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   REND_SPEC (4).
    int GetType() const override { return REND_SPEC; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiRendererSpecificProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy; nothing of its own.
    void CopyMembers(NiRendererSpecificProperty* pkClone, NiCloneContext& kCloning);

private:
    static NiRefPtr<NiRendererSpecificProperty> ms_spDefault;
};

using NiRendererSpecificPropertyPtr = NiRefPtr<NiRendererSpecificProperty>;
