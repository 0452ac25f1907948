# The application shell: the delegate with the status item and popover, the
# settings scene, and the program itself.
include(GNUInstallDirs)

add_subdirectory(Services/BlockAlert)

add_library(tolvin_shell STATIC
  AppDelegate.cpp
  CheckForUpdatesCommand.cpp
  MenuBarMark.cpp
  SettingsWindow.cpp
  TolvinApp.cpp)
target_link_libraries(tolvin_shell PUBLIC tolvin_core tolvin_views tolvin_screens tolvin_settings
  tolvin_block_alert tolvin_linux)

add_executable(tolvin main.cpp)
target_link_libraries(tolvin PRIVATE tolvin_options tolvin_shell tolvin_linux_files)
set_target_properties(tolvin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/Tolvin)
# The browsers start the host; the program registers it from beside itself or the build tree.
add_dependencies(tolvin tolvin-bridge-host)


# The icon: the mark as SVG and PNG sizes, made from the mark's own path.
add_executable(tolvin_make_icons Resources/Desktop/MakeIcons.cpp)
target_link_libraries(tolvin_make_icons PRIVATE tolvin_options tolvin_views)
set(tolvin_icon_dir ${PROJECT_BINARY_DIR}/Tolvin/icons)
set(tolvin_icon_sizes 16 22 24 32 48 64 128 256)
set(tolvin_icon_files ${tolvin_icon_dir}/org.tolvin.Tolvin.svg)
foreach(side IN LISTS tolvin_icon_sizes)
  list(APPEND tolvin_icon_files ${tolvin_icon_dir}/org.tolvin.Tolvin-${side}.png)
endforeach()
# The status item's icons, where the program finds its resources (beside it
# in the build tree as when installed).
set(tolvin_status_icon_dir ${PROJECT_BINARY_DIR}/share/tolvin/StatusIcons)
list(APPEND tolvin_icon_files ${tolvin_status_icon_dir}/hicolor/scalable/status/tolvin-status-light-symbolic.svg)
add_custom_command(OUTPUT ${tolvin_icon_files}
  COMMAND tolvin_make_icons ${tolvin_icon_dir} ${tolvin_status_icon_dir}
  DEPENDS tolvin_make_icons
  COMMENT "Drawing the application icon")
add_custom_target(tolvin_icons ALL DEPENDS ${tolvin_icon_files})

install(TARGETS tolvin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(TOLVIN_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/Resources/Desktop/org.tolvin.Tolvin.desktop.in\")
  set(TOLVIN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TOLVIN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(TOLVIN_DESKTOP_WORK \"${PROJECT_BINARY_DIR}/Tolvin\")")
install(SCRIPT Resources/Desktop/InstallDesktopEntry.cmake)
install(FILES ${tolvin_icon_dir}/org.tolvin.Tolvin.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(side IN LISTS tolvin_icon_sizes)
  install(FILES ${tolvin_icon_dir}/org.tolvin.Tolvin-${side}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
    RENAME org.tolvin.Tolvin.png)
endforeach()
# Resources beside the program, where the application info looks for them.
install(DIRECTORY Resources/Sounds DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvin)
install(DIRECTORY Resources/Fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvin)
install(DIRECTORY ${tolvin_status_icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvin)
