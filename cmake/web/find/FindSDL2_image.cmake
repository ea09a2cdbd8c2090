# The web build's SDL2_image (cmake/web/Web.cmake).
tb_web_library(SDL2_image::SDL2_image ARCHIVES libSDL2_image.a INCLUDES SDL2 DEPS SDL2::SDL2)
set(SDL2_image_FOUND TRUE)
