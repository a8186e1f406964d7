/*
 * Solves tridiagonal linear systems in linear time and prints them as text tables. A matrix is
 * stored as three floats per row: the coefficient left of the diagonal, the diagonal, and the one
 * right of it. The right-hand side may hold floats or vectors, with the vector case sharing one
 * matrix for its components. Each public call goes through the shape check before any coefficient
 * is read.
 */
#include "curves/LinearEquation.h"

#include <functional>
#include <stdexcept>

#include "curves/CurveLog.h"
#include "curves/NumberText.h"

using engine::Vector3;

namespace {

// x is null when there is no output to check, as in Table. It may be longer than b, and its extra
// entries are then left untouched.
template <class T>
void CheckShapes(const std::vector<float>& a, const std::vector<T>& b, const std::vector<T>* x) {
    if (a.size() != 3 * b.size()) {
        throw std::invalid_argument("LinearEquation: aSrc holds " + std::to_string(a.size()) +
                                    " coefficients, expected 3 x " + std::to_string(b.size()));
    }
    if (x && x->size() < b.size()) {
        throw std::invalid_argument("LinearEquation.SolveTridiagonal: x holds " + std::to_string(x->size()) +
                                    " entries, expected " + std::to_string(b.size()));
    }
}

// Takes a and b by value as working copies, so the caller's inputs stay intact and x may even be
// the same list as the right-hand side. Rows are not swapped, so every diagonal must stay non-zero
// as it is reduced.
template <class T>
void Eliminate(std::vector<float> a, std::vector<T> b, std::vector<T>& x) {
    const size_t n = b.size();
    // Also keeps n - 1 below from wrapping around, as n is unsigned.
    if (n == 0)
        return;
    auto sub = [&](size_t i) -> float& { return a[3 * i]; };
    auto diag = [&](size_t i) -> float& { return a[3 * i + 1]; };
    auto super = [&](size_t i) -> float& { return a[3 * i + 2]; };
    // Forward pass: clears the left coefficients. Rows 2x + y = 4 and x + 3y = 7 give f = 0.5,
    // turning the second into 2.5y = 5.
    for (size_t i = 1; i < n; ++i) {
        float f = sub(i) / diag(i - 1);
        sub(i) = 0.0f;
        diag(i) -= f * super(i - 1);
        b[i] -= b[i - 1] * f;
    }
    // Backward pass: each solved unknown is substituted into the row above. In the example y = 2,
    // then 4 - 2 = 2 and x = 2 / 2 = 1.
    for (size_t i = n - 1; i >= 1; --i) {
        b[i] /= diag(i);
        diag(i) = 1.0f;
        b[i - 1] -= b[i] * super(i - 1);
        super(i - 1) = 0.0f;
    }
    b[0] /= diag(0);
    for (size_t i = 0; i < n; ++i)
        x[i] = b[i];
}

// The first row's left coefficient and the last row's right one fall outside the matrix, so they
// are not printed, just as the solver does not read them. Cells off the three diagonals stay blank
// but keep their tab.
template <class T>
std::string Table(const std::vector<float>& a, const std::vector<T>& b,
                  std::function<std::string(T)> rhsText) {
    CheckShapes<T>(a, b, nullptr);
    const size_t n = b.size();
    std::string text;
    for (size_t row = 0; row < n; ++row) {
        for (size_t column = 0; column < n; ++column) {
            if (column + 1 == row)
                text += NumberText::General(a[3 * row]);
            if (column == row)
                text += NumberText::General(a[3 * row + 1]);
            if (column == row + 1)
                text += NumberText::General(a[3 * row + 2]);
            text += "\t";
        }
        text += rhsText(b[row]) + "\n";
    }
    return text;
}

}  // namespace

void LinearEquation::SolveTridiagonal(const std::vector<float>& aSrc, const std::vector<float>& bSrc,
                                      std::vector<float>& x) {
    CheckShapes(aSrc, bSrc, &x);
    Eliminate(aSrc, bSrc, x);
}

void LinearEquation::SolveTridiagonal(const std::vector<float>& aSrc, const std::vector<Vector3>& bSrc,
                                      std::vector<Vector3>& x) {
    CheckShapes(aSrc, bSrc, &x);
    Eliminate(aSrc, bSrc, x);
}

std::string LinearEquation::TridiagonalText(const std::vector<float>& a, const std::vector<float>& b) {
    return Table<float>(a, b, [](float v) { return NumberText::General(v); });
}

std::string LinearEquation::TridiagonalText(const std::vector<float>& a, const std::vector<Vector3>& b) {
    return Table<Vector3>(a, b, [](Vector3 v) { return NumberText::Fixed(v, 3); });
}

void LinearEquation::DumpTridiagonal(const std::vector<float>& a, const std::vector<float>& b) {
    CurveLog::Message(TridiagonalText(a, b));
}

void LinearEquation::DumpTridiagonal(const std::vector<float>& a, const std::vector<Vector3>& b) {
    CurveLog::Message(TridiagonalText(a, b));
}
