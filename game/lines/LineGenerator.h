#pragma once

#include <memory>
#include <vector>

#include "Engine.h"
#include "engine/render/Mesh.h"

// Turns the chain of its object's direct children into a closed tube mesh: the control points
// are resampled, smoothed and resampled again, a fixed cross-section is carried along the
// result, and both ends are capped. The mesh goes to the object's MeshFilter and, when there is
// one, to its MeshCollider. Everything is in the object's local space.
//
// The tube may be rebuilt every frame, so the mesh and every list are kept and refilled rather
// than made anew.
class LineGenerator : public Behaviour {
public:
    using Points = std::vector<Vector3>;

    // The cross-section, a closed polygon in the ring's local x-y plane (local z runs along the
    // line), and its cap triangles as triples of profile vertex numbers.
    Points _tubeVertices{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    std::vector<int> _gapIndices{0, 1, 2, 2, 3, 0};
    // Each profile edge gets vertices of its own, so each side of the tube gets its own normals.
    bool _splitVertex = true;
    bool _gap = true;
    bool _useResample = true;
    float _resampleDistance = 1.0f;
    bool _useSpline = true;
    int _splineDiv = 20;
    bool _useResampleSpline = true;
    float _resampleSplineDistance = 1.0f;
    // Build on the next frame (cleared when used), or on every frame.
    bool _start = true;
    bool _update = false;

    static void DescribeType(TypeBuilder<LineGenerator>& t) {
        t.Field("_tubeVertices", &LineGenerator::_tubeVertices)
            .Field("_gapIndices", &LineGenerator::_gapIndices)
            .Field("_splitVertex", &LineGenerator::_splitVertex)
            .Field("_gap", &LineGenerator::_gap)
            .Field("_useResample", &LineGenerator::_useResample)
            .Field("_resampleDistance", &LineGenerator::_resampleDistance)
            .Field("_useSpline", &LineGenerator::_useSpline)
            .Field("_splineDiv", &LineGenerator::_splineDiv)
            .Field("_useResampleSpline", &LineGenerator::_useResampleSpline)
            .Field("_resampleSplineDistance", &LineGenerator::_resampleSplineDistance)
            .Field("_start", &LineGenerator::_start)
            .Field("_update", &LineGenerator::_update);
    }

    void Update() override;

    // Rebuilds the mesh. Throws std::invalid_argument naming the object and the field for
    // settings that cannot make a tube (cap triangles that do not fit the profile, spacings not
    // above 0), std::logic_error without a MeshFilter.
    void Generate();
    // The tube's path; none when the object has fewer than 2 children.
    const Points* GetPoints();
    // The ring template: the profile with each edge's ends (split) or closed by its first point.
    const Points& GetTubeVertices();
    // The cap triangles as positions in the ring template.
    std::vector<int> GetGapIndices() const;
    void AddTubeIndices(int vertexStart, int vertexEnd, int tubeVertexCount);
    void AddTriangleIndices(int i0, int i1, int i2);
    void AddQuadIndices(int i0, int i1, int i2, int i3);

    // The generated mesh; none before the first generation.
    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }

private:
    void ValidateSettings() const;
    void PrepareBuffers();
    void AddRings(const Points& points, const Points& ring);
    void AddEndCap(const std::vector<int>& gap, int ringSize);
    void AddStartCap(const std::vector<int>& gap);
    void HandOut();

    std::shared_ptr<engine::Mesh> _mesh;
    Points _vertices;
    std::vector<int> _indices;
    Points _calculatedTubeVertices;
    Points _rawPoints;
    Points _resamplePoints;
    Points _splinePoints;
    Points _resampleSplinePoints;
};
