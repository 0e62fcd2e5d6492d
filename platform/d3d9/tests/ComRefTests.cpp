#include "platform/d3d9/ComRef.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/system/ComBase.h"

namespace {

// A COM object that counts its references and remembers when the last one went; it lives on
// the test's stack, so the count, not a delete, shows a lost or an extra reference.
class Counted : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_ulCount; }
    ULONG Release() override {
        --m_ulCount;
        m_bFreed = m_ulCount == 0;
        return m_ulCount;
    }

    ULONG m_ulCount = 1; // the creator's reference
    bool m_bFreed = false;
};

class Derived : public Counted {};

using d3d9::ComRef;

} // namespace

TEST(ComRef, AdoptTakesOverAndSharingAddsAReference) {
    Counted kObject;
    {
        ComRef<Counted> spAdopted = ComRef<Counted>::Adopt(&kObject);
        EXPECT_EQ(kObject.m_ulCount, 1u);
        ComRef<Counted> spShared = &kObject;
        EXPECT_EQ(kObject.m_ulCount, 2u);
        ComRef<Counted> spCopy = spShared;
        EXPECT_EQ(kObject.m_ulCount, 3u);
        ComRef<Counted> spMoved = std::move(spCopy);
        EXPECT_EQ(kObject.m_ulCount, 3u);
        EXPECT_EQ(spCopy.Get(), nullptr);
        EXPECT_EQ(spMoved.Get(), &kObject);
        Counted* pkRaw = spMoved;
        EXPECT_EQ(pkRaw, &kObject);
    }
    EXPECT_EQ(kObject.m_ulCount, 0u);
    EXPECT_TRUE(kObject.m_bFreed);
}

TEST(ComRef, AssignmentReleasesTheOldObjectAfterHoldingTheNew) {
    Counted kFirst;
    Counted kSecond;
    ComRef<Counted> spHolder = d3d9::AdoptRef(&kFirst);
    ComRef<Counted> spOther = d3d9::AdoptRef(&kSecond);

    // The same object again, raw or held, keeps exactly its one reference.
    spHolder = spHolder.Get();
    EXPECT_EQ(kFirst.m_ulCount, 1u);
    ComRef<Counted>& spSame = spHolder;
    spHolder = spSame;
    EXPECT_EQ(kFirst.m_ulCount, 1u);
    spHolder = std::move(spSame);
    EXPECT_EQ(kFirst.m_ulCount, 1u);
    ASSERT_EQ(spHolder.Get(), &kFirst);

    spHolder = spOther;
    EXPECT_TRUE(kFirst.m_bFreed);
    EXPECT_EQ(kSecond.m_ulCount, 2u);
    spHolder = nullptr;
    EXPECT_EQ(kSecond.m_ulCount, 1u);
    EXPECT_FALSE(spHolder);
}

TEST(ComRef, OutReleasesFirstAndOwnsWhatTheCallWrites) {
    Counted kOld;
    Counted kMade;
    ComRef<Counted> spHolder = d3d9::AdoptRef(&kOld);
    Counted** ppkSlot = spHolder.Out();
    EXPECT_TRUE(kOld.m_bFreed);
    EXPECT_EQ(*ppkSlot, nullptr);
    *ppkSlot = &kMade; // as a creating call hands out its new reference
    EXPECT_EQ(spHolder.Get(), &kMade);
    spHolder.Reset();
    EXPECT_TRUE(kMade.m_bFreed);
}

TEST(ComRef, DetachHandsTheReferenceOnAndDerivedInterfacesConvert) {
    Derived kObject;
    ComRef<Derived> spDerived = d3d9::AdoptRef(&kObject);
    ComRef<Counted> spBase = spDerived;
    EXPECT_EQ(kObject.m_ulCount, 2u);
    spBase.Reset();
    spBase = spDerived;
    EXPECT_EQ(kObject.m_ulCount, 2u);
    spBase.Reset();
    Derived* pkDetached = spDerived.Detach();
    EXPECT_EQ(pkDetached, &kObject);
    EXPECT_FALSE(spDerived);
    EXPECT_EQ(kObject.m_ulCount, 1u);
    pkDetached->Release();
    EXPECT_TRUE(kObject.m_bFreed);

    // Empty holders release nothing.
    ComRef<Counted> spEmpty;
    spEmpty.Reset();
    EXPECT_EQ(spEmpty.Detach(), nullptr);
}
