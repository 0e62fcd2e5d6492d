/*
 * Checks the reference counting and pooling base class with a small item type that counts its own
 * emptyings and destructions. A pooled item is emptied and handed back when its last reference
 * goes, while one made with new is deleted. The counters are static and the fixture resets them
 * for each test, making the pool before a test and destroying it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/renderer/shader/NiD3DPooledObject.h"

namespace {

// A pooled object that counts how often it is emptied and destroyed.
class PooledItem : public NiD3DPooledObject<PooledItem> {
    // ReleaseContents is private, so the base class needs friendship to call it when an item goes
    // back.
    friend class NiD3DPooledObject<PooledItem>;

public:
    // The first block holds 2 items and the next one 4, small enough for a test to force growth
    // with three items.
    static constexpr std::uint32_t POOL_BLOCK = 2;

    PooledItem() = default;
    ~PooledItem() { ms_uiDestroyed++; }

    static NiRefPtr<PooledItem> Create() { return TakeFromPool(); }

    int m_iValue = 0;
    inline static std::uint32_t ms_uiDestroyed = 0;
    inline static std::uint32_t ms_uiEmptied = 0;

private:
    void ReleaseContents() {
        m_iValue = 0;
        ms_uiEmptied++;
    }
};

class NiD3DPooledObjectTest : public testing::Test {
protected:
    void SetUp() override {
        PooledItem::CreatePools();
        // Destroying the pool in the previous test's TearDown ran item destructors and raised this
        // count, so it has to start from zero again.
        PooledItem::ms_uiDestroyed = 0;
        PooledItem::ms_uiEmptied = 0;
    }
    // One test has already destroyed the pool by this point, so a second call has to be harmless.
    void TearDown() override { PooledItem::DestroyPools(); }
};

TEST_F(NiD3DPooledObjectTest, ATakenObjectComesBackEmptiedWhenItsLastReferenceGoes) {
    NiD3DPool<PooledItem>* pkPool = PooledItem::GetPool();
    ASSERT_NE(pkPool, nullptr);
    PooledItem* pkRaw = nullptr;
    {
        NiRefPtr<PooledItem> spItem = PooledItem::Create();
        ASSERT_TRUE(spItem);
        EXPECT_TRUE(spItem->IsPooled());
        EXPECT_EQ(spItem->GetRefCount(), 1u);
        // One of the first block's 2 items is taken, which leaves 1.
        EXPECT_EQ(pkPool->GetFreeCount(), 1u);
        spItem->m_iValue = 5;
        pkRaw = spItem;
        {
            NiRefPtr<PooledItem> spSecond = spItem;
            EXPECT_EQ(spItem->GetRefCount(), 2u);
        }
        // One reference left: still taken, still holding its contents.
        EXPECT_EQ(spItem->GetRefCount(), 1u);
        EXPECT_EQ(PooledItem::ms_uiEmptied, 0u);
        EXPECT_EQ(spItem->m_iValue, 5);
    }
    EXPECT_EQ(pkPool->GetFreeCount(), 2u);
    EXPECT_EQ(PooledItem::ms_uiEmptied, 1u);
    // The item was emptied but not destroyed, so reading it through the raw pointer is still valid
    // and shows the value 5 reset to 0.
    EXPECT_EQ(pkRaw->m_iValue, 0);
    EXPECT_EQ(PooledItem::ms_uiDestroyed, 0u);
}

TEST_F(NiD3DPooledObjectTest, AnObjectMadeDirectlyIsDeletedAtZero) {
    const std::uint32_t uiFree = PooledItem::GetPool()->GetFreeCount();
    {
        NiRefPtr<PooledItem> spItem = new PooledItem;
        EXPECT_FALSE(spItem->IsPooled());
    }
    EXPECT_EQ(PooledItem::ms_uiDestroyed, 1u);
    // Deletion skips ReleaseContents: an item outside the pool is destroyed and not prepared for
    // reuse.
    EXPECT_EQ(PooledItem::ms_uiEmptied, 0u);
    EXPECT_EQ(PooledItem::GetPool()->GetFreeCount(), uiFree);
}

TEST_F(NiD3DPooledObjectTest, ACountAtZeroStaysThere) {
    NiRefPtr<PooledItem> spItem = PooledItem::Create();
    PooledItem* pkRaw = spItem;
    spItem = nullptr;
    const std::uint32_t uiFree = PooledItem::GetPool()->GetFreeCount();
    // The count is already zero. Lowering it again must not wrap round to a huge unsigned value or
    // start a second return.
    EXPECT_EQ(pkRaw->DecRefCount(), 0u);
    EXPECT_EQ(pkRaw->GetRefCount(), 0u);
    // Not emptied or returned a second time.
    EXPECT_EQ(PooledItem::ms_uiEmptied, 1u);
    EXPECT_EQ(PooledItem::GetPool()->GetFreeCount(), uiFree);
}

TEST_F(NiD3DPooledObjectTest, ThePoolIsMadeOnceAndItsDestructionFreesWhatIsStillTaken) {
    NiD3DPool<PooledItem>* pkPool = PooledItem::GetPool();
    PooledItem::CreatePools();
    // A second CreatePools keeps the existing pool; replacing it would lose track of items already
    // handed out.
    EXPECT_EQ(PooledItem::GetPool(), pkPool);

    std::vector<PooledItem*> kTaken;
    for (int i = 0; i < 3; i++) {
        NiRefPtr<PooledItem> spItem = PooledItem::Create();
        ASSERT_TRUE(spItem);
        // Without this the item would go back at the end of each turn, and the first block of 2
        // would serve all three requests.
        spItem->IncRefCount(); // kept past the pool's end
        kTaken.push_back(spItem);
    }
    // Blocks of 2, then 4.
    EXPECT_EQ(pkPool->GetItemCount(), 6u);
    PooledItem::DestroyPools();
    EXPECT_EQ(PooledItem::GetPool(), nullptr);
    // All 6 items are destroyed, the 3 taken and the 3 free. The pointers in kTaken dangle from
    // here on and are not followed.
    EXPECT_EQ(PooledItem::ms_uiDestroyed, 6u);
    EXPECT_EQ(PooledItem::Create(), nullptr);
}

} // namespace
