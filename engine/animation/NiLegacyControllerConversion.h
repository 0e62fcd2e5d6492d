#pragma once

class NiAVObject;
class NiLookAtController;
class NiObject;
class NiObjectNET;
class NiObjectStream;
class NiPathController;
class NiRollController;

// The animation library's post-load step: files older than 10.1.0.104 have their roll,
// look-at and path controllers rewritten into transform controllers driven by look-at and
// path interpolators, as newer files store them.
class NiLegacyControllerConversion {
public:
    // The first file version that stores the interpolator form.
    static constexpr unsigned int INTERPOLATOR_FORM_VERSION = 0x0A010068;

    // PostProcess
    //   The object stream's callback for each top-level object: converts the subtree of an
    //   NiObjectNET read from a file older than 10.1.0.104; anything else is left alone.
    static void PostProcess(NiObjectStream& kStream, NiObject* pkObject);

    // ConvertSubtree
    //   Walks a scene object's controllers in order (each one's successor taken before it is
    //   converted) through the three conversions, then a node's children in index order.
    static void ConvertSubtree(NiObjectNET* pkObject);

    // ConvertLookAt
    //   Replaces pkController on pkTarget by a look-at interpolator in pkTarget's transform
    //   controller (a new one when it has none over a transform interpolator), which takes
    //   over that interpolator's position and scale keys.
    static void ConvertLookAt(NiLookAtController* pkController, NiAVObject* pkTarget);

    // ConvertRoll
    //   Gives pkController's keys to the look-at interpolator of pkTarget's first transform
    //   controller that has one, as its roll; the roll controller goes either way (one that
    //   precedes its look-at controller is dropped).
    static void ConvertRoll(NiRollController* pkController, NiAVObject* pkTarget);

    // ConvertPath
    //   Replaces pkController on pkTarget by a path interpolator over its data: in pkTarget's
    //   transform controller when it has no interpolator, else in a new transform controller
    //   standing where the path controller stood.
    static void ConvertPath(NiPathController* pkController, NiAVObject* pkTarget);
};
