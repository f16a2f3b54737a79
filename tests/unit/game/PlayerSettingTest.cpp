// Stored player settings: their text forms, reads without copies, and every write notifying.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/progress/PlayerSetting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace shardsight;
using game::DateTime;
using game::PlayerSetting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace shardsight::game {
// Placed in the namespace of DateTime because GoogleTest looks for it there through the argument's
// type. Failures then show the date in its stored form.
void PrintTo(const DateTime& t, std::ostream* os) {
  *os << ToSettingText(t);
}
}  // namespace shardsight::game

namespace {

// The settings under test reach the store through engine::preferences(), so the platform has to be
// installed before one is read or written. The helpers below rely on this too.
class PlayerSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.emplace(engine::Platform{.storage = std::make_unique<test::CountingStorage>(saves)});
  }
  engine::PreferenceStore& store() { return engine::preferences(); }

  int saves = 0;
  std::optional<engine::InstalledPlatform> platform;
};

// Shows the text a setting keeps for its default.
template <class T>
class Exposed : public PlayerSetting<T> {
 public:
  using PlayerSetting<T>::PlayerSetting;
  // The default is held as text, in the same form as a stored value. `this->` is needed because
  // the base class depends on T and its members are not found by plain name.
  const std::string& DefaultText() const { return this->defaultValue; }
};

// The unnamed namespace keeps this type local, so another test file can have a Counter of its own.
struct Counter {
  int calls = 0;
  void Hear() { ++calls; }
};

template <class T>
struct WriteCase {
  T value;
  const char* stored;
};

template <class T>
struct ReadCase {
  const char* stored;
  std::optional<T> read;  // empty: does not convert
};

// Takes the fields in order of size, year first, unlike the stored text, which begins with the
// month.
constexpr DateTime Moment(int year, int month, int day, int hour, int minute, int second) {
  return {
      .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
}

// All cases reuse the one key, so each write has to replace what the case before it left.
template <class T>
void ExpectWrites(const std::vector<WriteCase<T>>& cases) {
  for (const auto& c : cases) {
    PlayerSetting<T> setting("key", T{});
    setting.Value(c.value);
    // "absent" tells a missing key from a stored empty string. The text must be checked as well as
    // the value: false, 0 and "" equal the default T{}, so reading them back would succeed even if
    // nothing had been written.
    EXPECT_EQ(engine::preferences().get_string("key", "absent"), c.stored);
    EXPECT_EQ(setting.Value(), c.value) << c.stored;
  }
}

template <class T>
void ExpectReads(const T& fallback, const std::vector<ReadCase<T>>& cases) {
  for (const auto& c : cases) {
    // A new catcher for each case, so the count below belongs to this text alone.
    test::LogCatcher log;
    engine::preferences().set_string("key", c.stored);
    PlayerSetting<T> setting("key", fallback);
    EXPECT_EQ(setting.Value(), c.read.value_or(fallback)) << '"' << c.stored << '"';
    // The log count tells a converted value from the fallback when both are equal. With a fallback
    // of true, "true" and "yes" both read as true, but only "yes" leaves a line.
    EXPECT_THAT(log.lines, SizeIs(c.read ? 0 : 1)) << '"' << c.stored << '"';
  }
}

}  // namespace

TEST_F(PlayerSettingTest, WritesTheTextFormOfEachType) {
  ExpectWrites<bool>({{true, "True"}, {false, "False"}});
  // INT_MIN is included because its magnitude does not fit in an int, so it cannot be written by
  // negating it first.
  ExpectWrites<int>({{-5, "-5"}, {0, "0"}, {1204, "1204"}, {INT_MIN, "-2147483648"}});
  ExpectWrites<DateTime>({{Moment(2000, 1, 1, 0, 0, 0), "01/01/2000 00:00:00"},
                          {Moment(2026, 12, 22, 18, 45, 7), "12/22/2026 18:45:07"},
                          {Moment(987, 3, 4, 5, 6, 9), "03/04/0987 05:06:09"}});
  // Strings are stored as they are: blanks at the ends are kept, and an empty string is a real
  // value.
  ExpectWrites<std::string>({{"", ""}, {"b11p", "b11p"}, {" spaced ", " spaced "}});
}

TEST_F(PlayerSettingTest, ReadsBoolInAnyCaseAndNothingElse) {
  ExpectReads<bool>(true, {{"true", true},
                           {"  False ", false},
                           {"FALSE", false},
                           {"tRuE\t", true},
                           {"1", std::nullopt},
                           {"yes", std::nullopt},
                           {"", std::nullopt},
                           {"True!", std::nullopt}});
}

TEST_F(PlayerSettingTest, ReadsIntWithOptionalSignAndSurroundingBlanks) {
  // 2147483648 is one above the largest int and is refused, not clamped or wrapped. Leading zeros
  // do not mean octal: "007" is 7.
  ExpectReads<int>(1, {{" 17 ", 17},
                       {"+3", 3},
                       {"-0", 0},
                       {"007", 7},
                       {"-2147483648", INT_MIN},
                       {"2147483648", std::nullopt},
                       {"3.5", std::nullopt},
                       {"1,000", std::nullopt},
                       {"+-1", std::nullopt},
                       {"- 1", std::nullopt},
                       {"", std::nullopt}});
}

TEST_F(PlayerSettingTest, ReadsDateTimeInTheCultureNeutralForm) {
  const DateTime fallback = Moment(2000, 1, 1, 0, 0, 0);
  // Month and day may lack their leading zero. The calendar is checked as well: 2000 is divisible
  // by 400 and has a 29 February, 1900 is not and has none. A date without a time, or with a
  // fraction of a second, is refused.
  ExpectReads<DateTime>(fallback, {{"12/31/1999 23:59:59", Moment(1999, 12, 31, 23, 59, 59)},
                                   {" 1/2/2001 3:04:05 ", Moment(2001, 1, 2, 3, 4, 5)},
                                   {"02/29/2000 12:00:00", Moment(2000, 2, 29, 12, 0, 0)},
                                   {"02/29/1900 12:00:00", std::nullopt},
                                   {"13/01/2000 00:00:00", std::nullopt},
                                   {"01/01/2000 24:00:00", std::nullopt},
                                   {"2000-01-01 00:00:00", std::nullopt},
                                   {"01/01/2000", std::nullopt},
                                   {"01/01/2000 00:00:00.5", std::nullopt}});
}

TEST_F(PlayerSettingTest, NeverWrittenSettingReadsItsDefaultAndLeavesTheKeyAbsent) {
  PlayerSetting<bool> sounds("soundsOn", true);
  EXPECT_TRUE(sounds.Value());
  EXPECT_FALSE(store().has_key("soundsOn"));

  // The date default passes through its text form and must come back as the same moment.
  Exposed<DateTime> date("lastCrossPromoDate_Quartzel", Moment(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(date.DefaultText(), "01/01/2000 00:00:00");
  EXPECT_EQ(date.Value(), Moment(2000, 1, 1, 0, 0, 0));
  EXPECT_FALSE(store().has_key("lastCrossPromoDate_Quartzel"));
  EXPECT_EQ(saves, 0);
}

TEST_F(PlayerSettingTest, UnconvertibleTextReadsAsDefaultLogsOnceAndStaysUntilTheNextWrite) {
  test::LogCatcher log;
  store().set_string("themeIndex", "blue");
  PlayerSetting<int> theme("themeIndex", 1);

  EXPECT_EQ(theme.Value(), 1);
  // The second read repeats the fallback but must not log again, since a setting may be read
  // often.
  EXPECT_EQ(theme.Value(), 1);
  ASSERT_THAT(log.lines, SizeIs(1));
  EXPECT_THAT(log.lines[0],
              HasSubstr("setting \"themeIndex\" holds \"blue\", which is not a whole number"));
  // Reading does not repair the entry; the text that failed to convert stays until a write
  // replaces it.
  EXPECT_EQ(store().get_string("themeIndex"), "blue");
  EXPECT_EQ(saves, 0);

  theme.Value(4);
  EXPECT_EQ(store().get_string("themeIndex"), "4");
  EXPECT_EQ(theme.Value(), 4);
  EXPECT_THAT(log.lines, SizeIs(1));
}

TEST_F(PlayerSettingTest, EveryWriteStoresSavesAndNotifiesEvenWhenUnchanged) {
  PlayerSetting<int> theme("themeIndex", 1);
  // Written before anyone listens, so in the end there are three saves but only two notifications.
  theme.Value(2);
  EXPECT_EQ(saves, 1);

  Counter counter;
  const engine::Subscription listening =
      theme.OnChanged.subscribe(engine::Callback::of<&Counter::Hear>(&counter));
  theme.Value(3);
  // The same value again: it is still stored, saved and announced, with no check for a change.
  theme.Value(3);
  EXPECT_EQ(saves, 3);
  EXPECT_EQ(counter.calls, 2);
  EXPECT_EQ(store().get_string("themeIndex"), "3");
}

TEST_F(PlayerSettingTest, ListenersAreCalledAfterTheWriteAndSeeTheNewValue) {
  PlayerSetting<bool> sounds("soundsOn", true);
  std::vector<std::string> seen;
  const engine::Subscription listening =
      sounds.OnChanged.subscribe(engine::Callback::from(&seen, [&] {
        // Puts the value and the save count seen by the listener into one string. "False saves=1"
        // means that both the write and its save were done before the call.
        seen.push_back(game::ToSettingText(sounds.Value()) + " saves=" + std::to_string(saves));
      }));
  sounds.Value(false);
  sounds.Value(true);
  EXPECT_THAT(seen, ElementsAre("False saves=1", "True saves=2"));
}

TEST_F(PlayerSettingTest, ListenerRemovedDuringANotificationHearsItOutButNotTheNext) {
  PlayerSetting<int> theme("themeIndex", 1);
  Counter later;
  const auto laterCallback = engine::Callback::of<&Counter::Hear>(&later);
  // Subscribed first, so it runs first and removes the other listener before that one's turn. The
  // callback is kept in a variable because unsubscribe() finds the listener by it.
  const engine::Subscription dropper = theme.OnChanged.subscribe(
      engine::Callback::from(&theme, [&] { theme.OnChanged.unsubscribe(laterCallback); }));
  const engine::Subscription listening = theme.OnChanged.subscribe(laterCallback);

  theme.Value(2);
  // Removed during this notification but still called in it; the removal takes effect from the
  // next write.
  EXPECT_EQ(later.calls, 1);
  theme.Value(3);
  EXPECT_EQ(later.calls, 1);
}
