# cmake -DSOURCE_DIR=<src> -P check_includes.cmake
# Fails when a file under core/ or features/ includes a header of app/, for
# the compiler or for moc: features take what they need of the app through
# interfaces in core.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  "${SOURCE_DIR}/core/*.h" "${SOURCE_DIR}/core/*.cpp" "${SOURCE_DIR}/core/*.inc"
  "${SOURCE_DIR}/features/*.h" "${SOURCE_DIR}/features/*.cpp" "${SOURCE_DIR}/features/*.inc")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines
    REGEX "^[ \t]*(#[ \t]*include[ \t]*|Q_MOC_INCLUDE\\()[\"<]app/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    string(APPEND found "\n  ${relative}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that run up into app/:${found}")
endif()
