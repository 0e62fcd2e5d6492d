// The owning list deletes its records from the front and stays usable once emptied.

#include "client/services/OwningPointerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A record that notes, in its log, the order in which records are deleted.
struct LoggedRecord {
    LoggedRecord(int iId, std::vector<int>& rkLog) : m_iId(iId), m_rkLog(rkLog) {}
    ~LoggedRecord() { m_rkLog.push_back(m_iId); }
    int m_iId;
    std::vector<int>& m_rkLog;
};

TEST(OwningPointerListTest, DeleteAllDeletesEveryRecordFrontFirstAndLeavesAnEmptyList) {
    std::vector<int> kLog;
    OwningPointerList<LoggedRecord> kList;
    for (int i = 1; i <= 3; i++) {
        kList.push_back(std::make_unique<LoggedRecord>(i, kLog));
    }
    kList.DeleteAll();
    EXPECT_EQ(kLog, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kList.size(), 0u);
    kList.DeleteAll();
    EXPECT_EQ(kLog.size(), 3u) << "an empty list deletes nothing";

    // Emptied, the list takes records again and still owns them.
    kList.push_back(std::make_unique<LoggedRecord>(4, kLog));
    kList.pop_front();
    EXPECT_EQ(kLog.back(), 4);
}

} // namespace
