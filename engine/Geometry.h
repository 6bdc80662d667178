/*
 * Small value types for layout and colour, copied freely and owning nothing. Rect is built from a
 * Point and a Size, and its edge and centre methods compute from them on each call, so nothing
 * needs updating when a field changes. The tests for containment and overlap use those edges and
 * count the borders as inside.
 */
#pragma once
// Points, sizes and rectangles in design points (y grows upwards, as on the screen).

#include <algorithm>
#include <cmath>

namespace stage {

struct Point {
  float x = 0, y = 0;
  Point() = default;
  Point(float px, float py) : x(px), y(py) {}
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison without a tolerance: values that differ only by rounding are unequal, and a
  // NaN coordinate makes a point unequal to itself.
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
  float width = 0, height = 0;
  Size() = default;
  Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y as long as the size is not negative; nothing
// here normalises a negative size.
struct Rect {
  Point origin;
  Size size;
  Rect() = default;
  Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  Rect(const Point& o, const Size& s) : origin(o), size(s) {}
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width / 2; }
  float midY() const { return origin.y + size.height / 2; }
  // All four edges are inside: a rectangle at 0, 0 of size 10 by 10 contains (10, 10). A zero size
  // still contains its origin, but a negative width or height contains no point.
  bool containsPoint(const Point& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Two rectangles meet unless one lies wholly beyond the other on some axis. Touching counts: x
  // ranges 0 to 10 and 10 to 20 intersect if the y ranges also meet, since 10 < 10 is false.
  bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
  unsigned char r = 255, g = 255, b = 255;
  Color3B() = default;
  Color3B(unsigned char pr, unsigned char pg, unsigned char pb) : r(pr), g(pg), b(pb) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
};

// The default is opaque white, as alpha starts at 255.
struct Color4B {
  unsigned char r = 255, g = 255, b = 255, a = 255;
  Color4B() = default;
  Color4B(unsigned char pr, unsigned char pg, unsigned char pb, unsigned char pa)
      : r(pr), g(pg), b(pb), a(pa) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace stage
