// A calendar date and time of day to the whole second, with no time zone.
#pragma once

namespace shardsight::game {

struct DateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateTime&) const = default;
  // Whether the fields name a real moment (leap days included).
  bool IsValid() const;
};

}  // namespace shardsight::game
