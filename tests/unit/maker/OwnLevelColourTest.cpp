// A made level's colours against its crop: each triangle the colour the eye sees there, the
// whole as saturated and contrasted as the crop, and a dark photo lifted until its outline
// stands out on every theme's background.
#include "../content/ContentPaths.hpp"
#include "MakerPictures.hpp"
#include "maker/Colour.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"
#include "maker/Photo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace shardsight::maker {
namespace {

using Srgb = std::array<double, 3>;

Srgb srgb_of(const LevelMesh& mesh, std::size_t triangle) {
  const float* c = &mesh.colours[triangle * 3 * 4];
  return {linear_to_srgb(c[0]), linear_to_srgb(c[1]), linear_to_srgb(c[2])};
}

double area_of(const LevelMesh& mesh, std::size_t t) {
  const float* p = &mesh.positions[t * 9];
  return std::abs((p[3] - p[0]) * (p[7] - p[1]) - (p[4] - p[1]) * (p[6] - p[0])) * 0.5;
}

// Mean chroma and the standard deviation of L*, over pixels or over triangles by their area.
struct Stats {
  double weight = 0, l = 0, l2 = 0, chroma = 0;
  void add(const Srgb& srgb, double w) {
    const auto lab = srgb_to_lab(srgb);
    weight += w, l += w * lab[0], l2 += w * lab[0] * lab[0];
    chroma += w * std::hypot(lab[1], lab[2]);
  }
  double contrast() const { return std::sqrt(l2 / weight - (l / weight) * (l / weight)); }
  double saturation() const { return chroma / weight; }
};

Stats of_crop(const Image& framed) {
  Stats s;
  for (int y = 0; y < framed.height(); ++y)
    for (int x = 0; x < framed.width(); ++x) {
      const Rgba& p = framed.at(x, y);
      if (p.a >= 0.5f) s.add({p.r / p.a, p.g / p.a, p.b / p.a}, 1);
    }
  return s;
}

Stats of_level(const LevelMesh& mesh) {
  Stats s;
  for (std::size_t t = 0; t < mesh.triangle_count(); ++t) s.add(srgb_of(mesh, t), area_of(mesh, t));
  return s;
}

TEST(OwnLevelColour, FineDetailAveragesToTheGreyTheEyeSees) {
  // One-pixel black and white stripes: the eye sees mid-grey, sRGB 0.5, not the mean of the
  // light (sRGB 0.74).
  const Image stripes = test::painted(160, 160, [](double u, double) {
    const float v = static_cast<int>(u * 160) % 2 ? 1.0f : 0.0f;
    return Rgba{v, v, v, 1};
  });
  const LevelMesh mesh = make_own_level(frame_picture(stripes, {}), 200);
  double sum = 0, area = 0;
  for (std::size_t t = 0; t < mesh.triangle_count(); ++t) {
    sum += srgb_of(mesh, t)[1] * area_of(mesh, t);
    area += area_of(mesh, t);
  }
  EXPECT_NEAR(sum / area, 0.5, 0.03);
}

TEST(OwnLevelColour, SaturationAndContrastStayWithinAFewPercentOfTheCrops) {
  for (const int triangles : kOwnLevelTriangles) {
    SCOPED_TRACE(triangles);
    const Image framed = frame_picture(test::room_photo(300), {});
    const Stats crop = of_crop(framed), level = of_level(make_own_level(framed, triangles));
    EXPECT_NEAR(level.saturation() / crop.saturation(), 1.0, 0.05);
    EXPECT_NEAR(level.contrast() / crop.contrast(), 1.0, 0.05);
  }
}

// The mean relative luminance along the level's outline: of the edges no other triangle has.
double outline_luminance(const LevelMesh& mesh) {
  using Corner = std::pair<float, float>;
  std::map<std::pair<Corner, Corner>, int> edges;
  auto edge = [&](std::size_t t, int k) {
    const float* a = &mesh.positions[(t * 3 + k) * 3];
    const float* b = &mesh.positions[(t * 3 + (k + 1) % 3) * 3];
    const Corner ca{a[0], a[1]}, cb{b[0], b[1]};
    return std::make_pair(std::min(ca, cb), std::max(ca, cb));
  };
  for (std::size_t t = 0; t < mesh.triangle_count(); ++t)
    for (int k = 0; k < 3; ++k) ++edges[edge(t, k)];
  double sum = 0, length = 0;
  for (std::size_t t = 0; t < mesh.triangle_count(); ++t)
    for (int k = 0; k < 3; ++k) {
      const auto e = edge(t, k);
      if (edges[e] != 1) continue;
      const double l = std::hypot(e.second.first - e.first.first, e.second.second - e.first.second);
      sum += l * relative_luminance(srgb_of(mesh, t));
      length += l;
    }
  return sum / length;
}

TEST(OwnLevelColour, ADarkPhotoIsLiftedUntilItsOutlineStandsOutOnEveryTheme) {
  const nlohmann::json themes =
      content_test::read_json(content_test::source_content() / "themes.json");
  std::vector<std::pair<std::string, double>> backgrounds;
  for (const auto& theme : themes.at("themes")) {
    const std::string hex = theme.at("backgroundColor");
    Srgb c;
    for (int i = 0; i < 3; ++i) c[i] = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    backgrounds.emplace_back(theme.at("name"), relative_luminance(c));
  }
  ASSERT_GE(backgrounds.size(), 5u);
  struct Case {
    const char* photo;
    float light;
    bool lifted;
  };
  // The room at a fifth of its light is a dark photo; at full light its outline stays as it is.
  const Case cases[] = {{"the room at night", 0.2f, true}, {"the room by day", 1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    const Image framed = frame_picture(test::room_photo(240, c.light), {});
    const LevelMesh mesh = make_own_level(framed, 400);
    const double outline = outline_luminance(mesh);
    if (c.lifted) {
      for (const auto& [name, luminance] : backgrounds)
        EXPECT_GE(contrast_ratio(outline, luminance), 3.0) << name;
    } else {
      // Kept as it was: the level's lightness is the crop's.
      const Stats crop = of_crop(framed), level = of_level(mesh);
      EXPECT_NEAR(level.l / level.weight, crop.l / crop.weight, 1.5);
    }
  }
}

}  // namespace
}  // namespace shardsight::maker
