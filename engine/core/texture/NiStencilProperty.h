#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// The stencil test with its reference, mask and the three actions, and the face culling of
// the geometry. Old files' flags mean nothing to it.
class NiStencilProperty : public NiProperty {
    NiDeclareTypeRecord(NiStencilProperty, NiProperty);

public:
    // Stencil functions; the numbering differs from the alpha and depth tests.
    enum TestFunction : std::uint32_t {
        TEST_NEVER = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_ALWAYS = 7,
        TEST_MAX = 8
    };

    // What happens to the stencil value.
    enum Action : std::uint32_t {
        ACTION_KEEP = 0,
        ACTION_ZERO = 1,
        ACTION_REPLACE = 2,
        ACTION_INCREMENT = 3,
        ACTION_DECREMENT = 4,
        ACTION_INVERT = 5,
        ACTION_MAX = 6
    };

    // Which faces are drawn.
    enum DrawMode : std::uint32_t {
        DRAW_CCW_OR_BOTH = 0,
        DRAW_CCW = 1,
        DRAW_CW = 2,
        DRAW_BOTH = 3,
        DRAW_MAX = 4
    };

    // NiStencilProperty / ~NiStencilProperty
    //   Off, TEST_GREATER, reference 0, mask 0xFFFFFFFF, keep on failure and depth failure,
    //   increment on pass, DRAW_CCW_OR_BOTH.
    NiStencilProperty();
    ~NiStencilProperty() override;

    // CreateObject
    //   A new default NiStencilProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   STENCIL (7).
    int GetType() const override { return STENCIL; }

    // GetStencilOn / SetStencilOn
    //   Whether the stencil test is on.
    bool GetStencilOn() const { return m_bEnable; }
    void SetStencilOn(bool bEnable) { m_bEnable = bEnable; }

    // GetStencilFunction / SetStencilFunction
    //   The stencil function, kept as given (also outside the table).
    TestFunction GetStencilFunction() const { return m_eTest; }
    void SetStencilFunction(TestFunction eTest) { m_eTest = eTest; }

    // GetStencilReference / SetStencilReference
    //   The reference value of the test.
    std::uint32_t GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(std::uint32_t uiRef) { m_uiRef = uiRef; }

    // GetStencilMask / SetStencilMask
    //   The mask applied to the reference and the stencil value.
    std::uint32_t GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(std::uint32_t uiMask) { m_uiMask = uiMask; }

    // GetStencilFailAction / SetStencilFailAction
    //   The action when the stencil test fails.
    Action GetStencilFailAction() const { return m_eFailAct; }
    void SetStencilFailAction(Action eAction) { m_eFailAct = eAction; }

    // GetStencilPassZFailAction / SetStencilPassZFailAction
    //   The action when the stencil test passes and the depth test fails.
    Action GetStencilPassZFailAction() const { return m_eZFailAct; }
    void SetStencilPassZFailAction(Action eAction) { m_eZFailAct = eAction; }

    // GetStencilPassAction / SetStencilPassAction
    //   The action when both tests pass.
    Action GetStencilPassAction() const { return m_ePassAct; }
    void SetStencilPassAction(Action eAction) { m_ePassAct = eAction; }

    // GetDrawMode / SetDrawMode
    //   The face culling.
    DrawMode GetDrawMode() const { return m_eDrawMode; }
    void SetDrawMode(DrawMode eMode) { m_eDrawMode = eMode; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiStencilProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then every stencil setting.
    void CopyMembers(NiStencilProperty* pkClone, NiCloneContext& kCloning);

private:
    bool m_bEnable;
    TestFunction m_eTest;
    std::uint32_t m_uiRef;
    std::uint32_t m_uiMask;
    Action m_eFailAct;
    Action m_eZFailAct;
    Action m_ePassAct;
    DrawMode m_eDrawMode;

    static NiRefPtr<NiStencilProperty> ms_spDefault;
};

using NiStencilPropertyPtr = NiRefPtr<NiStencilProperty>;
