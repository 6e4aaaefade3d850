# The bash and zsh completion of ostrelconv, written by the program from its own option table
# (ostrelconv --completion bash|zsh), so they always offer the options it takes.
include(GNUInstallDirs)
set(OSTREL_BASH_COMPLETION ${CMAKE_CURRENT_BINARY_DIR}/completion/ostrelconv)
set(OSTREL_ZSH_COMPLETION ${CMAKE_CURRENT_BINARY_DIR}/completion/_ostrelconv)
add_custom_command(OUTPUT ${OSTREL_BASH_COMPLETION} ${OSTREL_ZSH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/completion
  COMMAND $<TARGET_FILE:ostrelconv> --completion bash > ${OSTREL_BASH_COMPLETION}
  COMMAND $<TARGET_FILE:ostrelconv> --completion zsh > ${OSTREL_ZSH_COMPLETION}
  DEPENDS ostrelconv
  COMMENT "Shell completion of ostrelconv")
add_custom_target(ostrelconv_completion ALL DEPENDS ${OSTREL_BASH_COMPLETION} ${OSTREL_ZSH_COMPLETION})
install(FILES ${OSTREL_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${OSTREL_ZSH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
