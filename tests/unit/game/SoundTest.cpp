// Music, sound effects and the sound switch: CommonScript, SoundToggle and ToggleSounds.
#include "LookScene.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/AudioSource.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/look/CommonScript.hpp"
#include "game/look/SoundToggle.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace shardsight;
using test::LookScene;

namespace {

// Checks that one stored switch governs the music, the sound effects and the sound-off marker.
// Tests build a LookScene, run a frame to start it, then flip the switch through ToggleSounds and
// look at the two audio sources and the marker's image. The counter audioStarts tells a sound that
// kept playing from one that was started again, which is_playing alone cannot show.
class SoundTest : public test::LookTest {
 protected:
  static void StoreSoundsOn(bool on) {
    // The switch is stored as the words True and False. Tests call this before they build the
    // LookScene, so that the scene comes up with the stored value.
    engine::preferences().set_string("soundsOn", on ? "True" : "False");
  }

  // A sound-off marker on an object of its own.
  static engine::UiImage& AddMarker(LookScene& look) {
    engine::SceneObject& object = look.scene().create_object("Sound Off");
    // The object stays inactive while it is put together, so SoundToggle is enabled only once the
    // image it drives is there.
    object.set_active(false);
    auto& image = object.add_component<engine::UiImage>();
    object.add_component<game::SoundToggle>();
    object.set_active(true);
    return image;
  }

  const std::shared_ptr<engine::AudioClip> blip = std::make_shared<engine::AudioClip>("blip", 1.0);
};

}  // namespace

TEST_F(SoundTest, TheStoredSwitchDecidesMusicMarkerAndEffectsFromTheStart) {
  struct Case {
    bool on;
    bool sounding;
  };
  for (const Case c : {Case{.on = false, .sounding = false}, Case{.on = true, .sounding = true}}) {
    SCOPED_TRACE(c.on ? "sounds on" : "sounds off");
    // Each case gets its own platform, and the switch must be stored after it is installed, or it
    // would go to the preferences of the previous one.
    const engine::InstalledPlatform fresh(LookPlatform());
    StoreSoundsOn(c.on);
    // The counter belongs to the fixture and would otherwise carry over from the previous case.
    audioStarts = 0;
    LookScene look;
    engine::UiImage& marker = AddMarker(look);
    look.Frame();
    EXPECT_EQ(look.music->is_playing(), c.sounding);
    EXPECT_EQ(marker.enabled(), !c.on);

    game::CommonScript::i().playSound(blip, 0.1f);
    EXPECT_EQ(look.effects->is_playing(), c.sounding);
    // With sounds on, the music and the blip make two starts.
    EXPECT_EQ(audioStarts, c.sounding ? 2 : 0);
  }
}

TEST_F(SoundTest, SoundsOffRemembersNothingForLater) {
  StoreSoundsOn(false);
  LookScene look;
  look.Frame();
  game::CommonScript::i().playSound(blip, 1.0f);
  look.controller->ToggleSounds();
  EXPECT_TRUE(look.music->is_playing());
  EXPECT_FALSE(look.effects->is_playing()) << "the effect asked for while off stays unplayed";
  // The single start is the music's, made by ToggleSounds.
  EXPECT_EQ(audioStarts, 1);
}

TEST_F(SoundTest, ToggleSoundsStopsAndStartsTheMusicAndStoresTheSwitch) {
  LookScene look;
  look.Frame();
  ASSERT_TRUE(look.music->is_playing());
  game::CommonScript::i().playSound(blip, 0.15f);

  look.controller->ToggleSounds();
  EXPECT_FALSE(look.player().SoundsOn.Value());
  EXPECT_EQ(engine::preferences().get_string("soundsOn"), "False");
  EXPECT_FALSE(look.music->is_playing());
  EXPECT_TRUE(look.effects->is_playing()) << "an effect already playing is not cut";

  look.controller->ToggleSounds();
  EXPECT_TRUE(look.player().SoundsOn.Value());
  EXPECT_EQ(engine::preferences().get_string("soundsOn"), "True");
  EXPECT_TRUE(look.music->is_playing());
  // Three starts: the music at the first frame, the blip, and the music again after the second
  // toggle.
  EXPECT_EQ(audioStarts, 3);
}

TEST_F(SoundTest, SwitchingOnWhileTheMusicPlaysDoesNotRestartIt) {
  LookScene look;
  look.Frame();
  ASSERT_EQ(audioStarts, 1);
  // Only ToggleSounds and the start stop or start the music, so it plays on.
  look.player().SoundsOn.Value(false);
  ASSERT_TRUE(look.music->is_playing());

  // The switch was turned off behind the music's back, so this toggle turns it on while the music
  // still plays. Neither it nor playMusic may start the clip a second time.
  look.controller->ToggleSounds();
  game::CommonScript::i().playMusic();
  EXPECT_TRUE(look.music->is_playing());
  EXPECT_EQ(audioStarts, 1);
}

TEST_F(SoundTest, MarkerFollowsTheSwitchAndCatchesUpWhenEnabledAgain) {
  LookScene look;
  engine::UiImage& marker = AddMarker(look);
  look.Frame();
  EXPECT_FALSE(marker.enabled());
  look.controller->ToggleSounds();
  EXPECT_TRUE(marker.enabled());

  marker.scene_object().set_active(false);
  // Three toggles, an odd number, take the switch from off to on while the marker is hidden. After
  // an even number the stale marker would happen to be right and the test would prove nothing.
  look.controller->ToggleSounds();
  look.controller->ToggleSounds();
  look.controller->ToggleSounds();
  EXPECT_TRUE(marker.enabled()) << "a hidden marker does not listen";
  marker.scene_object().set_active(true);
  EXPECT_FALSE(marker.enabled());
}

TEST_F(SoundTest, CommonStartsTheLocalisationInTheDeviceLanguage) {
  texts = {{"localized_texts/LStrings",
            "<stringresources><strings><string id=\"YES\"><en>Yes</en><de>Ja</de></string>"
            "</strings></stringresources>"}};
  engine::Platform german = LookPlatform();
  // The language has to be set before the platform is moved into the installed one.
  german.language = "German";
  const engine::InstalledPlatform installed(std::move(german));
  LookScene look;
  // The device reports a language name, and the manager turns it into the table's element name.
  EXPECT_EQ(game::LocalizationManager::i().CurrentLanguage(), "de");
  EXPECT_EQ(game::LocalizationManager::i().GetText("YES"), "Ja");
  EXPECT_EQ(&game::CommonScript::i(), look.common);
}

TEST_F(SoundTest, EachSceneFindsItsOwnCommon) {
  const game::CommonScript* first = nullptr;
  {
    LookScene look;
    first = &game::CommonScript::i();
    EXPECT_EQ(first, look.common);
  }
  LookScene again;
  // Compared with the new scene's own object and not with `first`, since a new object may be given
  // the address of the destroyed one.
  EXPECT_EQ(&game::CommonScript::i(), again.common);
}
