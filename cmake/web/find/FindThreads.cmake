# The web build is single-threaded: the store's writer and the ads network are
# stepped from the frame (their *Web.cpp variants), so nothing links pthreads.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
endif()
set(Threads_FOUND TRUE)
