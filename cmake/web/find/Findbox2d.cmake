# The web build's box2d (cmake/web/Web.cmake).
tb_web_library(box2d::box2d ARCHIVES libbox2d.a)
set(box2d_FOUND TRUE)
