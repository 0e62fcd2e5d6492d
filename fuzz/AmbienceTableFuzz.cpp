// Arbitrary bytes as a map's ambience table ("<data dir>\AmbienceSound\Fuzz.brn"), loaded by
// the ambience channel on the engine's audio over the deviceless output, then 100 frames with
// the player walking across the area its emitters cover and then from emitter to emitter, so
// that emitters are entered and left; then the next map's load, which must stop every sound and
// drop every emitter. The handles and slots stay consistent all along, and the sanitizers watch
// every read and every sound's lifetime. The table's sounds may name the two WAVs written here,
// "ambience\Wind.wav" and "ambience\Brook.wav" (the seeds do).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/SoundSourceBudget.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesListener.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/sound/MssOutput.h"
#include "testkit/TempFolder.h"
#include "testkit/WavWriter.h"

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr int kFrames = 100;
// The walk keeps to this square, so that huge centres and radii still give usable steps.
constexpr float kAreaLimit = 1e6f;

struct Fixture {
    TempFolder Folder;
    SoundSourceBudget Budget;
    std::unique_ptr<MainChar> Player;
    std::unique_ptr<AmbienceChannel> Channel;
    std::vector<std::int16_t> Output = std::vector<std::int16_t>(2 * 256);

    Fixture() {
        MssUseDevicelessOutput(kRate);
        NiInit();
        InitClientDirectories(ExecutablePath((Folder.Path() + "/zorvik").c_str()));
        NiMilesAudioSystem* pkSystem =
            NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
        if (!Folder.IsValid() || !pkSystem ||
            !pkSystem->Startup((Folder.PathOf("") + "miles").c_str())) {
            std::abort();
        }
        NiMilesAudioSystem::ProviderPosition kPos = nullptr;
        NiMilesProvider* pkProvider = pkSystem->GetFirstProvider(kPos);
        NiMilesListener* pkListener = NiDynamicCast<NiMilesListener>(pkSystem->GetListener());
        if (!pkProvider || !pkListener) {
            std::abort();
        }
        pkSystem->SetProvider(pkProvider);
        pkSystem->SetWorldUnitsPerMeter(1.0f);
        pkListener->Open(pkProvider);
        const std::string kLoop =
            WavWriter::PcmWav(WavWriter::Sine(2205, 1, kRate, 220.0f, 8000.0f), 1, kRate);
        if (!Folder.WriteFile("ResSound/ambience/Wind.wav", kLoop) ||
            !Folder.WriteFile("ResSound/ambience/Brook.wav", kLoop)) {
            std::abort();
        }
        Player = std::make_unique<MainChar>();
        g_PKMAINCHAR = Player.get();
        Budget = SoundSourceBudget(pkSystem, 100);
        Channel = std::make_unique<AmbienceChannel>();
        if (!Channel->Init(Budget, 8)) {
            std::abort();
        }
        Channel->SetEnabled(true);
    }

    ~Fixture() {
        Channel.reset();
        g_PKMAINCHAR = nullptr;
        Player.reset();
        NiShutdown();
        MssUseDevicelessOutput(0);
    }
};

// Area
//   The box of the emitters' finite circles, inside the walk's square; a small box round the
//   origin when there is none.
void Area(const AmbienceChannel& kChannel, float& fMinX, float& fMinY, float& fMaxX, float& fMaxY) {
    fMinX = fMinY = -100.0f;
    fMaxX = fMaxY = 100.0f;
    for (const std::unique_ptr<AmbienceEmitter>& spEmitter : kChannel.GetEmitters()) {
        float fX = 0.0f;
        float fY = 0.0f;
        spEmitter->GetCentre(fX, fY);
        const float fRadius = std::fabs(spEmitter->GetRadius());
        if (!std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fRadius)) {
            continue;
        }
        fMinX = std::max(std::min(fMinX, fX - fRadius), -kAreaLimit);
        fMinY = std::max(std::min(fMinY, fY - fRadius), -kAreaLimit);
        fMaxX = std::min(std::max(fMaxX, fX + fRadius), kAreaLimit);
        fMaxY = std::min(std::max(fMaxY, fY + fRadius), kAreaLimit);
    }
}

// CheckConsistent
//   Aborts when a handle, a slot or a record disagrees with the emitters.
void CheckConsistent(const AmbienceChannel& kChannel) {
    const auto& kEmitters = kChannel.GetEmitters();
    for (const std::unique_ptr<AmbienceEmitter>& spEmitter : kEmitters) {
        const std::int32_t iHandle = spEmitter->GetHandle();
        switch (spEmitter->GetKind()) {
        case AmbienceEmitter::kKindPlain:
            if (iHandle < 0 || iHandle >= static_cast<std::int32_t>(AmbienceChannel::kPlainSlots)) {
                std::abort();
            }
            break;
        case AmbienceEmitter::kKindPositioned:
            if (iHandle < 0) {
                std::abort();
            }
            break;
        default:
            if (spEmitter->IsInside() && iHandle != -1) {
                std::abort();
            }
            break;
        }
    }
    for (std::uint32_t i = 0; i < AmbienceChannel::kPlainSlots; i++) {
        const AmbienceEmitter* pkOwner = kChannel.GetSlotOwner(i);
        if (!pkOwner) {
            continue;
        }
        const bool bListed =
            std::any_of(kEmitters.begin(), kEmitters.end(),
                        [pkOwner](const std::unique_ptr<AmbienceEmitter>& spEmitter) {
                            return spEmitter.get() == pkOwner;
                        });
        if (!bListed || !pkOwner->IsInside() || pkOwner->GetHandle() != static_cast<int>(i) ||
            !kChannel.GetCachedSource(i)) {
            std::abort();
        }
    }
    if (kChannel.GetPlayingCount() > kChannel.GetCapacity() ||
        kChannel.GetPositionedPool().GetPlayingCount() >
            kChannel.GetPositionedPool().GetCapacity()) {
        std::abort();
    }
    for (const AmbienceChannel::PositionedSound& kSound : kChannel.GetPositionedSounds()) {
        if (kSound.iHandle <= 0) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (!fixture.Folder.WriteFile("ResSystem/AmbienceSound/Fuzz.brn",
                                  std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    AmbienceChannel& kChannel = *fixture.Channel;
    kChannel.LoadMapAmbience("Fuzz");
    float fMinX = 0.0f;
    float fMinY = 0.0f;
    float fMaxX = 0.0f;
    float fMaxY = 0.0f;
    Area(kChannel, fMinX, fMinY, fMaxX, fMaxY);
    // Corner to corner along the diagonal, then from one emitter's centre to the far corner and
    // on to the next emitter's centre, so that each is entered and left.
    const auto& kEmitters = kChannel.GetEmitters();
    const int iHalf = kFrames / 2;
    for (int i = 0; i < kFrames; i++) {
        float fX = fMaxX;
        float fY = fMaxY;
        if (i < iHalf) {
            const float fT = static_cast<float>(i) / static_cast<float>(iHalf - 1);
            fX = fMinX + fT * (fMaxX - fMinX);
            fY = fMinY + fT * (fMaxY - fMinY);
        } else if (i % 2 == 0 && !kEmitters.empty()) {
            const std::size_t uiAt = static_cast<std::size_t>(i - iHalf) / 2 % kEmitters.size();
            kEmitters[uiAt]->GetCentre(fX, fY);
        }
        fixture.Player->GetRootNode()->SetTranslate(NiPoint3(fX, fY, 0.0f));
        SoundPool::UpdatePools(static_cast<float>(i) * 0.05f);
        CheckConsistent(kChannel);
        if (i % 10 == 0) {
            MssRenderOutput(fixture.Output.data(), 256);
        }
        if (i == iHalf) {
            kChannel.SetVolume(0.5f);
            kChannel.ReapplyVolume();
        }
    }
    kChannel.SetVolume(1.0f);
    // The next map has no table: every sound of this one stops.
    kChannel.LoadMapAmbience("None");
    SoundPool::UpdatePools(0.0f);
    if (!kChannel.GetEmitters().empty() || !kChannel.GetPositionedSounds().empty() ||
        kChannel.GetPlayingCount() != 0 || kChannel.GetPositionedPool().GetPlayingCount() != 0) {
        std::abort();
    }
    for (std::uint32_t i = 0; i < AmbienceChannel::kPlainSlots; i++) {
        if (kChannel.GetCachedSource(i) || kChannel.GetSlotOwner(i)) {
            std::abort();
        }
    }
    return 0;
}
