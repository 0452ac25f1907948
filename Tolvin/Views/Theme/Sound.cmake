# The interface sounds, part of the core.
target_sources(tolvin_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/InterfaceSound.cpp)
