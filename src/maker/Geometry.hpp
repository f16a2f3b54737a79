// Plane points and the small geometric predicates the triangulation relies on.
#pragma once

namespace shardsight::maker {

struct Vec2 {
  double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
  return {a.x * s, a.y * s};
}
inline double dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline double length_squared(Vec2 a) {
  return dot(a, a);
}

// Twice the signed area of abc: positive when a, b, c turn counter-clockwise (y up).
inline double orient(Vec2 a, Vec2 b, Vec2 c) {
  return cross(b - a, c - a);
}

// An axis-aligned box, x1 and y1 beyond its far edges.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

struct Triangle {
  int a = 0, b = 0, c = 0;
};

}  // namespace shardsight::maker
