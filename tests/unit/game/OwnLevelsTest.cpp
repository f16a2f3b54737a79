// The player's own levels on the game's scene: a picture handed in is previewed and kept, and its
// button's panel shares, exports and deletes it; refused input says why in the player's language.
#include "GameScreenScene.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/platform/Refusal.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/TextCase.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/OwnPackData.hpp"
#include "game/localization/LString.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/localization/SetLocalizedText.hpp"
#include "game/own/OwnLevels.hpp"
#include "game/own/PhotoCrop.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight;
using game::LString;

namespace {

// A photo: a red disc on a blue ground, opaque everywhere.
maker::Image Photo() {
  maker::Image picture(96, 96);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // The disc is centred on (48, 48) with radius 30, and the strict comparison makes it span
      // columns and rows 19 to 77, so at least 18 pixels of blue remain on each side.
      const bool disc = (x - 48) * (x - 48) + (y - 48) * (y - 48) < 30 * 30;
      picture.at(x, y) =
          disc ? maker::Rgba{0.9f, 0.1f, 0.1f, 1.0f} : maker::Rgba{0.1f, 0.2f, 0.8f, 1.0f};
    }
  }
  return picture;
}

// A valid link whose triangles each cover one half or the other of the whole level square:
// drawn every frame, they took over a third of a second a frame.
std::string OverlappingLink(int triangles) {
  maker::LevelMesh mesh;
  const float half = maker::level_size / 2;
  // The square is cut along the diagonal from bottom-left to top-right. Both halves are listed
  // counter-clockwise, which agrees with the normal (0, 0, 1) given to their vertices below.
  const float corners[2][9] = {{-half, -half, 0, half, -half, 0, half, half, 0},
                               {-half, -half, 0, half, half, 0, -half, half, 0}};
  for (int t = 0; t < triangles; ++t) {
    // No vertex is shared: each triangle adds nine position floats, nine normal floats and twelve
    // colour floats. As t alternates between the halves, 10,000 triangles cover each half 5,000
    // times.
    mesh.positions.insert(mesh.positions.end(), corners[t % 2], corners[t % 2] + 9);
    for (int v = 0; v < 3; ++v) {
      mesh.normals.insert(mesh.normals.end(), {0, 0, 1});
      mesh.colours.insert(mesh.colours.end(), {0.8f, 0.3f, 0.2f, 1.0f});
    }
  }
  return "#level=" + maker::encode_level_link(mesh);
}

// A wide photo: left half red, right half blue.
maker::Image Halves() {
  // Columns 0 to 99 are red and 100 to 199 blue, so a full-height square of side 100 is all red at
  // x = 0, all blue at x = 100 and half of each at x = 50.
  maker::Image picture(200, 100);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.at(x, y) =
          x < 100 ? maker::Rgba{0.9f, 0.1f, 0.1f, 1.0f} : maker::Rgba{0.1f, 0.2f, 0.9f, 1.0f};
  return picture;
}

// The button of that name anywhere under `root`.
engine::Button* FindButton(const engine::SceneObject& root, std::string_view name) {
  // Searches depth first and returns the first match; `root` itself is not tested. An object with
  // the right name but no Button does not end the search: its children and later siblings are
  // still looked at.
  for (std::size_t i = 0; i < root.child_count(); ++i) {
    engine::SceneObject& child = root.child(i);
    if (child.name() == name) {
      if (auto* button = child.get_component<engine::Button>()) return button;
    }
    if (engine::Button* found = FindButton(child, name)) return found;
  }
  return nullptr;
}

// Keeps in memory until the disk is full.
class FillingStorage : public engine::MemoryOwnLevelStorage {
 public:
  void write(const std::string& key, const maker::LevelMesh& mesh) override {
    // The throw comes before the base class is called, so a refused write leaves the stored levels
    // as they were.
    if (full) {
      throw engine::RefusedError(engine::Refusal::DiskFull, "cannot write own-levels/" + key +
                                                                ".glb: No space left on device");
    }
    MemoryOwnLevelStorage::write(key, mesh);
  }
  // Tests switch this through the fixture's `filling` pointer, even between two tries to keep the
  // same level.
  bool full = false;
};

class OwnLevelsTest : public test::GameScreenTest {
 protected:
  void Equip(engine::Platform& described) override {
    auto storage = std::make_unique<FillingStorage>();
    // The raw pointer is taken before the move, because `storage` is null afterwards. The platform
    // owns the object from then on.
    filling = storage.get();
    described.own_levels = std::move(storage);
    // These lambdas capture the fixture, so they read its fields at the time of the call.
    // Reporting Copied is what makes the share panel's title the "link copied" one that the tests
    // expect.
    described.share_link = [this](const std::string& link, const std::string& app_link) {
      sharedLinks.push_back(link);
      appLinks.push_back(app_link);
      return engine::LinkShared::Copied;
    };
    described.link_address = [this] { return pageAddress; };
    described.export_file = [this](const std::string& name,
                                   const std::vector<std::uint8_t>& bytes) {
      // Thrown before anything is recorded, so a failed export leaves `exported` unchanged. It is
      // a plain runtime_error, without a Refusal to name the reason.
      if (exportFails) throw std::runtime_error("the disk is full");
      exported.emplace_back(name, bytes);
      // This path is what the export message is expected to show to the player.
      return "/home/player/" + name;
    };
  }

  // Dereferences without a check, so the scene must be started and its controller's object must
  // carry the component before this is called.
  game::OwnLevels& Own() const {
    return *controller->scene_object().get_component<game::OwnLevels>();
  }

  // Taps the button in the panel, as the player would.
  static void Tap(const engine::SceneObject& panel, std::string_view name) {
    engine::Button* button = FindButton(panel, name);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // after a missing or hidden button with the failure recorded.
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->scene_object().active_in_hierarchy()) << name;
    button->click();
  }

  // Hands the photo in and keeps it; the key of the level kept.
  std::string KeepPhoto() {
    engine::services().deliver_picture({.picture = Photo(), .name = "disc.png"});
    // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    EXPECT_TRUE(Shown(*Own().panels.preview));
    Tap(*Own().panels.preview, "Keep");
    // The last key listed is taken for the new level, which is certain only if the storage was
    // empty before. Tests that keep a level in each round of a loop therefore remove it at the end
    // of the round.
    const std::vector<std::string> keys = engine::own_level_storage().keys();
    return keys.empty() ? std::string() : keys.back();
  }

  // The item's whole rectangle lies in the list's window, as the player sees the menu.
  bool InView(const std::string& key) const {
    // A key without a menu item, or with a hidden one, counts as out of view rather than as an
    // error.
    const auto found = menu->menuItems.find(key);
    if (found == menu->menuItems.end() || !Shown(found->second->scene_object())) return false;
    const auto y = [this](engine::Vec3 world) { return camera->world_to_screen_point(world).y; };
    // Corner 0 is a bottom corner and corner 1 a top one, and screen y grows upwards here. Only
    // the vertical extent is compared, with half a pixel allowed for rounding.
    const auto item = found->second->world_corners();
    const auto window = menu->scrollArea->viewport->world_corners();
    return y(item[0]) >= y(window[0]) - 0.5f && y(item[1]) <= y(window[1]) + 0.5f;
  }
  // Where a point of a UI rectangle shows, in window pixels (origin top-left); `at` from its
  // bottom-left (0, 0) to its top-right (1, 1).
  engine::Vec2 OnWindow(const engine::RectTransform& rect, engine::Vec2 at) const {
    const auto corners = rect.world_corners();
    // Goes along the diagonal by `at` in x and y separately, so {0.5, 0.5} gives the middle. This
    // holds for rectangles whose sides run along the world axes; a rotated one would give wrong
    // points.
    const engine::Vec3 world = corners[0] + (corners[2] - corners[0]) * engine::Vec3{at, 0};
    const engine::Vec3 screen = camera->world_to_screen_point(world);
    // The camera counts y from the bottom and the mouse and touch input from the top, hence the
    // flip.
    return {screen.x, kHeight - screen.y};
  }
  engine::RectTransform& PhotoRect() const {
    return *Own().panels.photoCrop->photo->rect_transform();
  }
  engine::RectTransform& SquareRect() const {
    return *Own().panels.photoCrop->square->get_component<engine::RectTransform>();
  }

  // The colours of the kept level, one a triangle.
  std::vector<engine::Vec3> KeptColours(const std::string& key) const {
    // A triangle has three vertices of four colour floats, so triangle t starts at 12t: triangle 2
    // is read from 24, 25 and 26. Only the first vertex is read, which stands for the triangle as
    // long as its three vertices share one colour.
    const maker::LevelMesh mesh = engine::own_level_storage().read(key);
    std::vector<engine::Vec3> colours;
    for (std::size_t t = 0; t < mesh.triangle_count(); ++t)
      colours.push_back({mesh.colours[t * 12], mesh.colours[t * 12 + 1], mesh.colours[t * 12 + 2]});
    return colours;
  }
  // Keeps what the preview shows now. KeepPhoto would hand in a new picture and so lose the square
  // chosen on the present one.
  std::string KeepPreview() {
    Tap(*Own().panels.preview, "Keep");
    const std::vector<std::string> keys = engine::own_level_storage().keys();
    return keys.empty() ? std::string() : keys.back();
  }

  std::string Message() const { return Own().panels.messageText->text(); }
  // Looks the id up in the language set at the moment of the call, so a test that changes language
  // must do so before it compares.
  static std::string Text(std::string_view id) {
    return game::LocalizationManager::i().GetText(id);
  }

  // One entry for each share, at the same index as its counterpart in `appLinks`.
  std::vector<std::string> sharedLinks;
  // Empty by default, which leads to links in the game's own scheme.
  std::string pageAddress;  // the platform's own, as the web page has one
  std::vector<std::string> appLinks;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> exported;
  bool exportFails = false;
  // Not owned, and null until Equip has run.
  FillingStorage* filling = nullptr;
};

}  // namespace

TEST_F(OwnLevelsTest, AKeptPictureIsAButtonOfTheOwnPackThatTheMenuScrollsTo) {
  Start();
  const std::string key = KeepPhoto();
  ASSERT_FALSE(key.empty());
  EXPECT_FALSE(Shown(*Own().panels.preview));
  EXPECT_NE(levels->FindOwnLevel(key), nullptr);
  // Keeping a level also records it as the player's last one, though it has not been played.
  EXPECT_EQ(player->LastLevelKey.Value(), key);
  // The own pack is the end of the list: its new button was created and shown there.
  ASSERT_TRUE(menu->menuItems.contains(key));
  EXPECT_TRUE(Shown(menu->menuItems.at(key)->scene_object()));
}

TEST_F(OwnLevelsTest, APictureKeptDuringALevelIsOnTheMenuWhenThePlayerGoesBack) {
  struct Case {
    const char* when;
    bool solved;
  };
  // Both rounds use the same fixture: Start builds the scene again, and the level kept in the
  // first round is removed at its end.
  for (const Case& c : {Case{"in play", false}, Case{"on the result", true}}) {
    SCOPED_TRACE(c.when);
    Start(false);  // a new player starts inside the first level
    ASSERT_TRUE(RunUntil([this] { return Playable(); }));
    if (c.solved) {
      SolveAfter(3.0f);
      ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
    }
    const std::string key = KeepPhoto();
    ASSERT_NE(levels->FindOwnLevel(key), nullptr);
    // Keeping must not throw the player out of the level: the menu stays hidden and the picture in
    // play stays loaded.
    EXPECT_FALSE(Shown(*menuObject));
    EXPECT_NE(controller->polyImage, nullptr) << "the level goes on";

    controller->MenuClicked();
    ASSERT_TRUE(BackOnMenu());
    EXPECT_TRUE(InView(key));
    // The key is made from the mesh, so the same photo gets the same key in the next round. A
    // level left over from this round would let that round's checks pass without anything being
    // kept.
    engine::own_level_storage().remove(key);
  }
}

TEST_F(OwnLevelsTest, ALinkedLevelKeptWhileTheMenuWaitsAtTheOwnPackJoinsIt) {
  Start();
  const std::string mine = KeepPhoto();
  ASSERT_TRUE(InView(mine));
  // A cut-out: a green square on nothing.
  maker::Image cutOut(64, 64);
  // The square fills columns and rows 16 to 47. The rest is left as the image was created, which
  // is the empty ground of the cut-out.
  for (int y = 16; y < 48; ++y) {
    for (int x = 16; x < 48; ++x) cutOut.at(x, y) = {0.1f, 0.8f, 0.2f, 1.0f};
  }
  const maker::LevelMesh theirs = maker::make_own_level(cutOut, 200);
  // A linked level goes straight into play, without the preview a picture gets; its Keep button is
  // awaited only after the level has been solved.
  engine::services().deliver_level_link(game::OwnLevels::LevelLink(theirs));
  ASSERT_TRUE(RunUntil([this] { return Playable(); }));
  SolveAfter(3.0f);
  ASSERT_TRUE(RunUntil([this] { return Shown(*Own().panels.btnKeep); }));
  Own().panels.btnKeep->get_component<engine::Button>()->click();
  // Computed from the mesh as it was before it became a link. The level is found under this key
  // only if encoding and decoding change nothing the key depends on.
  const std::string key = maker::own_level_key(theirs);
  ASSERT_NE(levels->FindOwnLevel(key), nullptr);

  controller->MenuClicked();
  ASSERT_TRUE(BackOnMenu());
  // The new level joins the list without moving it: the menu comes back where the player left it,
  // still showing the earlier level.
  EXPECT_TRUE(InView(mine));
  // A row below, at the list's end.
  menu->scrollArea->set_vertical_normalized_position(0.0f);
  // InView measures world corners, so a frame has to run first for the new scroll position to
  // reach the items.
  Frame();
  EXPECT_TRUE(InView(key));
}

TEST_F(OwnLevelsTest, WithoutAnAddressALinkIsInTheGamesScheme) {
  // The build's content gives no address: a desktop's link is one its handler opens.
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));
  Tap(*Own().panels.level, "Share");
  ASSERT_EQ(sharedLinks.size(), 1u);
  // Only the scheme at the start is compared, as the rest is encoded mesh data. The next check
  // decodes it and compares keys instead.
  EXPECT_EQ(sharedLinks[0].substr(0, maker::kLinkScheme.size()), maker::kLinkScheme);
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(sharedLinks[0])), key);
}

TEST_F(OwnLevelsTest, ALinkStartsWithThePlatformsOwnAddress) {
  // Set before Start, so the address is there whenever the game asks for it.
  pageAddress = "https://play.example/shardsight/";
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));
  Tap(*Own().panels.level, "Share");
  ASSERT_EQ(sharedLinks.size(), 1u);
  // The expected start is the page's address directly followed by the fragment mark, with nothing
  // put between them.
  const std::string start = pageAddress + std::string(maker::kLinkFragment);
  EXPECT_EQ(sharedLinks[0].substr(0, start.size()), start);
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(sharedLinks[0])), key);
}

TEST_F(OwnLevelsTest, ShareGivesTheLinkOfTheKeptLevelAndExportItsLevelFile) {
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));

  Tap(*Own().panels.level, "Share");
  ASSERT_EQ(sharedLinks.size(), 1u);
  // The link carries the very level kept: its key is made of the mesh.
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(sharedLinks[0])), key);
  // And beside it the form the installed game opens, of the same level.
  ASSERT_EQ(appLinks.size(), 1u);
  EXPECT_TRUE(appLinks[0].starts_with("web+shardsight:level=")) << appLinks[0];
  EXPECT_EQ(maker::own_level_key(maker::decode_level_link(appLinks[0])), key);
  // Copied, and shown as a code to scan.
  EXPECT_TRUE(Shown(*Own().panels.share));
  EXPECT_EQ(Own().panels.shareTitle->text(), Text(LString::LINK_COPIED));
  ASSERT_NE(Own().panels.shareCode->sprite, nullptr);
  // A sprite alone could still be an empty picture, so its width is checked too.
  EXPECT_GT(Own().panels.shareCode->sprite->width(), 0);
  Tap(*Own().panels.share, "Close");
  EXPECT_FALSE(Shown(*Own().panels.share));

  Tap(*Own().panels.level, "Export");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0].first, key + ".glb");
  // An empty fault means the exported bytes load as a level, so the file is checked by reading it
  // back and not by its size or name alone.
  EXPECT_EQ(engine::load_level_template(exported[0].second, key).fault, "");
  EXPECT_EQ(Own().panels.messageTitle->text(), Text(LString::EXPORTED));
  EXPECT_EQ(Message(), "/home/player/" + key + ".glb");

  // The second export fails after one that succeeded, so the message has to change from the path
  // to the failure. The kept level must survive it.
  exportFails = true;
  Tap(*Own().panels.level, "Export");
  EXPECT_EQ(Message(), Text(LString::NOT_EXPORTED));
  EXPECT_EQ(engine::own_level_storage().keys(), std::vector<std::string>{key});
}

TEST_F(OwnLevelsTest, DeleteAsksFirstAndOnlyYesDeletes) {
  Start();
  const std::string key = KeepPhoto();
  Own().ShowLevelPanel(*levels->FindOwnLevel(key));

  Tap(*Own().panels.level, "Delete");
  EXPECT_TRUE(Shown(*Own().panels.confirmDelete));
  // No closes just the question and leaves the player on the level's panel, with the level still
  // in the catalogue.
  Tap(*Own().panels.confirmDelete, "No");
  EXPECT_FALSE(Shown(*Own().panels.confirmDelete));
  EXPECT_TRUE(Shown(*Own().panels.level));
  EXPECT_NE(levels->FindOwnLevel(key), nullptr);

  Tap(*Own().panels.level, "Delete");
  Tap(*Own().panels.confirmDelete, "Yes");
  // Yes has to take effect in every place that knows the level: both panels close, and the
  // catalogue, the storage and the menu's items all lose it.
  EXPECT_FALSE(Shown(*Own().panels.confirmDelete));
  EXPECT_FALSE(Shown(*Own().panels.level));
  EXPECT_EQ(levels->FindOwnLevel(key), nullptr);
  EXPECT_TRUE(engine::own_level_storage().keys().empty());
  EXPECT_FALSE(menu->menuItems.contains(key));
}

TEST_F(OwnLevelsTest, RefusedInputSaysWhyInThePlayersLanguageAndKeepsNothing) {
  struct Case {
    const char* what;
    std::function<void()> handIn;
    std::string_view reason;
  };
  const Case cases[] = {
      {"not a picture",
       [] {
         engine::services().deliver_picture(
             {.error = "not a PNG or JPEG picture", .name = "a.txt"});
       },
       LString::NOT_A_PICTURE},
      {"an empty picture",
       [] {
         // This picture arrives without an error, unlike the one above, so it is refused for its
         // content: nothing in it is drawn.
         engine::services().deliver_picture({.picture = maker::Image(64, 64), .name = "clear.png"});
       },
       LString::NOTHING_IN_PICTURE},
      {"a damaged link", [] { engine::services().deliver_level_link("#level=AAAA"); },
       LString::NOT_A_LEVEL_LINK},
      {"a link of 10,000 triangles over one another",
       [] { engine::services().deliver_level_link(OverlappingLink(10000)); },
       LString::NOT_A_LEVEL_LINK},
  };
  for (const char* language : {"English", "German"}) {
    Start();
    game::LocalizationManager::i().init(language);
    // One level is kept beforehand, so the comparison of keys in each case shows both that nothing
    // was added and that nothing already there was lost.
    const std::string kept = KeepPhoto();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language) + ", " + c.what);
      // Without this the message of the case before would still be up, and the check that one is
      // shown would pass by itself.
      Own().HideMessage();
      c.handIn();
      ASSERT_TRUE(Shown(*Own().panels.message));
      EXPECT_EQ(Own().panels.messageTitle->text(), Text(LString::CANNOT_OPEN));
      EXPECT_EQ(Message(), Text(c.reason));
      // The comparison above would also hold if both texts were empty; this rules that out.
      EXPECT_NE(Message(), "");
      EXPECT_EQ(engine::own_level_storage().keys(), std::vector<std::string>{kept});
    }
    engine::own_level_storage().remove(kept);
  }
}

TEST_F(OwnLevelsTest, EachRefusalSaysItsOwnReasonInThePlayersLanguage) {
  using engine::Refusal;
  const std::pair<Refusal, std::string_view> reasons[] = {
      {Refusal::NotAPicture, LString::NOT_A_PICTURE},
      {Refusal::CannotOpen, LString::PICTURE_UNREADABLE},
      {Refusal::CutShort, LString::PICTURE_CUT_SHORT},
      {Refusal::Damaged, LString::PICTURE_DAMAGED},
      {Refusal::TooLarge, LString::PICTURE_TOO_LARGE},
      {Refusal::Cmyk, LString::PICTURE_CMYK},
      {Refusal::TooSlow, LString::PICTURE_TOO_SLOW},
      {Refusal::NothingInPicture, LString::NOTHING_IN_PICTURE},
      {Refusal::ReadOnly, LString::NOT_KEPT_READ_ONLY},
      {Refusal::DiskFull, LString::NOT_KEPT_DISK_FULL},
      {Refusal::NotAFolder, LString::NOT_KEPT_NO_FOLDER},
      {Refusal::NotKept, LString::NOT_KEPT},
  };
  for (const char* language : {"English", "Russian"}) {
    Start();
    game::LocalizationManager::i().init(language);
    // Declared inside the language loop, so texts are compared within one language and each
    // language starts from an empty set.
    std::set<std::string> shown;
    for (const auto& [refusal, id] : reasons) {
      SCOPED_TRACE(std::string(language) + ", " + std::string(id));
      Own().HideMessage();
      // The error text is the same for every entry, so only the refusal can decide which reason
      // the player reads.
      engine::services().deliver_picture({.error = "why", .name = "p.jpg", .refusal = refusal});
      ASSERT_TRUE(Shown(*Own().panels.message));
      EXPECT_EQ(Message(), Text(id));
      EXPECT_NE(Message(), std::string(id));  // in the string table
      shown.insert(Message());
    }
    // A set drops duplicates, so it reaches the table's twelve entries only if the twelve texts
    // all differ.
    EXPECT_EQ(shown.size(), std::size(reasons));  // no two reasons read alike
  }
}

TEST_F(OwnLevelsTest, AKeepThatFailsSaysWhyAndTheLevelCanBeKeptOnceThereIsRoom) {
  Start();
  filling->full = true;
  engine::services().deliver_picture({.picture = Photo(), .name = "disc.png"});
  Tap(*Own().panels.preview, "Keep");
  ASSERT_TRUE(Shown(*Own().panels.message));
  EXPECT_EQ(Message(), Text(LString::NOT_KEPT_DISK_FULL));
  EXPECT_TRUE(engine::own_level_storage().keys().empty());
  EXPECT_TRUE(Shown(*Own().panels.preview));  // the made level waits for another try

  filling->full = false;
  Own().HideMessage();
  // No picture is handed in again: the level made before the failure is the one written now.
  Tap(*Own().panels.preview, "Keep");
  EXPECT_EQ(engine::own_level_storage().keys().size(), 1u);
}

TEST_F(OwnLevelsTest, TheSquareThePlayerDragsOverThePhotoIsTheOneTheLevelIsMadeOf) {
  struct Case {
    const char* drag;
    // A fraction, negative to the left, which is multiplied below by the photo's width in window
    // pixels.
    float by;  // of the photo's width
    bool blue;
  };
  // The drags go past the photo's edge on purpose. 0.6 of 200 is 120, so from x = 50 the square
  // would reach 170 or -70; it must stop at 100, the width less the side, or at 0.
  const Case cases[] = {{"to the right", 0.6f, true}, {"to the left", -0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    Start();
    engine::services().deliver_picture({.picture = Halves(), .name = "halves.png"});
    ASSERT_TRUE(Shown(*Own().panels.preview));
    // Nothing stands out of the other half: the first square is the middle one.
    EXPECT_EQ(Own().panels.photoCrop->Chosen(), (maker::Square{50, 0, 100}));
    const engine::Vec2 from = OnWindow(SquareRect(), {0.5f, 0.5f});
    // The photo's width as it shows in the window, which turns a fraction of the photo into a
    // mouse distance whatever size the panel gives it.
    const float across = OnWindow(PhotoRect(), {1, 0}).x - OnWindow(PhotoRect(), {0, 0}).x;
    Frame([&] { Press(from.x, from.y); });
    for (int step = 1; step <= 4; ++step) {
      // Moves by 0.15, 0.3, 0.45 and then 0.6 of the width, a frame for each, so the hidden state
      // is seen throughout the drag and not just at its end.
      Frame([&] { MoveTo(from.x + across * c.by * step / 4, from.y); });
      // While it moves, the level hides and the photo shows through the square.
      EXPECT_FALSE(Shown(*Own().panels.photoCrop->square));
    }
    Frame([] { engine::input().mouse_button(false); });
    EXPECT_TRUE(Shown(*Own().panels.photoCrop->square));
    EXPECT_EQ(Own().panels.photoCrop->Chosen().x, c.blue ? 100 : 0);
    const std::string key = KeepPreview();
    ASSERT_FALSE(key.empty());
    // Red is 0.9 against at most 0.2 blue in one half, and blue 0.9 against 0.1 red in the other,
    // so a single triangle cut from the wrong half fails here.
    for (const engine::Vec3& colour : KeptColours(key)) {
      ASSERT_EQ(colour.b > colour.r, c.blue) << colour.r << " " << colour.b;
    }
    engine::own_level_storage().remove(key);
  }
}

TEST_F(OwnLevelsTest, TheWheelAndTwoFingersResizeTheSquareAboutItsMiddle) {
  Start();
  engine::services().deliver_picture({.picture = Halves(), .name = "halves.png"});
  // Taken before any resizing, and used for the wheel and both fingers, so that the square's
  // middle is what the gestures are centred on.
  const engine::Vec2 middle = OnWindow(SquareRect(), {0.5f, 0.5f});
  // Two notches away from the player zoom in: the square shrinks once the wheel rests.
  Frame([&] {
    MoveTo(middle.x, middle.y);
    engine::input().wheel(2);
  });
  // Still the old side straight after the wheel's frame: the change waits until the wheel has been
  // still for a while.
  EXPECT_EQ(Own().panels.photoCrop->Chosen().side, 100);
  ASSERT_TRUE(RunUntil([&] { return Own().panels.photoCrop->Chosen().side < 100; }, 20));
  const maker::Square zoomed = Own().panels.photoCrop->Chosen();
  // Each notch divides the side by 1.1, so two give 100 / 1.21, about 82.6. The tolerance of 1
  // covers rounding to whole pixels.
  EXPECT_NEAR(zoomed.side, 100 / 1.21, 1);
  EXPECT_NEAR(zoomed.x + zoomed.side / 2, 100, 1);
  // Two fingers spreading to twice their distance grow it back, to the photo's height at most.
  Frame([&] {
    // The fingers start 40 pixels apart and end 80 apart, a factor of two. That would make the
    // side about 165, so the height of 100 is what limits it.
    engine::input().touch_down(1, middle.x - 20, middle.y);
    engine::input().touch_down(2, middle.x + 20, middle.y);
  });
  Frame([&] {
    engine::input().touch_move(1, middle.x - 40, middle.y);
    engine::input().touch_move(2, middle.x + 40, middle.y);
  });
  Frame([] {
    engine::input().touch_up(1);
    engine::input().touch_up(2);
  });
  const maker::Square grown = Own().panels.photoCrop->Chosen();
  EXPECT_EQ(grown.side, 100);
  // A side of 100 starting at 50 has its middle at 100, where it was at first, so shrinking and
  // growing have not shifted the square.
  EXPECT_NEAR(grown.x, 50, 1);
}

TEST_F(OwnLevelsTest, OnlyTheSubjectSaysSoWhereTheSquareHasNone) {
  // A red disc on white is a subject on a plain background; the halves have no background.
  {
    Start();
    game::LocalizationManager::i().init("German");
    engine::services().deliver_picture({.picture = Halves(), .name = "halves.png"});
    Tap(*Own().panels.photoOptions, "Subject");
    // The tap is refused: the mark stays off and the caption gives the reason in place of the
    // option's name.
    EXPECT_FALSE(Shown(*Own().panels.subjectMark));
    game::SetLocalizedText& caption = *Own().panels.subjectCaption;
    EXPECT_EQ(caption.StringID, LString::SUBJECT_NOT_FOUND);
    // In the player's language, as the caption's case shows it.
    const std::string refused = caption.scene_object().get_component<engine::Text>()->text();
    // The expected text is put through the same upper-casing with the German code, since the
    // caption shows capitals while the string table's text may not.
    EXPECT_EQ(refused, engine::upper_case(Text(LString::SUBJECT_NOT_FOUND), "de"));

    maker::Image disc(120, 120);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        disc.at(x, y) = (x - 60) * (x - 60) + (y - 60) * (y - 60) < 35 * 35
                            ? maker::Rgba{0.9f, 0.1f, 0.1f, 1.0f}
                            : maker::Rgba{0.97f, 0.97f, 0.96f, 1.0f};
    // Handed in while the refusal is still showing; a new picture must bring the caption back to
    // the option's name before anything is tapped.
    engine::services().deliver_picture({.picture = disc, .name = "disc.png"});
    EXPECT_EQ(caption.StringID, LString::ONLY_SUBJECT);
    Tap(*Own().panels.photoOptions, "Subject");
    EXPECT_TRUE(Shown(*Own().panels.subjectMark));
    EXPECT_EQ(caption.StringID, LString::ONLY_SUBJECT);
    // The id alone would not prove that the visible text followed it, so the text itself is
    // compared with the earlier refusal.
    EXPECT_NE(caption.scene_object().get_component<engine::Text>()->text(), refused);
  }
}
