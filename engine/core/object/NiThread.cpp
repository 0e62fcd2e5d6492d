#include "engine/core/object/NiThread.h"

#include "platform/system/Thread.h"

namespace {

constexpr DWORD PLATFORM_FAILED = static_cast<DWORD>(-1);

} // namespace

NiThread::NiThread(Procedure pfnProcedure, void* pvArgument)
    : m_spThread(PlatformThread::Create(pfnProcedure, pvArgument)),
      m_eStatus(m_spThread ? RUNNING : COMPLETE) {}

NiThread::~NiThread() = default;

int NiThread::Suspend() {
    if (!m_spThread) {
        return -1;
    }
    const DWORD uiPrevious = m_spThread->Suspend();
    if (uiPrevious == PLATFORM_FAILED) {
        return -1;
    }
    m_eStatus = SUSPENDED;
    return static_cast<int>(uiPrevious);
}

int NiThread::Resume() {
    if (!m_spThread) {
        return -1;
    }
    const DWORD uiPrevious = m_spThread->Resume();
    if (uiPrevious == PLATFORM_FAILED) {
        return -1;
    }
    if (uiPrevious <= 1) {
        m_eStatus = RUNNING;
    }
    return static_cast<int>(uiPrevious);
}

bool NiThread::WaitForCompletion() {
    if (!m_spThread || m_spThread->GetSuspendCount() != 0) {
        return false;
    }
    return m_spThread->Wait();
}

NiThread::Status NiThread::GetStatus() const {
    if (!m_spThread || m_spThread->IsFinished()) {
        return COMPLETE;
    }
    return m_eStatus;
}

std::uint32_t NiThread::GetReturnValue() const {
    return m_spThread ? m_spThread->GetExitCode() : 0;
}
