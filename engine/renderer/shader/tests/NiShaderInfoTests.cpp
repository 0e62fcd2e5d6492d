/*
 * Exercises the reference-counted shader records: requirement records with their names, version
 * ranges and flags, shader records that hold implementations and attributes, and library records
 * that hold shaders. Every test runs in one fixture, which notes the global count of live objects
 * before the body and compares it afterwards, so a reference kept too long fails a test whose own
 * checks all pass. The bodies hold most records through smart pointers and read GetRefCount to see
 * whether a container took or dropped a reference. Setting a container's only pointer to null
 * while its contents are still held outside makes the dropped references visible.
 */
#include "engine/renderer/shader/NiShaderInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/renderer/shader/NiShaderLibraryInfo.h"
#include "engine/renderer/shader/NiShaderRequirementInfo.h"

namespace {

// Every test leaves no record alive.
class NiShaderInfoTest : public ::testing::Test {
protected:
    // The starting count is the yardstick, not zero, so objects already alive before the test do
    // not disturb the comparison.
    void SetUp() override { m_uiLive = NiRefObject::GetLiveObjectCount(); }
    void TearDown() override {
        // The test body has returned by now, so its local smart pointers have already dropped
        // their references.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "records leaked";
    }

    std::uint32_t m_uiLive = 0;
};

TEST_F(NiShaderInfoTest, NamesAreOwnedCopiesAndEmptyClears) {
    NiShaderRequirementInfoPtr spInfo = new NiShaderRequirementInfo;
    EXPECT_EQ(spInfo->GetName(), nullptr);
    EXPECT_EQ(spInfo->GetDescription(), nullptr);
    char acName[] = "Water";
    spInfo->SetName(acName);
    spInfo->SetDescription("Reflective water");
    // Changes the caller's buffer after the call: a record that had kept the pointer would now
    // answer "Xater".
    acName[0] = 'X';
    EXPECT_STREQ(spInfo->GetName(), "Water");
    EXPECT_STREQ(spInfo->GetDescription(), "Reflective water");
    spInfo->SetName("");
    spInfo->SetDescription(nullptr);
    EXPECT_EQ(spInfo->GetName(), nullptr);
    EXPECT_EQ(spInfo->GetDescription(), nullptr);
}

TEST_F(NiShaderInfoTest, NewRequirementRangesAreEmptyUntilTheFirstVersion) {
    NiShaderRequirementInfoPtr spInfo = new NiShaderRequirementInfo;
    // An empty range is stored inverted, with the minimum at the largest 32-bit value and the
    // maximum at 0. The first version added is then below the one and above the other, so it
    // becomes both ends without a special case.
    EXPECT_EQ(spInfo->GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spInfo->GetMaxVertexShaderVersion(), 0u);
    EXPECT_EQ(spInfo->GetMinPixelShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spInfo->GetMaxPixelShaderVersion(), 0u);
    EXPECT_EQ(spInfo->GetMinUserVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spInfo->GetMaxUserVersion(), 0u);
    EXPECT_EQ(spInfo->GetPlatformFlags(), 0u);
    EXPECT_EQ(spInfo->GetBonesPerPartition(), 0u);
    EXPECT_EQ(spInfo->GetBinormalTangentMethod(), 0u);
    EXPECT_FALSE(spInfo->GetSoftwareVPRequired());
    EXPECT_FALSE(spInfo->GetSoftwareVPFallback());
}

TEST_F(NiShaderInfoTest, AddingVersionsWidensEachRangeOnItsOwn) {
    // One version range as its add, minimum and maximum members, so that the same checks run over
    // all three ranges.
    struct Case {
        std::uint32_t (NiShaderRequirementInfo::*m_pfnAdd)(std::uint32_t);
        std::uint32_t (NiShaderRequirementInfo::*m_pfnMin)() const;
        std::uint32_t (NiShaderRequirementInfo::*m_pfnMax)() const;
    };
    const Case akCases[] = {
        {&NiShaderRequirementInfo::AddVertexShaderVersion,
         &NiShaderRequirementInfo::GetMinVertexShaderVersion,
         &NiShaderRequirementInfo::GetMaxVertexShaderVersion},
        {&NiShaderRequirementInfo::AddPixelShaderVersion,
         &NiShaderRequirementInfo::GetMinPixelShaderVersion,
         &NiShaderRequirementInfo::GetMaxPixelShaderVersion},
        {&NiShaderRequirementInfo::AddUserVersion, &NiShaderRequirementInfo::GetMinUserVersion,
         &NiShaderRequirementInfo::GetMaxUserVersion},
    };
    for (const Case& kCase : akCases) {
        // A fresh record for each case: with a shared one, the ranges widened by earlier cases
        // would upset the count of empty ranges below.
        NiShaderRequirementInfoPtr spInfo = new NiShaderRequirementInfo;
        NiShaderRequirementInfo& kInfo = *spInfo;
        EXPECT_EQ((kInfo.*kCase.m_pfnAdd)(0x200), 0x200u);
        EXPECT_EQ((kInfo.*kCase.m_pfnMin)(), 0x200u);
        EXPECT_EQ((kInfo.*kCase.m_pfnMax)(), 0x200u);
        // 0x101 lies below the only version so far, so the minimum moves down and the maximum
        // stays at 0x200.
        EXPECT_EQ((kInfo.*kCase.m_pfnAdd)(0x101), 0x101u);
        EXPECT_EQ((kInfo.*kCase.m_pfnMin)(), 0x101u);
        EXPECT_EQ((kInfo.*kCase.m_pfnMax)(), 0x200u);
        (kInfo.*kCase.m_pfnAdd)(0x300);
        (kInfo.*kCase.m_pfnAdd)(0x150);
        // Of the last two adds, 0x300 raises the maximum, while 0x150 falls inside 0x101 to 0x300
        // and moves neither end.
        EXPECT_EQ((kInfo.*kCase.m_pfnMin)(), 0x101u);
        EXPECT_EQ((kInfo.*kCase.m_pfnMax)(), 0x300u);
        // The other two ranges stay empty.
        int iEmpty = 0;
        // The loop also visits the range under test, which is no longer empty, so two of the three
        // are counted.
        for (const Case& kOther : akCases) {
            if ((kInfo.*kOther.m_pfnMin)() == 0xFFFFFFFFu && (kInfo.*kOther.m_pfnMax)() == 0) {
                iEmpty++;
            }
        }
        EXPECT_EQ(iEmpty, 2);
    }
}

TEST_F(NiShaderInfoTest, PlatformFlagsAndTheirTwoBits) {
    NiShaderRequirementInfoPtr spInfo = new NiShaderRequirementInfo;
    spInfo->AddPlatformFlags(0x11);
    spInfo->SetPlatformBit2(true);
    // 0x11 with bit 0x02 added is 0x13; the flags set before are kept.
    EXPECT_EQ(spInfo->GetPlatformFlags(), 0x13u);
    EXPECT_TRUE(spInfo->GetPlatformBit2());
    EXPECT_FALSE(spInfo->GetPlatformBit8());
    spInfo->SetPlatformBit8(true);
    EXPECT_TRUE(spInfo->GetPlatformBit8());
    spInfo->SetPlatformBit2(false);
    // Setting bit 0x08 made 0x13 into 0x1B, and clearing 0x02 leaves 0x19.
    EXPECT_EQ(spInfo->GetPlatformFlags(), 0x19u);
    // Removal clears just the bits of the mask: 0x19 without 0x10 and 0x08 is 0x01.
    spInfo->RemovePlatformFlags(0x18);
    EXPECT_EQ(spInfo->GetPlatformFlags(), 0x01u);

    // Each value differs from the 0 or false of a new record, so a setter without effect would
    // show.
    spInfo->SetBonesPerPartition(4);
    spInfo->SetBinormalTangentMethod(2);
    spInfo->SetSoftwareVPRequired(true);
    spInfo->SetSoftwareVPFallback(true);
    EXPECT_EQ(spInfo->GetBonesPerPartition(), 4u);
    EXPECT_EQ(spInfo->GetBinormalTangentMethod(), 2u);
    EXPECT_TRUE(spInfo->GetSoftwareVPRequired());
    EXPECT_TRUE(spInfo->GetSoftwareVPFallback());
}

TEST_F(NiShaderInfoTest, ImplementationsGrowToTheirIndexAndGoWithTheShader) {
    NiShaderInfoPtr spShader = new NiShaderInfo;
    spShader->SetImplementationCount(3);
    EXPECT_EQ(spShader->GetImplementationCount(), 3u);
    EXPECT_EQ(spShader->GetImplementationInfo(0), nullptr);

    // Held by a raw pointer on purpose: the shader gets the only reference, so the record lives
    // just as long as its slot keeps it.
    NiShaderRequirementInfo* pkSecond = new NiShaderRequirementInfo;
    // The last slot is filled before the first, so slot 1 has to stay null between them.
    spShader->SetImplementationInfo(2, pkSecond);
    NiShaderRequirementInfo* pkFirst = new NiShaderRequirementInfo;
    spShader->SetImplementationInfo(0, pkFirst);
    EXPECT_EQ(spShader->GetImplementationInfo(0), pkFirst);
    EXPECT_EQ(spShader->GetImplementationInfo(1), nullptr);
    EXPECT_EQ(spShader->GetImplementationInfo(2), pkSecond);
    EXPECT_EQ(spShader->GetImplementationInfo(3), nullptr);
    // Replacing a record lets the old one go.
    spShader->SetImplementationInfo(2, new NiShaderRequirementInfo);
    // Compares addresses only, since pkSecond no longer points to a live record. The new record
    // was made while the old one still existed, so the two cannot share an address.
    EXPECT_NE(spShader->GetImplementationInfo(2), pkSecond);
    // An index no table could reach is ignored.
    NiShaderRequirementInfoPtr spFar = new NiShaderRequirementInfo;
    // In 32 bits this index plus one wraps to 0, so a size computed from it would ask for no slots
    // at all.
    spShader->SetImplementationInfo(0xFFFFFFFFu, spFar);
    // One reference, the test's own, shows that the shader took none.
    EXPECT_EQ(spFar->GetRefCount(), 1u);
    EXPECT_EQ(spShader->GetImplementationInfo(0xFFFFFFFFu), nullptr);
    // The fixture's live count shows that the records went with the shader.
}

TEST_F(NiShaderInfoTest, FindAttributeMatchesTheFirstExactName) {
    NiShaderInfoPtr spShader = new NiShaderInfo;
    NiShaderAttributeInfoPtr spTint = new NiShaderAttributeInfo;
    spTint->SetName("Tint");
    NiShaderAttributeInfoPtr spTintAgain = new NiShaderAttributeInfo;
    spTintAgain->SetName("Tint");
    NiShaderAttributeInfoPtr spUnnamed = new NiShaderAttributeInfo;
    NiShaderAttributeInfoPtr spGloss = new NiShaderAttributeInfo;
    spGloss->SetName("Gloss");
    // The record without a name goes in first, so every search has to get past it.
    spShader->AddAttribute(spUnnamed);
    spShader->AddAttribute(spTint);
    spShader->AddAttribute(spTintAgain);
    spShader->AddAttribute(spGloss);
    spShader->AddAttribute(nullptr);
    // Four, not five: the null was not added.
    EXPECT_EQ(spShader->GetAttributeCount(), 4u);
    EXPECT_EQ(spTint->GetRefCount(), 2u);

    // Two records bear this name, and the one added earlier is answered.
    EXPECT_EQ(spShader->FindAttribute("Tint"), spTint);
    EXPECT_EQ(spShader->FindAttribute("Gloss"), spGloss);
    // The match here is case-sensitive, unlike NiD3DXEffectAttributeTable::Find, which ignores
    // case.
    EXPECT_EQ(spShader->FindAttribute("tint"), nullptr);
    EXPECT_EQ(spShader->FindAttribute("GLOSS"), nullptr);
    // A mere prefix of a stored name is no match.
    EXPECT_EQ(spShader->FindAttribute("Tin"), nullptr);
    EXPECT_EQ(spShader->FindAttribute(""), nullptr);
    EXPECT_EQ(spShader->FindAttribute(nullptr), nullptr);

    // The shader's references go with it.
    spShader = nullptr;
    EXPECT_EQ(spTint->GetRefCount(), 1u);
}

TEST_F(NiShaderInfoTest, LibraryKeepsShadersInTheFirstEmptySlot) {
    NiShaderLibraryInfoPtr spLibrary = new NiShaderLibraryInfo;
    EXPECT_FALSE(spLibrary->AddShaderInfo(nullptr));
    EXPECT_EQ(spLibrary->GetShaderInfoCount(), 0u);

    NiShaderInfoPtr spWater = new NiShaderInfo;
    NiShaderInfoPtr spSky = new NiShaderInfo;
    EXPECT_TRUE(spLibrary->AddShaderInfo(spWater));
    EXPECT_TRUE(spLibrary->AddShaderInfo(spSky));
    EXPECT_EQ(spLibrary->GetShaderInfoCount(), 2u);
    EXPECT_EQ(spLibrary->GetShaderInfo(0), spWater);
    EXPECT_EQ(spLibrary->GetShaderInfo(1), spSky);
    EXPECT_EQ(spLibrary->GetShaderInfo(2), nullptr);
    // One reference is the test's and one the library's.
    EXPECT_EQ(spWater->GetRefCount(), 2u);

    // This was the library's only reference, so the library is destroyed here and releases its
    // shaders, which live on through spWater and spSky.
    spLibrary = nullptr;
    EXPECT_EQ(spWater->GetRefCount(), 1u);
    EXPECT_EQ(spSky->GetRefCount(), 1u);
}

TEST_F(NiShaderInfoTest, LibraryAndShaderRecordsAreRequirementRecords) {
    NiShaderLibraryInfoPtr spLibrary = new NiShaderLibraryInfo;
    NiShaderInfoPtr spShader = new NiShaderInfo;
    // Compiles only while both record types convert to the base pointer. The array takes no
    // references; the smart pointers above keep the records alive.
    NiShaderRequirementInfo* apkRecords[] = {spLibrary, spShader};
    for (NiShaderRequirementInfo* pkRecord : apkRecords) {
        EXPECT_EQ(pkRecord->GetMinVertexShaderVersion(), 0xFFFFFFFFu);
        pkRecord->AddVertexShaderVersion(0x300);
        EXPECT_EQ(pkRecord->GetMaxVertexShaderVersion(), 0x300u);
    }
}

} // namespace
