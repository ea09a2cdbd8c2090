# Shared build settings. Every module is an OBJECT library so that the
# self-registering component types inside it are never dropped by the linker;
# tb_link_all() links every module into an executable.

set(TB_WARNINGS -Wall -Wextra -Wpedantic)
if(TB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TB_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The source tree's root, so that the binary finds scenes/ and assets/ when run
# from the build tree.
set(TB_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")

function(tb_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${M_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${TB_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY TB_MODULES ${name})
endfunction()

function(tb_link_all target)
  get_property(mods GLOBAL PROPERTY TB_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
  target_compile_options(${target} PRIVATE ${TB_WARNINGS})
  target_compile_definitions(${target} PRIVATE TB_SOURCE_ROOT="${TB_SOURCE_ROOT}")
endfunction()
