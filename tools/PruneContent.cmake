# Removes from the assembled content folder ROOT every file that LIST does not name; the level
# tree is mirrored whole by its own step and stays.
cmake_minimum_required(VERSION 3.20)
file(STRINGS ${LIST} made)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${ROOT}/*)
foreach(file ${present})
  file(RELATIVE_PATH name ${ROOT} ${file})
  if(name MATCHES "^PolyObjects/" OR file IN_LIST made)
    continue()
  endif()
  file(REMOVE ${file})
  message(STATUS "content: removed ${name}, which the build no longer makes")
endforeach()
