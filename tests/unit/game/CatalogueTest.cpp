// The level catalogue: pack order, level numbering, lazy per-pack loading, the catalogue file.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/catalogue/Catalogue.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace shardsight;
using game::LevelData;
using game::PackData;
using test::FakeResources;
using test::ManagersScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// Checks how packs and levels are ordered, numbered and found, and when their objects are loaded.
// The fixture installs a platform whose resources are a FakeResources, which tests fill with
// folder sizes or catalogue text and which records the loads. ManagersScene then builds a scene
// with a given number of free and premium packs, and the tests reach packs through it, levels
// through packs and objects through GetPolyObject. Other tests call Catalogue directly, with good
// and malformed text, or look the managers up through game::Managers.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto installed = std::make_unique<FakeResources>();
    // The raw pointer is taken before the move below hands ownership to the platform; it is valid
    // for as long as that platform keeps its resources.
    resources = installed.get();
    platform.emplace(engine::Platform{.resources = std::move(installed)});
  }

  FakeResources* resources = nullptr;
  // Optional because the platform can be installed only in SetUp, once its resources exist.
  std::optional<engine::InstalledPlatform> platform;
};

// Writes a pack list as one short text such as "F0 P0 F1 O", the letter for the kind and the
// number for the id within that kind, so that a whole order is compared and printed at once.
std::string Describe(const std::vector<PackData*>& packs) {
  std::string out;
  for (const PackData* pack : packs) {
    if (!out.empty()) out += ' ';
    // Asked first because the cast below knows two answers and would label the own pack as free or
    // premium.
    if (game::IsOwn(*pack)) {
      out += 'O';
      continue;
    }
    out += dynamic_cast<const game::PremiumPackData*>(pack) ? 'P' : 'F';
    out += std::to_string(pack->id);
  }
  return out;
}

struct OrderCase {
  int free;
  int premium;
  const char* order;
  // GoogleTest finds this function by argument lookup and uses it to describe the parameter in its
  // output.
  friend void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.free << " free, " << c.premium << " premium";
  }
};

class PackOrder : public CatalogueTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(PackOrder, OneFreeThenAPremiumAfterEveryTwoFreeAndTheRestOfTheLongerListThenTheOwnPack) {
  ManagersScene managers(GetParam().free, GetParam().premium);
  EXPECT_EQ(Describe(managers.levels->packsInOrder), GetParam().order);
}

// For 6 free and 2 premium packs: F0 and P0, then F1 F2 and P1; the premium list is now used up,
// so F3 F4 F5 follow in a row. With 2 free and 5 premium the free list ends at F1 and P1 to P4
// close up behind it. The own pack comes last even when both lists are empty.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, PackOrder,
    ::testing::Values(OrderCase{3, 3, "F0 P0 F1 F2 P1 P2 O"},
                      OrderCase{6, 2, "F0 P0 F1 F2 P1 F3 F4 F5 O"},
                      OrderCase{10, 4, "F0 P0 F1 F2 P1 F3 F4 P2 F5 F6 P3 F7 F8 F9 O"},
                      OrderCase{2, 5, "F0 P0 F1 P1 P2 P3 P4 O"}, OrderCase{4, 0, "F0 F1 F2 F3 O"},
                      OrderCase{0, 2, "P0 P1 O"},
                      OrderCase{7, 3, "F0 P0 F1 F2 P1 F3 F4 P2 F5 F6 O"},
                      OrderCase{1, 1, "F0 P0 O"}, OrderCase{0, 0, "O"}));

TEST_F(CatalogueTest, LevelsAreNumberedAcrossThePacksOfTheirKind) {
  ManagersScene managers(3, 3);
  const LevelData& free = managers.free(2).levels[5];
  const LevelData& premium = managers.premium(2).levels[5];
  // 2 * 12 + 5 = 29. The premium level below has the same number, so idInGroup identifies a level
  // only together with isPremium.
  EXPECT_EQ(free.idInGroup(), 29);
  EXPECT_FALSE(free.isPremium);
  EXPECT_EQ(premium.idInGroup(), 29);
  EXPECT_TRUE(premium.isPremium);

  for (const PackData* pack : managers.levels->packsInOrder) {
    if (game::IsOwn(*pack)) continue;
    const bool premiumPack = dynamic_cast<const game::PremiumPackData*>(pack) != nullptr;
    // Has to stop the test on failure, since the loop below indexes twelve levels without looking
    // at the size again.
    ASSERT_EQ(pack->levels.size(), 12u);
    for (int i = 0; i < 12; ++i) {
      const LevelData& level = pack->levels[i];
      EXPECT_EQ(level.packId, pack->id);
      EXPECT_EQ(level.idInPack, i);
      EXPECT_EQ(level.idInGroup(), pack->id * 12 + i);
      EXPECT_EQ(level.isPremium, premiumPack);
    }
  }
}

TEST_F(CatalogueTest, TutorialIsTheFirstThreeFreeLevelsAndPremiumIsThePacksClass) {
  ManagersScene managers(2, 1);
  struct Case {
    const LevelData& level;
    bool tutorial;
  };
  // Index 2 is the last tutorial level and 3 the first ordinary one. Level 0 of the second free
  // pack, number 12, rules out a test on the place within the pack, and the premium levels rule
  // out one on the number alone.
  const Case cases[] = {
      {managers.free(0).levels[0], true},     {managers.free(0).levels[2], true},
      {managers.free(0).levels[3], false},    {managers.free(1).levels[0], false},
      {managers.premium(0).levels[0], false}, {managers.premium(0).levels[2], false}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::IsTutorialLevel(c.level), c.tutorial)
        << c.level.idInGroup() << (c.level.isPremium ? "p" : "");
  }
  EXPECT_FALSE(game::IsPremium(managers.free(1)));
  EXPECT_TRUE(game::IsPremium(managers.premium(0)));
}

TEST_F(CatalogueTest, EveryPackHasTwelveLevelsWhateverItsFolderHolds) {
  // The first folder holds three objects too many, the second nine too few, and the third pack's
  // folder is not there at all.
  resources->objects_in = {{"PolyObjects/Free/free0", 15}, {"PolyObjects/Free/free1", 3}};
  ManagersScene managers(3, 0);
  for (int pack = 0; pack < 3; ++pack) EXPECT_EQ(managers.free(pack).levels.size(), 12u);

  EXPECT_EQ(managers.free(0).levels[11].GetPolyObject().name, "PolyObjects/Free/free0#11");
  EXPECT_EQ(managers.free(1).levels[2].GetPolyObject().name, "PolyObjects/Free/free1#2");
  try {
    // The level itself exists, as packs are always filled to twelve here; the failure comes when
    // its object is asked for, because the folder ends at index 2.
    managers.free(1).levels[3].GetPolyObject();
    ADD_FAILURE() << "a level beyond the folder's objects loaded";
  } catch (const std::out_of_range& e) {
    EXPECT_THAT(e.what(), HasSubstr("level object 3 of PolyObjects/Free/free1 does not exist"));
  }
  // A missing folder loads as empty: every level of it fails the same way.
  EXPECT_THROW(managers.free(2).levels[0].GetPolyObject(), std::out_of_range);
}

TEST_F(CatalogueTest, EachPackLoadsItsFolderOnceAndOnlyWhenFirstAsked) {
  resources->objects_in = {{"PolyObjects/Free/free0", 12}, {"PolyObjects/Free/free1", 12}};
  ManagersScene managers(2, 0);
  managers.start();
  // Building and starting the scene must not touch a folder; the loads listed at the end come from
  // the GetPolyObject calls.
  EXPECT_THAT(resources->loads, IsEmpty());

  const auto& first = managers.free(0).levels[0].GetPolyObject();
  const auto& again = managers.free(0).levels[0].GetPolyObject();
  const auto& sibling = managers.free(0).levels[7].GetPolyObject();
  // The result is not needed: the call is here for the load it causes, which must be counted
  // separately from the first pack's.
  managers.free(1).levels[4].GetPolyObject();
  // Compares addresses, so a second request must return the same object and not an equal copy.
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(sibling.name, "PolyObjects/Free/free0#7");
  EXPECT_THAT(resources->loads,
              ElementsAre(std::pair<const std::string, int>("PolyObjects/Free/free0", 1),
                          std::pair<const std::string, int>("PolyObjects/Free/free1", 1)));
}

TEST_F(CatalogueTest, PremiumPackLooksUnderTheFreeFolder) {
  // The fake holds this one folder, so a loader that looked for the premium pack anywhere else
  // would find no objects.
  resources->objects_in = {{"PolyObjects/Free/premium0", 12}};
  ManagersScene managers(1, 1);
  EXPECT_EQ(managers.premium(0).levels[0].polyObjectsLoader->path, "PolyObjects/Free/premium0");
  EXPECT_EQ(managers.premium(0).levels[3].GetPolyObject().name, "PolyObjects/Free/premium0#3");
  EXPECT_THAT(resources->loads,
              ElementsAre(std::pair<const std::string, int>("PolyObjects/Free/premium0", 1)));
}

TEST_F(CatalogueTest, PackFromLevelFollowsTheLevelsKind) {
  ManagersScene managers(2, 2);
  // Addresses again: the reference must be to the scene's own pack. Both kinds have a pack with id
  // 1, so the id alone would not settle which one is meant.
  EXPECT_EQ(&managers.levels->GetPackFromLevel(managers.free(1).levels[3]), &managers.free(1));
  EXPECT_EQ(&managers.levels->GetPackFromLevel(managers.premium(1).levels[3]),
            &managers.premium(1));
  // Two premium packs have ids 0 and 1, so 2 is the first id past the end.
  const LevelData stray{.packId = 2, .idInPack = 0, .isPremium = true};
  EXPECT_THROW(managers.levels->GetPackFromLevel(stray), std::out_of_range);
}

TEST_F(CatalogueTest, ManagersFindsTheTaggedObjectAndSearchesEachNewSceneAfresh) {
  auto first = std::make_unique<ManagersScene>(1, 0);
  EXPECT_EQ(&game::Managers::LevelsManager(), first->levels);
  EXPECT_EQ(&game::Managers::PlayerManager(), first->player);
  EXPECT_EQ(game::Managers::managersObject().tag(), "Managers");
  // The first scene is destroyed before the second is built, so a pointer remembered from it would
  // now dangle. The lookups below must search again.
  first.reset();

  ManagersScene second(2, 0);
  EXPECT_EQ(&game::Managers::LevelsManager(), second.levels);
  EXPECT_EQ(&game::Managers::PlayerManager(), second.player);
}

TEST_F(CatalogueTest, ManagersNamesWhatIsMissing) {
  {
    // The block ends this scene before the next one is created.
    engine::Scene empty;
    EXPECT_THAT([] { game::Managers::LevelsManager(); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("tagged \"Managers\"")));
  }
  // Not a scene the game assembles: the managers' object without its player.
  engine::Scene withoutPlayer;
  game::LevelsManager* levels = nullptr;
  withoutPlayer.load([&](engine::Scene& s) {
    engine::SceneObject& managers = s.create_object("Managers");
    managers.set_tag("Managers");
    levels = &managers.add_component<game::LevelsManager>();
  });
  EXPECT_THAT([] { game::Managers::PlayerManager(); },
              ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("has no PlayerManager")));
  // Asked after the failed lookup of the player, to show that the failure does not spoil the
  // search for what is present.
  EXPECT_EQ(&game::Managers::LevelsManager(), levels);
}

TEST_F(CatalogueTest, CatalogueFileGivesBothListsInOrder) {
  // Load takes this text from the installed resources. The extra "note" key must not make it fail.
  resources->catalogue =
      R"({"freePacks": [{"folderName": "cats"}, {"folderName": "birds"}],
          "premiumPacks": [{"folderName": "gems", "note": "ignored"}]})";
  const game::Catalogue catalogue = game::Catalogue::Load();
  // The sizes are asserted first because the lines below index both lists.
  ASSERT_EQ(catalogue.freePacks.size(), 2u);
  ASSERT_EQ(catalogue.premiumPacks.size(), 1u);
  EXPECT_EQ(catalogue.freePacks[0]->folderName, "cats");
  EXPECT_EQ(catalogue.freePacks[1]->folderName, "birds");
  EXPECT_EQ(catalogue.premiumPacks[0]->folderName, "gems");
}

namespace {

// The JSON text to parse, and a part of the message that it must produce after the file name.
struct MalformedCase {
  const char* text;
  const char* complaint;
  friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.text; }
};

class MalformedCatalogue : public CatalogueTest,
                           public ::testing::WithParamInterface<MalformedCase> {};

}  // namespace

TEST_P(MalformedCatalogue, FailsNamingTheFileAndTheFault) {
  try {
    // The text comes in directly, without the resources; the second argument is the name that the
    // message must begin with.
    game::Catalogue::FromJson(GetParam().text, "catalogue.json");
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), StartsWith("catalogue.json: "));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().complaint));
  }
}

// The messages count packs from zero, so a fault in the second free pack is reported as
// freePacks[1]. A missing list gets the same complaint as one of the wrong type, and so does a
// folder name that is absent or a number.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, MalformedCatalogue,
    ::testing::Values(
        MalformedCase{R"({"freePacks": [{"folderName": "cats"})", "not valid JSON"},
        MalformedCase{"", "not valid JSON"},
        MalformedCase{R"([{"folderName": "cats"}])", "must be an object"},
        MalformedCase{R"({"premiumPacks": []})", "\"freePacks\" must be a list of packs"},
        MalformedCase{R"({"freePacks": [], "premiumPacks": {}})",
                      "\"premiumPacks\" must be a list of packs"},
        MalformedCase{R"({"freePacks": ["cats"], "premiumPacks": []})",
                      "freePacks[0] must be an object"},
        MalformedCase{
            R"({"freePacks": [{"folderName": "a"}, {"folder": "b"}], "premiumPacks": []})",
            "freePacks[1].folderName must be a non-empty text"},
        MalformedCase{R"({"freePacks": [], "premiumPacks": [{"folderName": 3}]})",
                      "premiumPacks[0].folderName must be a non-empty text"}));

TEST_F(CatalogueTest, MissingCatalogueResourceNamesTheFile) {
  // The test leaves the fake's catalogue unset, so Load fails at finding the file, before any
  // parsing.
  EXPECT_THAT([] { game::Catalogue::Load(); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  HasSubstr("catalogue.json: not found in the resources")));
}
