// Edge-function rasteriser with box-filtered supersampling.
#include "polyize/FlatRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::tools {

// Rasterises flat triangles in software, in list order and without a depth test, so a later
// triangle covers an earlier one. render_level turns and fits a mesh into a square, ignoring z,
// and passes the result to render_flat. That one fills an enlarged buffer, testing one point per
// sample, then averages each block of samples into an output pixel. Colours are averaged as sRGB
// values, without conversion to linear.
Image render_flat(const std::vector<FlatTriangle>& triangles, int width, int height,
                  Rgba background, int supersample) {
  const int s = std::max(1, supersample);
  const int w = width * s, h = height * s;
  std::vector<Rgba> big(static_cast<size_t>(w) * h, background);
  for (const FlatTriangle& t : triangles) {
    float x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = t.x[k] * s;
      y[k] = t.y[k] * s;
    }
    // Twice the signed area. Its sign gives the winding, and zero means the corners lie on one
    // line and there is nothing to fill.
    const float area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) continue;
    const float sign = area > 0 ? 1.0f : -1.0f;
    // The bounds are cut to the buffer. A triangle beyond the right edge gets x0 > x1, so its loop
    // does not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float cx = px + 0.5f, cy = py + 0.5f;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
          const int j = (k + 1) % 3;
          const float e = (x[j] - x[k]) * (cy - y[k]) - (y[j] - y[k]) * (cx - x[k]);
          // The sign makes both windings pass the same test. Points exactly on an edge count as
          // inside, so neighbours leave no gap between them.
          inside = sign * e >= 0;
        }
        if (inside) big[static_cast<size_t>(py) * w + px] = {t.r, t.g, t.b, 1.0f};
      }
    }
  }
  Image out(width, height);
  // At 3 samples each way, nine of them weigh 1/9 each and the weights add up to 1.
  const float weight = 1.0f / static_cast<float>(s * s);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba sum;
      for (int j = 0; j < s; ++j) {
        for (int i = 0; i < s; ++i) {
          sum.add(big[static_cast<size_t>(y * s + j) * w + (x * s + i)], weight);
        }
      }
      out.at(x, y) = sum;
    }
  }
  return out;
}

Image render_level(const LevelMesh& mesh, int size, Rgba background, int supersample) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (size_t i = 0; i < mesh.vertex_count(); ++i) {
    // The half turn about y sends x to −x; y stays up.
    const float sx = -mesh.positions[i * 3], sy = mesh.positions[i * 3 + 1];
    // The first vertex sets the bounds outright; starting from 0 would stretch them to the origin
    // for a mesh that lies elsewhere.
    x0 = i == 0 ? sx : std::min(x0, sx);
    x1 = i == 0 ? sx : std::max(x1, sx);
    y0 = i == 0 ? sy : std::min(y0, sy);
    y1 = i == 0 ? sy : std::max(y1, sy);
  }
  // The small floor keeps the division below finite for an empty mesh or one whose points
  // coincide.
  const float span = std::max({x1 - x0, y1 - y0, 1e-6f});
  // The longer side fills nine tenths of the square: a span of 2 in 160 pixels gives 72 pixels per
  // unit.
  const float scale = size * 0.9f / span;
  const float ox = size * 0.5f - (x0 + x1) * 0.5f * scale;
  const float oy = size * 0.5f + (y0 + y1) * 0.5f * scale;
  std::vector<FlatTriangle> flat;
  for (size_t t = 0; t < mesh.triangle_count(); ++t) {
    FlatTriangle f{};
    for (int k = 0; k < 3; ++k) {
      const size_t v = t * 3 + k;
      // Subtracting x makes the half turn, and subtracting y turns up into the image's down. ox
      // and oy put the middle of the bounds at the centre.
      f.x[k] = ox - mesh.positions[v * 3] * scale;
      f.y[k] = oy - mesh.positions[v * 3 + 1] * scale;
    }
    const size_t first = t * 3;
    // The triangle takes the colour of its first vertex; the other two are not read.
    f.r = linear_to_srgb(std::clamp(mesh.colours[first * 4], 0.0f, 1.0f));
    f.g = linear_to_srgb(std::clamp(mesh.colours[first * 4 + 1], 0.0f, 1.0f));
    f.b = linear_to_srgb(std::clamp(mesh.colours[first * 4 + 2], 0.0f, 1.0f));
    flat.push_back(f);
  }
  return render_flat(flat, size, size, background, supersample);
}

}  // namespace shardsight::tools
