# The web build's nlohmann_json (cmake/web/Web.cmake).
tb_web_library(nlohmann_json::nlohmann_json)
set(nlohmann_json_FOUND TRUE)
