# Writes the site's service worker from its template: the list of files it caches, and a cache
# name made from their contents. Run with -DSITE=<dir> -DFILES=<list> -DTEMPLATE=<sw.js.in>.
set(digest "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND digest ${hash})
  list(APPEND quoted "\"./${file}\"")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 SHARDSIGHT_CACHE_VERSION)
list(JOIN quoted ", " SHARDSIGHT_CACHED_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
