/*
 * Counts calls by name, records them on request and decides which ones fail. Begin does all three
 * at the start of a call and numbers the record; End uses that number to fill in the final result.
 */
#include "platform/d3d9/CallLog.h"

#include <utility>

namespace d3d9 {

std::size_t CallLog::Count(std::string_view name) const {
    const auto it = m_counts.find(name);
    return it != m_counts.end() ? it->second : 0;
}

std::vector<CallRecord> CallLog::RecordsOf(std::string_view name) const {
    std::vector<CallRecord> found;
    for (const CallRecord& record : m_records) {
        if (record.Name == name) {
            found.push_back(record);
        }
    }
    return found;
}

void CallLog::Clear() {
    m_counts.clear();
    // The slots point into the map just emptied; one left filled would make the next Begin write
    // to freed memory.
    for (CountSlot& slot : m_countSlots) {
        slot = CountSlot{};
    }
    m_records.clear();
}

void CallLog::FailNext(std::string_view name, HRESULT result, unsigned skip) {
    m_injections.push_back({std::string(name), result, false, skip});
}

void CallLog::FailAlways(std::string_view name, HRESULT result) {
    m_injections.push_back({std::string(name), result, true, 0});
}

void CallLog::StopFailing(std::string_view name) {
    std::erase_if(m_injections,
                  [name](const Injection& injection) { return injection.Name == name; });
}

void CallLog::StopAllFailures() {
    m_injections.clear();
}

bool CallLog::Begin(std::string_view name, std::vector<std::uint64_t> args, HRESULT& result,
                    std::size_t& record) {
    CountSlot& slot =
        m_countSlots[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % kCountSlots];
    // The address only picks the slot, and different names can share one, so the text decides.
    if (slot.Count == nullptr || slot.Name != name) {
        auto count = m_counts.find(name);
        if (count == m_counts.end()) {
            count = m_counts.emplace(std::string(name), 0).first;
        }
        // View the map's own key, as the caller's string may not last; map nodes stay put when
        // others are added.
        slot.Name = count->first;
        slot.Count = &count->second;
    }
    ++*slot.Count;

    bool failed = false;
    for (auto it = m_injections.begin(); it != m_injections.end(); ++it) {
        if (it->Name != name) {
            continue;
        }
        // The first injection of this name decides alone; later ones wait. With skip 2, two calls
        // pass while Skip falls to 0, and the third fails.
        if (it->Skip > 0) {
            --it->Skip;
            break;
        }
        failed = true;
        result = it->Result;
        if (!it->Always) {
            m_injections.erase(it);
        }
        break;
    }

    if (m_recording) {
        m_records.push_back({std::string(name), std::move(args), failed ? result : S_OK});
        // Index plus one, so that 0 can mean not kept.
        record = m_records.size();
    } else {
        record = 0;
    }
    return failed;
}

void CallLog::End(std::size_t record, HRESULT result) {
    if (record != 0 && record <= m_records.size()) {
        m_records[record - 1].Result = result;
    }
}

CallLog& Calls() {
    // Made on first use and never freed: objects that statics hold (the shader libraries'
    // effects) still make calls while the program's statics are destroyed at exit.
    static CallLog* log = new CallLog;
    return *log;
}

} // namespace d3d9
