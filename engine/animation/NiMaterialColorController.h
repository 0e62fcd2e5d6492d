#pragma once

#include <cstdint>

#include "engine/animation/NiPoint3InterpController.h"

// Animates one colour of a material property (ambient, diffuse, specular or emissive) from an
// interpolator that delivers points read as (r, g, b). Bits 0-2 of the controller's own flags
// word pick the colour and give the controller ID a sequence binds it by; the other bits pass
// through. Files older than 10.0.1.2 keep those flags in the time controller's flags word, and
// files older than 10.1.0.104 link position key data instead of the interpolator.
class NiMaterialColorController : public NiPoint3InterpController {
    NiDeclareTypeRecord(NiMaterialColorController, NiPoint3InterpController);

public:
    // The colours bits 0-2 select; the values 4 to 7 select none.
    enum Field : std::uint16_t { AMB = 0, DIFF = 1, SPEC = 2, SELF_ILLUM = 3 };

    // The bits of the flags word that select the colour.
    static constexpr std::uint16_t TARGET_COLOR_MASK = 0x0007;

    // NiMaterialColorController
    //   Drives the ambient colour (flags 0) with pkInterpolator (referenced; null for none).
    explicit NiMaterialColorController(NiInterpolator* pkInterpolator = nullptr);

    ~NiMaterialColorController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // GetMaterialFlags / SetMaterialFlags
    //   The controller's own flags word, whole (bits 0-2 the colour, the rest passed through).
    std::uint16_t GetMaterialFlags() const { return m_usMaterialFlags; }
    void SetMaterialFlags(std::uint16_t usFlags) { m_usMaterialFlags = usFlags; }

    // GetTargetColor / SetTargetColor
    //   The selector of bits 0-2 (0 to 7); the setter changes only those bits.
    std::uint16_t GetTargetColor() const { return m_usMaterialFlags & TARGET_COLOR_MASK; }
    void SetTargetColor(std::uint16_t usField);

    // MakeClone
    //   A new controller with the single-interpolator members and the flags word copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The single-interpolator part, then the u16 flags word (files older than 10.0.1.2: bits
    //   5-12 of the controller's flags word as the file stored it, moved down by 5); files
    //   older than 10.1.0.104 then link position key data, which linking turns into a collapsed
    //   point interpolator (a link to anything else fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // SaveBinary
    //   The newest form: the single-interpolator part and the u16 flags word.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison and the same colour selector (bits 0-2).
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The point controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and the interpolator delivers a point at the scaled time, each
    //   component clamped to [0, 1] becomes the selected colour of the target material (adding
    //   one to its revision). Selectors 4-7, a failed update or a target that is no material
    //   change nothing.
    void Update(float fTime) override;

    // GetControllerID
    //   "AMB", "DIFF", "SPEC" or "SELF_ILLUM" by the selector; null for 4 to 7.
    const char* GetControllerID() override;

    // GetTargetPoint3Value
    //   The selected colour of the target material as (r, g, b); (0, 0, 0) for selectors 4-7.
    //   Without a material target kValue is left as it is.
    void GetTargetPoint3Value(NiPoint3& kValue) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a material property (or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

protected:
    // CopyMembers
    //   The single-interpolator copy and the flags word.
    void CopyMembers(NiMaterialColorController* pkClone, NiCloneContext& kCloning);

    std::uint16_t m_usMaterialFlags;
};

using NiMaterialColorControllerPtr = NiRefPtr<NiMaterialColorController>;
