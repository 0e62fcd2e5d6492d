#include "engine/core/object/NiSystem.h"

#include <climits>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/system/MessageBox.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// The clock's state, read on the first call.
struct NiClockState {
    bool m_bFirst = true;
    std::int64_t m_iFrequency = 1;
    std::int64_t m_iInitialCount = 0;
};

NiClockState g_kClock;

NiMessageBoxFunction g_pfnMessageBox = &NiDefaultMessageBox;

struct NiProcessorRecord {
    std::uint32_t m_uiNumProcessors;
};

std::unique_ptr<NiProcessorRecord> g_spProcessorRecord;

std::uint32_t CountProcessors() {
    const long lOnline = sysconf(_SC_NPROCESSORS_ONLN);
    if (lOnline > 0) {
        return static_cast<std::uint32_t>(lOnline);
    }
    const unsigned int uiHardware = std::thread::hardware_concurrency();
    return uiHardware ? uiHardware : 1;
}

} // namespace

float NiHighResSeconds() {
    return static_cast<float>(NiHighResSecondsDouble());
}

double NiHighResSecondsDouble() {
    LARGE_INTEGER kCount{};
    if (g_kClock.m_bFirst) {
        LARGE_INTEGER kFrequency{};
        QueryPerformanceFrequency(&kFrequency);
        QueryPerformanceCounter(&kCount);
        g_kClock.m_iFrequency = kFrequency.QuadPart > 0 ? kFrequency.QuadPart : 1;
        g_kClock.m_iInitialCount = kCount.QuadPart;
        g_kClock.m_bFirst = false;
        return 0.0;
    }
    QueryPerformanceCounter(&kCount);
    // Whole seconds and the rest apart, so that a count past 2^53 still keeps every tick.
    const std::int64_t iElapsed = kCount.QuadPart - g_kClock.m_iInitialCount;
    const std::int64_t iSeconds = iElapsed / g_kClock.m_iFrequency;
    const std::int64_t iRest = iElapsed % g_kClock.m_iFrequency;
    return static_cast<double>(iSeconds) +
           static_cast<double>(iRest) / static_cast<double>(g_kClock.m_iFrequency);
}

void NiRestartHighResSeconds() {
    g_kClock.m_bFirst = true;
}

std::uint32_t NiMessageBox(const char* pcText, const char* pcCaption, void* pvExtra) {
    if (!g_pfnMessageBox) {
        return 0;
    }
    return g_pfnMessageBox(pcText, pcCaption, pvExtra);
}

NiMessageBoxFunction NiSetMessageBoxFunction(NiMessageBoxFunction pfnMessageBox) {
    const NiMessageBoxFunction pfnPrevious = g_pfnMessageBox;
    g_pfnMessageBox = pfnMessageBox;
    return pfnPrevious;
}

NiMessageBoxFunction NiGetMessageBoxFunction() {
    return g_pfnMessageBox;
}

std::uint32_t NiDefaultMessageBox(const char* pcText, const char* pcCaption, void*) {
    MessageBoxA(nullptr, pcText, pcCaption, MB_OK | MB_TOPMOST);
    return 0;
}

int NiStricmp(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        return INT_MAX;
    }
    const auto Lower = [](char c) {
        const int i = static_cast<unsigned char>(c);
        return i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i;
    };
    for (;; pcA++, pcB++) {
        const int iA = Lower(*pcA);
        const int iB = Lower(*pcB);
        if (iA != iB || !iA) {
            return iA - iB;
        }
    }
}

void NiCreateProcessorRecord() {
    if (!g_spProcessorRecord) {
        g_spProcessorRecord =
            std::make_unique<NiProcessorRecord>(NiProcessorRecord{CountProcessors()});
    }
}

void NiDeleteProcessorRecord() {
    g_spProcessorRecord.reset();
}

std::uint32_t NiGetProcessorCount() {
    return g_spProcessorRecord ? g_spProcessorRecord->m_uiNumProcessors : 0;
}
