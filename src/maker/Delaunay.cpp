// Bowyer-Watson insertion. The cavity of a new point grows from the triangle that holds it
// across neighbours only, and shrinks until the point sees every cavity edge, so rounding in
// the circle test can never leave overlapping triangles.
#include "maker/Delaunay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace shardsight::maker {
namespace {

// The far points take indices 0 to 2 in p_, so an index of 3 or more is an inserted point.
constexpr int kFarPoints = 3;

}  // namespace

DelaunayMesh::DelaunayMesh(Vec2 lo, Vec2 hi) {
  const Vec2 mid = (lo + hi) * 0.5;
  // The far triangle is much larger than the box: one of 100 by 50 gets a size of 6400. The floor
  // of 1.0 keeps the triangle from collapsing when the box has no extent.
  const double size = std::max({hi.x - lo.x, hi.y - lo.y, 1.0}) * 64;
  p_ = {{mid.x - size, mid.y - size}, {mid.x + size, mid.y - size}, {mid.x, mid.y + size}};
  add_face(0, 1, 2);
}

void DelaunayMesh::circumscribe(Face& f) const {
  const Vec2 pa = p_[f.v[0]], pb = p_[f.v[1]], pc = p_[f.v[2]];
  const double d = 2 * orient(pa, pb, pc);
  const double la = length_squared(pa), lb = length_squared(pb), lc = length_squared(pc);
  // Three corners in a line have no circle. An infinite radius makes in_circle true for any finite
  // point, so an insertion whose cavity reaches such a face takes it in.
  if (d != 0) {
    f.centre = {(la * (pb.y - pc.y) + lb * (pc.y - pa.y) + lc * (pa.y - pb.y)) / d,
                (la * (pc.x - pb.x) + lb * (pa.x - pc.x) + lc * (pb.x - pa.x)) / d};
    f.radius2 = length_squared(pa - f.centre);
  } else {
    f.centre = {};
    f.radius2 = INFINITY;
  }
}

int DelaunayMesh::add_face(int a, int b, int c) {
  Face f{{a, b, c}, {-1, -1, -1}, {}, 0, true};
  circumscribe(f);
  faces_.push_back(f);
  return static_cast<int>(faces_.size()) - 1;
}

bool DelaunayMesh::in_circle(int face, Vec2 q) const {
  const Face& f = faces_[face];
  // Strictly less: a point exactly on the circle leaves the face alone, so four corners on one
  // circle keep the diagonal they have.
  return length_squared(q - f.centre) < f.radius2;
}

bool DelaunayMesh::inner(int face) const {
  const Face& f = faces_[face];
  return f.alive && f.v[0] >= kFarPoints && f.v[1] >= kFarPoints && f.v[2] >= kFarPoints;
}

int DelaunayMesh::locate(Vec2 q) const {
  // A plain search from the oldest face on, dead ones skipped; a point on a shared edge goes to
  // the lower number. Passing a known holder to insert saves this walk.
  for (size_t i = 0; i < faces_.size(); ++i) {
    const Face& f = faces_[i];
    if (!f.alive) continue;
    if (orient(p_[f.v[0]], p_[f.v[1]], q) >= 0 && orient(p_[f.v[1]], p_[f.v[2]], q) >= 0 &&
        orient(p_[f.v[2]], p_[f.v[0]], q) >= 0)
      return static_cast<int>(i);
  }
  return -1;
}

int DelaunayMesh::insert(Vec2 p, int holder) {
  // Emptied before the search, so after a failed insertion removed() and made() are empty and do
  // not repeat the change before it.
  removed_.clear();
  made_.clear();
  const int start = holder >= 0 ? holder : locate(p);
  if (start < 0) return -1;
  p_.push_back(p);
  const int point = static_cast<int>(p_.size()) - 1;
  insert_into(point, start);
  return point;
}

void DelaunayMesh::insert_into(int point, int start) {
  const Vec2 q = p_[point];
  std::vector<int> cavity{start};
  // 0 is outside the cavity, 1 inside, and 2 a face just dropped, while the cavity is regrown.
  std::vector<std::uint8_t> mark(faces_.size(), 0);
  mark[start] = 1;
  for (size_t i = 0; i < cavity.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      const int other = faces_[cavity[i]].n[k];
      if (other < 0 || mark[other] || !in_circle(other, q)) continue;
      mark[other] = 1;
      cavity.push_back(other);
    }
  }
  struct Edge {
    int a, b, outside, owner;
  };
  std::vector<Edge> rim;
  // Each further pass has lost at least the blocked face and the start is never dropped, so the
  // loop ends, at the latest with the start alone.
  for (;;) {
    rim.clear();
    int blocked = -1;
    for (int face : cavity) {
      const Face& f = faces_[face];
      for (int k = 0; k < 3; ++k) {
        const int other = f.n[k];
        if (other >= 0 && mark[other]) continue;
        const int a = f.v[(k + 1) % 3], b = f.v[(k + 2) % 3];
        // A point on or behind a rim edge would make a flat or reversed triangle with it. The
        // start is exempt because it holds the point, which may lie right on one of its edges.
        if (orient(p_[a], p_[b], q) <= 0 && face != start) blocked = face;
        rim.push_back({a, b, other, face});
      }
    }
    if (blocked < 0) break;
    // Drop the face, then whatever hung on to the start only through it.
    for (int face : cavity) mark[face] = 0;
    // The 2 keeps the regrowth from taking the face back. It has to return to 0 afterwards, or the
    // next pass would treat the face as inside and leave out the rim edge beside it.
    mark[blocked] = 2;
    std::vector<int> kept{start};
    mark[start] = 1;
    for (size_t i = 0; i < kept.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        const int other = faces_[kept[i]].n[k];
        if (other < 0 || mark[other] != 0 ||
            std::find(cavity.begin(), cavity.end(), other) == cavity.end())
          continue;
        mark[other] = 1;
        kept.push_back(other);
      }
    }
    mark[blocked] = 0;
    cavity = std::move(kept);
  }
  // Dead faces stay in the list, so face numbers held in neighbour links and by callers do not
  // shift.
  for (int face : cavity) faces_[face].alive = false;
  removed_ = cavity;
  made_.reserve(rim.size());
  // Each rim edge makes one face with the new point as its last corner, so the outside neighbour
  // belongs in n[2]. An outside face may touch the cavity along two edges; the owner tells which
  // of its links to turn to the new face.
  for (const Edge& e : rim) {
    const int f = add_face(e.a, e.b, point);
    made_.push_back(f);
    faces_[f].n[2] = e.outside;
    if (e.outside >= 0) {
      Face& o = faces_[e.outside];
      for (int k = 0; k < 3; ++k)
        if (o.n[k] == e.owner) o.n[k] = f;
    }
  }
  // Around the new point, face (a, b, q) meets the face starting at b across (b, q) and the
  // face ending at a across (q, a).
  for (size_t i = 0; i < rim.size(); ++i) {
    // made_ runs in the order of rim, so index i means the same edge in both. Where edge j starts
    // at the end of edge i, their faces share the side from that corner to the new point.
    for (size_t j = 0; j < rim.size(); ++j) {
      if (rim[j].a == rim[i].b) faces_[made_[i]].n[0] = made_[j];
      if (rim[j].b == rim[i].a) faces_[made_[i]].n[1] = made_[j];
    }
  }
}

bool DelaunayMesh::flip(int face, int k) {
  const int other = faces_[face].n[k];
  if (other < 0) return false;
  // Copies, not references: add_face appends to faces_ and may move its storage.
  const Face f = faces_[face], g = faces_[other];
  int j = 0;
  while (j < 3 && g.n[j] != face) ++j;
  if (j == 3) return false;
  // f is (a, b, c) from corner k on, g is (d, c, b) from its corner across the edge on.
  const int a = f.v[k], b = f.v[(k + 1) % 3], c = f.v[(k + 2) % 3], d = g.v[j];
  // Both new triangles must have a positive area. With a (0,0), b (1,0) and c (0,1), a d at (1,1)
  // passes, while one at (2,-0.5) lies below the line a-b and the flip is refused.
  if (orient(p_[a], p_[b], p_[d]) <= 0 || orient(p_[a], p_[d], p_[c]) <= 0) return false;
  // The four outer neighbours are named by their edges: they pass to x and y, and their own links
  // back are then turned from the old faces to the new.
  const int across_ca = f.n[(k + 1) % 3], across_ab = f.n[(k + 2) % 3];
  const int across_bd = g.n[(j + 1) % 3], across_dc = g.n[(j + 2) % 3];
  faces_[face].alive = faces_[other].alive = false;
  removed_ = {face, other};
  const int x = add_face(a, b, d), y = add_face(a, d, c);
  made_ = {x, y};
  faces_[x].n[0] = across_bd, faces_[x].n[1] = y, faces_[x].n[2] = across_ab;
  faces_[y].n[0] = across_dc, faces_[y].n[1] = across_ca, faces_[y].n[2] = x;
  auto repoint = [&](int outside, int from, int to) {
    if (outside < 0) return;
    for (int& n : faces_[outside].n)
      if (n == from) n = to;
  };
  repoint(across_ab, face, x);
  repoint(across_ca, face, y);
  repoint(across_bd, other, x);
  repoint(across_dc, other, y);
  return true;
}

// The index is the one insert returned, far points included. No edge is flipped here, so the
// circles may afterwards contain other points; a caller that wants that mended has to call flip.
void DelaunayMesh::move_point(int index, Vec2 to) {
  p_[index] = to;
  for (Face& f : faces_) {
    if (!f.alive || (f.v[0] != index && f.v[1] != index && f.v[2] != index)) continue;
    circumscribe(f);
  }
}

std::vector<Triangle> DelaunayMesh::triangles() const {
  std::vector<Triangle> out;
  for (int i = 0; i < face_count(); ++i) {
    if (!inner(i)) continue;
    const Face& f = faces_[i];
    out.push_back({f.v[0] - kFarPoints, f.v[1] - kFarPoints, f.v[2] - kFarPoints});
  }
  return out;
}

std::vector<Triangle> triangulate(const std::vector<Vec2>& points) {
  if (points.size() < 3) return {};
  Vec2 lo = points[0], hi = points[0];
  for (const Vec2& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  DelaunayMesh mesh(lo, hi);
  // Which of `points` each inserted point is: duplicates are left out.
  std::vector<int> source;
  // A coarse hash of inserted points finds near-duplicates without a quadratic search.
  const double cell = std::max(hi.x - lo.x, hi.y - lo.y) / 256 + 1e-9;
  // Cells 0 to 256 each way. The clamp in bucket_of also covers the look-ups one cell beyond the
  // box, which then merely visit a border bucket again.
  std::vector<std::vector<int>> buckets(257 * 257);
  auto bucket_of = [&](Vec2 p) {
    const int bx = std::clamp(static_cast<int>((p.x - lo.x) / cell), 0, 256);
    const int by = std::clamp(static_cast<int>((p.y - lo.y) / cell), 0, 256);
    return by * 257 + bx;
  };
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    const Vec2 p = points[i];
    bool duplicate = false;
    // The neighbouring buckets are searched too, since two points almost in the same place can
    // fall on either side of a cell border.
    for (double dy = -1; dy <= 1; ++dy)
      for (double dx = -1; dx <= 1; ++dx)
        for (int other : buckets[bucket_of({p.x + dx * cell, p.y + dy * cell})])
          duplicate = duplicate || length_squared(points[other] - p) < 1e-12;
    if (duplicate) continue;
    buckets[bucket_of(p)].push_back(i);
    // source grows in step with the mesh, so entry k is the input index of its k-th inserted
    // point.
    if (mesh.insert(p) >= 0) source.push_back(i);
  }
  std::vector<Triangle> out = mesh.triangles();
  // With input point 2 a duplicate of point 1, source is {0, 1, 3}, and the mesh's triangle (0, 1,
  // 2) becomes (0, 1, 3) for the caller.
  for (Triangle& t : out) t = {source[t.a], source[t.b], source[t.c]};
  return out;
}

}  // namespace shardsight::maker
