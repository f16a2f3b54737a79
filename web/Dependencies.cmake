# Third-party code of the browser build: Debian ships glm, nlohmann-json, stb, tinygltf and xxHash
# as headers (stb and tinygltf with their implementations inside), so the web build compiles them
# itself. The host's /usr/include is never put on the include path whole: only these libraries
# are linked into a folder of the build, so no glibc header can reach emscripten's libc.
set(web_third_party ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${web_third_party})
foreach(item glm/glm.hpp nlohmann/json.hpp stb/stb_image.h tiny_gltf.h xxhash.h)
  find_path(found_${item} ${item} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT found_${item})
    message(FATAL_ERROR "${item} is missing: scripts/install-deps installs it")
  endif()
  string(REGEX REPLACE "/.*" "" top ${item})
  file(CREATE_LINK ${found_${item}}/${top} ${web_third_party}/${top} SYMBOLIC)
endforeach()

# C++ exceptions through JavaScript (emscripten's -fexceptions): the engine catches a fault per
# frame step, and this toolchain's WebAssembly exceptions use an instruction browsers deprecate.
# `wasm` builds those instead, to measure what the choice costs (bench/README.md).
set(SHARDSIGHT_WEB_EXCEPTIONS javascript CACHE STRING "C++ exceptions: javascript or wasm")
if(SHARDSIGHT_WEB_EXCEPTIONS STREQUAL "wasm")
  set(exceptions_flag -fwasm-exceptions)
else()
  set(exceptions_flag -fexceptions)
endif()
add_compile_options(${exceptions_flag})
# Its libc++ has only <experimental/coroutine>, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Its libc++ has no ranges, which nlohmann-json would otherwise take.
add_compile_definitions(JSON_HAS_RANGES=0)
add_link_options(${exceptions_flag})

add_library(shardsight_web_dependencies STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ThirdParty.cpp)
# tinygltf includes stb by bare file name.
target_include_directories(shardsight_web_dependencies SYSTEM PUBLIC
  ${web_third_party} ${web_third_party}/stb)
target_compile_options(shardsight_web_dependencies PRIVATE -w)

# libqrencode, for the share panel's code, from the Debian source that scripts/fetch-source
# unpacks (scripts/install-deps web runs it): the same encoder as the desktop's.
set(SHARDSIGHT_QRENCODE_SOURCE ${CMAKE_SOURCE_DIR}/build/sources/qrencode CACHE PATH
  "The unpacked source of libqrencode")
if(NOT EXISTS ${SHARDSIGHT_QRENCODE_SOURCE}/qrencode.h)
  message(FATAL_ERROR "libqrencode's source is missing from ${SHARDSIGHT_QRENCODE_SOURCE}: "
    "scripts/install-deps web fetches it")
endif()
enable_language(C)
set(qrencode_sources)
foreach(name qrencode qrinput bitstream qrspec rsecc split mask mqrspec mmask)
  list(APPEND qrencode_sources ${SHARDSIGHT_QRENCODE_SOURCE}/${name}.c)
endforeach()
add_library(qrencode STATIC ${qrencode_sources})
target_include_directories(qrencode SYSTEM PUBLIC ${SHARDSIGHT_QRENCODE_SOURCE})
target_compile_definitions(qrencode PRIVATE MAJOR_VERSION=4 MINOR_VERSION=1 MICRO_VERSION=1
  VERSION="4.1.1" STATIC_IN_RELEASE=static HAVE_STRDUP=1)
target_compile_options(qrencode PRIVATE -w)
target_link_libraries(shardsight_web_dependencies PUBLIC qrencode)

# pugixml, the XML reader of the string table and the face cascade, from its Debian source
# (scripts/install-deps web fetches it): the desktop's parser, in place of the browser's DOM,
# whose document the game would otherwise copy out node by node on the page's thread.
set(SHARDSIGHT_PUGIXML_SOURCE ${CMAKE_SOURCE_DIR}/build/sources/pugixml CACHE PATH
  "The unpacked source of pugixml")
if(NOT EXISTS ${SHARDSIGHT_PUGIXML_SOURCE}/src/pugixml.cpp)
  message(FATAL_ERROR "pugixml's source is missing from ${SHARDSIGHT_PUGIXML_SOURCE}: "
    "scripts/install-deps web fetches it")
endif()
add_library(pugixml STATIC ${SHARDSIGHT_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${SHARDSIGHT_PUGIXML_SOURCE}/src)
target_compile_options(pugixml PRIVATE -w)
target_link_libraries(shardsight_web_dependencies PUBLIC pugixml)
