// Only frames that would draw something new reach the back end: a repeated frame does not,
// whatever in it changes does, and a frame asked to be kept always does.
#include "engine/render/ChangedFrameFilter.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/Texture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace shardsight::engine;

namespace {

// Two draws of one triangle each, the second with a texture.
struct Picture {
  int width = 100;
  Color clear{0, 0, 0, 1};
  Mat4 view_projection{1.0f};
  std::vector<Vertex> first{
      {{0, 0, 0}, Color{1}, {0, 0}}, {{1, 0, 0}, Color{1}, {1, 0}}, {{0, 1, 0}, Color{1}, {0, 1}}};
  // A copy, not a reference: moving a vertex of the first triangle leaves the second alone. It has
  // to be declared after first, because members are initialised in order of declaration.
  std::vector<Vertex> second = first;
  DrawState state{};
  Texture texture{Image(2, 2), "t"};

  void draw(Renderer& renderer) {
    renderer.begin_frame(width, 200, clear);
    renderer.draw(view_projection, state, first);
    // This draw builds its own state with only the texture set, so changes to the picture's state
    // reach the filter through the first draw alone.
    renderer.draw(view_projection, {.texture = &texture}, second);
    renderer.end_frame();
  }
};

class Filter : public ::testing::Test {
 protected:
  Filter() {
    auto counting = std::make_unique<NullRenderer>();
    // Taken before the move: the filter then owns the renderer, and this pointer only watches it.
    back_end = counting.get();
    filter.emplace(std::move(counting));
  }
  // Draws the picture; whether it reached the back end.
  bool passes() {
    // A frame that passes must raise the back end's count, so the filter's own answer is checked
    // against what was really drawn. This works even with the second triangle removed, as the
    // first still adds its three vertices.
    const std::size_t before = back_end->vertices_drawn();
    picture.draw(*filter);
    EXPECT_EQ(filter->passed(), back_end->vertices_drawn() > before);
    return filter->passed();
  }

  Picture picture;
  NullRenderer* back_end = nullptr;
  std::optional<ChangedFrameFilter> filter;
};

}  // namespace

TEST_F(Filter, ARepeatedFrameStaysBackAndAnyChangeInItPasses) {
  struct Case {
    const char* what;
    std::function<void(Picture&)> change;
  };
  // The picture is never reset, so the changes pile up and each must differ from what the ones
  // before it left. Clearing the second triangle comes last because an earlier case writes to its
  // third vertex. The new texture image is built just like the old one, so the replacing itself
  // has to count as a change.
  const Case cases[] = {
      {"a vertex moved", [](Picture& p) { p.first[1].position.x += 0.001f; }},
      {"a vertex's colour", [](Picture& p) { p.second[2].color.a = 0.5f; }},
      {"the camera", [](Picture& p) { p.view_projection[3][0] = 0.1f; }},
      {"a draw's colour", [](Picture& p) { p.state.color = Color{0.5f}; }},
      {"its shading", [](Picture& p) { p.state.shading = Shading::AdditiveColor; }},
      {"the depth test", [](Picture& p) { p.state.depth_test = true; }},
      {"the texture's pixels", [](Picture& p) { p.texture.replace(Image(2, 2)); }},
      {"the screen's size", [](Picture& p) { p.width = 120; }},
      {"the clear colour", [](Picture& p) { p.clear = Color{1}; }},
      {"a triangle less", [](Picture& p) { p.second.clear(); }},
  };
  EXPECT_TRUE(passes()) << "the first frame";
  EXPECT_FALSE(passes()) << "the same again";
  for (const Case& c : cases) {
    c.change(picture);
    EXPECT_TRUE(passes()) << c.what;
    EXPECT_FALSE(passes()) << c.what << ", repeated";
  }
}

TEST_F(Filter, AKeptFrameAndTheFirstOnANewBackEndAlwaysPass) {
  // Uses up the first frame, which passes anyway, so that later frames are repeats and pass only
  // for the reason under test.
  passes();
  filter->keep_next_frame();
  EXPECT_TRUE(passes()) << "kept";
  EXPECT_FALSE(passes()) << "the keeping is for one frame";
  filter->pass_next_frame();
  EXPECT_TRUE(passes()) << "the screen lost what it showed";
  auto fresh = std::make_unique<NullRenderer>();
  // The old renderer belonged to the filter, so the watching pointer must move to the new one
  // before passes() reads its count again.
  back_end = fresh.get();
  filter->replace_back_end(std::move(fresh));
  EXPECT_TRUE(passes()) << "a new back end";
  EXPECT_EQ(filter->draw_calls(), 2);
}
