// The game framework's pending answers: the 16-byte name a question box is about, kept from the
// question to the answer. A framework message carries only 32 bits, so it carries the record's
// number, never its address; the answer's handler takes the record back by its number, which
// frees it. Numbers are handed out in turn and not again while their record waits, so that a
// stale number (an answer that came twice, or one for a record already freed) finds nothing.

#include "client/game/GameFrameWork.h"

std::uint32_t GameFrameWork::AddPendingRecord(const Name16& kName) {
    PendingRecord* pkFree = nullptr;
    for (PendingRecord& rkRecord : m_akPendingRecords) {
        if (rkRecord.m_uiNumber == kNoPendingRecord) {
            pkFree = &rkRecord;
            break;
        }
    }
    if (pkFree == nullptr) {
        return kNoPendingRecord;
    }
    // The next number that is neither kNoPendingRecord nor one a record still waits with; at
    // most kPendingRecordCount numbers are in use when the counter wraps.
    bool bInUse = true;
    while (bInUse) {
        m_uiLastPendingRecord++;
        bInUse = m_uiLastPendingRecord == kNoPendingRecord;
        for (const PendingRecord& kRecord : m_akPendingRecords) {
            bInUse = bInUse || kRecord.m_uiNumber == m_uiLastPendingRecord;
        }
    }
    pkFree->m_uiNumber = m_uiLastPendingRecord;
    pkFree->m_kName = kName;
    return m_uiLastPendingRecord;
}

bool GameFrameWork::TakePendingRecord(std::uint32_t uiRecord, Name16& rkName) {
    if (uiRecord == kNoPendingRecord) {
        return false;
    }
    for (PendingRecord& rkRecord : m_akPendingRecords) {
        if (rkRecord.m_uiNumber == uiRecord) {
            rkName = rkRecord.m_kName;
            rkRecord = PendingRecord();
            return true;
        }
    }
    return false;
}

bool GameFrameWork::FreePendingRecord(std::uint32_t uiRecord) {
    Name16 kName;
    return TakePendingRecord(uiRecord, kName);
}

std::uint32_t GameFrameWork::GetPendingRecordCount() const {
    std::uint32_t uiCount = 0;
    for (const PendingRecord& kRecord : m_akPendingRecords) {
        if (kRecord.m_uiNumber != kNoPendingRecord) {
            uiCount++;
        }
    }
    return uiCount;
}

void GameFrameWork::ReleasePendingAnswers() {
    for (PendingRecord& rkRecord : m_akPendingRecords) {
        rkRecord = PendingRecord();
    }
    m_pkTradeRequestBox = nullptr;
}
