// The row index by name: lookups, the first row of a name staying, empty names, growth past
// the room made, and a rebuild that forgets the rows of the build before.

#include "client/services/RowNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows standing in for table records: each name's row is its own byte.
struct Rows {
    explicit Rows(std::size_t uiCount) : kBytes(uiCount), kNames(uiCount) {
        for (std::size_t i = 0; i < uiCount; i++) {
            kNames[i] = "Item" + std::to_string(i);
        }
    }
    std::vector<std::uint8_t> kBytes;
    std::vector<std::string> kNames;
};

} // namespace

TEST(RowNameIndex, FindsEveryRowByItsNameAndKeepsTheFirstOfAName) {
    for (std::size_t uiReserved : {std::size_t{0}, std::size_t{3}, std::size_t{5000}}) {
        SCOPED_TRACE(uiReserved);
        Rows kRows(5000);
        RowNameIndex kIndex;
        kIndex.Reset(uiReserved);
        for (std::size_t i = 0; i < kRows.kNames.size(); i++) {
            ASSERT_TRUE(kIndex.Insert(kRows.kNames[i], &kRows.kBytes[i]));
        }
        EXPECT_FALSE(kIndex.Insert(kRows.kNames[17], &kRows.kBytes[4999])) << "the first stays";
        EXPECT_FALSE(kIndex.Insert("", &kRows.kBytes[0]));
        EXPECT_EQ(kIndex.Size(), 5000u);
        for (std::size_t i = 0; i < kRows.kNames.size(); i++) {
            ASSERT_EQ(kIndex.Find(kRows.kNames[i]), &kRows.kBytes[i]) << kRows.kNames[i];
        }
        const struct {
            const char* pcName;
        } akMissing[] = {{""}, {"Item"}, {"Item5000"}, {"item17"}, {"Item17 "}};
        for (const auto& kMissing : akMissing) {
            EXPECT_EQ(kIndex.Find(kMissing.pcName), nullptr) << "'" << kMissing.pcName << "'";
        }
    }
}

TEST(RowNameIndex, ARebuildForgetsTheRowsOfTheBuildBefore) {
    Rows kFirst(300);
    Rows kSecond(200);
    RowNameIndex kIndex;
    EXPECT_EQ(kIndex.Find("Item1"), nullptr) << "an index never built";
    kIndex.Reset(kFirst.kNames.size());
    for (std::size_t i = 0; i < kFirst.kNames.size(); i++) {
        kIndex.Insert(kFirst.kNames[i], &kFirst.kBytes[i]);
    }
    // The second table names only some of the first's names, under other rows.
    kIndex.Reset(kSecond.kNames.size());
    EXPECT_EQ(kIndex.Size(), 0u);
    for (std::size_t i = 0; i < kSecond.kNames.size(); i++) {
        ASSERT_TRUE(kIndex.Insert(kSecond.kNames[i], &kSecond.kBytes[i]));
    }
    EXPECT_EQ(kIndex.Find("Item150"), &kSecond.kBytes[150]);
    EXPECT_EQ(kIndex.Find("Item250"), nullptr) << "only in the first table";
    EXPECT_EQ(kIndex.Size(), 200u);
}
