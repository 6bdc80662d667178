#pragma once
// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).

#include "engine/Geometry.h"

namespace stage {

struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform first, then `then`.
  AffineTransform followedBy(const AffineTransform& then) const {
    AffineTransform r;
    r.a = a * then.a + b * then.c;
    r.b = a * then.b + b * then.d;
    r.c = c * then.a + d * then.c;
    r.d = c * then.b + d * then.d;
    r.tx = tx * then.a + ty * then.c + then.tx;
    r.ty = tx * then.b + ty * then.d + then.ty;
    return r;
  }
  // The inverse; a transform that squashes everything (a zero scale) gives the identity.
  AffineTransform inverted() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
  }
  // The bounding box of a rectangle's four transformed corners.
  Rect applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                  apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
  }
};

}  // namespace stage
