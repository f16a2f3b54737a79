// polyize: turns pictures (PNG or colour emoji) into flat low-poly level files.
#include "polyize/ContactSheet.hpp"
#include "polyize/FlatRenderer.hpp"
#include "polyize/LevelBuilder.hpp"
#include "polyize/PngFile.hpp"
#include "polyize/Recipe.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace shardsight::tools;

// Makes level files from pictures, or a contact sheet from level files. run parses the arguments
// and picks one of three ways: the sheet, then the recipe, then a single source. Both level-making
// ways go through load_source, build_level and write_file, and print a summary for each level.
// Errors travel as exceptions up to main, which turns them into exit codes: 2 for wrong usage, 1
// for any other failure.
constexpr const char* usage = R"(usage:
  polyize [options] SOURCE -o OUT.glb
      SOURCE is a code point (U+1F431: that emoji from the emoji font) or a PNG with alpha.
      --triangles N     triangles to reach, within 5 % (default 400, at most 9500)
      --seed N          seed of the inner points' jitter (default 1)
      --name NAME       node and mesh name in the file (default: OUT's name)
      --preview PNG     also write the level as the player sees it when solved
  polyize --recipe FILE --out DIR [--previews DIR]
      makes every level the recipe lists, as DIR/<folder>/<name>.glb
  polyize --contact-sheet OUT.png LEVEL.glb...
      renders every level flat in a grid, one row per folder
  common: --font PATH (the emoji font), --help
Each level made prints one line: triangles, vertices, colour error (RMS in 0-255 sRGB steps).
)";

// An empty string means the option was not given, and run chooses its mode by that.
struct Arguments {
  std::string source, output, name, preview, recipe, out_dir, previews, sheet;
  std::string font = EmojiFont::default_path;
  std::vector<std::string> levels;
  PolyizeOptions options;
};

// A type of its own, so that main can tell a wrong command line from a failure of the work.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

long to_number(const std::string& flag, const std::string& text, long lo, long hi) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The end pointer must reach the end of the text, so "12x" is refused. Empty text needs its own
  // test, because strtol stops at its end at once and gives 0.
  if (text.empty() || *end != '\0' || v < lo || v > hi)
    throw UsageError(flag + " wants a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not \"" + text + "\"");
  return v;
}

Arguments parse(int argc, char** argv) {
  Arguments a;
  // Plain words are read by position: after --contact-sheet they are level files, before it the
  // first one is the source. The flag therefore has to come before its levels.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word and moves i past it, so the loop does not read it again as an option. A
    // value that starts with '-' is accepted too.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    // The game plays 10,000 triangles at most, and the target is met within 5 %.
    if (arg == "--triangles")
      a.options.triangles = static_cast<int>(to_number(arg, value(), 2, 9500));
    else if (arg == "--seed")
      a.options.seed = static_cast<std::uint32_t>(to_number(arg, value(), 0, 0x7FFFFFFF));
    else if (arg == "--name")
      a.name = value();
    else if (arg == "--preview")
      a.preview = value();
    else if (arg == "-o")
      a.output = value();
    else if (arg == "--recipe")
      a.recipe = value();
    else if (arg == "--out")
      a.out_dir = value();
    else if (arg == "--previews")
      a.previews = value();
    else if (arg == "--contact-sheet")
      a.sheet = value();
    else if (arg == "--font")
      a.font = value();
    else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      throw UsageError("unknown option " + arg);
    else if (!a.sheet.empty())
      a.levels.push_back(arg);
    else if (a.source.empty())
      a.source = arg;
    else
      throw UsageError("one source only, not also \"" + arg + "\"");
  }
  return a;
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open shows here as well, since writing to a stream in a failed state does nothing and
  // leaves it failed.
  if (!out) throw std::runtime_error(path + ": cannot write");
}

// The background is opaque white, so the preview is saved without an alpha channel.
void write_preview(const BuiltLevel& level, const std::string& path) {
  save_png(render_level(level.mesh, 256, {1, 1, 1, 1}), path);
}

int run_recipe(const Arguments& a) {
  if (a.out_dir.empty()) throw UsageError("--recipe needs --out DIR");
  const std::vector<RecipeLevel> levels = read_recipe(a.recipe);
  // PNG sources are found relative to the recipe's own folder, not the folder the tool was started
  // in.
  const std::string base = std::filesystem::path(a.recipe).parent_path().string();
  const EmojiFont font(a.font);
  std::set<std::filesystem::path> made;
  for (const RecipeLevel& r : levels) {
    const std::filesystem::path dir = std::filesystem::path(a.out_dir) / r.folder;
    std::filesystem::create_directories(dir);
    // The recipe's triangles and seed replace those from the command line, so --triangles and
    // --seed have no effect in this mode.
    PolyizeOptions options = a.options;
    options.triangles = r.triangles;
    options.seed = r.seed;
    const std::string label = r.folder + "/" + r.name;
    const BuiltLevel level = build_level(load_source(r.source, base, font), label, options);
    write_file((dir / (r.name + ".glb")).string(), level.glb);
    // Kept in the form dir / file name, which is also how the directory listing below spells its
    // entries; the comparison is by path, not by file.
    made.insert(dir / (r.name + ".glb"));
    if (!a.previews.empty()) {
      std::filesystem::create_directories(std::filesystem::path(a.previews) / r.folder);
      write_preview(level,
                    (std::filesystem::path(a.previews) / r.folder / (r.name + ".png")).string());
    }
    std::printf("%s (target %d)\n", summary(label, level).c_str(), r.triangles);
    // Making a level can take a while, and without the flush a piped output would hold the lines
    // back.
    std::fflush(stdout);
  }
  // A stray file would shift every later level of its pack by one.
  for (const std::filesystem::path& dir : [&] {
         // The set names each folder once, however many levels it received. Folders the recipe did
         // not write to are not looked at.
         std::set<std::filesystem::path> dirs;
         for (const auto& p : made) dirs.insert(p.parent_path());
         return dirs;
       }()) {
    // Lists the folder itself, not what lies in its subfolders. An unknown entry brings only a
    // warning, and the exit code stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (!made.count(entry.path()))
        std::fprintf(stderr, "polyize: warning: %s is not in the recipe\n", entry.path().c_str());
  }
  return 0;
}

int run(int argc, char** argv) {
  // Looked for before parsing, so help appears even when the other arguments would be refused.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  const Arguments a = parse(argc, argv);
  if (!a.sheet.empty()) {
    if (a.levels.empty()) throw UsageError("--contact-sheet needs level files");
    // The empty braces take the default cell size and caption font; --font names the emoji font
    // and is not used here.
    save_png(contact_sheet(a.levels, {}), a.sheet);
    return 0;
  }
  if (!a.recipe.empty()) return run_recipe(a);
  if (a.source.empty()) throw UsageError("no source given (try --help)");
  if (a.output.empty()) throw UsageError("no output given: -o OUT.glb");
  const EmojiFont font(a.font);
  // Without --name the output decides: "out/cat.glb" gives "cat".
  const std::string name =
      a.name.empty() ? std::filesystem::path(a.output).stem().string() : a.name;
  const BuiltLevel level = build_level(load_source(a.source, ".", font), name, a.options);
  // The level is written first, so a preview that fails leaves it in place.
  write_file(a.output, level.glb);
  if (!a.preview.empty()) write_preview(level, a.preview);
  std::printf("%s\n", summary(name, level).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // UsageError is also a std::exception, so its handler has to come first; the other way round,
    // wrong usage would exit with 1.
    return run(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "polyize: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "polyize: error: %s\n", e.what());
    return 1;
  }
}
