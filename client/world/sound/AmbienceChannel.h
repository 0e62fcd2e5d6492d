#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/RecyclingSoundPool.h"
#include "engine/app/audio/NiAudioSource.h"

class AmbienceChannel;
class AmbienceTableHolder;

// One emitter of a map's ambience table: a circle on the ground plane whose sound loops while
// the player character stands inside it, plain (kind 0) or placed at the centre (kind 1).
class AmbienceEmitter {
public:
    static constexpr std::uint32_t kKindPlain = 0;
    static constexpr std::uint32_t kKindPositioned = 1;

    AmbienceEmitter(const char* pcSoundName, float fCentreX, float fCentreY, float fRadius,
                    std::uint32_t uiVolume, std::uint32_t uiKind, AmbienceChannel* pkOwner);
    virtual ~AmbienceEmitter();

    // Contains
    //   Whether the point lies strictly inside the circle.
    virtual bool Contains(float fX, float fY) const;

    // GetCentre / GetRadius
    virtual void GetCentre(float& fX, float& fY) const;
    virtual float GetRadius() const;

    const char* GetSoundName() const { return m_acSoundName; }
    std::uint32_t GetVolume() const { return m_uiVolume; }
    std::uint32_t GetKind() const { return m_uiKind; }
    std::int32_t GetHandle() const { return m_iHandle; }
    void SetHandle(std::int32_t iHandle) { m_iHandle = iHandle; }
    bool IsInside() const { return m_ucInside != 0; }
    void SetInside(bool bInside) { m_ucInside = bInside ? 1 : 0; }
    AmbienceChannel* GetOwner() const { return m_pkOwner; }

    static constexpr std::size_t kNameSize = 260;

private:
    char m_acSoundName[kNameSize] = {};
    std::uint32_t m_uiVolume = 100;
    std::uint32_t m_uiKind = kKindPlain;
    std::int32_t m_iHandle = 0;
    std::uint8_t m_ucInside = 0;
    AmbienceChannel* m_pkOwner = nullptr;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fRadius = 0.0f;
};

// The ambience channel: the map's ambience table loaded at each map change, the emitters the
// player enters started and those left stopped each frame. Plain loops play on the channel's
// own three cached slots; positioned loops on an embedded recycling pool.
class AmbienceChannel : public CachedSoundPool {
public:
    // The table: "<data dir>\AmbienceSound\<map>.brn", version 1054, records of these fields.
    static constexpr std::uint32_t kTableVersion = 1054;
    static constexpr std::size_t kRecordNameOffset = 32;
    static constexpr std::size_t kRecordCentreXOffset = 128;
    static constexpr std::size_t kRecordCentreYOffset = 132;
    static constexpr std::size_t kRecordRadiusOffset = 136;
    static constexpr std::size_t kRecordZeroOffset = 140;
    static constexpr std::size_t kRecordVolumeOffset = 148;
    static constexpr std::size_t kRecordKindOffset = 152;
    // The sound name's field (up to the centre) and the bound of the float that must be 0.
    static constexpr std::size_t kRecordNameSize = kRecordCentreXOffset - kRecordNameOffset;
    static constexpr float kRecordZeroBound = 1e-5f;
    // The table's path from the data folder and the map's name.
    static constexpr const char* kTablePathFormat = "%s\\AmbienceSound\\%s.brn";
    // The channel's own plain slots, the positioned pool's capacity and loaded-sound limit.
    static constexpr std::uint32_t kPlainSlots = 3;
    static constexpr std::uint32_t kPositionedCapacity = 5;
    static constexpr std::uint32_t kPositionedLoadedLimit = 10;
    // The fade of a plain loop that is left.
    static constexpr float kStopFadeTime = 3.0f;

    AmbienceChannel();
    ~AmbienceChannel() override;

    // Init
    //   The three own slots from the budget, then the positioned pool's five; true only when
    //   both got all they asked (uiCount is the channel's whole capacity, 8).
    bool Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) override;

    // LoadMapAmbience
    //   The map's emitters in place of the previous map's, whose sounds stop.
    void LoadMapAmbience(const char* pcMapName);

    // Update
    //   Starts the emitters the player has entered, stops those left, then the pool's update.
    void Update(float fTime) override;

    // StartEmitter / StopEmitter
    //   The emitter's sound started (its handle returned) or stopped.
    std::int32_t StartEmitter(AmbienceEmitter& kEmitter);
    void StopEmitter(AmbienceEmitter& kEmitter);

    // SetVolume
    //   Stores the volume here and in the positioned pool; playing sources get master x volume.
    void SetVolume(float fVolume) override;

    // ReapplyVolume
    //   Every ambience sound's gain with its emitter's factor: master x factor x volume.
    void ReapplyVolume();

    // SetEnabled / StopAll
    //   Both parts.
    void SetEnabled(bool bEnabled) override;
    void StopAll() override;

    const std::vector<std::unique_ptr<AmbienceEmitter>>& GetEmitters() const { return m_kEmitters; }
    RecyclingSoundPool& GetPositionedPool() { return m_kPositioned; }
    const RecyclingSoundPool& GetPositionedPool() const { return m_kPositioned; }
    float GetSlotFactor(std::uint32_t uiSlot) const {
        return uiSlot < kPlainSlots ? m_afSlotFactor[uiSlot] : 0.0f;
    }

    // One positioned loop playing for an emitter.
    struct PositionedSound {
        std::int32_t iHandle = 0;
        NiRefPtr<NiAudioSource> spSource;
        float fFactor = 1.0f;
    };
    const std::vector<PositionedSound>& GetPositionedSounds() const { return m_kPositionedSounds; }

    // GetSlotOwner
    //   The emitter whose loop holds own slot uiSlot; null for a free slot or one outside.
    const AmbienceEmitter* GetSlotOwner(std::uint32_t uiSlot) const {
        return uiSlot < kPlainSlots ? m_apSlotOwner[uiSlot] : nullptr;
    }

private:
    // StartPlain / StartPositioned
    //   StartEmitter's two kinds.
    std::int32_t StartPlain(AmbienceEmitter& kEmitter);
    std::int32_t StartPositioned(AmbienceEmitter& kEmitter);

    // StopSlot
    //   Fades the slot's playing loop out from now, stops it and frees the slot at once.
    void StopSlot(std::uint32_t uiSlot);

    // StopPositionedSource
    //   Stops the source when it is a playing source of the positioned pool.
    void StopPositionedSource(NiAudioSource* pkSource);

    // IsPlayingFile
    //   Whether a source of the positioned pool plays a file whose name ends with pcName.
    bool IsPlayingFile(const char* pcName) const;

    // StopMapSounds
    //   Stops every own slot and every positioned record (before a new map's emitters).
    void StopMapSounds();

    // NextHandle
    //   A positioned emitter's handle: non-zero and unique within the channel.
    std::int32_t NextHandle();

    RecyclingSoundPool m_kPositioned;
    std::vector<std::unique_ptr<AmbienceEmitter>> m_kEmitters;
    std::vector<PositionedSound> m_kPositionedSounds;
    float m_afSlotFactor[kPlainSlots] = {};
    // Which emitter started each own slot, so that only its own leaving stops it.
    AmbienceEmitter* m_apSlotOwner[kPlainSlots] = {};
    std::int32_t m_iLastHandle = 0;
    // Made at the first load, kept while loads fail, dropped after one succeeds.
    std::unique_ptr<AmbienceTableHolder> m_spTableHolder;
};
