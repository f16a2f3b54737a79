// Reading the string table document: its records and its character encodings.
#include "game/localization/XMLLocalizedStringContainer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

using shardsight::game::XMLLocalizedStringContainer;
using shardsight::game::XMLLocalizedStringNode;
using ::testing::HasSubstr;

namespace {

// Writes each unit as two bytes in the order asked for, whatever the machine's own order: U+00FC
// becomes FC 00 in little-endian and 00 FC in big-endian. Without the mark, a reader has only the
// bytes themselves or a declaration to go by.
std::string utf16(std::u16string_view text, bool bigEndian, bool byteOrderMark) {
  std::string bytes;
  if (byteOrderMark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Text of the Basic Multilingual Plane, one UTF-16 unit a character, as UTF-32LE after its mark.
std::string utf32LittleEndian(std::u16string_view text) {
  // The length is given because the mark contains zero bytes. Built from the bare literal, the
  // string would end after FF FE, which is the UTF-16 little-endian mark.
  std::string bytes("\xFF\xFE\0\0", 4);
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
    // Characters of this plane fit in 16 bits, so the upper two of the four bytes are zero.
    bytes += std::string(2, '\0');
  }
  return bytes;
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Carries no declaration, so the byte-order mark is the only statement of its encoding.
constexpr std::u16string_view utf16Table =
    u"<stringresources><strings><string id=\"HELP\"><de>Grüße</de><ru>Привет</ru></string>"
    u"</strings></stringresources>";
// The same entry with its encoding declared, for the case without a mark. The declaration is
// itself written in two-byte units, so a reader has to recognise those before it can read the
// name.
constexpr std::u16string_view utf16DeclaredTable =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><stringresources><strings><string id=\"HELP\">"
    u"<de>Grüße</de><ru>Привет</ru></string></strings></stringresources>";

TEST(XMLLocalizedStringContainer, EncodingComesFromByteOrderMarkOrDeclaration) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* de;
    const char* ru;
  };
  const std::string body =
      "<stringresources><strings><string id=\"HELP\"><de>Grüße</de><ru>Привет</ru></string>"
      "</strings></stringresources>";
  // A null text means the document has no such element. The UTF-32 mark begins with the bytes of
  // the UTF-16 little-endian one, so that case fails if the shorter mark is taken first. The
  // ISO-8859-1 literal is split before its "e" because a hex escape takes in every hex digit that
  // follows it.
  const Case cases[] = {
      {"UTF-8 without declaration", body, "Grüße", "Привет"},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + body, "Grüße", "Привет"},
      {"UTF-16 little-endian with byte-order mark", utf16(utf16Table, false, true), "Grüße",
       "Привет"},
      {"UTF-16 big-endian with byte-order mark", utf16(utf16Table, true, true), "Grüße", "Привет"},
      {"UTF-16 declared, without byte-order mark", utf16(utf16DeclaredTable, false, false), "Grüße",
       "Привет"},
      {"UTF-32 little-endian with byte-order mark", utf32LittleEndian(utf16Table), "Grüße",
       "Привет"},
      {"ISO-8859-1 declared",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><stringresources><strings>"
       "<string id=\"HELP\"><de>Gr\xFC\xDF"
       "e</de></string></strings></stringresources>",
       "Grüße", nullptr},
      {"windows-1251 declared",
       "<?xml version='1.0' encoding='windows-1251' ?><stringresources><strings>"
       "<string id=\"HELP\"><ru>\xCF\xF0\xE8\xE2\xE5\xF2</ru></string></strings>"
       "</stringresources>",
       nullptr, "Привет"},
  };
  for (const Case& c : cases) {
    const auto container = XMLLocalizedStringContainer::Read(c.bytes);
    // Fatal, since the next line takes the first node.
    ASSERT_EQ(container.xmlLocalizedStringNodes.size(), 1u) << c.what;
    const XMLLocalizedStringNode& node = container.xmlLocalizedStringNodes[0];
    EXPECT_EQ(node.id, "HELP") << c.what;
    // An element that is absent must read as no value, which differs from an empty text.
    EXPECT_EQ(node.de, c.de ? std::optional<std::string>(c.de) : std::nullopt) << c.what;
    EXPECT_EQ(node.ru, c.ru ? std::optional<std::string>(c.ru) : std::nullopt) << c.what;
  }
}

// The elements stand in the reverse of the order checked below and each holds a different digit,
// so a field filled by position or from its neighbour shows up. The unknown attribute, the `ja`
// element and the `note` entry must leave no trace.
TEST(XMLLocalizedStringContainer, EveryLanguageElementFillsItsFieldAndOtherNamesAreSkipped) {
  const auto container = XMLLocalizedStringContainer::Read(R"(<stringresources>
    <strings>
      <string id="A" extra="1"><chns>6</chns><chn>5</chn><ru>4</ru><fr>3</fr><de>2</de><it>1</it>
        <pt>0</pt><es>9</es><sk>8</sk><en>7</en><ja>x</ja></string>
      <string id="B"><en>Line one\nline &amp; <![CDATA[<two>]]></en></string>
      <note id="C"><en>not an entry</en></note>
    </strings>
    <strings><string id="D"/></strings>
  </stringresources>)");
  const auto& nodes = container.xmlLocalizedStringNodes;
  // A, B and D: entries of both `strings` blocks land in one list in document order, and `note`
  // adds none although it is shaped like an entry.
  ASSERT_EQ(nodes.size(), 3u);
  const XMLLocalizedStringNode& a = nodes[0];
  EXPECT_EQ(a.id, "A");
  EXPECT_EQ(a.en, "7");
  EXPECT_EQ(a.sk, "8");
  EXPECT_EQ(a.es, "9");
  EXPECT_EQ(a.pt, "0");
  EXPECT_EQ(a.it, "1");
  EXPECT_EQ(a.de, "2");
  EXPECT_EQ(a.fr, "3");
  EXPECT_EQ(a.ru, "4");
  EXPECT_EQ(a.chn, "5");
  EXPECT_EQ(a.chns, "6");
  // The raw literal puts a backslash and an "n" into the document, and the reader leaves them as
  // two characters. The entity is decoded, and the CDATA text is joined on with its angle brackets
  // intact.
  EXPECT_EQ(nodes[1].en, "Line one\\nline & <two>");
  EXPECT_EQ(nodes[1].de, std::nullopt);
  // An entry without any language element still becomes a node, with its id set and its texts
  // empty of value.
  EXPECT_EQ(nodes[2].id, "D");
  EXPECT_EQ(nodes[2].en, std::nullopt);
}

// The right root with nothing inside is a valid, empty table, so reading it must not throw.
TEST(XMLLocalizedStringContainer, DocumentWithoutEntriesHasNone) {
  EXPECT_TRUE(
      XMLLocalizedStringContainer::Read("<stringresources/>").xmlLocalizedStringNodes.empty());
}

// Each refusal must name its cause: a well-formed document with another root names that root, and
// an unknown encoding names the charset. Only a part of the message is compared, so its other
// wording may change.
TEST(XMLLocalizedStringContainer, BytesThatAreNoStringTableSayWhy) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"", "not a valid XML document"},
      {"<stringresources><strings></stringresources>", "not a valid XML document"},
      {"<table/>", "<table>"},
      {"<?xml version=\"1.0\" encoding=\"no-such-charset\"?><stringresources/>", "no-such-charset"},
      // Nested past the stack a tree of this depth would take: refused, not a crash.
      {"<stringresources>" + repeated("<a>", 200000) + repeated("</a>", 200000) +
           "</stringresources>",
       "nests elements more than 64 deep"},
  };
  for (const Case& c : cases) {
    // Reading on without an exception is recorded as a non-fatal failure, so the remaining cases
    // still run. An exception not derived from `std::runtime_error` is not caught here and fails
    // the test.
    try {
      XMLLocalizedStringContainer::Read(c.bytes);
      ADD_FAILURE() << "read without error: " << c.bytes;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.bytes;
    }
  }
}

}  // namespace
