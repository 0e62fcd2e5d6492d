/*
 * Keeps one cursor in a function-local static pointer that Create fills, GetInstance reads and
 * Destroy empties; the remaining methods just store values or raise counters.
 */
#include "client/shell/app/KtGameCursor.h"

#include <memory>
#include <new>

namespace {

std::unique_ptr<KtGameCursor>& Instance() {
    static std::unique_ptr<KtGameCursor> s_spCursor;
    return s_spCursor;
}

} // namespace

bool KtGameCursor::Create() {
    if (!Instance()) {
        // The nothrow form yields null when memory runs out, so a later Create tries again.
        Instance().reset(new (std::nothrow) KtGameCursor);
    }
    return Instance() != nullptr;
}

void KtGameCursor::Destroy() {
    Instance().reset();
}

KtGameCursor* KtGameCursor::GetInstance() {
    return Instance().get();
}

void KtGameCursor::SetPosition(int iX, int iY) {
    m_iX = iX;
    m_iY = iY;
}

void KtGameCursor::Update(float fTime) {
    m_fLastTime = fTime;
    m_uiUpdates++;
}

void KtGameCursor::Draw() {
    m_uiDraws++;
}

void KtGameCursor::ReapplyHardwareCursor() {
    m_uiReapplies++;
}
