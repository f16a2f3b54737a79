// Widgets that follow the theme: themed images (colour and sprite) and themed texts.
#include "LookScene.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace shardsight;
using game::Theme;
using test::LookScene;
using test::NumberedColor;

namespace {

// Checks that themed images and texts paint themselves when enabled, repaint when the theme
// changes and stay still while disabled. Widgets are added to a LookScene with three themes, where
// a fresh install shows theme 1 and NextTheme moves on to 2 and then 0. The colour below is none
// of the theme's, so an image that still has it was not painted.
const engine::Color kUntouched{0.25f, 0.5f, 0.75f, 1.0f};

class ThemedWidgetsTest : public test::LookTest {
 protected:
  // An image on an object of its own; `configure` sets the themed image up before it is created.
  struct Widget {
    engine::UiImage* image;
    game::ThemedImage* themed;
  };
  template <class Configure>
  static Widget AddImage(LookScene& look, Configure configure) {
    engine::SceneObject& object = look.scene().create_object("Image");
    // The themed image paints as soon as it is enabled, so the object is kept inactive until the
    // image, its own colour and sprite, and the configuration are all in place.
    object.set_active(false);
    auto& image = object.add_component<engine::UiImage>();
    image.color = kUntouched;
    image.sprite = std::make_shared<engine::Texture>(engine::Image(1, 1), "own");
    auto& themed = object.add_component<game::ThemedImage>();
    configure(themed);
    object.set_active(true);
    // The scene's object owns both components, so these pointers must not be used after the
    // LookScene is gone.
    return {&image, &themed};
  }

  static std::string SpriteName(const engine::UiImage& image) {
    // A missing sprite gets a name of its own, so that a sprite taken away differs from one left
    // alone.
    return image.sprite ? image.sprite->name() : "none";
  }
};

// What a themed image is told to control, and what its image should show afterwards.
struct ImageCase {
  const char* what;
  bool controlColor;
  int colorType;
  bool controlSprite;
  int spriteType;
  bool colourFollows;  // else the image keeps its own colour
  const char* sprite;  // after the theme change to theme 2; "own": untouched
};

}  // namespace

TEST_F(ThemedWidgetsTest, ImagePaintsOnlyWhatItControls) {
  // A controlled sprite is replaced even when its type has no slot: type 5 gives null and the
  // image loses its own sprite.
  const ImageCase cases[] = {
      {"the defaults", true, 0, false, 0, true, "own"},
      {"a gold frame", true, 5, false, 0, true, "own"},
      {"the theme icon only", false, 0, true, 0, false, "icon 2"},
      {"colour and buy button", true, 3, true, 1, true, "buy 2"},
      {"a sprite type outside the slots", false, 0, true, 5, false, "none"},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::InstalledPlatform fresh(LookPlatform());
    LookScene look(3);
    look.Frame();
    Widget widget = AddImage(look, [&c](game::ThemedImage& themed) {
      themed.controlColor = c.controlColor;
      themed.colorType = static_cast<Theme::ColorType>(c.colorType);
      themed.controlSprite = c.controlSprite;
      themed.spriteType = static_cast<Theme::SpriteType>(c.spriteType);
    });
    // Goes from theme 1 to theme 2, hence the 2 in the expected colours and sprite names.
    look.themes->NextTheme();
    EXPECT_EQ(widget.image->color, c.colourFollows ? NumberedColor(2, c.colorType) : kUntouched);
    EXPECT_EQ(SpriteName(*widget.image), c.sprite);
  }
}

TEST_F(ThemedWidgetsTest, ImageShowsTheThemeAsSoonAsItIsEnabled) {
  LookScene look(3);
  look.Frame();
  Widget widget = AddImage(
      look, [](game::ThemedImage& themed) { themed.colorType = Theme::ColorType::Foreground; });
  // No frame runs after the image is added, so enabling alone must have painted it.
  EXPECT_EQ(widget.image->color, NumberedColor(1, 1));
}

TEST_F(ThemedWidgetsTest, DisabledWidgetsCatchUpWhenEnabledAgain) {
  LookScene look(3);
  engine::SceneObject& object = look.scene().create_object("Label");
  auto& text = object.add_component<engine::Text>();
  object.add_component<game::ThemedText>();
  Widget widget = AddImage(look, [](game::ThemedImage&) {});
  look.Frame();
  EXPECT_EQ(text.color, NumberedColor(1, 2));
  EXPECT_EQ(widget.image->color, NumberedColor(1, 0));

  // Two ways of going quiet are covered: the label's whole object is hidden, while the image only
  // has its themed component disabled.
  object.set_active(false);
  widget.themed->set_enabled(false);
  look.themes->NextTheme();
  EXPECT_EQ(text.color, NumberedColor(1, 2)) << "a hidden label does not listen";
  EXPECT_EQ(widget.image->color, NumberedColor(1, 0)) << "a disabled image does not listen";

  object.set_active(true);
  widget.themed->set_enabled(true);
  // Again no frame in between: the missed change is made good by enabling itself.
  EXPECT_EQ(text.color, NumberedColor(2, 2));
  EXPECT_EQ(widget.image->color, NumberedColor(2, 0));

  look.themes->NextTheme();
  // Theme 2 is the last, so the next is 0. Painting it shows that both widgets listen again and
  // did not just catch up once.
  EXPECT_EQ(text.color, NumberedColor(0, 2));
  EXPECT_EQ(widget.image->color, NumberedColor(0, 0));
}

TEST_F(ThemedWidgetsTest, TextPaintsItsSlotAndListensOnlyWhileEnabled) {
  LookScene look(3);
  look.Frame();
  engine::SceneObject& object = look.scene().create_object("Label");
  object.set_active(false);
  auto& text = object.add_component<engine::Text>();
  object.add_component<game::ThemedText>().colorType = Theme::ColorType::HeaderButton;
  // Other parts of the scene may listen too, so only the difference from this count matters.
  const std::size_t before = look.player().ThemeIndex.OnChanged.size();

  object.set_active(true);
  EXPECT_EQ(text.color, NumberedColor(1, 3));
  EXPECT_EQ(look.player().ThemeIndex.OnChanged.size(), before + 1);
  object.set_active(false);
  // The subscription has to end with the disabling, or each further enabling would add another.
  EXPECT_EQ(look.player().ThemeIndex.OnChanged.size(), before);
}
