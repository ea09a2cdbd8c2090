# The browser build (TB_WEB): configured with emcmake, linked against the
# libraries scripts/web/deps.sh builds into TB_WEB_PREFIX. The engine's
# find_package() calls land on the modules in find/, which name those static
# archives by full path (a bare -lSDL2_mixer would make emcc fetch its own
# port) and stand in for the host's packages.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TB_WEB needs the emscripten toolchain: configure with emcmake cmake -DTB_WEB=ON")
endif()
set(TB_WEB_PREFIX "" CACHE PATH "The web libraries' prefix (scripts/web/deps.sh prints it)")
if(NOT EXISTS "${TB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TB_WEB_PREFIX='${TB_WEB_PREFIX}' holds no web libraries: run scripts/web/deps.sh")
endif()
set(TB_TESTS OFF CACHE BOOL "" FORCE)
set(TB_BENCH OFF CACHE BOOL "" FORCE)
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/find")

# libc++ 13 lacks <coroutine>: cmake/web/include maps it onto the
# experimental one the compiler still understands.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A coroutine's final suspend hands over to its parent by a tail call
# (symmetric transfer), which WebAssembly has only with its tail-call feature.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

function(tb_web_library target)
  if(TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(L "" "" "ARCHIVES;INCLUDES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(a ${L_ARCHIVES})
    list(APPEND archives "${TB_WEB_PREFIX}/lib/${a}")
  endforeach()
  set(includes "${TB_WEB_PREFIX}/include")
  foreach(i ${L_INCLUDES})
    list(APPEND includes "${TB_WEB_PREFIX}/include/${i}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${archives};${L_DEPS}")
endfunction()

# The page's link: one step per animation frame, the assets packed beside
# the module, the data folder on IndexedDB (web/pre.js), fetch for web
# requests. SDL 2.26's audio needs the two library functions named below.
function(tb_web_executable target)
  set(root "${CMAKE_SOURCE_DIR}")
  set(font /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${root}/web/library-funcs.json"
    "--pre-js=${root}/web/pre.js"
    "--preload-file=${root}/scenes@/scenes"
    "--preload-file=${root}/assets@/assets"
    "--preload-file=${font}/DejaVuSans.ttf@${font}/DejaVuSans.ttf"
    "--preload-file=${font}/DejaVuSans-Bold.ttf@${font}/DejaVuSans-Bold.ttf")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${root}/web/pre.js")
  configure_file("${root}/web/index.html" "${CMAKE_CURRENT_BINARY_DIR}/index.html" COPYONLY)
endfunction()
