# The web build's SQLite3 (cmake/web/Web.cmake).
tb_web_library(SQLite::SQLite3 ARCHIVES libsqlite3.a)
set(SQLite3_FOUND TRUE)
