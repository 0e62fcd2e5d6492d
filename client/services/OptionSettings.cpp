/*
 * Holds the option blocks in memory and carries them to and from the data directory and the live
 * renderer. Loading reads into a local buffer and touches a global block only after length and
 * stamp have passed, so a rejected file cannot leave a block half filled. Loading calls none of
 * the setters; a loaded gamma, outline or glow flag stays in its block until a setter or another
 * reader uses it. The setters for those three store the value first and then push it to the
 * consumer that exists at that moment, so a later save has it even when no consumer did.
 */
#include "client/services/OptionSettings.h"

#include <cmath>
#include <memory>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ShaderStartup.h"
#include "engine-ext/CBaseObject.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/PlatformFile.h"
#include "platform/system/ReplaceFile.h"

namespace {

OptionBlock g_kGraphicOptions;
SoundOptionBlock g_kSoundOptions;
SystemOptionBlock g_kSystemOptions;
KeyMappingBlock g_kKeyMapping;
// Null until a hook is installed, so SetCharacterOutline tests it before the call.
ApplyOutlineHook g_pfnApplyOutline = nullptr;

// DataFilePath
//   The data directory followed by the file name.
std::string DataFilePath(const char* pcName) {
    return std::string(GetDataDir()) + pcName;
}

// ReadFileStart
//   Up to uiSize bytes from the start of the file into pucOut; their count, or -1 when the
//   file does not open.
long ReadFileStart(const std::string& kPath, std::uint8_t* pucOut, std::size_t uiSize) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(kPath.c_str(), "rb");
    if (!spFile) {
        // Kept apart from 0, which an empty file gives: LoadSoundOptions leaves the block alone
        // for a missing file but resets it for an empty one.
        return -1;
    }
    return static_cast<long>(spFile->Read(pucOut, uiSize));
}

} // namespace

ApplyOutlineHook SetApplyOutlineHook(ApplyOutlineHook pfnHook) {
    ApplyOutlineHook pfnPrevious = g_pfnApplyOutline;
    g_pfnApplyOutline = pfnHook;
    return pfnPrevious;
}

OptionBlock& GetGraphicOptionBlock() {
    return g_kGraphicOptions;
}

SystemOptionBlock& GetSystemOptionBlock() {
    return g_kSystemOptions;
}

KeyMappingBlock& GetKeyMappingBlock() {
    return g_kKeyMapping;
}

bool LoadOptionFiles() {
    LoadOptions();
    LoadSoundOptions();
    return true;
}

bool SaveOptionFiles() {
    SaveOptions();
    SaveSoundOptions();
    return true;
}

void LoadOptions() {
    std::uint8_t aucBytes[OptionBlock::kSize] = {};
    // A missing file gives -1, which the test below also counts as short. The size is cast to long
    // for that: in an unsigned comparison -1 would become a huge number and pass.
    const long lRead = ReadFileStart(DataFilePath(kOptionFileName), aucBytes, sizeof(aucBytes));
    // A short file is taken as one of another version: the block keeps what it holds.
    if (lRead < static_cast<long>(OptionBlock::kSize) ||
        !kOptionBlockStamp.Matches(aucBytes, sizeof(aucBytes))) {
        return;
    }
    g_kGraphicOptions.Read(aucBytes, sizeof(aucBytes));
    // Must follow Read, which fills the block from the file. The stored distances thus never last,
    // and the next SaveOptions writes these two values.
    g_kGraphicOptions.m_fCharacterNearDistance = 200.0f;
    g_kGraphicOptions.m_fCharacterFarDistance = 500.0f;
}

void SaveOptions() {
    std::uint8_t aucBytes[OptionBlock::kSize];
    g_kGraphicOptions.Write(aucBytes);
    SaveFileReplacing(DataFilePath(kOptionFileName).c_str(), aucBytes, sizeof(aucBytes));
}

void LoadSoundOptions() {
    std::uint8_t aucBytes[SoundOptionBlock::kSize] = {};
    const long lRead =
        ReadFileStart(DataFilePath(kSoundOptionFileName), aucBytes, sizeof(aucBytes));
    if (lRead < 0) {
        return;
    }
    // The file exists but cannot be used, so the block goes back to known values instead of
    // keeping what it held.
    if (lRead < static_cast<long>(SoundOptionBlock::kSize) ||
        !kSoundOptionBlockStamp.Matches(aucBytes, sizeof(aucBytes))) {
        ResetSoundOptions();
        return;
    }
    g_kSoundOptions.Read(aucBytes, sizeof(aucBytes));
}

void SaveSoundOptions() {
    std::uint8_t aucBytes[SoundOptionBlock::kSize];
    g_kSoundOptions.Write(aucBytes);
    SaveFileReplacing(DataFilePath(kSoundOptionFileName).c_str(), aucBytes, sizeof(aucBytes));
}

SoundOptionBlock* GetOptionBlock() {
    return &g_kSoundOptions;
}

void SetSoundOptions(const SoundOptionBlock& kBlock) {
    // The stamp is copied with the volumes, so kBlock should carry the current one.
    g_kSoundOptions = kBlock;
}

void ResetSoundOptions() {
    g_kSoundOptions.m_kStamp = kSoundOptionBlockStamp;
    g_kSoundOptions.m_uiMasterVolume = 50;
    g_kSoundOptions.m_uiBgmVolume = 50;
    g_kSoundOptions.m_uiEffectVolume = 50;
    g_kSoundOptions.m_uiEnvironmentVolume = 50;
}

void BuildGammaRamp(float fGamma, float fContrast, float fBrightness, D3DGAMMARAMP& kRamp) {
    // Example with gamma 2, contrast 1, brightness 0: the exponent is 0.5, so level 64 gives the
    // root of 64 / 255, about 0.501, and the entry 32831.
    const float fExponent = 1.0f / fGamma;
    for (int i = 0; i < 256; i++) {
        float fValue =
            std::pow(static_cast<float>(i) / 255.0f, fExponent) * fContrast + fBrightness;
        // Written so that not-a-number falls to 0 as well.
        if (!(fValue > 0.0f)) {
            fValue = 0.0f;
        } else if (fValue > 1.0f) {
            fValue = 1.0f;
        }
        // The clamp above keeps the product within 0 to 65535, the range of a WORD.
        const WORD usEntry = static_cast<WORD>(fValue * 65535.0f);
        kRamp.red[i] = usEntry;
        kRamp.green[i] = usEntry;
        kRamp.blue[i] = usEntry;
    }
}

void SetGamma(float fGamma) {
    g_kGraphicOptions.m_fGamma = fGamma;
    ApplyGammaRamp(fGamma, 1.0f, 0.0f);
}

void ApplyGammaRamp(float fGamma, float fContrast, float fBrightness) {
    // The cast gives null for a renderer of another kind, and the gamma stored by SetGamma then
    // simply waits in the block.
    NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkDevice) {
        return;
    }
    D3DGAMMARAMP kRamp;
    BuildGammaRamp(fGamma, fContrast, fBrightness, kRamp);
    pkDevice->SetGammaRamp(0, 0, &kRamp);
}

void SetCharacterOutline(std::uint8_t ucOn) {
    g_kGraphicOptions.m_ucCharacterOutline = ucOn;
    if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
        // The toon settings take a plain yes or no, while the block and the hook get the byte
        // unchanged.
        pkToon->m_bOn = ucOn != 0;
    }
    if (g_pfnApplyOutline) {
        g_pfnApplyOutline(ucOn);
    }
}

void SetGlowEffect(std::uint8_t ucOn) {
    g_kGraphicOptions.m_ucGlowEffect = ucOn;
    CBaseObject* pkGlow = PropertyRegistry::Get().FindObject("GlowScreenEffect");
    if (!pkGlow) {
        return;
    }
    const PropertySet* pkSet = pkGlow->GetPropertySet();
    Property* pkEnable = pkSet ? pkSet->Find("Enable") : nullptr;
    // The type is tested first because the value handed to Set is built as a Boolean.
    if (pkEnable && pkEnable->GetType() == PropertyType::Bool) {
        pkEnable->Set(pkGlow, PropertyValue::FromBool(ucOn != 0));
    }
}

std::uint8_t IsGlowEnabled() {
    return g_kGraphicOptions.m_ucGlowEffect;
}

void SetChatTabFilter(std::uint32_t uiIndex, std::int32_t iMask) {
    // The index is unsigned, so a negative number converted by a caller becomes a large one and is
    // turned away here too.
    if (uiIndex < SystemOptionBlock::kChatTabCount) {
        g_kSystemOptions.m_aiChatTabFilters[uiIndex] = iMask;
    }
}

void SetSystemMessageFilter(std::int32_t iMask) {
    g_kSystemOptions.m_iSystemMessageFilter = iMask;
}
