// A walked triangle's colour, coded against the colours around it: a repeat of a triangle beside
// it or of their mean, a repeat of a colour met lately (a picture of few colours has its stripes
// and spots in them), or else a step from that mean, green first, red and blue as steps beyond
// green's. A writer that may choose (a made level's colour lying between two steps of its depth)
// takes whichever of the steps around it codes shortest: an error below one step, which no eye
// tells on a flat shard.
#pragma once

#include "maker/link/CodingSides.hpp"
#include "maker/link/ColourDepth.hpp"

#include <array>
#include <span>
#include <vector>

namespace shardsight::maker {

class ColourCoder {
 public:
  using Value = std::array<int, 3>;  // a colour at the coder's depth
  // What a writer may code in each channel: the one value, twice, or the two it lies between,
  // the nearer first.
  using Choice = std::array<std::array<int, 2>, 3>;

  explicit ColourCoder(ColourDepth depth) : depth_(depth) {}

  // `beside`: the colours of the walked triangles beside this one; `before`: the walk's last
  // colour, or null for its first. A reader's `choice` is not looked at.
  template <class Channel>
  Value code(Channel& channel, std::span<const Value> beside, const Value* before,
             const Choice& choice);

 private:
  static constexpr int kStepClasses = 8;

  struct Models {
    std::array<Probability, 4> repeat{};  // by place among the colours beside
    Probability recent;
    NumberModel recent_place;
    SignedModel green;
    std::array<SignedModel, kStepClasses> red{}, blue{};  // by the size of the green step
  };

  // What a colour is coded against.
  struct Context {
    std::vector<Value> beside;  // the distinct colours beside it, then their mean if another
    std::vector<Value> recent;  // colours met lately and not beside it, the latest first
    Value guess;
  };

  Context context(std::span<const Value> beside, const Value* before) const;
  // Codes `given` against the context with the models of `self`, which a weigher leaves as
  // they were.
  template <class Channel, class Self>
  static Value code_value(Channel& channel, Self& self, const Context& context, const Value& given);
  void remember(const Value& value);

  ColourDepth depth_;
  Models models_;
  std::vector<Value> recent_;  // distinct, the latest first
};

}  // namespace shardsight::maker
