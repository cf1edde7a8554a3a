# The web build (emscripten): the libraries the native build finds through pkg-config come from
# VELORA_WEB_DEPS (built by scripts/web/deps) or from emscripten itself, under the same target
# names, so the engine and game lists need no second copy.
if(NOT VELORA_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DVELORA_WEB_DEPS=<folder built by scripts/web/deps>")
endif()

# Exceptions are used by the JSON reader's callers; the coroutine header maps to libc++ 13's
# experimental one, whose deprecation note is no news here.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(velora_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LINK" ${ARGN})
  if(ARG_INCLUDE)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}")
  endif()
  if(ARG_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LINK}")
  endif()
endfunction()

velora_web_library(glm::glm INCLUDE ${VELORA_WEB_DEPS}/include)
velora_web_library(nlohmann_json::nlohmann_json INCLUDE ${VELORA_WEB_DEPS}/include)
velora_web_library(PkgConfig::BULLET INCLUDE ${VELORA_WEB_DEPS}/include/bullet LINK ${VELORA_WEB_DEPS}/lib/libbullet.a)
velora_web_library(SDL2::SDL2 INCLUDE ${VELORA_WEB_DEPS}/include/SDL2 LINK ${VELORA_WEB_DEPS}/lib/libSDL2.a)
# The page fetches over the browser (engine/net/web), sounds through emscripten's OpenAL, GL ES 3
# on WebGL 2.
velora_web_library(PkgConfig::CURL)
velora_web_library(PkgConfig::OPENAL LINK -lopenal)
velora_web_library(PkgConfig::GLES LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
