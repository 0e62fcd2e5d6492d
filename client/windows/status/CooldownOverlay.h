#pragma once

// The cooldown sweep over a 32 x 32 slot: a dark fan that covers the whole square when a
// cooldown starts and shrinks clockwise from twelve o'clock until it is gone when the cooldown
// ends, on the frame clock (the time the window updates get). The fan is one shape of five
// triangles, one per stretch of the square's edge, whose first vertex runs along the edge.
// At the end the skill list's cooldown entry of the overlay's id goes (through the skill
// windows' hooks, which the skill windows install). The window takes no input.

#include <cstdint>

#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWin.h"
#include "engine/core/geometry/NiTriShape.h"

class CooldownOverlay : public KtWin, public KtCooldownSweep {
public:
    // The size of the cell the sweep covers.
    static constexpr std::uint32_t kSize = 32;

    // The fan: triangles, and three vertices to each.
    static constexpr std::uint32_t kTriangles = 5;
    static constexpr std::uint32_t kVertices = kTriangles * 3;

    // The cooldown id that names no skill cooldown entry.
    static constexpr std::uint16_t kNoCooldownId = 0xFFFF;

    // CooldownOverlay
    //   Not active, start time and duration 0, may show, no cooldown id, no shape yet.
    CooldownOverlay() = default;

    // ~CooldownOverlay
    //   Releases the shape.
    ~CooldownOverlay() override;

    // ---- KtCooldownSweep ----

    // GetWin
    //   This window.
    KtWin* GetWin() override { return this; }

    // Start
    //   Active, the duration stored, start time = fStartTime - fElapsed (so that a cooldown
    //   that began earlier resumes part-way), every vertex reset from the template. What shows
    //   is left to the next Update.
    void Start(float fStartTime, float fDuration, float fElapsed) override;

    // Stop
    //   Hides the sweep and clears its active flag.
    void Stop() override;

    // ReduceDuration
    //   Records usId as the cooldown id; a duration that is not 0 is shortened by 1.0 second,
    //   and when it then is 0 the id's entry leaves the skill list's cooldowns at once
    //   (RemoveCooldown of the skill windows' hooks).
    void ReduceDuration(std::uint16_t usId) override;

    // IsRunning
    //   The active flag.
    bool IsRunning() const override { return m_ucActive != 0; }

    // SetMayShow
    //   The show flag: whether the slot under the sweep is shown. A running sweep shows and
    //   hides with it.
    void SetMayShow(bool bMayShow) override;

    // ---- KtWin ----

    // Update
    //   The sweep at fTime. Not active, or elapsed (fTime - start time) not below the
    //   duration: hidden and not active, and a cooldown id other than kNoCooldownId ends (the
    //   duration set to 0, the id's skill cooldown entry removed, no id). Otherwise the fully
    //   swept triangles collapse (their first vertex onto their third), the window shows as
    //   the show flag says, and the first vertex of the triangle being swept moves to where
    //   the sweep's angle meets the square's edge; at t = elapsed / duration of 1.0 or more
    //   the window is hidden instead.
    void Update(float fTime) override;

    // ---- Own operations ----

    // KtWin's Create stays reachable beside the one here.
    using KtWin::Create;

    // Create
    //   KtWin's Create at (x, y), 32 x 32, under pkParent; then the shape is built and
    //   attached and input is disabled. Hidden until it starts. False when KtWin's Create
    //   fails.
    bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // SetSweepVertex
    //   Moves the first vertex of triangle uiTriangle to (fX, fY) and flags the vertex data as
    //   changed. Nothing for a triangle past the fifth or before the shape is built.
    void SetSweepVertex(std::uint32_t uiTriangle, float fX, float fY);

    // GetTemplate
    //   The fan as a start leaves it, three vertices per triangle: the moving vertex on the
    //   edge, the centre (16, 16), the end of the triangle's stretch of edge. One shared table,
    //   filled on first use.
    static const NiPoint3* GetTemplate();

    // GetGeometry / GetStartTime / GetDuration / GetCooldownId / IsMayShow
    //   The fan shape (null before Create), the stored start time and duration, the cooldown
    //   id (kNoCooldownId when none), and the show flag.
    NiTriShape* GetGeometry() const { return m_spGeometry; }
    float GetStartTime() const { return m_fStartTime; }
    float GetDuration() const { return m_fDuration; }
    std::uint16_t GetCooldownId() const { return m_usCooldownId; }
    bool IsMayShow() const { return m_ucShow != 0; }

private:
    // BuildGeometry
    //   The fan shape from the template with its properties and model bound, attached under
    //   this window.
    void BuildGeometry();

    // EndCooldownEntry
    //   With a cooldown id: the duration set to 0, the id's skill cooldown entry removed, no
    //   id.
    void EndCooldownEntry();

    NiTriShapePtr m_spGeometry;
    std::uint8_t m_ucActive = 0;
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::uint8_t m_ucShow = 1;
    std::uint16_t m_usCooldownId = kNoCooldownId;
};

// CreateCooldownOverlay
//   A registered sweep at (x, y) under pkParent (Create); null, nothing registered, when it
//   cannot be made.
CooldownOverlay* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY, KtWin* pkParent);
