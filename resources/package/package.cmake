# What makes the installed program a package: the manual page, the AppStream metadata, the Debian
# documentation files, and the settings of `cpack -G DEB`. Included from the top-level CMakeLists.txt so
# that CPack's configuration lands in the top of the build folder.
set(ZENTREL_HOMEPAGE "https://zentrel.c-seed-0495bb13.example/")
set(CPACK_PACKAGE_CONTACT "Zentrel maintainers <maintainers@users.noreply.c-seed-0495bb13.example>")
set(package_source ${CMAKE_CURRENT_LIST_DIR})
set(package_build ${CMAKE_BINARY_DIR}/package)

# The package's own version is the program's, then the package revision, then the Debian release it is
# built on: 1.04-N~deb12u1 on Debian 12, 1.04-N~deb13u1 on Debian 13. The release tag gives each
# release's package a file name of its own, and the tilde sorts it below the same revision of the next
# release, so that apt upgrades the package along with the system; any revision sorts above a bare
# program version, as the first packages had. The revision N grows with every commit for the same
# program version (and starts at 1 again with a new one), counted by cmake/packagerevision.cmake; every
# release's package is built from that one revision, so the release tag's update number stays 1. Testing
# and unstable name no release number yet (their os-release has no VERSION_ID, and /etc/debian_version
# says "forky/sid" on both), so their package, like one built elsewhere than on Debian, has no tag: it
# sorts above every numbered release's package of its revision, as the newer system it is built on.
include(${CMAKE_SOURCE_DIR}/cmake/packagerevision.cmake)
zentrel_package_revision(ZENTREL_PACKAGE_REVISION ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR})
cmake_host_system_information(RESULT distribution QUERY DISTRIB_ID)
cmake_host_system_information(RESULT distribution_release QUERY DISTRIB_VERSION_ID)
cmake_host_system_information(RESULT distribution_codename QUERY DISTRIB_VERSION_CODENAME)
if(distribution STREQUAL "debian" AND distribution_release MATCHES "^[0-9]+$")
    set(ZENTREL_PACKAGE_RELEASE ${ZENTREL_PACKAGE_REVISION}~deb${distribution_release}u1)
    set(ZENTREL_PACKAGE_DISTRIBUTION ${distribution_codename})
else()
    set(ZENTREL_PACKAGE_RELEASE ${ZENTREL_PACKAGE_REVISION})
    set(ZENTREL_PACKAGE_DISTRIBUTION unstable)
endif()
set(ZENTREL_PACKAGE_VERSION ${PROJECT_VERSION}-${ZENTREL_PACKAGE_RELEASE})

# Who made the program, in the form the release's AppStream reads: since AppStream 1.0 (Debian 13) a
# developer element with an ID and a name, which replaces the developer_name of before; Debian 12's
# AppStream 0.16 knows only developer_name, and neither release's validator passes the other's form.
if(distribution STREQUAL "debian" AND distribution_release MATCHES "^[0-9]+$" AND distribution_release LESS 13)
    set(ZENTREL_METAINFO_DEVELOPER "<developer_name>Malvo</developer_name>")
else()
    set(ZENTREL_METAINFO_DEVELOPER "<developer id=\"org.malvo\">\n    <name>Malvo</name>\n  </developer>")
endif()

configure_file(${package_source}/zentrel.metainfo.xml.in ${package_build}/org.malvo.zentrel.metainfo.xml @ONLY)
configure_file(${package_source}/zentrel.1.in ${package_build}/zentrel.1 @ONLY)
# A package whose version has a revision keeps the history of its packaging as changelog.Debian.
configure_file(${package_source}/changelog.in ${package_build}/changelog.Debian @ONLY)

# Debian keeps manual pages and changelogs compressed, without a time stamp in the gzip header.
find_program(ZENTREL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${package_build}/zentrel.1.gz ${package_build}/changelog.Debian.gz
    COMMAND ${ZENTREL_GZIP} -9nkf ${package_build}/zentrel.1 ${package_build}/changelog.Debian
    DEPENDS ${package_build}/zentrel.1 ${package_build}/changelog.Debian
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(package_documents ALL DEPENDS ${package_build}/zentrel.1.gz ${package_build}/changelog.Debian.gz)

install(FILES ${package_build}/org.malvo.zentrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${package_build}/zentrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_build}/changelog.Debian.gz ${package_source}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zentrel)
install(FILES ${package_source}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME zentrel)

# A stripped install (as cpack makes it) also drops what the compiler and the C runtime's start files
# note in the program's .comment and .note sections, which nothing reads at run time, as Debian strips
# its own programs. This runs after the program's own install rule, included above.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zentrel>\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()")

set(CPACK_PACKAGE_NAME zentrel)
set(CPACK_PACKAGE_VENDOR Malvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZENTREL_PACKAGE_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "today's biorhythm in the notification area")
set(CPACK_PACKAGE_DESCRIPTION "Zentrel works out, from the user's first name and birth date, the level of
the three classic biorhythm cycles for today and keeps it in view as three
icons in the notification area, with a main window of gauges and a month
chart of the three curves.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package's folders are 0755 whatever the umask of whoever builds it (a user's 0002 would give 0775).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZENTREL_HOMEPAGE})
# The libraries come from dpkg-shlibdeps (with Plasma's shell protocol built in, Qt's Wayland client
# library and libwayland-client among them); the windows name Times New Roman and Arial, which the Liberation
# fonts stand in for, and without the platform plugins Qt cannot open a window at all: the X11 one comes
# with qt6-qpa-plugins, the Wayland one that a session without XWayland needs with qt6-wayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-wayland")
include(CPack)
