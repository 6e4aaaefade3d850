# The wizard's help: the user guide (docs/user-guide.md) as HTML with its screenshots, in
# share/ostrel/help beside bin/ both in the build tree and in an installation, where the
# wizard finds it relative to its own program (ui/help.h).
find_program(OSTREL_CMARK cmark REQUIRED)
include(GNUInstallDirs)

set(OSTREL_HELP_DIR ${PROJECT_BINARY_DIR}/share/ostrel/help)
file(GLOB OSTREL_HELP_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/ui/*.png)
add_custom_command(
  OUTPUT ${OSTREL_HELP_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OSTREL_HELP_DIR}/ui
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OSTREL_HELP_PICTURES} ${OSTREL_HELP_DIR}/ui/
  COMMAND ${CMAKE_COMMAND} -DCMARK=${OSTREL_CMARK} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/user-guide.md
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/docs/help/page.html.in -DOUTPUT=${OSTREL_HELP_DIR}/index.html
          -P ${PROJECT_SOURCE_DIR}/cmake/make_help.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_SOURCE_DIR}/docs/help/page.html.in
          ${PROJECT_SOURCE_DIR}/cmake/make_help.cmake ${OSTREL_HELP_PICTURES}
  COMMENT "Writing the HTML help"
  VERBATIM)
add_custom_target(ostrel_help ALL DEPENDS ${OSTREL_HELP_DIR}/index.html)

install(DIRECTORY ${OSTREL_HELP_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/ostrel)
