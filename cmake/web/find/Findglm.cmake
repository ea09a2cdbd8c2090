# The web build's glm (cmake/web/Web.cmake).
tb_web_library(glm::glm)
set(glm_FOUND TRUE)
