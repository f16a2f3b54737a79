// Reading a boosted LBP cascade: <cascade> holds the window size, <stages> (each a threshold and
// weak classifiers of "left right feature subset×8" and two leaf values) and <features> (each a
// rect "x y w h").
#include "game/own/FaceCascadeFile.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/platform/XmlElement.hpp"
#include "maker/LevelLink.hpp"

#include <cstdint>
#include <exception>
#include <locale>
#include <sstream>
#include <string>

namespace shardsight::game {
namespace {

using engine::XmlElement;

// Looks at direct children only and returns the first match. It throws rather than returning
// nothing, so calls can be nested without checks. The reference points into the parent's tree,
// which must stay alive while it is used.
const XmlElement& child(const XmlElement& parent, std::string_view name) {
  for (const XmlElement& c : parent.children)
    if (c.name == name) return c;
  throw maker::MakerError("the face cascade has no <" + std::string(name) + "> in <" + parent.name +
                          ">");
}

// The element's text as whitespace-separated numbers, exactly `count` of them. A stream in the
// classic locale: strtod would follow the process locale's decimal separator.
std::vector<double> numbers(const XmlElement& element, std::size_t count) {
  std::istringstream in(element.text);
  in.imbue(std::locale::classic());
  std::vector<double> values;
  double v = 0;
  while (values.size() <= count && in >> v) values.push_back(v);
  // The loop above tries for one number more than `count`, so a surplus shows up as a wrong size.
  // The end-of-text test catches what is not a number: "1 2 x" read for two numbers gives the
  // right size but stops at the x.
  if (values.size() != count || !(in >> std::ws).eof())
    throw maker::MakerError("the face cascade's <" + element.name + "> holds not " +
                            std::to_string(count) + " numbers");
  return values;
}

int whole(const XmlElement& element) {
  // A fraction is cut off, not refused: "24.5" gives 24.
  return static_cast<int>(numbers(element, 1)[0]);
}

}  // namespace

maker::FaceCascade ReadFaceCascade(std::string_view xml) {
  XmlElement root;
  try {
    root = XmlElement::parse_document(xml);
  } catch (const std::exception& e) {
    // The parser's own exception is turned into a MakerError, the one type the header promises for
    // a bad file.
    throw maker::MakerError(std::string("the face cascade is ") + e.what());
  }
  const XmlElement& cascade = child(root, "cascade");
  if (child(cascade, "featureType").text.find("LBP") == std::string::npos)
    throw maker::MakerError("the face cascade is not of LBP features");
  maker::FaceCascade out;
  out.width = whole(child(cascade, "width"));
  out.height = whole(child(cascade, "height"));
  for (const XmlElement& feature : child(cascade, "features").children) {
    const std::vector<double> r = numbers(child(feature, "rect"), 4);
    out.features.push_back({static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]),
                            static_cast<int>(r[3])});
  }
  for (const XmlElement& stage : child(cascade, "stages").children) {
    maker::FaceCascade::Stage s;
    s.threshold = static_cast<float>(numbers(child(stage, "stageThreshold"), 1)[0]);
    for (const XmlElement& weak : child(stage, "weakClassifiers").children) {
      // Two links to child nodes, the feature's index, then eight 32-bit words: 256 bits, one for
      // each value an 8-bit LBP code can take. The two links are not carried over.
      const std::vector<double> nodes = numbers(child(weak, "internalNodes"), 11);
      const std::vector<double> leaves = numbers(child(weak, "leafValues"), 2);
      maker::FaceCascade::Weak w;
      // An index into out.features, in the order the features were read above.
      w.feature = static_cast<int>(nodes[2]);
      for (int k = 0; k < 8; ++k)
        w.subset[k] = static_cast<std::uint32_t>(static_cast<std::int32_t>(nodes[3 + k]));
      w.inside = static_cast<float>(leaves[0]);
      w.outside = static_cast<float>(leaves[1]);
      s.weak.push_back(w);
    }
    out.stages.push_back(std::move(s));
  }
  // Runs last because it is given the whole cascade, with the stages beside the features they
  // refer to.
  maker::check_cascade(out);
  return out;
}

// A missing or damaged cascade is not fatal: both cases log a warning with the same ending and
// give an empty result, which the caller must test before looking for faces.
std::optional<maker::FaceCascade> LoadFaceCascade() {
  const auto text = engine::resources().load_text("faces/frontalface");
  const char* without = "; levels give faces no more triangles than the rest";
  if (!text) {
    engine::log_warning("faces", std::string("the content has no face cascade") + without);
    return std::nullopt;
  }
  try {
    return ReadFaceCascade(*text);
  } catch (const std::exception& e) {
    engine::log_warning("faces", e.what() + std::string(without));
    return std::nullopt;
  }
}

}  // namespace shardsight::game
