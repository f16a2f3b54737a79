// World values and component look-ups that the scene keeps between calls stay what a fresh
// computation gives, whatever changes above or beside them.
#include "engine/math/Euler.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace shardsight::engine;

namespace {

// The world matrix of a chain of local transforms, computed from scratch as the engine once did.
Mat4 fresh_world(const std::vector<const Transform*>& chain) {
  // The chain has to run from the topmost transform down to the object itself, and an empty chain
  // gives the identity. The product is grouped from the left, ((I * root) * middle) * leaf; the
  // tests compare bits, and another grouping could round differently in the last place.
  Mat4 world{1.0f};
  for (const Transform* t : chain) world = world * t->local_matrix();
  return world;
}

// Stricter than comparing floats with ==: 0.0 and -0.0 count as different here, so a kept matrix
// has to come from the same arithmetic as the fresh one and not merely be close to it.
bool same_bits(const Mat4& a, const Mat4& b) {
  return std::memcmp(&a, &b, sizeof(Mat4)) == 0;
}

// Two branches in one scene: root holds middle, which holds leaf, and other stands alone at the
// top level. The pointers refer to objects made in the scene member, so they are of use only while
// the Tree lives.
struct Tree {
  Scene scene;
  SceneObject* root = nullptr;
  SceneObject* middle = nullptr;
  SceneObject* leaf = nullptr;
  SceneObject* other = nullptr;

  Tree() {
    // The pointers are filled inside the callback and used right after load returns, so this
    // relies on load running the callback before it returns.
    scene.load([this](Scene& s) {
      root = &s.create_object("root");
      middle = &s.create_object("middle", root);
      leaf = &s.create_object("leaf", middle);
      other = &s.create_object("other");
    });
    root->transform().set_local_position({1, 2, 3});
    // Middle gets both a turn and a scale, so the leaf's world position depends on all of its
    // parent's matrix and not just on a sum of positions.
    middle->transform().set_local_rotation(euler_to_rotation({10, 20, 30}));
    middle->transform().set_local_scale({2, 2, 2});
    leaf->transform().set_local_position({0.5f, -1, 4});
    other->transform().set_local_position({-3, 0, 1});
  }
  // Names the ancestry as the constructor built it. After a set_parent it would describe the old
  // chain, which is why the test with the parent change walks parent() instead.
  std::vector<const Transform*> leaf_chain() const {
    return {&root->transform(), &middle->transform(), &leaf->transform()};
  }
};

}  // namespace

TEST(KeptWorldValues, FollowEveryChangeAbove) {
  struct Case {
    const char* change;
    std::function<void(Tree&)> apply;
  };
  // The world setters and look_at are checked through the local values they leave behind: the
  // expected matrix is built from those afterwards. A case passes when the kept world values agree
  // with the locals, whether or not the object ended up where it was asked to.
  const std::vector<Case> cases = {
      {"root moves",
       [](Tree& t) {
         t.root->transform().set_local_position({4, 0, -2});
       }},
      {"root turns",
       [](Tree& t) {
         t.root->transform().set_local_rotation(euler_to_rotation({0, 90, 0}));
       }},
      {"middle scales",
       [](Tree& t) {
         t.middle->transform().set_local_scale({1, 3, 1});
       }},
      {"middle set in world",
       [](Tree& t) {
         t.middle->transform().set_position({7, 7, 7});
       }},
      {"leaf turns in world",
       [](Tree& t) {
         t.leaf->transform().set_rotation(euler_to_rotation({180, 0, 180}));
       }},
      {"leaf looks",
       [](Tree& t) {
         t.leaf->transform().look_at({0, 0, -10});
       }},
      {"middle moves under other", [](Tree& t) { t.middle->set_parent(t.other); }},
  };
  // A new tree for each case, so that changes do not add up and a failure belongs to the one
  // change it names.
  for (const Case& c : cases) {
    Tree tree;
    const Transform& leaf = tree.leaf->transform();
    // Ask for everything first, so that each value is kept when the change comes.
    (void)leaf.local_to_world();
    (void)leaf.world_to_local();
    (void)leaf.position();
    (void)leaf.rotation();
    (void)leaf.inverse_rotation();
    c.apply(tree);

    // Walked after the change, from the leaf upwards, with each parent put in front, so the list
    // ends up topmost first. When middle moves under other, it holds other, middle, leaf, and root
    // is gone from it.
    std::vector<const Transform*> chain;
    for (const SceneObject* o = tree.leaf; o; o = o->parent())
      chain.insert(chain.begin(), &o->transform());
    const Mat4 expected = fresh_world(chain);
    EXPECT_TRUE(same_bits(leaf.local_to_world(), expected)) << c.change;
    // Bit equality asks for the inverse of the whole world matrix. A product of inverted local
    // matrices would be the same in theory but could round differently.
    EXPECT_TRUE(same_bits(leaf.world_to_local(), glm::inverse(expected))) << c.change;
    // Safe to dereference, since no case takes the leaf away from middle.
    const Transform& parent = *leaf.parent();
    // The chain without its last entry gives the parent's world matrix, which carries the leaf's
    // local position as a point (w = 1). The leaf's own turn and scale have no part in its
    // position.
    const Vec3 position =
        Vec3{fresh_world({chain.begin(), chain.end() - 1}) * Vec4{leaf.local_position(), 1.0f}};
    EXPECT_EQ(leaf.position(), position) << c.change;
    // World rotation is expected as a product of quaternions, parent first, not as something read
    // out of the world matrix, where middle's scale would be mixed in.
    EXPECT_EQ(leaf.rotation(), parent.rotation() * leaf.local_rotation()) << c.change;
    EXPECT_EQ(leaf.inverse_rotation(), glm::inverse(leaf.rotation())) << c.change;
  }
}

TEST(KeptWorldValues, ANeighbourChangingLeavesAnotherBranchAsItWas) {
  Tree tree;
  // Asking before the change also makes sure there is a kept value that the change could wrongly
  // disturb.
  const Mat4 before = tree.leaf->transform().local_to_world();
  tree.other->transform().set_local_position({9, 9, 9});
  EXPECT_TRUE(same_bits(tree.leaf->transform().local_to_world(), before));
  // The check above shows that the matrix did not change; this one shows that it was right, which
  // two equally wrong answers would not.
  EXPECT_TRUE(same_bits(tree.leaf->transform().local_to_world(), fresh_world(tree.leaf_chain())));
}

// Three children with the same local rotation under one parent, where work done for one sibling
// could be reused for the next. Each case breaks or renews that likeness in one way, and each
// child must still match its own fresh product.
TEST(KeptWorldValues, SiblingsSharingATurnStillGetEachTheirOwnWorld) {
  struct Case {
    const char* change;
    std::function<void(std::vector<SceneObject*>&, SceneObject&)> apply;
  };
  const Quat shared = euler_to_rotation({15, 200, -40});
  const std::vector<Case> cases = {
      {"nothing", [](std::vector<SceneObject*>&, SceneObject&) {}},
      {"the middle one turns",
       [](std::vector<SceneObject*>& c, SceneObject&) {
         c[1]->transform().set_local_rotation(euler_to_rotation({1, 2, 3}));
       }},
      {"the first one scales",
       [](std::vector<SceneObject*>& c, SceneObject&) {
         c[0]->transform().set_local_scale({1, 1, 2});
       }},
      {"the last one moves",
       [](std::vector<SceneObject*>& c, SceneObject&) {
         c[2]->transform().set_local_position({-4, 4, 0});
       }},
      {"the parent turns",
       [](std::vector<SceneObject*>&, SceneObject& p) {
         p.transform().set_local_rotation(euler_to_rotation({70, 0, 10}));
       }},
      {"all turn alike again",
       [shared](std::vector<SceneObject*>& c, SceneObject&) {
         // The children are alike again but with another rotation, one degree of roll further.
         // Anything kept for the earlier shared turn would now be wrong for all three.
         const Quat other = shared * euler_to_rotation({0, 0, 1});
         for (SceneObject* child : c) child->transform().set_local_rotation(other);
       }},
  };
  for (const Case& c : cases) {
    Scene scene;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    scene.load([&](Scene& s) {
      parent = &s.create_object("parent");
      for (int i = 0; i < 3; ++i) children.push_back(&s.create_object("child", parent));
    });
    parent->transform().set_local_position({1, -2, 5});
    parent->transform().set_local_rotation(euler_to_rotation({30, 60, 90}));
    // An uneven scale above turned children shears their world matrices, so the order of the
    // products matters and a part reused from the wrong child shows.
    parent->transform().set_local_scale({1.5f, 0.5f, 2});
    // The rotation is the same for all, the positions are not: (0, 1, 0), (0.5, 0, 0.25) and (1,
    // -1, 0.5). A child given its sibling's whole matrix would therefore fail.
    for (int i = 0; i < 3; ++i) {
      children[i]->transform().set_local_rotation(shared);
      children[i]->transform().set_local_position({0.5f * i, 1.0f - i, 0.25f * i});
    }
    // Fills the kept values before the change, so that the case tests what happens to them and not
    // a first computation.
    for (const SceneObject* child : children) (void)child->transform().local_to_world();
    c.apply(children, *parent);
    // Asked last to first, so that the one asked first is not always the one that made the part
    // they share.
    for (std::size_t i = children.size(); i-- > 0;) {
      const Transform& t = children[i]->transform();
      EXPECT_TRUE(same_bits(t.local_to_world(), fresh_world({&parent->transform(), &t})))
          << c.change << ", child " << i;
    }
  }
}

// Fixes the order of the parts in a local matrix: a point is scaled first, then turned, then
// moved. The negative z scale makes this a mirroring transform, which must come through unchanged
// as well.
TEST(KeptWorldValues, LocalMatrixIsTranslateRotateScale) {
  Transform t;
  t.set_local_position({1.5f, -2, 0.25f});
  t.set_local_rotation(euler_to_rotation({33, -71, 12}));
  t.set_local_scale({0.5f, 2, -1});
  Mat4 expected = glm::translate(Mat4{1.0f}, t.local_position());
  expected *= glm::mat4_cast(t.local_rotation());
  // glm::scale and glm::translate multiply on the right of the matrix they are given, so these
  // steps build T * R * S in that order.
  expected = glm::scale(expected, t.local_scale());
  EXPECT_TRUE(same_bits(t.local_matrix(), expected));
}

namespace {

// Two empty components, one derived from the other, so that a look-up by the base type has to find
// both.
class Marker : public Component {};
class Special : public Marker {};

}  // namespace

TEST(KeptComponentLookUps, SeeComponentsAddedAfterTheFirstQuestion) {
  Scene scene;
  SceneObject* object = nullptr;
  scene.load([&](Scene& s) { object = &s.create_object("object"); });
  // Asked while the object has neither, so the answer is null. If that answer were kept past the
  // next two lines, the look-ups below would fail.
  EXPECT_EQ(object->get_component<Marker>(), nullptr);
  Special& special = object->add_component<Special>();
  Marker& marker = object->add_component<Marker>();
  // Both components are Markers; the one added first is returned, even though its own type is the
  // derived one.
  EXPECT_EQ(object->get_component<Marker>(), &special);
  EXPECT_EQ(object->get_component<Special>(), &special);
  std::vector<Marker*> all;
  object->get_components(all);
  // Collecting and visiting both go in the order of adding, with the derived component included.
  EXPECT_EQ(all, (std::vector<Marker*>{&special, &marker}));
  std::vector<Component*> visited;
  object->for_each_component<Marker>([&](Marker& m) { visited.push_back(&m); });
  EXPECT_EQ(visited, (std::vector<Component*>{&special, &marker}));
}
