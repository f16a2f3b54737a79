// The string ids of the game, as they appear in the string table.
#pragma once

#include <string_view>

namespace shardsight::game {

// Gives each string id a constant, so that a misspelt name fails to compile instead of showing up
// at run time as an empty text. The values, not the member names, are what
// LocalizationManager::GetText looks up, character for character. Changing a value therefore means
// changing the id in the string table with it, while renaming a member touches code alone. The
// views point at string literals, so they stay valid for the whole run and can be kept without a
// copy.
struct LString {
  // The one id whose value differs from its member name: it is lower case, and the lookup tells
  // cases apart, so "LANG_ID" would not find the same entry.
  static constexpr std::string_view LANG_ID = "lang_id";
  static constexpr std::string_view TAP_TO_CONTINUE = "TAP_TO_CONTINUE";
  static constexpr std::string_view LEVEL = "LEVEL";
  static constexpr std::string_view QUIT = "QUIT";
  static constexpr std::string_view YES = "YES";
  static constexpr std::string_view NO = "NO";
  static constexpr std::string_view WELL_DONE = "WELL_DONE";
  static constexpr std::string_view NEXT = "NEXT";
  static constexpr std::string_view MORE_STARS = "MORE_STARS";
  static constexpr std::string_view HELP = "HELP";
  static constexpr std::string_view RATE_US = "RATE_US";
  static constexpr std::string_view RATE = "RATE";
  static constexpr std::string_view THANK_YOU = "THANK_YOU";
  static constexpr std::string_view UNLOCK = "UNLOCK";
  static constexpr std::string_view PREMIUM = "PREMIUM";
  static constexpr std::string_view COMING_SOON = "COMING_SOON";
  static constexpr std::string_view NEW_IMAGES = "NEW_IMAGES";
  static constexpr std::string_view DOGS = "DOGS";
  static constexpr std::string_view CATS = "CATS";
  static constexpr std::string_view SETTINGS = "SETTINGS";
  static constexpr std::string_view THEME = "THEME";
  static constexpr std::string_view SOUNDS = "SOUNDS";
  static constexpr std::string_view INSTALL = "INSTALL";
  static constexpr std::string_view CURRENTLY_UNAVAILABLE = "CURRENTLY_UNAVAILABLE";
  static constexpr std::string_view SAVING_FAILS = "SAVING_FAILS";
  static constexpr std::string_view MY_PICTURES = "MY_PICTURES";
  static constexpr std::string_view KEEP = "KEEP";
  static constexpr std::string_view CANNOT_OPEN = "CANNOT_OPEN";
  static constexpr std::string_view KEPT = "KEPT";
  static constexpr std::string_view SHARE = "SHARE";
  static constexpr std::string_view EXPORT = "EXPORT";
  // The Windows headers define a macro of this name, which would replace it here if they came
  // first without an #undef.
  static constexpr std::string_view DELETE = "DELETE";
  static constexpr std::string_view DELETE_LEVEL = "DELETE_LEVEL";
  static constexpr std::string_view LINK_COPIED = "LINK_COPIED";
  static constexpr std::string_view SCAN_TO_PLAY = "SCAN_TO_PLAY";
  static constexpr std::string_view EASY = "EASY";
  static constexpr std::string_view MEDIUM = "MEDIUM";
  static constexpr std::string_view HARD = "HARD";
  static constexpr std::string_view SQUARE = "SQUARE";
  static constexpr std::string_view CIRCLE = "CIRCLE";
  static constexpr std::string_view ONLY_SUBJECT = "ONLY_SUBJECT";
  static constexpr std::string_view SUBJECT_NOT_FOUND = "SUBJECT_NOT_FOUND";
  static constexpr std::string_view EXPORTED = "EXPORTED";
  static constexpr std::string_view NOT_A_PICTURE = "NOT_A_PICTURE";
  static constexpr std::string_view NOTHING_IN_PICTURE = "NOTHING_IN_PICTURE";
  static constexpr std::string_view NOT_A_LEVEL_LINK = "NOT_A_LEVEL_LINK";
  // Ids match whole, never by prefix: if the table lacked NOT_KEPT_DISK_FULL, GetText would give
  // the empty text and not fall back to this one. Each longer id below needs its own entry.
  static constexpr std::string_view NOT_KEPT = "NOT_KEPT";
  static constexpr std::string_view PICTURE_UNREADABLE = "PICTURE_UNREADABLE";
  static constexpr std::string_view PICTURE_CUT_SHORT = "PICTURE_CUT_SHORT";
  static constexpr std::string_view PICTURE_DAMAGED = "PICTURE_DAMAGED";
  static constexpr std::string_view PICTURE_TOO_LARGE = "PICTURE_TOO_LARGE";
  static constexpr std::string_view PICTURE_CMYK = "PICTURE_CMYK";
  static constexpr std::string_view PICTURE_TOO_SLOW = "PICTURE_TOO_SLOW";
  static constexpr std::string_view NOT_KEPT_READ_ONLY = "NOT_KEPT_READ_ONLY";
  static constexpr std::string_view NOT_KEPT_DISK_FULL = "NOT_KEPT_DISK_FULL";
  static constexpr std::string_view NOT_KEPT_NO_FOLDER = "NOT_KEPT_NO_FOLDER";
  static constexpr std::string_view NOT_EXPORTED = "NOT_EXPORTED";
  static constexpr std::string_view LEVEL_UNREADABLE = "LEVEL_UNREADABLE";
};

}  // namespace shardsight::game
