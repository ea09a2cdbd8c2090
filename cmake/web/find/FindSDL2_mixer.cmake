# The web build's SDL2_mixer (cmake/web/Web.cmake).
tb_web_library(SDL2_mixer::SDL2_mixer ARCHIVES libSDL2_mixer.a INCLUDES SDL2 DEPS SDL2::SDL2)
set(SDL2_mixer_FOUND TRUE)
