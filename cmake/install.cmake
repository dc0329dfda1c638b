# What `cmake --install` puts where, and the Debian package made from it (cpack -G DEB).
# Programs in bin, their modules in lib/brenvik/modules (found relative to bin, see
# platform/linux/program_files.h), the help pages in share/brenvik/docs, and what makes Brenvik
# at home on a desktop: the desktop entries, the MIME type of scripts, icons, manual pages,
# AppStream metadata and a syntax definition for KSyntaxHighlighting.
include(GNUInstallDirs)

set(BRENVIK_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS vlt veltra vlrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules sit in lib/brenvik/modules of the build tree as they do in an installed tree, one
# level below the programs' directories, so that the programs find them relative to themselves;
# they go there whatever the platform's library directory is called.
set(BRENVIK_MODULES brenvik_dde_module brenvik_sound_module brenvik_collation_module
    brenvik_dialog_module brenvik_accessibility_module brenvik_kwin_module
    brenvik_key_store_module brenvik_desktop_module
    brenvik_gnome_module)
set_target_properties(${BRENVIK_MODULES} PROPERTIES
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/brenvik/modules)
install(TARGETS ${BRENVIK_MODULES} LIBRARY DESTINATION lib/brenvik/modules
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Brenvik's GNOME Shell extension, in the system's extension directory of the prefix: it lets the
# vlt and veltra of the same prefix (PREFIX/bin) control windows, and no other program.
install(DIRECTORY ${BRENVIK_DATA}/gnome-shell/windows@brenvik.org
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvik/docs
        FILES_MATCHING PATTERN "*.md")

install(FILES ${BRENVIK_DATA}/brenvik-script.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entries of veltra and vlt name the programs by their absolute paths, written at install
# time with the prefix installed to: KWin gives its fake input (X-KDE-Wayland-Interfaces) only
# to the program whose path an entry's Exec names.
install(CODE "
    foreach(entry brenvik brenvik-vlt)
        file(READ \"${BRENVIK_DATA}/\${entry}.desktop.in\" text)
        string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" text
               \"\${text}\")
        file(WRITE
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/\${entry}.desktop\"
             \"\${text}\")
    endforeach()")
install(FILES ${BRENVIK_DATA}/brenvik-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME brenvik.xml)
install(FILES ${BRENVIK_DATA}/org.brenvik.Brenvik.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BRENVIK_DATA}/brenvik-syntax.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/org.kde.syntax-highlighting/syntax RENAME brenvik.xml)
foreach(size 16 32 48 64 128)
    install(FILES ${BRENVIK_DATA}/icons/brenvik-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME brenvik.png)
endforeach()
install(FILES ${BRENVIK_DATA}/icons/brenvik.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog, compressed as Debian wants them (gzip -9n: no name, no time).
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page vlt.1 veltra.1 vlrun.1 brenvik.7)
    set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${GZIP} -9n -c ${BRENVIK_DATA}/man/${page} > ${out}
        DEPENDS ${BRENVIK_DATA}/man/${page})
    list(APPEND compressed ${out})
    string(REGEX REPLACE ".*\\." "" section ${page})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${GZIP} -9n -c ${BRENVIK_DATA}/changelog > ${changelog}
    DEPENDS ${BRENVIK_DATA}/changelog)
add_custom_target(brenvik_compressed ALL DEPENDS ${compressed} ${changelog})
install(FILES ${changelog} ${BRENVIK_DATA}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${BRENVIK_DATA}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME brenvik)

# The Debian package.
set(CPACK_PACKAGE_NAME brenvik)
set(CPACK_PACKAGE_VENDOR "The Brenvik developers")
set(CPACK_PACKAGE_CONTACT "The Brenvik developers <brenvik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop automation with a small script language")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brenvik is a desktop automation tool: a small line-oriented script
language, its interpreter and a development environment around it.
Scripts start programs and open documents, find other programs' windows
by their titles and move, size, hide, close and type into them, build
their own dialog boxes, keep lists, read and write text and INI files,
talk to other programs over D-Bus, and use the clipboard and sounds.
.
The package holds veltra, the development environment with its editor,
debugger and watch window; vlt, which runs scripts in a terminal; and
vlrun, the launcher that Make EXE copies to turn a script into a program
of its own.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# RUN opens documents and addresses through xdg-open; BEEP and PLAY of the event sounds play the
# freedesktop sound theme.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, sound-theme-freedesktop")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
