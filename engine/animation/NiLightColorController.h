#pragma once

#include <cstdint>

#include "engine/animation/NiPoint3InterpController.h"

// Drives a light's colours from an interpolator of points taken as (r, g, b), each clamped to
// [0, 1]. Bit 0 of its own flags word picks the colour: set, the ambient colour takes the
// value and diffuse and specular go black; clear, diffuse and specular take it and ambient goes
// black. The other bits pass through. Files older than 10.0.1.2 keep those flags in the time
// controller's word; files older than 10.1.0.104 link position key data, which becomes a point
// interpolator collapsed to a pose where the keys do not change.
class NiLightColorController : public NiPoint3InterpController {
    NiDeclareTypeRecord(NiLightColorController, NiPoint3InterpController);

public:
    // The flag that makes the ambient colour the animated one.
    static constexpr std::uint16_t AMBIENT_MASK = 0x0001;

    // NiLightColorController
    //   Drives the diffuse colour (flags 0) with pkInterpolator (referenced; null for none),
    //   not manager-controlled.
    explicit NiLightColorController(NiInterpolator* pkInterpolator = nullptr);

    ~NiLightColorController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new colour controller with the single-interpolator members and the flags copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary / ResolveLinks
    //   The single-interpolator part and the u16 flags; files older than 10.0.1.2 store no
    //   flags, which come from bits 5 to 10 of the controller word as stored, and files older
    //   than 10.1.0.104 then link the position key data, which linking turns into a collapsed
    //   point interpolator (a link to anything else fails the load). Saving writes the newest
    //   form.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison and the same choice of colour (bit 0); the other
    //   bits do not count.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The point controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: the interpolator's point at the
    //   scaled time, clamped to [0, 1] per component, is written into the light's colours as
    //   bit 0 says, and the light counts three changes (one per colour). Without a light
    //   target, or when the interpolator fails, nothing changes.
    void Update(float fTime) override;

    // GetControllerID
    //   "Ambient" when bit 0 is set, else "Diffuse".
    const char* GetControllerID() override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a light (NiLight or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // GetTargetPoint3Value
    //   The animated colour of the light (ambient with bit 0, else diffuse) as (r, g, b); left
    //   unchanged without a light target.
    void GetTargetPoint3Value(NiPoint3& kValue) const override;

    // GetAmbient / SetAmbient
    //   Whether the ambient colour is the animated one (bit 0); the other bits are kept.
    bool GetAmbient() const { return (m_usLightColorFlags & AMBIENT_MASK) != 0; }
    void SetAmbient(bool bAmbient);

    // GetLightColorFlags / SetLightColorFlags
    //   The whole flags word of the controller's own, as streamed.
    std::uint16_t GetLightColorFlags() const { return m_usLightColorFlags; }
    void SetLightColorFlags(std::uint16_t usFlags) { m_usLightColorFlags = usFlags; }

private:
    // Its own flags word, apart from the time controller's.
    std::uint16_t m_usLightColorFlags;
};

using NiLightColorControllerPtr = NiRefPtr<NiLightColorController>;
