// Arbitrary bytes as a ".conf" file read into registered objects: the glow (without a device,
// so it can never be made), the world settings object with its ground light, and a probe of
// each property type (section "Probe"). The load always walks them all (the file exists);
// every key the profile reader hands out is at most 254 bytes and terminated inside its
// buffer; a probe property changes only when its key is there, a bool turns on only for
// "TRUE", the glow stays off whatever its keys say, and the ground light's switch follows the
// world's flag.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/CWorldConfig.h"
#include "engine-ext/Property.h"
#include "engine-ext/PropertyRegistry.h"
#include "platform/system/ProfileString.h"
#include "testkit/TempFolder.h"

namespace {

// A probe with a property of each of the four types.
class Probe : public CBaseObject {
public:
    Probe() { m_strName = "Probe"; }
    const PropertySet* GetPropertySet() const override {
        static const PropertySet s_kSet(
            "class Probe", &GetBasePropertySet(), [](PropertySet& kSet) {
                kSet.Add(new MemberProperty<Probe, bool>("Enable", &kSet, &Probe::GetEnable,
                                                         &Probe::SetEnable));
                kSet.Add(new MemberProperty<Probe, float>("Glowness", &kSet, &Probe::GetGlowness,
                                                          &Probe::SetGlowness));
                kSet.Add(new MemberProperty<Probe, std::uint32_t>(
                    "NumBlurring", &kSet, &Probe::GetNumBlurring, &Probe::SetNumBlurring));
                kSet.Add(new FunctionProperty<std::int32_t>("Offset", &kSet, &Probe::GetOffset,
                                                            &Probe::SetOffset));
            });
        return &s_kSet;
    }
    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool b) {
        m_bEnable = b;
        m_uiSets |= 1;
    }
    float GetGlowness() const { return m_fGlowness; }
    void SetGlowness(float f) {
        m_fGlowness = f;
        m_uiSets |= 2;
    }
    std::uint32_t GetNumBlurring() const { return m_uiNumBlurring; }
    void SetNumBlurring(std::uint32_t ui) {
        m_uiNumBlurring = ui;
        m_uiSets |= 4;
    }
    static std::int32_t GetOffset(CBaseObject* pkObject) {
        return pkObject ? static_cast<Probe*>(pkObject)->m_iOffset : 0;
    }
    static void SetOffset(CBaseObject* pkObject, std::int32_t i) {
        if (pkObject) {
            static_cast<Probe*>(pkObject)->m_iOffset = i;
            static_cast<Probe*>(pkObject)->m_uiSets |= 8;
        }
    }

    bool m_bEnable = false;
    float m_fGlowness = 0.6f;
    std::uint32_t m_uiNumBlurring = 3;
    std::int32_t m_iOffset = 5;
    std::uint32_t m_uiSets = 0; // one bit per setter called
};

// ReadKey
//   The key as the registry reads it; aborts when the reader overruns or leaves it too long.
std::string ReadKey(const char* pcSection, const char* pcKey, const char* pcPath) {
    char acBuffer[258];
    std::memset(acBuffer, 0x7F, sizeof(acBuffer));
    const DWORD uiCopied =
        GetPrivateProfileStringA(pcSection, pcKey, "STRING_DEFAULT", acBuffer, 255, pcPath);
    if (uiCopied > 254 || acBuffer[uiCopied] != '\0' || acBuffer[255] != 0x7F ||
        acBuffer[256] != 0x7F || acBuffer[257] != 0x7F) {
        std::abort();
    }
    return std::string(acBuffer); // up to an embedded NUL, as the registry sees it
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("Fuzz.conf");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("Fuzz.conf",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    Probe kProbe;
    CGlowScreenEffectPtr spGlow = new CGlowScreenEffect("FxGlowScreenEffect", false);
    spGlow->m_strName = "GlowScreenEffect";
    CWorldConfig kWorld;
    kWorld.m_strName = "WorldSetting";
    NiRefPtr<NiNode> spNode = new NiNode;
    kWorld.SetGroundLight(spNode, new NiDirectionalLight);
    PropertyRegistry& kRegistry = PropertyRegistry::Get();
    if (!kRegistry.Register(spGlow) || !kRegistry.Register(&kProbe) ||
        !kRegistry.Register(&kWorld)) {
        std::abort();
    }
    const bool bLoaded = kRegistry.LoadFromIni(s_kPath.c_str());
    kRegistry.Unregister(&kWorld);
    kRegistry.Unregister(&kProbe);
    kRegistry.Unregister(spGlow);
    if (!bLoaded || spGlow->IsEnabled() || spGlow->IsCreated()) {
        std::abort();
    }

    const char* pcPath = s_kPath.c_str();
    const std::string kEnable = ReadKey("Probe", "Enable", pcPath);
    const std::string kGlowness = ReadKey("Probe", "Glowness", pcPath);
    const std::string kBlurring = ReadKey("Probe", "NumBlurring", pcPath);
    const std::string kOffset = ReadKey("Probe", "Offset", pcPath);
    const std::string kGround = ReadKey("WorldSetting", "Ground_DL_Enable", pcPath);
    const std::string kAbsent = "STRING_DEFAULT";
    const std::uint32_t uiExpectedSets =
        (kEnable != kAbsent ? 1u : 0u) | (kGlowness != kAbsent ? 2u : 0u) |
        (kBlurring != kAbsent ? 4u : 0u) | (kOffset != kAbsent ? 8u : 0u);
    if (kProbe.m_uiSets != uiExpectedSets) {
        std::abort(); // a property set without its key, or a key not applied
    }
    if (kEnable != kAbsent && kProbe.m_bEnable != (kEnable == "TRUE")) {
        std::abort();
    }
    if (kGround != kAbsent && kWorld.GetGroundLightEnable() != (kGround == "TRUE")) {
        std::abort();
    }
    if (kWorld.m_spGroundLight->GetSwitch() != kWorld.GetGroundLightEnable()) {
        std::abort();
    }
    return 0;
}
