# Writes the site's service worker from its template: the files it keeps with the SHA-256 of each,
# and a cache name made from them. Run with -DSITE=<dir> -DFILES=<list> -DTEMPLATE=<sw.js.in>.
# "./" is the page itself, index.html.
set(digest "")
set(entries "")
foreach(file ${FILES})
  set(path ${file})
  if(file STREQUAL "./")
    set(path index.html)
  endif()
  file(SHA256 ${SITE}/${path} hash)
  string(APPEND digest ${hash})
  list(APPEND entries "\"${file}\": \"${hash}\"")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 SHARDSIGHT_CACHE_VERSION)
list(JOIN entries ",\n  " SHARDSIGHT_CACHED_FILES)
set(SHARDSIGHT_CACHED_FILES "\n  ${SHARDSIGHT_CACHED_FILES},\n")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
