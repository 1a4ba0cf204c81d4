# What `make install` puts where (cmake --install, below DESTDIR when it is set), and the files
# it needs that the build makes for it (build/<tree>/install-files/):
#
#   bin/velarim, bin/<tool>                     the program and the content tools
#   share/velarim/disk/                         the sample disk as built; its VL98.ini names no
#                                               source disk, so the program takes the folder it finds
#   share/applications/velarim.desktop          the desktop entry
#   share/icons/hicolor/<N>x<N>/apps/velarim.png
#                                               the program's icon (cursors.tbl's 101.ico),
#                                               drawn at each size by diskbuild
#   share/man/man1/velarim.1                    the manual page, from `velarim --help`
#
# The program looks for the installed disk at ${CMAKE_INSTALL_PREFIX}/share/velarim/disk
# (app/ContentFolder.h), and first beside its own bin folder, so a staged copy runs too.

set(qel_install_files ${CMAKE_BINARY_DIR}/install-files)
set(qel_install_outputs)

# The icon in the sizes of the desktop's icon theme.
set(qel_icon_sizes 16 24 32 48 64 128 256)
foreach(size IN LISTS qel_icon_sizes)
    set(icon ${qel_install_files}/icons/${size}x${size}/velarim.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${qel_install_files}/icons/${size}x${size}
        COMMAND diskbuild icon ${QEL_CONTENT_ROOT}/style/cursors.tbl 101.ico ${size} ${icon}
        DEPENDS diskbuild ${QEL_CONTENT_ROOT}/style/cursors.tbl
        COMMENT "Install: the ${size}x${size} icon" VERBATIM)
    list(APPEND qel_install_outputs ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_command(OUTPUT ${qel_install_files}/velarim.1
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-manpage $<TARGET_FILE:velarim> ${qel_install_files}/velarim.1
    DEPENDS velarim ${PROJECT_SOURCE_DIR}/scripts/make-manpage
    COMMENT "Install: the manual page" VERBATIM)
list(APPEND qel_install_outputs ${qel_install_files}/velarim.1)

add_custom_target(install_files ALL DEPENDS ${qel_install_outputs})
add_dependencies(install_files almanac_disk)

install(TARGETS velarim diskbuild qelc qelidx qelimg qelsound qelmovie qelavi rtfdump RUNTIME DESTINATION bin)
# The movie decoder's module, where the program looks for it from bin/ (VideoLibrary.h).
install(TARGETS qel_video_decoder LIBRARY DESTINATION lib/velarim)
install(DIRECTORY ${QEL_DISK_ROOT}/disk/ DESTINATION share/velarim/disk)
install(FILES ${PROJECT_SOURCE_DIR}/app/velarim.desktop DESTINATION share/applications)
install(FILES ${qel_install_files}/velarim.1 DESTINATION share/man/man1)
