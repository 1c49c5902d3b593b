# The Debian package's revision: 1 for the commit that set the program's version, and one more for every
# commit since, so that each change of the package gets a revision of its own that apt takes for an
# upgrade of every package before it, and a new program version starts at 1 again. It is read from the
# project's git history; a copy without it (scripts/release.sh copies the tree into a system of its own
# without .git) is given the number by ZENTREL_PACKAGE_REVISION in the environment.
#   include():  zentrel_package_revision(VARIABLE VERSION SOURCE-DIR)
#   cmake -P cmake/packagerevision.cmake   prints the revision of the tree it lies in
function(zentrel_package_revision variable version source)
    if(DEFINED ENV{ZENTREL_PACKAGE_REVISION})
        if(NOT "$ENV{ZENTREL_PACKAGE_REVISION}" MATCHES "^[1-9][0-9]*$")
            message(FATAL_ERROR "ZENTREL_PACKAGE_REVISION is \"$ENV{ZENTREL_PACKAGE_REVISION}\", not a number")
        endif()
        set(${variable} $ENV{ZENTREL_PACKAGE_REVISION} PARENT_SCOPE)
        return()
    endif()
    find_program(ZENTREL_GIT git)
    # Only the history is read: a tree that another user owns (a build through sudo) is read as well.
    set(git ${ZENTREL_GIT} -c safe.directory=* -C ${source})
    if(ZENTREL_GIT AND EXISTS ${source}/.git)
        execute_process(COMMAND ${git} rev-parse --is-shallow-repository
                        OUTPUT_VARIABLE shallow OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(NOT failed AND shallow STREQUAL "true")
            # The program builds and its tests run all the same; only the package's number is off.
            message(WARNING "A shallow clone cannot count the package's revision (git fetch --unshallow, "
                            "or set ZENTREL_PACKAGE_REVISION): the package gets revision 1")
            set(${variable} 1 PARENT_SCOPE)
            return()
        endif()
        # The commit that brought the version line as it is now.
        execute_process(COMMAND ${git} log -1 --format=%H
                                "-Sproject(zentrel VERSION ${version} " -- CMakeLists.txt
                        OUTPUT_VARIABLE base OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(NOT failed AND base MATCHES "^[0-9a-f]+$")
            execute_process(COMMAND ${git} rev-list --count ${base}..HEAD
                            OUTPUT_VARIABLE since OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(NOT failed AND since MATCHES "^[0-9]+$")
                math(EXPR revision "${since} + 1")
                set(${variable} ${revision} PARENT_SCOPE)
                # A new commit configures the build again, so that its package carries the new revision.
                execute_process(COMMAND ${git} rev-parse --absolute-git-dir OUTPUT_VARIABLE git_dir
                                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
                if(NOT failed AND EXISTS ${git_dir}/logs/HEAD AND NOT CMAKE_SCRIPT_MODE_FILE)
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
                endif()
                return()
            endif()
        endif()
    endif()
    message(WARNING "No git history to count the package's revision from, and no ZENTREL_PACKAGE_REVISION: "
                    "the package gets revision 1")
    set(${variable} 1 PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    file(STRINGS ${source}/CMakeLists.txt project_line REGEX "^project\\(zentrel VERSION ")
    string(REGEX REPLACE "^project\\(zentrel VERSION ([0-9.]+) .*" "\\1" version "${project_line}")
    zentrel_package_revision(revision ${version} ${source})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${revision})
endif()
