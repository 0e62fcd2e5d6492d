#pragma once

// The layer's call log and failure injection, one per process. Every Direct3D call made from
// outside the layer is counted by its name ("IDirect3DDevice9::SetRenderState"); while
// recording is on (it is off at the start, so a running client keeps no history) each call is
// also kept with its arguments, as 64-bit values (pointers by address, floats by their bits),
// and its result. A test can make any call answer a chosen failure, once or always, without
// doing anything else; a call that cannot fail in Direct3D (GetType, SetPriority, PreLoad ...)
// only records it. AddRef and Release are neither counted nor failed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/ComBase.h"

namespace d3d9 {

struct CallRecord {
    std::string Name;
    std::vector<std::uint64_t> Args;
    HRESULT Result = S_OK; // for calls that answer no HRESULT: S_OK, or the injected failure
};

class CallLog {
public:
    // SetRecording, IsRecording
    //   Whether calls are kept with their arguments (counting goes on either way).
    void SetRecording(bool on) { m_recording = on; }
    bool IsRecording() const { return m_recording; }

    // Count
    //   How often the named call was made since the last Clear; 0 for a name never called.
    std::size_t Count(std::string_view name) const;

    // Records, RecordsOf
    //   The calls kept while recording, in order; those of one name.
    const std::vector<CallRecord>& Records() const { return m_records; }
    std::vector<CallRecord> RecordsOf(std::string_view name) const;

    // Clear
    //   Forgets counts and records; the failures to inject stay.
    void Clear();

    // FailNext
    //   The named call answers result once, after letting skip calls through first.
    void FailNext(std::string_view name, HRESULT result, unsigned skip = 0);

    // FailAlways
    //   The named call answers result until StopFailing.
    void FailAlways(std::string_view name, HRESULT result);

    // StopFailing, StopAllFailures
    //   Drops the injections of one name, or all.
    void StopFailing(std::string_view name);
    void StopAllFailures();

    // Begin
    //   Counts and (when recording) keeps a call, giving its record's number (0: not kept);
    //   true with the failure in result when one is injected for it. The layer calls this at
    //   the top of every call.
    bool Begin(std::string_view name, std::vector<std::uint64_t> args, HRESULT& result,
               std::size_t& record);

    // End
    //   Stores the result in the record Begin numbered; nothing for 0 or a cleared record.
    void End(std::size_t record, HRESULT result);

private:
    struct Injection {
        std::string Name;
        HRESULT Result;
        bool Always;
        unsigned Skip;
    };

    // A count found before, by the address of the name asked for (names are mostly literals
    // asked again and again); a hit still compares the text.
    struct CountSlot {
        std::string_view Name;
        std::size_t* Count = nullptr;
    };
    static constexpr std::size_t kCountSlots = 256;

    bool m_recording = false;
    std::map<std::string, std::size_t, std::less<>> m_counts;
    CountSlot m_countSlots[kCountSlots];
    std::vector<CallRecord> m_records;
    std::vector<Injection> m_injections;
};

// Calls
//   The process's call log.
CallLog& Calls();

} // namespace d3d9
