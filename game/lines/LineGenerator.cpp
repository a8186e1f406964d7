/*
 * Sweeps a profile along the line through the object's children and builds a tube mesh from it.
 * Generate drives the work: it checks the settings, empties the buffers, refines the child
 * positions into a path, lays one ring of vertices per path point, joins the rings with triangles
 * and closes the ends if asked. The steps share _vertices and _indices and address vertices by
 * position, so their order is fixed. The finished mesh goes to the MeshFilter and, if there is
 * one, to the MeshCollider.
 */
#include "lines/LineGenerator.h"

#include <stdexcept>
#include <string>

#include "curves/LineUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "input/RaycastUtil.h"

namespace {

void CopyInto(const LineGenerator::Points& from, LineGenerator::Points& to) {
    to.assign(from.begin(), from.end());
}

}  // namespace

// _start asks for one build, _update for a build in every frame.
void LineGenerator::Update() {
    if (!_start && !_update)
        return;
    _start = false;
    Generate();
}

// The children's order is the path's order, in local space. Returns null for fewer than two
// children; otherwise the pointer leads to a member list that the next call refills.
const LineGenerator::Points* LineGenerator::GetPoints() {
    _rawPoints.clear();
    _resamplePoints.clear();
    _splinePoints.clear();
    _resampleSplinePoints.clear();
    for (int i = 0; i < transform()->childCount(); ++i)
        _rawPoints.push_back(transform()->GetChild(i)->localPosition());
    if (_rawPoints.size() < 2)
        return nullptr;

    // Each stage reads the list of the one before. A stage that is switched off copies its input,
    // so the next one need not know.
    if (_useResample)
        LineUtil::Resample(_rawPoints, _resampleDistance, _resamplePoints);
    else
        CopyInto(_rawPoints, _resamplePoints);
    if (_useSpline)
        LineUtil::BSpline(_resamplePoints, _splineDiv, 2, false, _splinePoints);
    else
        CopyInto(_resamplePoints, _splinePoints);
    if (_useResampleSpline)
        LineUtil::Resample(_splinePoints, _resampleSplineDistance, _resampleSplinePoints);
    else
        CopyInto(_splinePoints, _resampleSplinePoints);
    return &_resampleSplinePoints;
}

// Repeats the first profile point at the end to close the ring. A profile 0, 1, 2 gives 0, 1, 2,
// 0, or 0, 1, 1, 2, 2, 0 when split, where neighbouring sides share no vertices and so keep
// separate normals.
const LineGenerator::Points& LineGenerator::GetTubeVertices() {
    _calculatedTubeVertices.clear();
    const size_t count = _tubeVertices.size();
    if (_splitVertex) {
        for (size_t k = 0; k < count; ++k) {
            _calculatedTubeVertices.push_back(_tubeVertices[k]);
            _calculatedTubeVertices.push_back(_tubeVertices[(k + 1) % count]);
        }
    } else {
        for (size_t k = 0; k <= count; ++k)
            _calculatedTubeVertices.push_back(_tubeVertices[k % count]);
    }
    return _calculatedTubeVertices;
}

// _gapIndices count profile points, but in a split ring point k sits at 2k: point 2 of three is
// entry 4.
std::vector<int> LineGenerator::GetGapIndices() const {
    std::vector<int> gap(_gapIndices);
    if (_splitVertex)
        for (int& index : gap)
            index *= 2;
    return gap;
}

void LineGenerator::AddTubeIndices(int vertexStart, int vertexEnd, int tubeVertexCount) {
    // Stops before the last ring, which has no successor: three rings of 4 end at 12, so ring
    // starts at 0 and 4. The first quad becomes (0, 4, 5) and (5, 1, 0).
    for (int ring = vertexStart; ring + tubeVertexCount < vertexEnd; ring += tubeVertexCount)
        for (int k = 0; k + 1 < tubeVertexCount; ++k) {
            int a = ring + k;
            int b = a + tubeVertexCount;
            AddTriangleIndices(a, b, b + 1);
            AddTriangleIndices(b + 1, a + 1, a);
        }
}

void LineGenerator::AddTriangleIndices(int i0, int i1, int i2) {
    _indices.push_back(i0);
    _indices.push_back(i1);
    _indices.push_back(i2);
}

void LineGenerator::AddQuadIndices(int i0, int i1, int i2, int i3) {
    AddTriangleIndices(i0, i1, i2);
    AddTriangleIndices(i2, i3, i0);
}

// Runs before the mesh is touched, so a bad setting throws and leaves the previous tube in place.
// Spacings and divisions are checked only if their stage is on.
void LineGenerator::ValidateSettings() const {
    const std::string where = "LineGenerator on \"" + gameObject()->GetName() + "\": ";
    if (_tubeVertices.size() < 2)
        throw std::invalid_argument(where + "_tubeVertices needs at least 2 profile vertices, has " +
                                    std::to_string(_tubeVertices.size()));
    // The caps read the indices three at a time, one triangle each, and would run past the end on
    // a remainder.
    if (_gapIndices.size() % 3 != 0)
        throw std::invalid_argument(where + "_gapIndices has " + std::to_string(_gapIndices.size()) +
                                    " entries, not a multiple of 3");
    for (size_t i = 0; i < _gapIndices.size(); ++i)
        if (_gapIndices[i] < 0 || _gapIndices[i] >= static_cast<int>(_tubeVertices.size()))
            throw std::invalid_argument(where + "_gapIndices[" + std::to_string(i) +
                                        "] = " + std::to_string(_gapIndices[i]) + " is not one of the " +
                                        std::to_string(_tubeVertices.size()) + " profile vertices");
    // A resampling without a positive spacing gives no points at all.
    if (_useResample && !(_resampleDistance > 0.0f))
        throw std::invalid_argument(where + "_resampleDistance must be above 0, is " +
                                    std::to_string(_resampleDistance));
    // Written as a negated comparison so that NaN is refused too.
    if (_useResampleSpline && !(_resampleSplineDistance > 0.0f))
        throw std::invalid_argument(where + "_resampleSplineDistance must be above 0, is " +
                                    std::to_string(_resampleSplineDistance));
    if (_useSpline && _splineDiv < 1)
        throw std::invalid_argument(where + "_splineDiv must be at least 1, is " +
                                    std::to_string(_splineDiv));
}

// One mesh object is kept and refilled on each build. Clearing it here also means that a path with
// too few points leaves an empty mesh.
void LineGenerator::PrepareBuffers() {
    if (!_mesh) {
        _mesh = std::make_shared<engine::Mesh>();
        _mesh->SetName(gameObject()->GetName() + " Tube");
        _mesh->MarkDynamic();
    }
    _mesh->Clear();
    _vertices.clear();
    _indices.clear();
}

void LineGenerator::Generate() {
    ValidateSettings();
    if (!GetComponent<engine::MeshFilter>())
        throw std::logic_error("LineGenerator on \"" + gameObject()->GetName() +
                               "\" needs a MeshFilter to hand its mesh to");
    PrepareBuffers();
    const Points* points = GetPoints();
    if (!points || points->size() < 2)
        return;

    const Points& ring = GetTubeVertices();
    const int ringSize = static_cast<int>(ring.size());
    const int pathCount = static_cast<int>(points->size());
    AddRings(*points, ring);
    AddTubeIndices(0, pathCount * ringSize, ringSize);
    if (_gap) {
        std::vector<int> gap = GetGapIndices();
        // The end cap must directly follow the rings: it finds the last ring by counting back from
        // the end of _vertices, which the start cap would shift.
        AddEndCap(gap, ringSize);
        AddStartCap(gap);
    }
    HandOut();
}

void LineGenerator::AddRings(const Points& points, const Points& ring) {
    const size_t ringSize = ring.size();
    const size_t last = points.size() - 1;
    // Turns the profile's z axis onto the first segment, so a profile drawn in x and y stands
    // square to the line.
    Quaternion first = Quaternion::LookRotation(points[1] - points[0], Vector3::up());
    for (const Vector3& entry : ring)
        _vertices.push_back(points[0] + first * entry);
    for (size_t i = 1; i <= last; ++i) {
        Vector3 incoming = points[i] - points[i - 1];
        // Inside the path the ring sits on the mitre plane (the bisector of the two segments);
        // the last ring is square to the last segment.
        Vector3 normal = i < last
                             ? (incoming.normalized() + (points[i + 1] - points[i]).normalized()).normalized()
                             : incoming.normalized();
        // Each ring is the previous one carried along the segment onto the ring's plane, so no
        // rotation is recomputed along the tube and the profile does not twist.
        size_t previous = (i - 1) * ringSize;
        // On the path (0,0,0), (0,0,2), (2,0,2) the bend's normal is about (0.71,0,0.71). The
        // vertex (0.5,0,0) slides along z to (0.5,0,1.5), short of the corner because it lies on
        // the inner side.
        for (size_t j = 0; j < ringSize; ++j)
            _vertices.push_back(RaycastUtil::Plane(_vertices[previous + j], incoming, points[i], normal));
    }
}

// Copies the corners instead of reusing the ring's vertices, so the cap's normals do not blend
// with the wall's. With three rings of 4, the last ring starts at 8, gap entry 2 copies vertex 10,
// and the first triangle is (14, 13, 12).
void LineGenerator::AddEndCap(const std::vector<int>& gap, int ringSize) {
    const int start = static_cast<int>(_vertices.size());
    const int lastRing = start - ringSize;
    for (size_t t = 0; t < gap.size(); t += 3) {
        for (size_t corner = 0; corner < 3; ++corner)
            _vertices.push_back(_vertices[static_cast<size_t>(lastRing + gap[t + corner])]);
        int v = start + static_cast<int>(t);
        // Reversed, so the end cap faces forward along the line.
        AddTriangleIndices(v + 2, v + 1, v);
    }
}

// The first ring starts at vertex 0, so gap entries serve directly as vertex numbers. The winding
// stays as given, opposite to the end cap.
void LineGenerator::AddStartCap(const std::vector<int>& gap) {
    const int start = static_cast<int>(_vertices.size());
    for (size_t t = 0; t < gap.size(); t += 3) {
        for (size_t corner = 0; corner < 3; ++corner)
            _vertices.push_back(_vertices[static_cast<size_t>(gap[t + corner])]);
        int v = start + static_cast<int>(t);
        AddTriangleIndices(v, v + 1, v + 2);
    }
}

// Vertices go in before the triangles that refer to them, and normals are computed from both. The
// MeshFilter is used unchecked because Generate has already required it; the collider is optional.
void LineGenerator::HandOut() {
    _mesh->SetVertices(_vertices);
    _mesh->SetTriangles(_indices, 0, true);
    _mesh->RecalculateNormals();
    GetComponent<engine::MeshFilter>()->SetMesh(_mesh);
    if (auto* collider = GetComponent<engine::MeshCollider>())
        collider->vertices = _mesh->vertices();
}
