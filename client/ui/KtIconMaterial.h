#pragma once

// The icon material of the skill slots: how a skill icon is blended. Skill icons take the
// alpha property of the node "Plane01" of "Game\IconMaterial.nif" (menu folder); skills that
// draw without the background square take a plain blending alpha instead.

class KtWinSlotBut;

class KtIconMaterial {
public:
    // The layout file and the node whose alpha property the icons take.
    static constexpr const char* kLayoutFile = "Game\\IconMaterial.nif";
    static constexpr const char* kNodeName = "Plane01";

    // ApplyFromLayout
    //   Removes the slot's icon quad alpha property, then, when the layout loads, gives the
    //   quad the alpha property of its "Plane01" (a new blending one when the node has none).
    //   Returns whether the layout loaded (false also without a slot or quad: nothing done).
    static bool ApplyFromLayout(KtWinSlotBut* pkSlot);

    // ApplyAlphaOnly
    //   Replaces the slot's icon quad alpha property by a new one with blending on (source
    //   alpha, inverse source alpha). Nothing without a slot or quad.
    static void ApplyAlphaOnly(KtWinSlotBut* pkSlot);
};
