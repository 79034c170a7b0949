# What `cmake --install` puts under the prefix: the program, its desktop entry
# and its icon. Its fonts, views and images are Qt resources inside the
# program. In a build whose layers are shared libraries (the test build),
# those libraries go along, into a folder of their own beside the program's.
include(GNUInstallDirs)

set(ORVANE_INSTALL_LAYER_DIR "${CMAKE_INSTALL_LIBDIR}/orvane")

# The project's own shared libraries the target links, however deep.
function(orvane_collect_shared_layers target out)
  set(seen ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    return()
  endif()
  foreach(item IN LISTS links)
    # Links added from another folder are recorded between "::@" markers.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^::@" OR NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND seen ${item})
    endif()
    if(type MATCHES "^(SHARED|STATIC|OBJECT)_LIBRARY$")
      orvane_collect_shared_layers(${item} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

install(TARGETS orvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_orvane_layers "")
orvane_collect_shared_layers(orvane _orvane_layers)
if(_orvane_layers)
  install(TARGETS ${_orvane_layers} LIBRARY DESTINATION ${ORVANE_INSTALL_LAYER_DIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/orvane.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orvane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# `cpack -G DEB` in a release build folder makes a Debian package of the
# above. The QML modules the views import are loaded at run time, so no
# library check finds them: they are named here.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane <orvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personal planner and knowledge notebook")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orvane)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtquick-shapes, \
qml6-module-qtquick-dialogs, qml6-module-qt5compat-graphicaleffects, \
qml6-module-qtqml-workerscript, qml6-module-qt-labs-platform, qml6-module-qtqml, \
qml6-module-qtqml-models, qml6-module-qt-labs-folderlistmodel")
# The sign-in is kept in the Secret Service; any provider of it will do.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
