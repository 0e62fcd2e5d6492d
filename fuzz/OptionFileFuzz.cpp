// Arbitrary bytes as both option files: "Option.mco" loads only as a whole block of its stamp
// (the character distances then forced), else the graphic block keeps its defaults;
// "OptionSound.mco" loads only as a whole block of its stamp, else the sound block is reset.
// A block that loads writes back the bytes it was read from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/OptionSettings.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

template <class TBlock>
std::string BytesOf(const TBlock& kBlock) {
    std::uint8_t aucBytes[TBlock::kSize];
    kBlock.Write(aucBytes);
    return std::string(reinterpret_cast<const char*>(aucBytes), sizeof(aucBytes));
}

void CheckGraphic(const std::uint8_t* pucData, std::size_t uiSize) {
    GetGraphicOptionBlock() = OptionBlock();
    LoadOptions();
    const OptionBlock& kBlock = GetGraphicOptionBlock();
    if (uiSize < OptionBlock::kSize || !kOptionBlockStamp.Matches(pucData, uiSize)) {
        if (BytesOf(kBlock) != BytesOf(OptionBlock())) {
            std::abort(); // a block that does not count changes nothing
        }
        return;
    }
    std::string kExpected(reinterpret_cast<const char*>(pucData), OptionBlock::kSize);
    LittleEndian::StoreFloat(kExpected.data() + 18, 200.0f);
    LittleEndian::StoreFloat(kExpected.data() + 22, 500.0f);
    if (BytesOf(kBlock) != kExpected) {
        std::abort();
    }
}

void CheckSound(const std::uint8_t* pucData, std::size_t uiSize) {
    SoundOptionBlock kLoud;
    kLoud.m_uiMasterVolume = 99;
    SetSoundOptions(kLoud);
    LoadSoundOptions();
    const SoundOptionBlock& kBlock = *GetOptionBlock();
    if (uiSize < SoundOptionBlock::kSize || !kSoundOptionBlockStamp.Matches(pucData, uiSize)) {
        if (kBlock.m_uiMasterVolume != 50 || kBlock.m_uiBgmVolume != 50 ||
            kBlock.m_uiEffectVolume != 50 || kBlock.m_uiEnvironmentVolume != 50 ||
            !kSoundOptionBlockStamp.Matches(
                reinterpret_cast<const std::uint8_t*>(BytesOf(kBlock).data()), 24)) {
            std::abort(); // another stamp or a short file resets the block
        }
        return;
    }
    if (BytesOf(kBlock) !=
        std::string(reinterpret_cast<const char*>(pucData), SoundOptionBlock::kSize)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_folder;
    static const bool s_bDirectories = [] {
        InitClientDirectories(ExecutablePath((s_folder.Path() + "/zorvik").c_str()));
        return s_folder.MakeFolder("ResSystem");
    }();
    if (!s_bDirectories || !s_folder.IsValid()) {
        std::abort();
    }
    const std::string_view kBytes(reinterpret_cast<const char*>(pucData), uiSize);
    if (!s_folder.WriteFile(std::string("ResSystem/") + kOptionFileName, kBytes) ||
        !s_folder.WriteFile(std::string("ResSystem/") + kSoundOptionFileName, kBytes)) {
        std::abort();
    }
    CheckGraphic(pucData, uiSize);
    CheckSound(pucData, uiSize);
    return 0;
}
