#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Breaks the mesh of one renderer into at most 2^_breakLevel pieces by cutting it again and
// again through its middle with randomly turned planes, and can turn the pieces into debris
// flung out by an explosion. The target's own object becomes one of the pieces. A break happens
// once; later calls hand out the same pieces.
class MeshBreaker : public Behaviour {
public:
    Ref<engine::Renderer> _target;
    // Parent of the pieces; when none, the parent of the breaker's own object.
    Ref<Transform> _pieceRoot;
    bool _preBreakOnAwake = false;
    // Material of the cut faces; when none, the target's material.
    std::shared_ptr<engine::Material> _capMaterial;
    std::vector<Ref<engine::Renderer>> _pieces;
    int _breakLevel = 3;

    static void DescribeType(TypeBuilder<MeshBreaker>& t) {
        t.Field("_target", &MeshBreaker::_target)
            .Field("_pieceRoot", &MeshBreaker::_pieceRoot)
            .Field("_preBreakOnAwake", &MeshBreaker::_preBreakOnAwake)
            .Field("_capMaterial", &MeshBreaker::_capMaterial)
            .Field("_pieces", &MeshBreaker::_pieces)
            .Field("_breakLevel", &MeshBreaker::_breakLevel);
    }

    // Breaks the target on the first call; every call returns a new list of the pieces.
    std::vector<engine::Renderer*> Break();
    bool IsBroken() const { return !_pieces.empty(); }
    // Breaks, then gives every piece a body, a convex collider and a Debris marker on the
    // breaker's layer, and pushes it away from point.
    std::vector<engine::Renderer*> BreakAndExplode(Vector3 point, float force, float radius);

    // Cuts target for maxGeneration generations. Every piece goes under piecesParent (the root
    // when none) with its pivot moved to the centre of its bounds, its geometry left in place.
    // Throws std::invalid_argument when target is none or has no mesh to cut.
    static std::vector<engine::Renderer*> Break(engine::Renderer* target, int maxGeneration,
                                                Transform* piecesParent,
                                                std::shared_ptr<engine::Material> capMaterial);

protected:
    void Awake() override;
};
