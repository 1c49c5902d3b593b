# The menu entry's install step (install(SCRIPT), after ZENTREL_MENU_ENTRY_SOURCE and
# ZENTREL_MENU_ENTRY_DESTINATION are set). A user who installs into their own prefix (~/.local) installs
# into the very folder where Zentrel's first run keeps the user's own menu entry under the same name, the
# entry that starts the program in the folder of its settings: that entry is kept, and left out of
# install_manifest.txt, so that neither this install nor a removal by that list takes it away. The
# first run's entry is known by its Path, which the installed entry never has.
set(destination "${ZENTREL_MENU_ENTRY_DESTINATION}")
if(NOT IS_ABSOLUTE "${destination}")
    set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
endif()
get_filename_component(name "${ZENTREL_MENU_ENTRY_SOURCE}" NAME)
set(entry "$ENV{DESTDIR}${destination}/${name}")
set(first_run_entry OFF)
if(EXISTS "${entry}" AND NOT IS_DIRECTORY "${entry}")
    file(STRINGS "${entry}" path_lines REGEX "^Path=")
    if(path_lines)
        set(first_run_entry ON)
    endif()
endif()
if(first_run_entry)
    message(STATUS "Kept: ${entry} (Zentrel's own menu entry from its first run; not in install_manifest.txt)")
else()
    file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${ZENTREL_MENU_ENTRY_SOURCE}")
endif()
