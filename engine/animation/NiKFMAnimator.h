#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAVObject.h"

// The one object through which the game animates a model: built from an actor file, it loads
// the model and the file's sequences, binds them to a controller manager under their event
// codes and, once per frame, moves the model from the sequence it plays to the one the game
// asks for through the transition the actor file gives that pair (a blend that may wait for a
// text key, a morph, a cross-fade or a chain of intermediate sequences). Layers play on top.
class NiKFMAnimator : public NiRefObject {
public:
    // Event code -2: no sequence.
    static constexpr std::uint32_t NO_CODE = NiKFMFile::NO_SEQUENCE;

    // The transition states.
    enum TransitionState : std::uint32_t {
        NO_TRANSITION = 0,
        BLENDING = 1,
        MORPHING = 2,
        CROSSFADING = 3,
    };

    // How long before a chain stage's "end" key the stage is left.
    static constexpr float CHAIN_END_LEAD = 0.0333f;

    // The text key that ends a chain stage of unspecified duration.
    static constexpr const char* CHAIN_END_KEY = "end";

    // NiKFMAnimator
    //   An animator on the actor file (its reference is kept), reset, without a model.
    NiKFMAnimator(NiKFMFile* pkKFMFile, bool bCumulative);

    // ~NiKFMAnimator
    //   Releases the actor file, model, manager and bone-LOD controller.
    ~NiKFMAnimator() override;

    NiKFMAnimator(const NiKFMAnimator&) = delete;
    NiKFMAnimator& operator=(const NiKFMAnimator&) = delete;

    // Create
    //   Loads the actor file pcFileName and builds the animator from it (CreateFromFile); null
    //   when the file does not load (any result but 0) or the model cannot be loaded.
    static NiRefPtr<NiKFMAnimator> Create(const char* pcFileName, bool bCumulative,
                                          bool bLoadModelNow, NiObjectStream* pkStream = nullptr);

    // CreateFromFile
    //   Sets the file's base path to pcFileName's drive and directory and builds an animator on
    //   it; with bLoadModelNow loads the model and sequences through pkStream (a stream of its
    //   own when null). Null when that load fails.
    static NiRefPtr<NiKFMAnimator> CreateFromFile(NiKFMFile* pkKFMFile, const char* pcFileName,
                                                  bool bCumulative, bool bLoadModelNow,
                                                  NiObjectStream* pkStream = nullptr);

    // LoadModelAndSequences
    //   Loads the model (its first top-level object must be a scene object), rebuilds for it and
    //   loads every sequence. False without a model path, when the model does not load, is not a
    //   scene object or has no object of the model root name.
    bool LoadModelAndSequences(NiObjectStream& kStream);

    // LoadAllSequences
    //   Loads each code's sequence in the file's code order; a keyframe file is read only when
    //   its path differs from the one read last. Codes without a path are skipped.
    void LoadAllSequences(NiObjectStream& kStream);

    // LoadSequence
    //   The sequence of the code from the stream (read from its keyframe file first with
    //   bLoadFile) bound under the code. False without manager, entry, file or sequence.
    bool LoadSequence(std::uint32_t uiCode, NiObjectStream& kStream, bool bLoadFile);

    // ChangeSequence
    //   Removes the code's sequence, then adds pkSequence to the manager (bound) under the code.
    //   False when the manager refuses it.
    bool ChangeSequence(std::uint32_t uiCode, NiControllerSequence* pkSequence);

    // RemoveSequence
    //   Takes the code's sequence out of the manager and the map, resetting first when the code
    //   plays, is the next or target code or a layer. False for an unknown code; true at once
    //   for a code bound to null.
    bool RemoveSequence(std::uint32_t uiCode);

    // RebuildForModel
    //   Moves every sequence onto a new manager on the object of the model root name under
    //   pkRoot, which becomes the model. False (nothing changed) for a null root, no root name
    //   or no such object.
    bool RebuildForModel(NiAVObject* pkRoot);

    // SetTargetAnimation
    //   Asks for the code's sequence (-2: none) from the next update on; false for a code the
    //   map does not hold.
    bool SetTargetAnimation(std::uint32_t uiCode);

    // Update
    //   The per-frame step at game time fTime: runs or finishes the transition in progress,
    //   steps a chain, or starts the move to the target.
    void Update(float fTime);

    // ActivateLayer
    //   Activates the code's sequence as a layer (synchronised to uiSyncCode's unless -2); false
    //   when either code is unbound or the sequence refuses. A code may be listed twice.
    bool ActivateLayer(std::uint32_t uiCode, std::int32_t iPriority, bool bStartOver, float fWeight,
                       float fEaseInTime, std::uint32_t uiSyncCode = NO_CODE);

    // DeactivateLayer
    //   Deactivates the layer; false when unbound, easing in or out, or refused. The first
    //   listing of the code leaves the list (the last takes its place).
    bool DeactivateLayer(std::uint32_t uiCode, float fEaseOutTime);

    // Clone
    //   A reset animator on the same actor file over a clone of the model, each code bound to
    //   the clone manager's sequence of the same name (null when it has none).
    NiRefPtr<NiKFMAnimator> Clone();

    // FindControllerManager / FindBoneLODController
    //   The first such controller depth first: the object's controllers, then a node's children
    //   in order. Null when there is none.
    static NiControllerManager* FindControllerManager(NiAVObject* pkObject);
    static NiBoneLODController* FindBoneLODController(NiAVObject* pkObject);

    // RefreshControllerManager
    //   The manager becomes the one found under the model root.
    void RefreshControllerManager();

    // Reset
    //   Every sequence of the manager stops at once; nothing targeted, playing or in transition.
    void Reset();

    // GetSequence
    //   The code's bound sequence; null when none.
    NiControllerSequence* GetSequence(std::uint32_t uiCode) const;

    NiKFMFile* GetKFMFile() const { return m_spKFMFile; }
    NiAVObject* GetModelRoot() const { return m_spModelRoot; }
    NiControllerManager* GetControllerManager() const { return m_spManager; }
    NiBoneLODController* GetBoneLODController() const { return m_spBoneLOD; }
    std::uint32_t GetTargetCode() const { return m_uiTargetCode; }
    std::uint32_t GetCurCode() const { return m_uiCurCode; }
    std::uint32_t GetNextCode() const { return m_uiNextCode; }
    std::uint32_t GetTransitionState() const { return m_uiTransitionState; }
    float GetTransitionStart() const { return m_fTransStartTime; }
    float GetTransitionEnd() const { return m_fTransEndTime; }
    const char* GetDestTextKey() const { return m_pcDestTextKey; }
    float GetChainStageEnd() const { return m_fChainStageEnd; }
    bool GetChainActive() const { return m_bChainActive; }
    std::uint32_t GetChainCount() const { return m_kChainCodes.GetSize(); }
    bool GetCumulative() const { return m_bCumulative; }
    void* GetCallbackObject() const { return m_pkCallbackObject; }
    std::uint32_t GetActiveLayerCount() const {
        return static_cast<std::uint32_t>(m_kActiveLayers.size());
    }
    std::uint32_t GetActiveLayerAt(std::uint32_t uiIndex) const {
        return uiIndex < m_kActiveLayers.size() ? m_kActiveLayers[uiIndex] : NO_CODE;
    }

private:
    // StartTransition
    //   Starts the manager's transition of the current state from the current to the next
    //   sequence; false when the manager refuses it.
    bool StartTransition(float fDuration);

    // BeginTransition
    //   Step 7 of Update: the move from the current sequence to uiDesired.
    void BeginTransition(std::uint32_t uiDesired, float fTime);

    NiRefPtr<NiKFMFile> m_spKFMFile;
    NiAVObjectPtr m_spModelRoot;
    NiControllerManagerPtr m_spManager;
    NiRefPtr<NiBoneLODController> m_spBoneLOD;
    void* m_pkCallbackObject;
    std::uint32_t m_uiTargetCode;
    float m_fTime;
    bool m_bDelayedBlend;
    std::uint32_t m_uiTransitionState;
    float m_fTransStartTime;
    float m_fTransEndTime;
    const char* m_pcDestTextKey;
    std::uint32_t m_uiCurCode;
    NiControllerSequence* m_pkCurSequence;
    std::uint32_t m_uiNextCode;
    NiControllerSequence* m_pkNextSequence;
    float m_fChainStageEnd;
    NiPointerList<std::uint32_t> m_kChainCodes;
    NiPointerList<float> m_kChainDurations;
    bool m_bChainActive;
    bool m_bCumulative;
    NiHashMap<std::uint32_t, NiControllerSequence*> m_kSequences;
    std::vector<std::uint32_t> m_kActiveLayers;
};

using NiKFMAnimatorPtr = NiRefPtr<NiKFMAnimator>;
