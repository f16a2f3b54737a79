// The traversal form. One walk serves both ways: writing, each decision is taken from the given
// level and coded; reading, it is decoded. So the two sides cannot drift apart.
#include "maker/link/TraversalForm.hpp"

#include "maker/LevelLink.hpp"
#include "maker/link/CodingSides.hpp"
#include "maker/link/ColourCoder.hpp"
#include "maker/link/ColourDepth.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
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
// A new point's offset is coded along its edge in steps of the edge's length over 2^kAlongBits,
// and across it in steps of the height it was looked for at over 2^kAcrossBits: the bits below
// are as good as random.
constexpr int kAlongBits = 3;
constexpr int kAcrossBits = 2;
// The height at which a new point is looked for, in 1/2^kHeightFraction grid steps: it follows
// each new triangle's by 1/2^kHeightRate of the way, rising at most to twice itself at a time,
// and starts at 1/kFirstHeights of the grid.
constexpr int kHeightFraction = 4;
constexpr int kHeightRate = 3;
constexpr int kFirstHeights = 12;
// The coarsest grid a level's points may lie on: every 2^kMostGridShift-th step of the link's.
constexpr int kMostGridShift = 3;

using Point = std::array<int, 2>;
using Colour = std::array<std::uint8_t, 3>;
using Value = ColourCoder::Value;

int index_width(std::size_t count) {
  return count <= 1 ? 0 : static_cast<int>(std::bit_width(count - 1));
}

std::uint64_t edge_key(int u, int v) {
  const auto low = static_cast<std::uint32_t>(std::min(u, v));
  const auto high = static_cast<std::uint32_t>(std::max(u, v));
  return static_cast<std::uint64_t>(high) << 32 | low;
}

int sign(long long v) {
  return (v > 0) - (v < 0);
}

// Rounded to the nearest, halves up, on every device alike.
long long divide_rounded(long long numerator, long long denominator) {
  const long long n = 2 * numerator + denominator, d = 2 * denominator;
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

long long square_root(long long n) {
  auto root = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root;
}

// The most trailing zero bits (up to kMostGridShift) that every coordinate has.
int grid_shift_of(const LinkLevel& level) {
  int all = 0;
  for (const Point& p : level.points) all |= p[0] | p[1];
  const int zeros = all == 0 ? kMostGridShift : std::countr_zero(static_cast<unsigned>(all));
  return std::min(zeros, kMostGridShift);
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
  std::array<SignedModel, 2> root_offset{};  // from the root's corner before, by axis
  SignedModel offset_along, offset_across;   // a new point's, from where it was looked for
  // A made level is in walking order, wound with the walk: these start all but sure of it.
  Probability flipped{2000}, turned{2000}, turned_twice, in_order{48};
};

// What the header tells before the walk: the colours' depth and the points' grid.
struct Header {
  ColourDepth depth;
  int grid_shift = 0;
};

template <class Channel>
Header code_header(Channel& channel, const LinkLevel* given, bool choose_colours) {
  Header header;
  if constexpr (Channel::kWrites) {
    header.depth = choose_colours ? ColourDepth{kMadeColourBits} : depth_of(*given);
    header.grid_shift = grid_shift_of(*given);
  }
  header.depth.bits =
      kLeastColourBits + static_cast<int>(channel.bits(
                             static_cast<std::uint32_t>(header.depth.bits - kLeastColourBits), 2));
  header.grid_shift =
      static_cast<int>(channel.bits(static_cast<std::uint32_t>(header.grid_shift), 2));
  return header;
}

template <class Channel>
class Walk {
 public:
  // `given` is the level to write; null when reading. Writing with `choose_colours`, each
  // colour may become either made colour next to its own.
  Walk(Channel& channel, std::size_t count, const LinkLevel* given, bool choose_colours = false)
      : channel_(channel),
        count_(count),
        given_(given),
        used_(count, false),
        header_(code_header(channel, given, choose_colours)),
        grid_max_(kGridMax >> header_.grid_shift),
        height_(static_cast<long long>((grid_max_ + 1) / kFirstHeights) << kHeightFraction),
        colours_(header_.depth),
        choose_colours_(choose_colours) {
    level.triangles.resize(count);
    level.colours.resize(count);
    if constexpr (Channel::kWrites) {
      walked_point_.assign(given->points.size(), -1);
      for (const Point& p : given->points)
        given_points_.push_back({p[0] >> header_.grid_shift, p[1] >> header_.grid_shift});
      for (std::size_t t = 0; t < count; ++t) {
        const auto& tri = given->triangles[t];
        for (int k = 0; k < 3; ++k)
          triangles_of_edge_[edge_key(tri[k], tri[(k + 1) % 3])].push_back(static_cast<int>(t));
      }
    }
  }

  // Walks the whole level; then `level` holds it on the link's grid.
  void run() {
    walk();
    for (Point& p : level.points)
      for (int& coordinate : p) coordinate <<= header_.grid_shift;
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

  void walk() {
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
    // Beyond the edge, at the height of the walk's latest new triangles: a made level's points
    // lie about evenly spread, so that a new triangle's height follows its neighbours' more
    // than its edge's length.
    const Point a = level.points[gate.a], b = level.points[gate.b];
    const long long e[2] = {b[0] - a[0], b[1] - a[1]};
    const long long length = std::max(1LL, square_root(e[0] * e[0] + e[1] * e[1]));
    const long long side = -sign(grid_area(a, b, level.points[gate.d]));
    const long long height = std::min(height_ >> kHeightFraction, length * 887 >> 10);
    const long long normal[2] = {-e[1] * side, e[0] * side};
    long long guess[2];
    for (int axis = 0; axis < 2; ++axis)
      guess[axis] = std::clamp<long long>(
          divide_rounded((a[axis] + b[axis]) * length + 2 * normal[axis] * height, 2 * length), 0,
          grid_max_);
    // Along the edge's longer axis first; then across, from the line through the guess that
    // runs with the edge, outwards positive.
    const int major = std::abs(e[0]) >= std::abs(e[1]) ? 0 : 1, minor = 1 - major;
    const long long run = e[major] < 0 ? -e[major] : e[major];
    const long long rise = e[major] < 0 ? -e[minor] : e[minor];
    const int outward = normal[minor] > 0 ? 1 : -1;
    const Point* given_p = Channel::kWrites ? &given_points_[given_c] : nullptr;
    long long p[2];
    const long long along =
        code_offset(models_.offset_along, given_p ? (*given_p)[major] - guess[major] : 0,
                    std::max(std::abs(e[0]), std::abs(e[1])), kAlongBits);
    p[major] = guess[major] + along;
    const long long line = guess[minor] + divide_rounded(along * rise, run);
    p[minor] = line + outward * code_offset(models_.offset_across,
                                            given_p ? outward * ((*given_p)[minor] - line) : 0,
                                            height, kAcrossBits);
    const int index = new_point(p, given_c);
    const long long new_height = std::abs(grid_area(a, b, level.points[index])) / length;
    height_ += (std::min(new_height << kHeightFraction, 2 * height_) - height_) >> kHeightRate;
    return index;
  }

  // An offset on the scale of `size`: in steps of size over 2^kept, adaptive, then the bits below
  // them, even.
  long long code_offset(SignedModel& model, long long offset, long long size, int kept) {
    const int shift =
        std::max(0, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(size))) - kept);
    const long long coarse = channel_.step(model, static_cast<int>(offset >> shift));
    const auto fine = static_cast<long long>(
        channel_.bits(static_cast<std::uint32_t>(offset - coarse * (1LL << shift)), shift));
    return coarse * (1LL << shift) + fine;
  }

  int point_by_index(int known) {
    const auto index = static_cast<int>(
        channel_.bits(static_cast<std::uint32_t>(known), index_width(level.points.size())));
    if (static_cast<std::size_t>(index) >= level.points.size())
      throw MakerError("the link names a point it does not have");
    return index;
  }

  int new_point(const long long (&p)[2], int given_p) {
    if (p[0] < 0 || p[0] > grid_max_ || p[1] < 0 || p[1] > grid_max_)
      throw MakerError("the link has a point off its grid");
    level.points.push_back({static_cast<int>(p[0]), static_cast<int>(p[1])});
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
      // The first new corner on the grid; the next from the corner before, as a piece is small.
      long long p[2];
      for (int axis = 0; axis < 2; ++axis) {
        const int value = Channel::kWrites ? given_points_[given_p][axis] : 0;
        if (k == 0)
          p[axis] =
              channel_.bits(static_cast<std::uint32_t>(value), kLinkGridBits - header_.grid_shift);
        else
          p[axis] =
              level.points[corners[k - 1]][axis] +
              channel_.step(models_.root_offset[axis], value - level.points[corners[k - 1]][axis]);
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

    std::vector<Value> beside;
    for (int k = 0; k < 3; ++k) {
      const auto found = edges_.find(edge_key(walk[k], walk[(k + 1) % 3]));
      if (found != edges_.end() && found->second.uses > 0)
        beside.push_back(walked_[found->second.first]);
    }
    const Value value =
        colours_.code(channel_, beside, walked_.empty() ? nullptr : &walked_.back(), choice(t));
    const Colour colour{header_.depth.widen(value[0]), header_.depth.widen(value[1]),
                        header_.depth.widen(value[2])};
    if (grid_area(level.points[as_given[0]], level.points[as_given[1]],
                  level.points[as_given[2]]) == 0)
      throw MakerError("the link's triangle " + std::to_string(t + 1) + " has no area");
    level.triangles[t] = as_given;
    level.colours[t] = colour;
    given_place.push_back(t);
    walked_corners.push_back(walk);
    flipped.push_back(flip);
    walked_.push_back(value);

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

  // What the given triangle's colour may be coded as: itself, or either made colour next to it.
  ColourCoder::Choice choice(int t) const {
    ColourCoder::Choice choice{};
    if constexpr (Channel::kWrites)
      for (int ch = 0; ch < 3; ++ch) {
        const std::uint8_t byte = given_->colours[t][ch];
        const int own = header_.depth.narrow(byte);
        choice[ch] = choose_colours_ ? header_.depth.around(byte) : std::array<int, 2>{own, own};
        if (std::abs(header_.depth.widen(choice[ch][1]) - byte) <
            std::abs(header_.depth.widen(choice[ch][0]) - byte))
          std::swap(choice[ch][0], choice[ch][1]);
      }
    return choice;
  }

  Channel& channel_;
  std::size_t count_;
  const LinkLevel* given_;
  std::vector<bool> used_;  // given places taken
  Header header_;
  int grid_max_;      // the largest coordinate on the level's grid
  long long height_;  // where a new point is looked for, in 1/2^kHeightFraction steps
  ColourCoder colours_;
  bool choose_colours_;
  Models models_;
  std::deque<Gate> gates_;
  std::vector<Value> walked_;  // each walked triangle's colour
  std::vector<std::vector<int>> neighbours_;
  std::unordered_map<std::uint64_t, Edge> edges_;
  // Writing only: the given level's edges, its points on the level's grid, and its points
  // against the walk's.
  std::unordered_map<std::uint64_t, std::vector<int>> triangles_of_edge_;
  std::vector<Point> given_points_;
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

LinkLevel in_walking_order(const LinkLevel& level, bool choose_colours) {
  RangeEncoder out;
  Writer writer(out);
  Walk<Writer> walk(writer, level.triangles.size(), &level, choose_colours);
  walk.run();
  LinkLevel ordered;
  ordered.points = walk.level.points;
  for (std::size_t i = 0; i < walk.given_place.size(); ++i) {
    const auto& w = walk.walked_corners[i];
    ordered.triangles.push_back(walk.flipped[i] ? std::array<int, 3>{w[0], w[2], w[1]} : w);
    ordered.colours.push_back(walk.level.colours[walk.given_place[i]]);
  }
  return ordered;
}

}  // namespace shardsight::maker
