#pragma once

// What the font slots need of the window foundation's font: a reference-counted object that
// is initialised with a slot's description, and its nominal size. The user interface's KtFont
// implements it and installs the factory that makes one (SetSlotFontFactory), so that the
// services below the interface make fonts without knowing it; tests install their own.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class KtSlotFont : public NiRefObject {
public:
    ~KtSlotFont() override;

    // Init
    //   Makes the font of those values with a glyph atlas of uiAtlasSize-pixel pages, starting
    //   with uiPageCount pages; false when any step fails.
    virtual bool Init(const char* pcFace, std::int32_t iHeight, std::int32_t iWidth,
                      std::int32_t iWeight, std::uint32_t uiItalic, std::uint32_t uiCharset,
                      std::uint32_t uiOutPrecision, std::uint32_t uiQuality,
                      std::uint32_t uiPitchAndFamily, std::uint32_t uiOutline,
                      std::uint32_t uiAtlasSize, std::uint32_t uiPageCount) = 0;

    // GetNominalSize / SetNominalSize
    //   The size the owner gave the font after Init (the slot's height); 0 until then.
    std::int32_t GetNominalSize() const { return m_iNominalSize; }
    void SetNominalSize(std::int32_t iSize) { m_iNominalSize = iSize; }

protected:
    KtSlotFont();

private:
    std::int32_t m_iNominalSize;
};

using KtSlotFontPtr = NiRefPtr<KtSlotFont>;

// Makes one empty slot font (its reference count 0), or null.
using KtSlotFontFactory = KtSlotFont* (*)();

// SetSlotFontFactory
//   Installs the factory the font slots make their fonts with (null removes it) and returns the
//   one it replaces. Without a factory no slot font can be made.
KtSlotFontFactory SetSlotFontFactory(KtSlotFontFactory pfnFactory);

// CreateSlotFont
//   A new font from the installed factory; null without a factory or when it gives none.
KtSlotFont* CreateSlotFont();

// The step that gives the text renderer the user interface camera of the window manager; the
// user interface installs it.
using TextCameraStep = void (*)();

// SetTextCameraStep
//   Installs the step (null removes it) and returns the one it replaces.
TextCameraStep SetTextCameraStep(TextCameraStep pfnStep);

// RunTextCameraStep
//   Runs the installed step; nothing happens without one.
void RunTextCameraStep();
