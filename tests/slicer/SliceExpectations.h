#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "engine/slicer/MeshSlicer.h"

// What every cut of a closed, outward-wound mesh must give: closed pieces without NaN whose
// volumes add up to the whole, and caps flat in the plane, facing out of their piece, not folded
// (when the cap sub-mesh holds this cut's faces only).
inline void ExpectPieceSound(const engine::MeshGeometry& piece, const engine::Plane& plane, int capSubMesh,
                             engine::Vector3 capNormal, bool capOfThisCutOnly, const char* side) {
    SCOPED_TRACE(side);
    EXPECT_TRUE(meshcheck::AllFinite(piece));
    EXPECT_EQ(meshcheck::ClosedProblem(piece), "");
    EXPECT_GT(meshcheck::SignedVolume(piece), 0.0);
    if (!capOfThisCutOnly)
        return;
    meshcheck::CapFacts cap = meshcheck::Cap(piece, capSubMesh, capNormal, plane.normal, plane.distance);
    EXPECT_GT(cap.worstFacing, 0.999) << "a cap triangle faces the wrong way";
    EXPECT_LT(cap.worstNormalError, 1e-5f);
    EXPECT_LT(cap.worstOffPlane, 1e-4f);
}

inline void ExpectSliceSound(const engine::SliceResult& result, const engine::MeshGeometry& whole,
                             const engine::Plane& plane, bool capOfThisCutOnly = true) {
    double total = 0.0;
    if (result.positive) {
        ExpectPieceSound(*result.positive, plane, result.capSubMesh, -plane.normal, capOfThisCutOnly,
                         "positive side");
        total += meshcheck::SignedVolume(*result.positive);
    }
    if (result.negative) {
        ExpectPieceSound(*result.negative, plane, result.capSubMesh, plane.normal, capOfThisCutOnly,
                         "negative side");
        total += meshcheck::SignedVolume(*result.negative);
    }
    double original = meshcheck::SignedVolume(whole);
    EXPECT_NEAR(total, original, 1e-4 * std::max(1.0, std::fabs(original)));
}

// Sum of the cap's unsigned triangle areas: with no folded triangle, the cut's cross-section.
inline double CapArea(const engine::MeshGeometry& piece, int capSubMesh, engine::Vector3 capNormal,
                      const engine::Plane& plane) {
    return meshcheck::Cap(piece, capSubMesh, capNormal, plane.normal, plane.distance).area;
}
