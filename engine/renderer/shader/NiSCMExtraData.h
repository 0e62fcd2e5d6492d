#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiExtraData.h"

// A geometry's cache of the extra data that its shader's attribute constants read: two tables
// of (key, extra data) pairs, sized once by the shader and filled in order, so that a constant
// need not look its extra data up by name every frame. It lives only at run time: it is never
// written to a file nor cloned with its geometry.
class NiSCMExtraData : public NiExtraData {
    NiDeclareTypeRecord(NiSCMExtraData, NiExtraData);

public:
    // One cached pair. The extra data is not reference counted: the geometry holds it.
    struct Entry {
        std::uint32_t m_uiKey;
        NiExtraData* m_pkExtra;
    };

    // NiSCMExtraData
    //   Named pcName, with tables of uiFirstCapacity and uiSecondCapacity pairs (no table for
    //   a capacity of 0) and both counts 0.
    NiSCMExtraData(const char* pcName, std::uint32_t uiFirstCapacity,
                   std::uint32_t uiSecondCapacity);
    ~NiSCMExtraData() override;

    // IsStreamable
    //   False: the cache is rebuilt whenever the shader is attached.
    bool IsStreamable() const override;

    // IsCloneable
    //   False: a clone's cache would point at the original's extra data.
    bool IsCloneable() const override;

    // The tables. A writer stores a pair at the index given by the count and then increments
    // the count, never past the capacity; a reader resets the count to walk them again.
    std::uint32_t m_uiFirstCapacity;
    std::uint32_t m_uiSecondCapacity;
    std::uint32_t m_uiFirstCount;
    std::uint32_t m_uiSecondCount;
    std::unique_ptr<Entry[]> m_pkFirstEntries;
    std::unique_ptr<Entry[]> m_pkSecondEntries;
};

using NiSCMExtraDataPtr = NiRefPtr<NiSCMExtraData>;
