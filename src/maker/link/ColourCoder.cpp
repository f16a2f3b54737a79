// The colour coder: the context a colour is coded in, the coding itself, and the writer's choice.
#include "maker/link/ColourCoder.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace shardsight::maker {
namespace {

// Colours met lately that a repeat may name: enough for the few colours of a drawing, few
// enough that a photo, whose colours seldom come again, pays little for looking.
constexpr std::size_t kRecentColours = 32;

int bit_length(int value) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)));
}

}  // namespace

ColourCoder::Context ColourCoder::context(std::span<const Value> beside,
                                          const Value* before) const {
  Context c;
  for (const Value& v : beside)
    if (std::find(c.beside.begin(), c.beside.end(), v) == c.beside.end()) c.beside.push_back(v);
  c.guess = {depth_.levels() / 2, depth_.levels() / 2, depth_.levels() / 2};
  if (!beside.empty()) {
    const int n = static_cast<int>(beside.size());
    for (int ch = 0; ch < 3; ++ch) {
      int sum = 0;
      for (const Value& v : beside) sum += v[ch];
      c.guess[ch] = (sum + n / 2) / n;
    }
  } else if (before) {
    c.guess = *before;
  }
  if (std::find(c.beside.begin(), c.beside.end(), c.guess) == c.beside.end())
    c.beside.push_back(c.guess);
  for (const Value& v : recent_) {
    if (c.recent.size() == kRecentColours) break;
    if (std::find(c.beside.begin(), c.beside.end(), v) == c.beside.end()) c.recent.push_back(v);
  }
  return c;
}

template <class Channel, class Self>
ColourCoder::Value ColourCoder::code_value(Channel& channel, Self& self, const Context& context,
                                           const Value& given) {
  auto& m = self.models_;
  for (std::size_t k = 0; k < context.beside.size(); ++k)
    if (channel.flag(m.repeat[k], given == context.beside[k])) return context.beside[k];
  if (!context.recent.empty()) {
    const auto found = std::find(context.recent.begin(), context.recent.end(), given);
    if (channel.flag(m.recent, found != context.recent.end())) {
      const auto place = channel.number(m.recent_place,
                                        static_cast<std::uint32_t>(found - context.recent.begin()));
      if (place >= context.recent.size())
        throw MakerError("the link names a colour it has not met");
      return context.recent[place];
    }
  }
  const ColourDepth depth = self.depth_;
  Value value = context.guess;
  const int green = channel.step(m.green, depth.wrapped(given[1] - value[1]));
  const int size = std::min(kStepClasses - 1, bit_length(green));
  value[1] += green;
  value[0] += green + channel.step(m.red[size], depth.wrapped(given[0] - value[0] - green));
  value[2] += green + channel.step(m.blue[size], depth.wrapped(given[2] - value[2] - green));
  for (int& channel_value : value) channel_value &= depth.levels() - 1;
  return value;
}

template <class Channel>
ColourCoder::Value ColourCoder::code(Channel& channel, std::span<const Value> beside,
                                     const Value* before, const Choice& choice) {
  const Context c = context(beside, before);
  Value given{choice[0][0], choice[1][0], choice[2][0]};
  if constexpr (Channel::kWrites) {
    // The cheapest of the values the channels may take, the nearer ones where they tie.
    const bool free = choice[0][0] != choice[0][1] || choice[1][0] != choice[1][1] ||
                      choice[2][0] != choice[2][1];
    int least = -1;
    for (int pick = 0; free && pick < 8; ++pick) {
      Value v{};
      bool again = false;  // a channel with one value takes it once
      for (int ch = 0; ch < 3; ++ch) {
        const int side = pick >> ch & 1;
        v[ch] = choice[ch][side];
        again |= side == 1 && choice[ch][1] == choice[ch][0];
      }
      if (again) continue;
      Weigher weigher;
      code_value(weigher, std::as_const(*this), c, v);
      if (least < 0 || weigher.cost < least) least = weigher.cost, given = v;
    }
  }
  const Value value = code_value(channel, *this, c, given);
  remember(value);
  return value;
}

void ColourCoder::remember(const Value& value) {
  const auto found = std::find(recent_.begin(), recent_.end(), value);
  if (found != recent_.end()) recent_.erase(found);
  recent_.insert(recent_.begin(), value);
  // The colours beside a triangle are left out of its list: keep enough for a full one.
  if (recent_.size() > kRecentColours + 4) recent_.pop_back();
}

template ColourCoder::Value ColourCoder::code(Writer&, std::span<const Value>, const Value*,
                                              const Choice&);
template ColourCoder::Value ColourCoder::code(Reader&, std::span<const Value>, const Value*,
                                              const Choice&);

}  // namespace shardsight::maker
