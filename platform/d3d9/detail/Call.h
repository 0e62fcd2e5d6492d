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

// One call of the layer, from its entry to its answer. Every call made from outside the layer
// is written in one form: return Call(name, args...).Run(body), body being the call's work.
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
    ~Call() = default;

    // Failed, Failure
    //   Whether a failure is injected for this call, and which.
    bool Failed() const { return m_failed; }
    HRESULT Failure() const { return m_result; }

    // Run
    //   For a call that answers an HRESULT: the injected failure without running body, else
    //   body's answer, kept in the call's record. For a call that answers nothing: body unless
    //   a failure is injected.
    template <class Body>
    auto Run(Body&& body) -> std::invoke_result_t<Body&> {
        using Answer = std::invoke_result_t<Body&>;
        static_assert(std::is_same_v<Answer, HRESULT> || std::is_void_v<Answer>,
                      "a call answering another value names its answer on a failure");
        if constexpr (std::is_void_v<Answer>) {
            if (!m_failed) {
                body();
            }
        } else {
            if (m_failed) {
                return m_result;
            }
            const HRESULT result = body();
            Calls().End(m_record, result);
            return result;
        }
    }

    // Run (with an answer on failure)
    //   For a call that answers some other value: onFailure without running body when a
    //   failure is injected, else body's answer.
    template <class Body>
    std::invoke_result_t<Body&> Run(std::invoke_result_t<Body&> onFailure, Body&& body) {
        return m_failed ? onFailure : body();
    }

    // Infallible
    //   For a call that cannot fail in Direct3D: body's answer; an injected failure is only
    //   kept in the call's record.
    template <class Body>
    auto Infallible(Body&& body) -> std::invoke_result_t<Body&> {
        return body();
    }

private:
    bool m_failed = false;
    HRESULT m_result = S_OK;
    std::size_t m_record = 0;
};

} // namespace d3d9
