#pragma once

// One call of the layer, from its entry to its answer: counted and kept in the call log
// (CallLog.h), answering an injected failure in place of running the call's work.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/d3d9/CallLog.h"

namespace d3d9 {

// CallArg
//   An argument as the log keeps it.
template <class T>
std::uint64_t CallArg(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::uint32_t bits = 0;
        const float narrow = static_cast<float>(value);
        std::memcpy(&bits, &narrow, sizeof(bits));
        return bits;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    } else {
        return static_cast<std::uint64_t>(value);
    }
}

// One call of the layer, from its entry to its answer.
class Call {
public:
    // Call
    //   Counts the call by name, keeps its arguments while recording, and learns whether a
    //   failure is injected for it.
    template <class... Args>
    Call(std::string_view name, const Args&... args) {
        std::vector<std::uint64_t> kept;
        if (Calls().IsRecording()) {
            kept = {CallArg(args)...};
        }
        m_failed = Calls().Begin(name, std::move(kept), m_result, m_record);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() {} // written out, so that a call that is only counted is not an unused variable

    // Failed, Failure
    //   Whether a failure is injected for this call, and which.
    bool Failed() const { return m_failed; }
    HRESULT Failure() const { return m_result; }

    // Return
    //   Logs the answer and hands it back.
    HRESULT Return(HRESULT result) {
        Calls().End(m_record, result);
        return result;
    }

    // Run
    //   The injected failure without running body; else body's answer, logged and handed back.
    template <class Body>
    HRESULT Run(Body&& body) {
        if (m_failed) {
            return m_result;
        }
        return Return(body());
    }

private:
    bool m_failed = false;
    HRESULT m_result = S_OK;
    std::size_t m_record = 0;
};

} // namespace d3d9
