/*
 * Checks the global list that links live textures, the lock around it, the ownership of renderer
 * data and the default format preferences. Each test creates NiSourceTexture objects and holds
 * them in NiRefPtr, so assigning nullptr or leaving the scope destroys a texture at a known point.
 * ListedAmong walks the list under its lock and narrows it to the test's own textures, while
 * CountedTextureData reports its destruction through a counter that the test owns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/image/tests/ImageTestSupport.h"

namespace {

using NiTextureTest = ImageTest;

// Renderer data that counts its destruction.
class CountedTextureData : public NiTextureRendererData {
public:
    explicit CountedTextureData(int* piDestroyed) : m_piDestroyed(piDestroyed) {}
    ~CountedTextureData() override { (*m_piDestroyed)++; }
    std::uint32_t GetWidth() const override { return 0; }
    std::uint32_t GetHeight() const override { return 0; }

private:
    // Not owned: the destructor writes through it, so the counter must outlive the data.
    int* m_piDestroyed;
};

// The textures of the global list from its head, as far as they are among kMine.
std::vector<NiTexture*> ListedAmong(const std::vector<NiTexture*>& kMine) {
    // Entries keep list order, so comparing the result checks the order of linking as well as
    // membership; textures outside kMine are passed over.
    std::vector<NiTexture*> kListed;
    NiTexture::LockTextureList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture;
         pkTexture = pkTexture->GetListNext()) {
        for (NiTexture* pkMine : kMine) {
            if (pkMine == pkTexture) {
                kListed.push_back(pkTexture);
            }
        }
    }
    NiTexture::UnlockTextureList();
    return kListed;
}

TEST_F(NiTextureTest, EveryTextureIsListedFromConstructionToDestruction) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiSourceTexture> spA = new NiSourceTexture;
    NiRefPtr<NiSourceTexture> spB = new NiSourceTexture;
    NiRefPtr<NiSourceTexture> spC = new NiSourceTexture;
    EXPECT_EQ(NiTexture::GetListTail(), spC);
    EXPECT_EQ(ListedAmong({spA, spB, spC}), (std::vector<NiTexture*>{spA, spB, spC}));

    // Drops the sole reference, so B's destructor runs here and has to join its neighbours A and C
    // to each other in both directions.
    spB = nullptr;
    EXPECT_EQ(spA->GetListNext(), spC);
    EXPECT_EQ(spC->GetListPrev(), spA);
    spC = nullptr;
    EXPECT_EQ(NiTexture::GetListTail(), spA);
    EXPECT_EQ(spA->GetListNext(), nullptr);
    spA = nullptr;
}

TEST_F(NiTextureTest, TheListLockIsRecursiveAndKeepsOtherThreadsOut) {
    NiTexture::LockTextureList();
    NiTexture::LockTextureList();
    EXPECT_EQ(NiTexture::GetTextureListLock().GetLockCount(), 2u);
    std::atomic<bool> bMade = false;
    std::thread kOther([&bMade] {
        // Waits for the lock: the texture is linked only after the walk is over.
        NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
        bMade = true;
    });
    // The count falls from 2 to 1, so this thread still holds the lock and the other thread cannot
    // link its texture yet.
    NiTexture::UnlockTextureList();
    EXPECT_FALSE(bMade);
    NiTexture::UnlockTextureList();
    kOther.join();
    EXPECT_TRUE(bMade);
    EXPECT_EQ(NiTexture::GetTextureListLock().GetLockCount(), 0u);
}

TEST_F(NiTextureTest, RendererDataBelongsToTheTexture) {
    int iDestroyed = 0;
    {
        NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
        CountedTextureData* pkFirst = new CountedTextureData(&iDestroyed);
        spTexture->SetRendererData(pkFirst);
        // Setting the pointer already held must not destroy it, or the texture would be left with
        // a dangling pointer.
        spTexture->SetRendererData(pkFirst);
        EXPECT_EQ(iDestroyed, 0) << "the same data again";
        spTexture->SetRendererData(new CountedTextureData(&iDestroyed));
        EXPECT_EQ(iDestroyed, 1) << "replaced data goes";
        spTexture->SetRendererData(nullptr);
        EXPECT_EQ(iDestroyed, 2);
        spTexture->SetRendererData(new CountedTextureData(&iDestroyed));
    }
    EXPECT_EQ(iDestroyed, 3) << "the texture's destructor destroys what it holds";
}

TEST_F(NiTextureTest, FormatPreferencesDefaultToSixThreeTwo) {
    const NiTexture::FormatPrefs kDefault;
    EXPECT_EQ(kDefault.m_ePixelLayout, 6u);
    EXPECT_EQ(kDefault.m_eAlphaFmt, 3u);
    EXPECT_EQ(kDefault.m_eMipMapped, 2u);
    EXPECT_EQ(NiSourceTexture::GetDefaultFormatPrefs(), kDefault);
    NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
    EXPECT_EQ(spTexture->GetFormatPreferences(), kDefault);
    // Differs from the default 6, 3, 2 in the last value alone, which is the one checked below.
    const NiTexture::FormatPrefs kInterface(6, 3, 0);
    spTexture->SetFormatPreferences(kInterface);
    EXPECT_EQ(spTexture->GetFormatPreferences().m_eMipMapped, 0u);
}

} // namespace
