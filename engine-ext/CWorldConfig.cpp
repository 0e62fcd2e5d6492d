/*
 * Exposes one switch, the ground light, as a property and keeps the flag and the light's own
 * switch in step. The property's functions go through the object's methods, so an edit of the
 * property also reaches the light and the node. SetGroundLight has to bind a light first, since
 * switching does nothing without one.
 */
#include "engine-ext/CWorldConfig.h"

#include "engine-ext/Property.h"

namespace {

// The property's plain accessors; a null object reads off and takes nothing.
bool GetGroundDLEnable(CBaseObject* pkObject) {
    return pkObject && static_cast<CWorldConfig*>(pkObject)->GetGroundLightEnable();
}

void SetGroundDLEnable(CBaseObject* pkObject, bool bOn) {
    if (pkObject) {
        static_cast<CWorldConfig*>(pkObject)->SetGroundLightEnable(bOn);
    }
}

} // namespace

CWorldConfig::CWorldConfig() = default;

CWorldConfig::~CWorldConfig() = default;

const PropertySet* CWorldConfig::GetPropertySet() const {
    return &GetClassPropertySet();
}

const PropertySet& CWorldConfig::GetClassPropertySet() {
    // Built on the first call and shared by all objects of the class.
    static const PropertySet s_kSet("class CWorldConfig", &GetBasePropertySet(),
                                    &DeclareProperties);
    return s_kSet;
}

void CWorldConfig::DeclareProperties(PropertySet& kSet) {
    kSet.Add(new FunctionProperty<bool>("Ground_DL_Enable", &kSet, &GetGroundDLEnable,
                                        &SetGroundDLEnable));
}

void CWorldConfig::SetGroundLight(NiNode* pkNode, NiDirectionalLight* pkLight) {
    m_spGroundNode = pkNode;
    m_spGroundLight = pkLight;
    m_bGroundLightEnable = false;
    if (!pkLight) {
        return;
    }
    pkLight->SetSwitch(false);
    if (!pkNode) {
        return;
    }
    if (pkLight->GetAffectedNodeList().FindPos(pkNode)) {
        m_bGroundLightEnable = true;
        pkLight->SetSwitch(true);
        return;
    }
    // As a child the light moves with the node; the affected-node list is what makes it light the
    // node. UpdateEffects comes last so that the node's subtree picks up the new light.
    pkNode->AttachChild(pkLight);
    pkLight->AttachAffectedNode(pkNode);
    pkNode->UpdateEffects();
}

void CWorldConfig::SetGroundLightEnable(bool bOn) {
    if (!m_spGroundLight) {
        return;
    }
    m_bGroundLightEnable = bOn;
    m_spGroundLight->SetSwitch(bOn);
    if (m_spGroundNode) {
        m_spGroundNode->UpdateEffects();
    }
}
