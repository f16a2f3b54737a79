// The text forms in which settings of each value type live in the preference store.
//
// bool: "True" / "False", read back in any letter case. int: plain decimal, read back with an
// optional sign. Date-time: the culture-neutral general form "MM/dd/yyyy HH:mm:ss". Text: itself.
// Surrounding white space is ignored on reading.
#pragma once

#include "game/progress/DateTime.hpp"

#include <string>
#include <string_view>

namespace shardsight::game {

std::string ToSettingText(bool value);
std::string ToSettingText(int value);
std::string ToSettingText(const DateTime& value);
std::string ToSettingText(const std::string& value);

// Each returns false, leaving `value` alone, when the text is not of that form.
bool FromSettingText(std::string_view text, bool& value);
bool FromSettingText(std::string_view text, int& value);
bool FromSettingText(std::string_view text, DateTime& value);
bool FromSettingText(std::string_view text, std::string& value);

// What a text of that type looks like, for messages: "a whole number".
const char* SettingTextForm(bool);
const char* SettingTextForm(int);
const char* SettingTextForm(const DateTime&);
const char* SettingTextForm(const std::string&);

}  // namespace shardsight::game
