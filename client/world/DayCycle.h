#pragma once

// The time of day of a map: its day-cycle scene holds three nodes, "Fog", "Light" and
// "BackGround", whose first geometry's material carries a colour controller keyed over the game
// day. Load takes the three materials and runs their controllers on a loop at 1 / (day length x
// 0.1), so one game day of 14400 seconds moves the keys by 10; Update drives them by the game
// clock and the world copies their diffuse colours to the fog, the global light and the
// background.

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiMaterialProperty.h"

class NiNode;
class NiTimeController;

class DayCycle {
public:
    // The seconds of one game day on the game clock.
    static constexpr float kDayLength = 14400.0f;

    DayCycle();
    virtual ~DayCycle();

    DayCycle(const DayCycle&) = delete;
    DayCycle& operator=(const DayCycle&) = delete;

    // Load
    //   False without a scene. Otherwise releases the previous materials and controllers, then
    //   for "Fog", "Light" and "BackGround" in this order takes the material of the first
    //   geometry under the node of exactly that name; a missing node or geometry ends the load
    //   there with false, the materials taken so far kept. A material's colour controller is
    //   set to application time, active, looping at the cycle's frequency, started at 0 and
    //   listed. True when all three were found.
    bool Load(NiNode* pkScene);

    // Update
    //   Gives every listed controller the frequency 1 / (day length x 0.1) and updates each
    //   present material at the game clock of frame time fTime.
    void Update(float fTime);

    // Reset
    //   Releases the materials and empties the controller list.
    void Reset();

    NiMaterialProperty* GetFogMaterial() const { return m_spFogMaterial; }
    NiMaterialProperty* GetLightMaterial() const { return m_spLightMaterial; }
    NiMaterialProperty* GetBackgroundMaterial() const { return m_spBackgroundMaterial; }
    float GetFrequency() const { return m_fFrequency; }
    std::uint32_t GetControllerCount() const { return m_kControllers.GetSize(); }

private:
    // Take
    //   One of Load's three steps: the material of pcName's first geometry into spMaterial.
    bool Take(NiNode* pkScene, const char* pcName, NiRefPtr<NiMaterialProperty>& spMaterial);

    // The controllers are their materials': the counted materials keep them alive.
    NiPointerList<NiTimeController*> m_kControllers;
    float m_fFrequency;
    NiRefPtr<NiMaterialProperty> m_spFogMaterial;
    NiRefPtr<NiMaterialProperty> m_spLightMaterial;
    NiRefPtr<NiMaterialProperty> m_spBackgroundMaterial;
};
