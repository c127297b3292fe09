#pragma once
// Pixel geometry of the toolkit: origin at the bottom-left corner, y grows
// upwards, values in floating point so fractional cells stay exact.
#include <cmath>

namespace window {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
};

struct Size {
    double w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle by its bottom-left corner and size.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double top() const { return y + h; }
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

// A 3×3 transform of row vectors: [x y 1] × m. Angles in degrees,
// counter-clockwise (y up).
struct Matrix3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Matrix3 identity() { return {}; }
    Matrix3 operator*(const Matrix3& o) const {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = 0;
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
            }
        return r;
    }
    // This transform followed by a rotation about `about`.
    Matrix3 rotated(double degrees, Point about = {}) const {
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        Matrix3 t;
        t.m[0][0] = c; t.m[0][1] = s;
        t.m[1][0] = -s; t.m[1][1] = c;
        t.m[2][0] = about.x - about.x * c + about.y * s;
        t.m[2][1] = about.y - about.x * s - about.y * c;
        return *this * t;
    }
    Matrix3 translated(double dx, double dy) const {
        Matrix3 t;
        t.m[2][0] = dx; t.m[2][1] = dy;
        return *this * t;
    }
    Point map(Point p) const {
        return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
    }
    // The rotation the transform applies to a horizontal line, in degrees.
    double angle() const { return std::atan2(m[0][1], m[0][0]) * 180.0 / M_PI; }
    bool isIdentity() const { return *this == Matrix3{}; }
    bool operator==(const Matrix3& o) const {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (std::abs(m[i][j] - o.m[i][j]) > 1e-9) return false;
        return true;
    }
};

} // namespace window
