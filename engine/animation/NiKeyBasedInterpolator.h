#pragma once

#include <cstdint>

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"

// The abstract base of the interpolators that play key arrays: it exposes their keys channel
// by channel, so that sequences can trim, collapse and inspect any of them the same way. A
// channel without key data answers from its constant pose value. It has no fields and no
// loader of its own; its stream form is NiObject's.
class NiKeyBasedInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(NiKeyBasedInterpolator, NiInterpolator);

public:
    // The key content reported for a channel that does not exist.
    static constexpr NiKeyLibrary::KeyContent NO_CHANNEL_CONTENT =
        static_cast<NiKeyLibrary::KeyContent>(6);

    ~NiKeyBasedInterpolator() override;

    // GetKeyChannelCount
    //   The number of key channels.
    virtual std::uint16_t GetKeyChannelCount() const = 0;

    // GetKeyCount
    //   The number of keys of channel usChannel; 0 without key data.
    virtual std::uint32_t GetKeyCount(std::uint16_t usChannel) const = 0;

    // GetKeyType
    //   The key type of channel usChannel; 0 without key data.
    virtual NiKeyLibrary::KeyType GetKeyType(std::uint16_t usChannel) const = 0;

    // GetKeyContent
    //   What the keys of channel usChannel hold; NO_CHANNEL_CONTENT for a channel that does
    //   not exist.
    virtual NiKeyLibrary::KeyContent GetKeyContent(std::uint16_t usChannel) const = 0;

    // GetKeyArray
    //   The first key of channel usChannel; null without key data.
    virtual NiAnimKey* GetKeyArray(std::uint16_t usChannel) const = 0;

    // GetKeyStride
    //   The size of one key of channel usChannel in bytes; 0 without key data.
    virtual std::uint8_t GetKeyStride(std::uint16_t usChannel) const = 0;

    // GetChannelPosed
    //   Whether channel usChannel answers from its constant pose instead of keys.
    virtual bool GetChannelPosed(std::uint16_t usChannel) const = 0;

    // GetKeyAt
    //   Key uiIndex of channel usChannel: the key array advanced by uiIndex strides; null
    //   without key data. The index is not checked against the key count.
    NiAnimKey* GetKeyAt(std::uint32_t uiIndex, std::uint16_t usChannel) const;

    // GetKeyTimeRange
    //   The earliest first-key time and the latest last-key time over every channel with
    //   keys; 0 and 0 when no channel has any.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    // GetDebugStrings
    //   NiInterpolator's lines, then the header "--- NiKeyBasedInterpolator ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    NiKeyBasedInterpolator();
};

using NiKeyBasedInterpolatorPtr = NiRefPtr<NiKeyBasedInterpolator>;
