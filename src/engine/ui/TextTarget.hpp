// The text of a label, as components that fill labels (localisation, themes) see it.
#pragma once

#include <string>

namespace shardsight::engine {

// Implemented by the text widget, so that a component next to a label can find it with
// get_component<TextTarget>() without depending on the widget itself.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual void set_text(std::string text) = 0;
  virtual const std::string& text() const = 0;
};

}  // namespace shardsight::engine
