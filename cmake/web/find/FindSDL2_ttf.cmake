# The web build's SDL2_ttf (cmake/web/Web.cmake).
tb_web_library(SDL2_ttf::SDL2_ttf ARCHIVES libSDL2_ttf.a libharfbuzz.a libfreetype.a INCLUDES SDL2 DEPS SDL2::SDL2)
set(SDL2_ttf_FOUND TRUE)
