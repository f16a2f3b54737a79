// The traversal form. One walk serves both ways: writing, each decision is taken from the given
// level and coded; reading, it is decoded. So the two sides cannot drift apart.
#include "maker/link/TraversalForm.hpp"

#include "maker/LevelLink.hpp"
#include "maker/link/CodingSides.hpp"
#include "maker/link/ColourDepth.hpp"

#include <algorithm>
#include <bit>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace shardsight::maker {
namespace {

constexpr int kGridMax = (1 << kLinkGridBits) - 1;
// Nearby points a closing corner is looked for among: the latest neighbours of each end of the
// open edge, which bounds the work a step however many triangles share a point.
constexpr std::size_t kNeighboursLooked = 32;
// Ranks coded as such; a corner further down the list is named by its index.
constexpr int kRanks = 8;
// A new point's offset is coded in steps of its edge's length over 2^kOffsetBits; the bits
// below are as good as random.
constexpr int kOffsetBits = 3;
constexpr int kStepClasses = 8;

using Point = std::array<int, 2>;
using Colour = std::array<std::uint8_t, 3>;

int index_width(std::size_t count) {
  return count <= 1 ? 0 : static_cast<int>(std::bit_width(count - 1));
}

int bit_length(int value) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)));
}

std::uint64_t edge_key(int u, int v) {
  const auto low = static_cast<std::uint32_t>(std::min(u, v));
  const auto high = static_cast<std::uint32_t>(std::max(u, v));
  return static_cast<std::uint64_t>(high) << 32 | low;
}

int sign(long long v) {
  return (v > 0) - (v < 0);
}

// An open edge of the walk: from a to b along its triangle's winding, d the triangle's third
// corner, `from` the triangle's place in the walk.
struct Gate {
  int a, b, d, from;
};

// What the coder learns as it goes, one set of chances per kind of decision and context.
struct Models {
  std::array<Probability, 2> across{};    // by: a nearby point lies beyond the edge
  std::array<Probability, 6> existing{};  // by: how wide the best nearby point sees the edge
  std::array<Probability, kRanks> rank{};
  Probability root_existing;
  SignedModel offset_x, offset_y;
  // A made level is in walking order, wound with the walk: these start all but sure of it.
  Probability flipped{2000}, turned{2000}, turned_twice, in_order{48};
  std::array<Probability, 4> repeat{};  // by place among the likely colours
  SignedModel green;
  std::array<SignedModel, kStepClasses> red{}, blue{};  // by the size of the green step
};

template <class Channel>
class Walk {
 public:
  // `given` is the level to write; null when reading.
  Walk(Channel& channel, std::size_t count, const LinkLevel* given)
      : channel_(channel), count_(count), given_(given), used_(count, false) {
    level.triangles.resize(count);
    level.colours.resize(count);
    if constexpr (Channel::kWrites) {
      walked_point_.assign(given->points.size(), -1);
      for (std::size_t t = 0; t < count; ++t) {
        const auto& tri = given->triangles[t];
        for (int k = 0; k < 3; ++k)
          triangles_of_edge_[edge_key(tri[k], tri[(k + 1) % 3])].push_back(static_cast<int>(t));
      }
      depth_ = depth_of(*given);
    }
    depth_.bits =
        kLeastColourBits + static_cast<int>(channel_.bits(
                               static_cast<std::uint32_t>(depth_.bits - kLeastColourBits), 2));
  }

  void run() {
    while (walked_.size() < count_) {
      if (gates_.empty()) {
        add_root();
        continue;
      }
      const Gate gate = gates_.front();
      gates_.pop_front();
      if (edges_[edge_key(gate.a, gate.b)].uses >= 2) continue;
      const std::optional<int> across = triangle_across(gate);
      const std::vector<int> near = nearby(gate);
      const bool beyond = !near.empty() && far_side(gate, near[0]);
      if (!channel_.flag(models_.across[beyond], across.has_value())) continue;
      const int c = third_corner(gate, near, beyond, across ? given_corner(*across, gate) : -1);
      add_triangle({gate.b, gate.a, c}, across.value_or(0));
    }
  }

  // The level in the given order, its points in the order the walk met them.
  LinkLevel level;
  // For each triangle of the walk: its given place, its corners as walked, and whether it
  // winds against the walk.
  std::vector<int> given_place;
  std::vector<std::array<int, 3>> walked_corners;
  std::vector<bool> flipped;

 private:
  struct Edge {
    int uses = 0;
    int first = -1;  // the walk's first triangle on it
  };

  // The lowest given triangle not yet walked that has the gate's edge.
  std::optional<int> triangle_across(const Gate& gate) {
    if constexpr (Channel::kWrites) {
      const auto found =
          triangles_of_edge_.find(edge_key(given_point_[gate.a], given_point_[gate.b]));
      for (const int t : found->second)
        if (!used_[t]) return t;
    }
    return std::nullopt;
  }

  // The given point of triangle t that is not on the gate's edge.
  int given_corner(int t, const Gate& gate) const {
    for (const int p : given_->triangles[t])
      if (p != given_point_[gate.a] && p != given_point_[gate.b]) return p;
    return -1;
  }

  // How point c sees the gate's edge: the dot and the absolute cross product of its rays to the
  // edge's ends (their ratio is the cotangent of the angle).
  std::array<long long, 2> view(const Gate& gate, int c) const {
    const Point &a = level.points[gate.a], &b = level.points[gate.b], &p = level.points[c];
    const long long ax = a[0] - p[0], ay = a[1] - p[1], bx = b[0] - p[0], by = b[1] - p[1];
    const long long cross = ax * by - ay * bx;
    return {ax * bx + ay * by, cross < 0 ? -cross : cross};
  }

  bool far_side(const Gate& gate, int c) const {
    const Point &a = level.points[gate.a], &b = level.points[gate.b];
    const int side = sign(grid_area(a, b, level.points[c]));
    return side != 0 && side != sign(grid_area(a, b, level.points[gate.d]));
  }

  // Points next to the edge's ends: those beyond the edge first, the one that sees the edge
  // widest leading (where a well-shaped triangle would close), then the rest by index.
  std::vector<int> nearby(const Gate& gate) const {
    std::vector<int> near;
    for (const int end : {gate.a, gate.b}) {
      const std::vector<int>& around = neighbours_[end];
      const std::size_t from =
          around.size() > kNeighboursLooked ? around.size() - kNeighboursLooked : 0;
      for (std::size_t i = from; i < around.size(); ++i)
        if (around[i] != gate.a && around[i] != gate.b) near.push_back(around[i]);
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    const auto beyond_end =
        std::stable_partition(near.begin(), near.end(), [&](int c) { return far_side(gate, c); });
    // A wider view has a smaller cotangent: compared without dividing.
    std::stable_sort(near.begin(), beyond_end, [&](int p, int q) {
      const auto vp = view(gate, p), vq = view(gate, q);
      return vp[0] * vq[1] < vq[0] * vp[1];
    });
    return near;
  }

  int view_class(const Gate& gate, int c) const {
    const auto [dot, cross] = view(gate, c);
    if (2 * dot < -cross) return 1;
    if (dot < 0) return 2;
    if (2 * dot < cross) return 3;
    if (dot < cross) return 4;
    return 5;
  }

  int third_corner(const Gate& gate, const std::vector<int>& near, bool beyond, int given_c) {
    const int known = Channel::kWrites ? walked_point_[given_c] : -1;
    const int context = beyond ? view_class(gate, near[0]) : 0;
    if (channel_.flag(models_.existing[context], known >= 0)) {
      const int shown = std::min<int>(kRanks, static_cast<int>(near.size()));
      const int rank = static_cast<int>(std::find(near.begin(), near.end(), known) - near.begin());
      for (int i = 0; i < shown; ++i)
        if (channel_.flag(models_.rank[i], rank == i)) return near[i];
      return point_by_index(known);
    }
    // Where the edge's equilateral triangle beyond it would have its apex.
    const Point &a = level.points[gate.a], &b = level.points[gate.b];
    const long long side = -sign(grid_area(a, b, level.points[gate.d]));
    const long long normal[2] = {-(b[1] - a[1]), b[0] - a[0]};
    const int length = static_cast<int>(std::bit_width(
        static_cast<unsigned>(std::max(std::abs(b[0] - a[0]), std::abs(b[1] - a[1])))));
    const int shift = std::max(0, length - kOffsetBits);
    Point p{};
    for (int axis = 0; axis < 2; ++axis) {
      // sqrt(3) / 2 in 1024ths, rounded halves up on every device.
      const long long apex =
          (static_cast<long long>(a[axis] + b[axis]) * 1024 + side * normal[axis] * 1774 + 1024) >>
          11;
      const int guess = static_cast<int>(std::clamp<long long>(apex, 0, kGridMax));
      const int offset = Channel::kWrites ? given_->points[given_c][axis] - guess : 0;
      SignedModel& model = axis == 0 ? models_.offset_x : models_.offset_y;
      const int coarse = channel_.step(model, offset >> shift);
      const auto fine = static_cast<int>(
          channel_.bits(static_cast<std::uint32_t>(offset - coarse * (1 << shift)), shift));
      p[axis] = guess + coarse * (1 << shift) + fine;
    }
    return new_point(p, given_c);
  }

  int point_by_index(int known) {
    const auto index = static_cast<int>(
        channel_.bits(static_cast<std::uint32_t>(known), index_width(level.points.size())));
    if (static_cast<std::size_t>(index) >= level.points.size())
      throw MakerError("the link names a point it does not have");
    return index;
  }

  int new_point(const Point& p, int given_p) {
    if (p[0] < 0 || p[0] > kGridMax || p[1] < 0 || p[1] > kGridMax)
      throw MakerError("the link has a point off its grid");
    level.points.push_back(p);
    neighbours_.emplace_back();
    const int index = static_cast<int>(level.points.size() - 1);
    if constexpr (Channel::kWrites) {
      walked_point_[given_p] = index;
      given_point_.push_back(given_p);
    }
    return index;
  }

  // A triangle that no open edge reaches: a level's first, or the first of another piece.
  void add_root() {
    int t = 0;
    if constexpr (Channel::kWrites) {
      while (used_[next_root_]) ++next_root_;
      t = static_cast<int>(next_root_);
    }
    std::array<int, 3> corners{};
    for (int k = 0; k < 3; ++k) {
      const int given_p = Channel::kWrites ? given_->triangles[t][k] : -1;
      const int known = Channel::kWrites ? walked_point_[given_p] : -1;
      if (!level.points.empty() && channel_.flag(models_.root_existing, known >= 0)) {
        corners[k] = point_by_index(known);
        continue;
      }
      Point p{};
      for (int axis = 0; axis < 2; ++axis) {
        const int value = Channel::kWrites ? given_->points[given_p][axis] : 0;
        p[axis] = static_cast<int>(channel_.bits(static_cast<std::uint32_t>(value), kLinkGridBits));
      }
      corners[k] = new_point(p, given_p);
    }
    add_triangle(corners, t);
  }

  // Codes how the triangle was given (winding, first corner, place, colour) and opens its edges.
  void add_triangle(const std::array<int, 3>& walk, int t) {
    const std::array<int, 3> reversed{walk[0], walk[2], walk[1]};
    int turn = 0;
    bool flip = false;
    if constexpr (Channel::kWrites) {
      std::array<int, 3> as_given{};
      for (int k = 0; k < 3; ++k) as_given[k] = walked_point_[given_->triangles[t][k]];
      for (int r = 0; r < 3; ++r) {
        const auto turned = [&](const std::array<int, 3>& c) {
          return as_given == std::array<int, 3>{c[r], c[(r + 1) % 3], c[(r + 2) % 3]};
        };
        if (turned(walk) || turned(reversed)) {
          turn = r;
          flip = !turned(walk);
          break;
        }
      }
    }
    flip = channel_.flag(models_.flipped, flip);
    if (channel_.flag(models_.turned, turn != 0))
      turn = channel_.flag(models_.turned_twice, turn == 2) ? 2 : 1;
    else
      turn = 0;
    const std::array<int, 3>& wound = flip ? reversed : walk;
    const std::array<int, 3> as_given{wound[turn], wound[(turn + 1) % 3], wound[(turn + 2) % 3]};

    const int previous = given_place.empty() ? -1 : given_place.back();
    if (channel_.flag(models_.in_order, t == previous + 1))
      t = previous + 1;
    else
      t = static_cast<int>(channel_.bits(static_cast<std::uint32_t>(t), index_width(count_)));
    if (static_cast<std::size_t>(t) >= count_ || used_[t])
      throw MakerError("the link gives a triangle's place twice");
    used_[t] = true;

    std::vector<int> beside;
    for (int k = 0; k < 3; ++k) {
      const auto found = edges_.find(edge_key(walk[k], walk[(k + 1) % 3]));
      if (found != edges_.end() && found->second.uses > 0) beside.push_back(found->second.first);
    }
    const Colour colour = code_colour(beside, t);
    if (grid_area(level.points[as_given[0]], level.points[as_given[1]],
                  level.points[as_given[2]]) == 0)
      throw MakerError("the link's triangle " + std::to_string(t + 1) + " has no area");
    level.triangles[t] = as_given;
    level.colours[t] = colour;
    given_place.push_back(t);
    walked_corners.push_back(walk);
    flipped.push_back(flip);
    walked_.push_back(colour);

    const int place = static_cast<int>(walked_.size() - 1);
    for (int k = 0; k < 3; ++k) {
      const int u = walk[k], v = walk[(k + 1) % 3];
      Edge& edge = edges_[edge_key(u, v)];
      if (edge.uses++ == 0) {
        edge.first = place;
        neighbours_[u].push_back(v);
        neighbours_[v].push_back(u);
      }
    }
    // The edge it was reached across is closed already.
    for (int k = 0; k < 3; ++k)
      gates_.push_back({walk[k], walk[(k + 1) % 3], walk[(k + 2) % 3], place});
  }

  // Against the mean of the walked triangles beside it (or the triangle before it, for a first
  // one), green first, red and blue as steps beyond green's.
  Colour code_colour(const std::vector<int>& beside, int t) {
    using Value = std::array<int, 3>;
    const auto narrowed = [&](const Colour& c) {
      return Value{depth_.narrow(c[0]), depth_.narrow(c[1]), depth_.narrow(c[2])};
    };
    const auto widened = [&](const Value& v) {
      Colour colour{};
      for (int ch = 0; ch < 3; ++ch) colour[ch] = depth_.widen(v[ch] & (depth_.levels() - 1));
      return colour;
    };
    // The colours beside it, each a likely repeat (a flat region goes on), then their mean.
    std::vector<Value> likely;
    for (const int i : beside)
      if (std::find(likely.begin(), likely.end(), narrowed(walked_[i])) == likely.end())
        likely.push_back(narrowed(walked_[i]));
    Value guess{depth_.levels() / 2, depth_.levels() / 2, depth_.levels() / 2};
    if (!beside.empty()) {
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (const int i : beside) sum += narrowed(walked_[i])[ch];
        const int n = static_cast<int>(beside.size());
        guess[ch] = (sum + n / 2) / n;
      }
    } else if (!walked_.empty()) {
      guess = narrowed(walked_.back());
    }
    if (std::find(likely.begin(), likely.end(), guess) == likely.end()) likely.push_back(guess);
    const Value given = Channel::kWrites ? narrowed(given_->colours[t]) : Value{};
    for (std::size_t k = 0; k < likely.size(); ++k)
      if (channel_.flag(models_.repeat[k], given == likely[k])) return widened(likely[k]);
    const int green = channel_.step(models_.green, depth_.wrapped(given[1] - guess[1]));
    const int size = std::min(kStepClasses - 1, bit_length(green));
    guess[1] += green;
    guess[0] +=
        green + channel_.step(models_.red[size], depth_.wrapped(given[0] - guess[0] - green));
    guess[2] +=
        green + channel_.step(models_.blue[size], depth_.wrapped(given[2] - guess[2] - green));
    return widened(guess);
  }

  Channel& channel_;
  std::size_t count_;
  const LinkLevel* given_;
  std::vector<bool> used_;  // given places taken
  ColourDepth depth_;
  Models models_;
  std::deque<Gate> gates_;
  std::vector<Colour> walked_;  // each walked triangle's colour
  std::vector<std::vector<int>> neighbours_;
  std::unordered_map<std::uint64_t, Edge> edges_;
  // Writing only: the given level's edges, and its points against the walk's.
  std::unordered_map<std::uint64_t, std::vector<int>> triangles_of_edge_;
  std::vector<int> walked_point_, given_point_;
  std::size_t next_root_ = 0;
};

}  // namespace

std::vector<std::uint8_t> traversal_body(const LinkLevel& level) {
  RangeEncoder out;
  Writer writer(out);
  Walk<Writer> walk(writer, level.triangles.size(), &level);
  walk.run();
  std::vector<std::uint8_t> body{static_cast<std::uint8_t>(level.triangles.size()),
                                 static_cast<std::uint8_t>(level.triangles.size() >> 8)};
  const std::vector<std::uint8_t> coded = out.finish();
  body.insert(body.end(), coded.begin(), coded.end());
  return body;
}

LinkLevel read_traversal_body(std::span<const std::uint8_t> body) {
  if (body.size() < 2) throw MakerError("the link is cut short");
  const std::size_t count = body[0] | static_cast<std::size_t>(body[1]) << 8;
  if (count == 0 || count > kMaxLinkTriangles)
    throw MakerError("the link's counts are out of range (" + std::to_string(count) +
                     " triangles)");
  // The writer leaves out the zero bytes at the end, so that each level has one link.
  if (body.size() > 2 && body.back() == 0)
    throw MakerError("the link has more bytes than its level");
  RangeDecoder in(body.subspan(2));
  Reader reader(in);
  Walk<Reader> walk(reader, count, nullptr);
  walk.run();
  if (!in.finished()) throw MakerError("the link has more bytes than its level");
  return std::move(walk.level);
}

LinkLevel in_walking_order(const LinkLevel& level) {
  RangeEncoder out;
  Writer writer(out);
  Walk<Writer> walk(writer, level.triangles.size(), &level);
  walk.run();
  LinkLevel ordered;
  ordered.points = walk.level.points;
  for (std::size_t i = 0; i < walk.given_place.size(); ++i) {
    const auto& w = walk.walked_corners[i];
    ordered.triangles.push_back(walk.flipped[i] ? std::array<int, 3>{w[0], w[2], w[1]} : w);
    ordered.colours.push_back(level.colours[walk.given_place[i]]);
  }
  return ordered;
}

}  // namespace shardsight::maker
