// The keyboard focus: its order from where the buttons are, the steps of the arrows, what shows
// it, panels that take it and give it back, the back key, lists that scroll to it and page.
#include "UiTestScene.hpp"

#include "engine/platform/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiFocus.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

Button& button_at(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                  std::vector<std::string>& pressed) {
  SceneObject& object = add_widget(parent, name, {.size_delta = size, .anchored_position = centre});
  object.add_component<UiImage>();
  Button& button = object.add_component<Button>();
  button.on_click = [&pressed, name] { pressed.push_back(name); };
  return button;
}

// One frame with `keys` tapped; the focus reads the input in its frame.
class Focus : public ::testing::Test {
 protected:
  void TearDown() override {
    input().release_keys();
    input().begin_frame();
  }

  void frame(std::initializer_list<Key> keys = {}) {
    input().begin_frame();
    for (Key key : keys) input().key_tap(key);
    ui->frames(1);
  }
  // The name of the ringed button, or "" when none shows.
  std::string ringed() const {
    const Button* b = focus->ringed();
    return b ? b->scene_object().name() : "";
  }

  std::unique_ptr<UiTestScene> ui;
  UiFocus* focus = nullptr;
  std::vector<std::string> pressed;
};

// A button at the top right, a 2 × 2 grid in the middle, and a panel that blocks input above
// them all, hidden, with a Yes and a No that is its way out.
class FocusScreen : public Focus {
 protected:
  void SetUp() override {
    input().set_window_size(UiTestScene::width, UiTestScene::height);
    ui = std::make_unique<UiTestScene>([&](SceneObject& canvas) {
      focus = &canvas.scene().create_object("Events").add_component<UiFocus>();
      button_at(canvas, "Top", {100, 330}, {80, 60}, pressed);
      button_at(canvas, "A", {-100, 150}, {150, 150}, pressed);
      button_at(canvas, "B", {100, 150}, {150, 150}, pressed);
      button_at(canvas, "C", {-100, -50}, {150, 150}, pressed);
      button_at(canvas, "D", {100, -50}, {150, 150}, pressed);
      panel = &add_widget(canvas, "Panel", stretched);
      panel->add_component<UiImage>().color = {0, 0, 0, 0.5f};
      panel->add_component<WidgetGroup>().blocks_input = true;
      button_at(*panel, "Yes", {-80, -200}, {120, 60}, pressed);
      Button& no = button_at(*panel, "No", {80, -200}, {120, 60}, pressed);
      no.cancels = true;
      no.on_click = [this] {
        pressed.push_back("No");
        panel->set_active(false);
      };
      panel->set_active(false);
    });
    frame();
  }
  // Focuses `name` by Tab from wherever the focus is.
  void tab_to(const std::string& name) {
    for (int i = 0; i < 8 && ringed() != name; ++i) frame({Key::Tab});
    ASSERT_EQ(ringed(), name);
  }

  SceneObject* panel = nullptr;
};

}  // namespace

TEST_F(FocusScreen, TabGoesInReadingOrderAndWrapsBothWays) {
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    frame({Key::Tab});
    order.push_back(ringed());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Top", "A", "B", "C", "D", "Top"}));
  frame({Key::ShiftTab});
  EXPECT_EQ(ringed(), "D");
  frame({Key::ShiftTab});
  EXPECT_EQ(ringed(), "C");
  EXPECT_TRUE(pressed.empty()) << "moving the focus presses nothing";
}

TEST_F(FocusScreen, ArrowsStepAlongRowsAndColumnsAndStopAtTheEdge) {
  struct Case {
    const char* from;
    Key key;
    const char* to;
  };
  const Case cases[] = {
      {"A", Key::Right, "B"},
      {"A", Key::Down, "C"},
      {"B", Key::Down, "D"},
      {"D", Key::Left, "C"},
      {"C", Key::Up, "A"},
      {"B", Key::Up, "Top"},
      {"Top", Key::Down, "B"},
      {"B", Key::Right, "B"},
      {"C", Key::Down, "C"},
      {"C", Key::Left, "C"},
      // Nothing straight that way: the nearest further round.
      {"A", Key::Up, "Top"},
      {"Top", Key::Left, "A"},
  };
  for (const Case& c : cases) {
    tab_to(c.from);
    frame({c.key});
    EXPECT_EQ(ringed(), c.to) << c.from << " then " << key_name(c.key);
  }
}

TEST_F(FocusScreen, TheFirstKeyOnlyShowsTheFocusAndThePointerHidesIt) {
  // Coming in by an arrow starts at the far side: up from the bottom row's left.
  frame({Key::Up});
  EXPECT_EQ(ringed(), "C");
  frame({Key::Enter});
  EXPECT_EQ(pressed, (std::vector<std::string>{"C"}));

  input().begin_frame();
  input().mouse_move(10, 10);
  input().mouse_button(true);
  ui->frames(1);
  input().begin_frame();
  input().mouse_button(false);
  ui->frames(1);
  EXPECT_EQ(ringed(), "") << "the pointer hides the focus";
  EXPECT_EQ(focus->focused()->scene_object().name(), "C") << "but keeps its place";

  // The first key shows it where it was, and neither moves nor presses.
  frame({Key::Space});
  EXPECT_EQ(ringed(), "C");
  frame({Key::Right});
  EXPECT_EQ(ringed(), "D");
  frame({Key::Space});
  EXPECT_EQ(pressed, (std::vector<std::string>{"C", "D"}));
}

TEST_F(FocusScreen, APanelTakesTheFocusAndTheBackKeyClosesItAndGivesItBack) {
  tab_to("B");
  panel->set_active(true);
  frame();
  EXPECT_EQ(ringed(), "Yes") << "its first button that is no way out";
  frame({Key::Left});
  EXPECT_EQ(ringed(), "Yes") << "the focus stays inside the panel";
  frame({Key::Right});
  EXPECT_EQ(ringed(), "No");
  frame({Key::Tab});
  EXPECT_EQ(ringed(), "Yes") << "Tab goes round the panel only";

  input().begin_frame();
  input().key_back();
  ui->frames(1);
  EXPECT_EQ(pressed, (std::vector<std::string>{"No"}));
  EXPECT_FALSE(panel->active_self());
  EXPECT_FALSE(input().back_pressed_this_frame()) << "the press is nobody else's";
  frame();
  EXPECT_EQ(ringed(), "B") << "the focus comes back to where it was";
}

TEST_F(FocusScreen, TheBackKeyWithNoWayOutOnTopIsLeftToTheGame) {
  tab_to("A");
  input().begin_frame();
  input().key_back();
  ui->frames(1);
  EXPECT_TRUE(input().back_pressed_this_frame());
  EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusScreen, ArrowsBelongToTheGameWhileItSteersButNotOverAPanel) {
  bool steering = true;
  focus->steering = [&steering] { return steering; };
  tab_to("A");
  frame({Key::Right});
  EXPECT_EQ(ringed(), "A") << "the arrows turn the level";
  frame({Key::Tab});
  EXPECT_EQ(ringed(), "B") << "Tab still moves the focus";

  panel->set_active(true);
  frame();
  frame({Key::Right});
  EXPECT_EQ(ringed(), "No") << "a panel over the level takes the arrows";
  panel->set_active(false);
  frame();
  steering = false;
  frame({Key::Left});
  EXPECT_EQ(ringed(), "A");
}

namespace {

// A list of ten buttons, one a row, in a window that shows two rows whole, under a bar that
// covers what scrolls up out of it and holds a button, as the menu's does.
class FocusList : public Focus {
 protected:
  static constexpr float kRow = 150.0f;

  void SetUp() override {
    input().set_window_size(UiTestScene::width, UiTestScene::height);
    ui = std::make_unique<UiTestScene>([&](SceneObject& canvas) {
      focus = &canvas.scene().create_object("Events").add_component<UiFocus>();
      SceneObject& window = add_widget(
          canvas, "Window", {.size_delta = {400, 2 * kRow + 20}, .anchored_position = {0, 0}});
      window.add_component<UiImage>().color = {0, 0, 0, 0};
      view = &window.add_component<ScrollView>();
      view->inertia = false;
      SceneObject& content = add_widget(window, "Content",
                                        {.anchor_min = {0, 1},
                                         .anchor_max = {1, 1},
                                         .pivot = {0.5f, 1},
                                         .size_delta = {0, 10 * kRow}});
      view->content = content.get_component<RectTransform>();
      for (int i = 0; i < 10; ++i) {
        SceneObject& row = add_widget(content, "Row " + std::to_string(i),
                                      {.anchor_min = {0.5f, 1},
                                       .anchor_max = {0.5f, 1},
                                       .pivot = {0.5f, 1},
                                       .size_delta = {300, kRow - 20},
                                       .anchored_position = {0, -i * kRow - 10}});
        row.add_component<UiImage>();
        Button& b = row.add_component<Button>();
        const std::string name = row.name();
        b.on_click = [this, name] { pressed.push_back(name); };
      }
      SceneObject& bar = add_widget(canvas, "Bar",
                                    {.anchor_min = {0, 1},
                                     .anchor_max = {1, 1},
                                     .pivot = {0.5f, 1},
                                     .size_delta = {0, 400 - (kRow + 10)}});
      bar.add_component<UiImage>();
      button_at(bar, "Above", {0, -60}, {200, 80}, pressed);
    });
    frame();
  }

  bool shown(const std::string& name) const {
    for (std::size_t i = 0; i < view->content->scene_object().child_count(); ++i) {
      const SceneObject& row = view->content->scene_object().child(i);
      if (row.name() == name) return view->shows(*row.get_component<RectTransform>());
    }
    return false;
  }

  ScrollView* view = nullptr;
};

}  // namespace

TEST_F(FocusList, ArrowsReachRowsOutOfViewAndTheListScrollsToThem) {
  frame({Key::Tab});
  EXPECT_EQ(ringed(), "Above");
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    frame({Key::Down});
    frame();  // the ring shows once the list has brought the row in
    seen.push_back(ringed());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Row 0", "Row 1", "Row 2", "Row 3", "Row 4"}));
  EXPECT_TRUE(shown("Row 4"));
  EXPECT_FALSE(shown("Row 0"));
  frame({Key::Enter});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Row 4"}));

  // Tab goes on through the list, the rows out of view too, and round to the button above it.
  for (int i = 0; i < 5; ++i) frame({Key::Tab});
  frame();
  EXPECT_EQ(ringed(), "Row 9");
  EXPECT_TRUE(shown("Row 9"));
  frame({Key::Tab});
  EXPECT_EQ(ringed(), "Above");
}

TEST_F(FocusList, PageKeysScrollTheListAndTheFocusFollowsToWhatShows) {
  frame({Key::Tab});
  frame({Key::Down});
  ASSERT_EQ(ringed(), "Row 0");
  struct Case {
    Key key;
    const char* focused;  // the first row shown whole once the list has moved
  };
  const Case cases[] = {
      {Key::PageDown, "Row 2"}, {Key::PageDown, "Row 4"}, {Key::End, "Row 8"},
      {Key::PageUp, "Row 6"},   {Key::Home, "Row 0"},
  };
  for (const Case& c : cases) {
    frame({c.key});
    frame();
    EXPECT_EQ(ringed(), c.focused) << key_name(c.key);
    EXPECT_TRUE(shown(c.focused)) << key_name(c.key);
  }
}

TEST_F(FocusList, PageKeysScrollWithoutShowingAHiddenFocus) {
  frame({Key::PageDown});
  frame();
  EXPECT_EQ(ringed(), "");
  EXPECT_FALSE(shown("Row 0"));
}
