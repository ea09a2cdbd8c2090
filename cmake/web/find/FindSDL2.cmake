# The web build's SDL2 (cmake/web/Web.cmake).
tb_web_library(SDL2::SDL2 ARCHIVES libSDL2.a INCLUDES SDL2)
set(SDL2_FOUND TRUE)
