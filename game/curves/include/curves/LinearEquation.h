#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

// Tridiagonal systems stored flat: row i holds its sub-diagonal, diagonal and super-diagonal
// coefficients at 3i, 3i + 1 and 3i + 2 (entries 0 and 3n − 1 fall outside the matrix).
struct LinearEquation {
    // Gaussian elimination without pivoting, on copies of the inputs; `x` must already hold n entries.
    // Diagonally dominant systems (as natural splines build) never meet a zero pivot.
    static void SolveTridiagonal(const std::vector<float>& aSrc, const std::vector<float>& bSrc,
                                 std::vector<float>& x);
    // The same system solved for each component of the right-hand sides.
    static void SolveTridiagonal(const std::vector<float>& aSrc, const std::vector<engine::Vector3>& bSrc,
                                 std::vector<engine::Vector3>& x);

    static void DumpTridiagonal(const std::vector<float>& a, const std::vector<float>& b);
    static void DumpTridiagonal(const std::vector<float>& a, const std::vector<engine::Vector3>& b);
    static std::string TridiagonalText(const std::vector<float>& a, const std::vector<float>& b);
    static std::string TridiagonalText(const std::vector<float>& a, const std::vector<engine::Vector3>& b);
};
