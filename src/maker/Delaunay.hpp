// Delaunay triangulation of a point set (Bowyer-Watson with a connected cavity), whole or one
// point at a time.
#pragma once

#include "maker/Geometry.hpp"

#include <vector>

namespace shardsight::maker {

// Counter-clockwise triangles (as `orient` sees them) over indices into `points`. Points closer
// than a millionth of a pixel to one already inserted are skipped. Same input, same output.
std::vector<Triangle> triangulate(const std::vector<Vec2>& points);

// A triangulation that grows a point at a time, for makers that choose each point by looking at
// the triangles so far. Three far points enclose the box it is made for; triangles that touch
// them are not the picture's (`inner`). Faces are numbered in the order they are made; a face
// that an insertion removes stays numbered, no longer alive.
class DelaunayMesh {
 public:
  struct Face {
    int v[3];
    int n[3];  // n[i]: the face across the edge opposite v[i], or -1
    Vec2 centre;
    double radius2 = 0;
    bool alive = true;
  };

  // Every point to come lies inside the box from lo to hi.
  DelaunayMesh(Vec2 lo, Vec2 hi);

  // Inserts a point and returns its index; `holder` is a live face that holds it, or -1 to look
  // for one. Returns -1, and changes nothing, for a point outside every face.
  int insert(Vec2 p, int holder = -1);
  // Turns the edge opposite corner k of a face: the face and its neighbour there give way to the
  // two faces across the other diagonal of their quadrilateral. False, and nothing changed, when
  // there is no neighbour or the quadrilateral is not strictly convex.
  bool flip(int face, int k);
  // Moves a point: its faces keep it as a corner, their circles follow. The caller keeps every
  // face around it counter-clockwise.
  void move_point(int index, Vec2 to);
  // The faces the last insertion or flip removed, and those it made in their place.
  const std::vector<int>& removed() const { return removed_; }
  const std::vector<int>& made() const { return made_; }

  const Face& face(int id) const { return faces_[id]; }
  int face_count() const { return static_cast<int>(faces_.size()); }
  Vec2 point(int index) const { return p_[index]; }
  int point_count() const { return static_cast<int>(p_.size()); }
  // A face of the picture: alive, and none of its corners one of the three far points.
  bool inner(int face) const;
  // The live face that holds q, or -1.
  int locate(Vec2 q) const;

  // The inner faces, over point indices less the three far points: the first inserted is 0.
  std::vector<Triangle> triangles() const;

 private:
  int add_face(int a, int b, int c);
  void circumscribe(Face& f) const;
  bool in_circle(int face, Vec2 q) const;
  void insert_into(int point, int start);

  std::vector<Vec2> p_;
  std::vector<Face> faces_;
  std::vector<int> removed_, made_;
};

}  // namespace shardsight::maker
