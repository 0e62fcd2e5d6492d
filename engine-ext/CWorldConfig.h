#pragma once

#include "engine-ext/CBaseObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiNode.h"

// The world's settings object (section "WorldSetting"): its one property "Ground_DL_Enable"
// switches the world's directional ground light on the node it lights. The world makes one,
// binds the light and the node, names it and registers it.
class CWorldConfig : public CBaseObject {
public:
    // CWorldConfig
    //   No node or light bound; the ground light flag clear.
    CWorldConfig();
    ~CWorldConfig() override;

    // GetPropertySet
    //   The CWorldConfig set.
    const PropertySet* GetPropertySet() const override;

    // GetClassPropertySet
    //   The set of the class: "Ground_DL_Enable" (bool) beside CBaseObject's none.
    static const PropertySet& GetClassPropertySet();

    // DeclareProperties
    //   Declares "Ground_DL_Enable" through plain functions of the object.
    static void DeclareProperties(PropertySet& kSet);

    // SetGroundLight
    //   Binds the node and the light (releasing older ones) and switches the light off. A node
    //   the light already affects turns it (and the flag) on; otherwise the light becomes the
    //   node's child and affects it, the node's effects updated, and stays off.
    void SetGroundLight(NiNode* pkNode, NiDirectionalLight* pkLight);

    // GetGroundLightEnable
    //   The flag.
    bool GetGroundLightEnable() const { return m_bGroundLightEnable; }

    // SetGroundLightEnable
    //   With a light bound: the flag and the light's switch take bOn, and a bound node's
    //   effects are updated. Without a light nothing changes.
    void SetGroundLightEnable(bool bOn);

    NiRefPtr<NiNode> m_spGroundNode;
    NiRefPtr<NiDirectionalLight> m_spGroundLight;
    bool m_bGroundLightEnable = false;
};
