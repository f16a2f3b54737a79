// The keyboard and gamepad way through the UI.
#include "engine/ui/UiFocus.hpp"

#include "engine/platform/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace shardsight::engine {
namespace {

// The live UiFocus objects, entered by the constructor and removed by the destructor, so that the
// static forget can reach each of them. The list is made on first use.
std::vector<UiFocus*>& foci() {
  static std::vector<UiFocus*> live;
  return live;
}

// UI units kept between a button brought into view and the list's edge: room for its ring.
constexpr float kRevealMargin = 12.0f;

struct Arrow {
  Key key;
  Vec2 direction;
};
constexpr Arrow kArrows[] = {
    {Key::Left, {-1.0f, 0.0f}},
    {Key::Right, {1.0f, 0.0f}},
    {Key::Up, {0.0f, 1.0f}},
    {Key::Down, {0.0f, -1.0f}},
};

}  // namespace

UiFocus::UiFocus() {
  foci().push_back(this);
}

UiFocus::~UiFocus() {
  std::erase(foci(), this);
}

// The focus holds plain pointers to buttons and lists, so each place that may hold the control is
// cleared here: the focus, the covered foci and the list awaiting follow_scroll. Only addresses
// are compared.
void UiFocus::forget(const Component& control) {
  for (UiFocus* focus : foci()) {
    if (focus->focused_ == &control) {
      focus->focused_ = nullptr;
      focus->seen_ = false;
    }
    std::erase_if(focus->covered_, [&control](const Button* b) { return b == &control; });
    if (focus->scrolled_ == &control) focus->scrolled_ = nullptr;
  }
}

// The order matters: the focus is first matched to what the screen now offers, then to the list
// scrolled by the previous update's page key, and only then do new keys act on it.
void UiFocus::on_update() {
  Input& in = input();
  // Only the showing ends; focused_ stays, so the next key brings the focus back on the same
  // button.
  if (in.pointer_down_this_frame() || in.wheel_delta() != 0.0f) showing_ = false;
  const Camera* camera = Camera::main();
  if (!camera) return;
  follow_screen(*camera);
  follow_scroll(*camera);
  if (in.key_pressed(Key::Back)) press_way_out(in, *camera);
  take_keys(in, *camera);
}

void UiFocus::follow_screen(const Camera& camera) {
  bool covered_now = false;
  if (focused_) {
    if (const std::optional<FocusTarget> now = focus_target(*focused_, scene(), camera)) {
      seen_ = now->seen;
      return;
    }
    // Erasing first keeps a button in the list once, at its latest place.
    std::erase(covered_, focused_);
    covered_.push_back(focused_);
    focused_ = nullptr;
    seen_ = false;
    covered_now = true;
  }
  // Searched from the latest covered back. With A, B, C covered and only B reachable, B gets the
  // focus and the list shrinks to A: B is focused again and C, covered after it, is dropped.
  for (std::size_t i = covered_.size(); i-- > 0;) {
    if (const std::optional<FocusTarget> back = focus_target(*covered_[i], scene(), camera)) {
      focused_ = covered_[i];
      seen_ = back->seen;
      covered_.resize(i);
      return;
    }
  }
  // Tried only in the update that lost the focus, and only while it was showing, so a panel opened
  // by pointer does not make a focus appear.
  if (covered_now && showing_ && input_blocked(scene())) {
    std::vector<FocusTarget> targets = focus_targets(scene(), camera);
    sort_in_reading_order(targets);
    focus_first(targets);
  }
}

void UiFocus::follow_scroll(const Camera& camera) {
  // Taken and cleared at once, so a page key is answered a single time, even where the checks
  // below return early.
  ScrollView* list = std::exchange(scrolled_, nullptr);
  if (!list || !showing_) return;
  if (focused_) {
    const std::optional<FocusTarget> now = focus_target(*focused_, scene(), camera);
    if (now && now->list == list && list->shows(*now->rect)) return;
  }
  std::vector<FocusTarget> targets = focus_targets(scene(), camera);
  sort_in_reading_order(targets);
  for (const FocusTarget& t : targets) {
    if (t.list == list && t.seen && list->shows(*t.rect)) {
      move_to(t);
      return;
    }
  }
}

// Back is consumed only when a visible way out is found; otherwise it stays for other readers. The
// loop ends with the click, since the targets were gathered before it and the click may change the
// screen.
void UiFocus::press_way_out(Input& input, const Camera& camera) {
  const std::vector<FocusTarget> targets = focus_targets(scene(), camera);
  // Drawn last, so on top, should two panels both offer one.
  for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
    if (t->seen && t->button->cancels) {
      input.consume(Key::Back);
      t->button->click();
      return;
    }
  }
}

bool UiFocus::arrows_move_focus() const {
  return !steering || !steering() || input_blocked(scene());
}

void UiFocus::take_keys(const Input& in, const Camera& camera) {
  const bool next = in.key_pressed(Key::Tab);
  const bool previous = in.key_pressed(Key::ShiftTab);
  const bool press = in.key_pressed(Key::Enter) || in.key_pressed(Key::Space);
  std::optional<Vec2> direction;
  for (const Arrow& arrow : kArrows) {
    // The first match in kArrows wins: Left and Up pressed in the same frame move left.
    if (!direction && in.key_pressed(arrow.key)) direction = arrow.direction;
  }
  std::optional<Key> page;
  for (Key key : {Key::PageUp, Key::PageDown, Key::Home, Key::End}) {
    if (!page && in.key_pressed(key)) page = key;
  }
  // Dropped before the early return below, so arrows that belong to the game neither show nor move
  // the focus.
  if (direction && !arrows_move_focus()) direction.reset();
  if (!next && !previous && !press && !direction && !page) return;

  std::vector<FocusTarget> targets = focus_targets(scene(), camera);
  if (page) scroll_list(*page, targets);
  if (!next && !previous && !press && !direction) return;
  sort_in_reading_order(targets);
  const auto current = std::find_if(targets.begin(), targets.end(),
                                    [this](const FocusTarget& t) { return t.button == focused_; });
  // Without a current target a key only places the focus: an arrow enters from its side, Shift+Tab
  // takes the last target, and Tab, Enter or Space the first, without clicking it.
  if (current == targets.end()) {
    if (direction) {
      if (const FocusTarget* entry = entering_toward(targets, *direction)) move_to(*entry);
    } else if (previous && !targets.empty()) {
      move_to(targets.back());
    } else {
      focus_first(targets);
    }
    return;
  }
  if (!showing_) {
    move_to(*current);
    return;
  }
  if (press) {
    // A focused button that is out of sight is not clicked blind: the first press brings it into
    // view, the next one clicks it.
    if (current->seen) {
      focused_->click();
    } else {
      move_to(*current);
    }
    return;
  }
  if (next || previous) {
    const auto count = static_cast<std::ptrdiff_t>(targets.size());
    // Wraps at both ends; adding count - 1 steps back without going negative. Of 5 targets, Tab
    // from 4 gives 5 % 5 = 0, and Shift+Tab from 0 gives 4 % 5 = 4.
    const std::ptrdiff_t at = (current - targets.begin() + (next ? 1 : count - 1)) % count;
    move_to(targets[static_cast<std::size_t>(at)]);
    return;
  }
  // The direction is certain to be set here, as every other key has returned above. With no target
  // that way the focus stays.
  if (const FocusTarget* step = step_toward(targets, *current, *direction)) move_to(*step);
}

void UiFocus::move_to(const FocusTarget& target) {
  focused_ = target.button;
  seen_ = target.seen;
  showing_ = true;
  // A target already shown whole leaves the list where it is, so moving between visible buttons
  // does not scroll.
  if (target.list && !target.list->shows(*target.rect)) {
    target.list->reveal(*target.rect, kRevealMargin);
  }
}

void UiFocus::focus_first(const std::vector<FocusTarget>& in_order) {
  const auto first = std::find_if(in_order.begin(), in_order.end(),
                                  [](const FocusTarget& t) { return !t.button->cancels; });
  if (first != in_order.end()) {
    move_to(*first);
  } else if (!in_order.empty()) {
    move_to(in_order.front());
  }
}

void UiFocus::scroll_list(Key key, const std::vector<FocusTarget>& targets) {
  // The list the focus is in, else the first one there is.
  const auto in_list = [this](const FocusTarget& t) { return t.list && t.button == focused_; };
  auto found = std::find_if(targets.begin(), targets.end(), in_list);
  if (found == targets.end()) {
    found = std::find_if(targets.begin(), targets.end(),
                         [](const FocusTarget& t) { return t.list != nullptr; });
  }
  if (found == targets.end()) return;
  ScrollView& list = *found->list;
  switch (key) {
    case Key::PageUp:
      list.page(-1.0f);
      break;
    case Key::PageDown:
      list.page(1.0f);
      break;
    case Key::Home:
      list.set_vertical_normalized_position(1.0f);
      break;
    default:
      // End, the only other key take_keys passes; 1 is the list's top and 0 its bottom.
      list.set_vertical_normalized_position(0.0f);
      break;
  }
  // Read by follow_scroll in the next update, which moves the focus if its button is no longer
  // shown whole.
  scrolled_ = &list;
}

}  // namespace shardsight::engine
