# Writes the site's page.js from its template: the bytes of each of the game's files, which the
# loading bar counts against, and each theme's colours for the page, from the content's themes.
# Run with -DSITE=<dir> -DTHEMES=<themes.json> -DTEMPLATE=<page.js.in>.
set(sizes "")
foreach(file shardsight.data shardsight.wasm shardsight.js)
  file(SIZE ${SITE}/${file} size)
  list(APPEND sizes "\"${file}\": ${size}")
endforeach()
list(JOIN sizes ", " SHARDSIGHT_FILE_SIZES)

file(READ ${THEMES} document)
string(JSON count LENGTH "${document}" themes)
math(EXPR last "${count} - 1")
set(colours "")
foreach(index RANGE ${last})
  foreach(key backgroundColor textColor goldColor foregroundColor)
    string(JSON ${key} GET "${document}" themes ${index} ${key})
    string(TOUPPER ${${key}} ${key})
  endforeach()
  # The bar's track is the theme's foreground at a quarter.
  list(APPEND colours "\n    {background: \"${backgroundColor}\", text: \"${textColor}\", accent: \"${goldColor}\", track: \"${foregroundColor}40\"}")
endforeach()
list(JOIN colours "," SHARDSIGHT_THEME_COLOURS)
string(APPEND SHARDSIGHT_THEME_COLOURS "\n  ")
configure_file(${TEMPLATE} ${SITE}/page.js @ONLY)
