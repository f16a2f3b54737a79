// Layers of which only the top one shows: a panel opened over another hides it until it closes.
#include "UiTestScene.hpp"

#include "engine/ui/LayerStack.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

TEST(LayerStack, OnlyTheTopShownLayerIsDrawn) {
  std::vector<WidgetGroup*> layers;
  UiTestScene ui([&](SceneObject& canvas) {
    auto& stack = canvas.add_component<LayerStack>();
    for (const char* name : {"settings", "rating", "quit"}) {
      SceneObject& layer = add_widget(canvas, name, stretched);
      layers.push_back(&layer.add_component<WidgetGroup>());
      layer.set_active(false);
    }
    stack.layers = layers;
  });
  auto shown = [&](std::vector<bool> active) {
    for (std::size_t i = 0; i < layers.size(); ++i) layers[i]->scene_object().set_active(active[i]);
    ui.frames(1);
    std::vector<float> alphas;
    for (const WidgetGroup* layer : layers) alphas.push_back(layer->alpha);
    return alphas;
  };
  EXPECT_EQ(shown({true, false, false}), (std::vector<float>{1, 1, 1}));
  // The quit question over the settings: the settings undrawn beneath it.
  EXPECT_EQ(shown({true, false, true}), (std::vector<float>{0, 1, 1}));
  EXPECT_EQ(shown({true, true, true}), (std::vector<float>{0, 0, 1}));
  // Closed again, the settings come back as they were.
  EXPECT_EQ(shown({true, false, false}), (std::vector<float>{1, 1, 1}));

  // A panel opened after the stack's update, by a routine, is due in the next frame; the frame
  // loop rests only once it is drawn.
  LayerStack& stack = *ui.canvas_object->get_component<LayerStack>();
  EXPECT_TRUE(std::isinf(stack.next_change()));
  layers[2]->scene_object().set_active(true);
  EXPECT_EQ(stack.next_change(), 0.0f);
  ui.frames(1);
  EXPECT_TRUE(std::isinf(stack.next_change()));
}
