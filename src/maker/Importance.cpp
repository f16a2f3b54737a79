// The importance of a picture's pixels, for placing triangles and choosing a photo's crop.
#include "maker/Importance.hpp"

#include "maker/Edges.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {
namespace {

// Colour steps of this Sobel strength and more count as full edges.
constexpr float kStrongEdge = 0.25f;
// What a full edge adds to a flat pixel's weight of 1.
constexpr float kEdgeWeight = 1.5f;
// The most that the middle of a face multiplies the weight by, and the share of the whole weight
// that the faces reach by it.
constexpr float kFaceWeight = 8.0f;
constexpr double kFaceShare = 0.4;
// How much more an edge counts inside a face: eyes, brows and the mouth are its edges.
constexpr float kFaceEdges = 4.0f;
// What the eyes and the mouth multiply a face's weight by: a few pixels each, they make a face
// someone's.
constexpr float kFeatureWeight = 4.0f;

// Where a frontal face's eyes and mouth sit in the box the cascade gives, and how large they
// are, as shares of the box: centre x, centre y, half width, half height.
constexpr double kFeatures[3][4] = {
    {0.30, 0.39, 0.15, 0.10}, {0.70, 0.39, 0.15, 0.10}, {0.50, 0.78, 0.22, 0.10}};

// 1 inside the feature's ellipse, falling smoothly to 0 at twice as far.
float feature_cover(const Box& face, double x, double y) {
  float cover = 0;
  for (const auto& f : kFeatures) {
    const double dx = (x - face.x0 - f[0] * face.width()) / (f[2] * face.width());
    const double dy = (y - face.y0 - f[1] * face.height()) / (f[3] * face.height());
    const double t = std::clamp(2.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
    cover = std::max(cover, static_cast<float>(t * t * (3 - 2 * t)));
  }
  return cover;
}
// A corner's weight against the middle's.
constexpr float kCornerWeight = 0.6f;

}  // namespace

float face_cover(const Box& face, double x, double y) {
  const double rx = face.width() * 0.6, ry = face.height() * 0.7;
  if (rx <= 0 || ry <= 0) return 0;
  const double dx = (x - (face.x0 + face.x1) * 0.5) / rx;
  const double dy = (y - (face.y0 + face.y1) * 0.5 + face.height() * 0.05) / ry;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r <= 1) return 1;
  const double t = std::clamp((1.5 - r) / 0.5, 0.0, 1.0);
  return static_cast<float>(t * t * (3 - 2 * t));
}

std::vector<float> importance_map(const Image& picture, std::span<const Box> faces) {
  const int w = picture.width(), h = picture.height();
  const std::vector<float> edges = colour_edges(picture, 1, 0.5f);
  std::vector<float> weight(static_cast<size_t>(w) * h, 0.0f);
  std::vector<float> in_face(weight.size(), 0.0f);
  double face_weight = 0, total = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const float alpha = picture.at(x, y).a;
      if (alpha <= 0) continue;
      const double px = x + 0.5, py = y + 0.5;
      const double dx = (px - w * 0.5) / (w * 0.5), dy = (py - h * 0.5) / (h * 0.5);
      const float centre = 1.0f - (1.0f - kCornerWeight) *
                                      static_cast<float>(std::min(1.0, (dx * dx + dy * dy) / 2));
      float face = 0, feature = 0;
      for (const Box& f : faces) {
        face = std::max(face, face_cover(f, px, py));
        if (f.width() > 0 && f.height() > 0) feature = std::max(feature, feature_cover(f, px, py));
      }
      const float edge = std::min(1.0f, edges[i] / kStrongEdge);
      weight[i] = alpha * centre * (1.0f + kEdgeWeight * edge * (1.0f + kFaceEdges * face)) *
                  (1.0f + (kFeatureWeight - 1) * feature);
      in_face[i] = face;
      face_weight += weight[i] * face;
      total += weight[i];
    }
  }
  // A face gains weight until it holds its share of the whole, and at most kFaceWeight times
  // its own: a small face gains much, one that fills the picture little.
  const double rest = total - face_weight;
  double gain = kFaceWeight;
  if (face_weight > 0 && rest > 0)
    gain =
        std::clamp(kFaceShare * rest / ((1 - kFaceShare) * face_weight), 1.0, double{kFaceWeight});
  for (size_t i = 0; i < weight.size(); ++i)
    weight[i] *= 1.0f + static_cast<float>(gain - 1) * in_face[i];
  return weight;
}

}  // namespace shardsight::maker
