# Installing: the program in bin/, everything it loads (the driver module, its resource module
# and model data, the host libraries) together in the project's own lib folder, the documents,
# the manual page and the bash completion; and a Debian package of the same.

# From the program's folder to the lib folder, so that an installation can be moved whole.
file(RELATIVE_PATH TRV8_LIBDIR_FROM_BINDIR
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TRV8_INSTALL_LIBDIR})
set_target_properties(trv8plot PROPERTIES INSTALL_RPATH "$ORIGIN/${TRV8_LIBDIR_FROM_BINDIR}")
# The program looks there for its driver module when none lies beside it (the build folder).
target_compile_definitions(trv8_app PRIVATE TRV8_MODULE_DIR_FROM_PROGRAM="${TRV8_LIBDIR_FROM_BINDIR}")

install(TARGETS trv8plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The module and the host libraries find one another beside themselves ($ORIGIN).
install(TARGETS trv8_module trv8_resources trv8_qt_windows trv8_preview_module trv8_host trv8_afx
    LIBRARY DESTINATION ${TRV8_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${TRV8_INSTALL_LIBDIR})
install(FILES data/TRV8_x64_10.DRC DESTINATION ${TRV8_INSTALL_LIBDIR})

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")
install(FILES data/default_config.json data/sample_drawing.json DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES docs/trv8plot.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/trv8plot.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME trv8plot)

set(CPACK_PACKAGE_NAME trv8plot)
set(CPACK_PACKAGE_VENDOR "trv8plot")
set(CPACK_PACKAGE_CONTACT "trv8plot maintainers <trv8plot@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plots drawings through the TRV8 wide-format plotter driver (HP-GL/2, RTL, PJL)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The package's dependencies are the libraries its files link, as dpkg-shlibdeps finds them; the
# project's own libraries are in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
