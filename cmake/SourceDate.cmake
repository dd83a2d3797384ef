# SPDX-License-Identifier: MIT
# One moment for everything a build stamps, so that two builds of one tree give
# the same bytes (https://reproducible-builds.org/specs/source-date-epoch/):
# SOURCE_DATE_EPOCH from the environment when it is set, else the date of the
# newest entry of data/changelog.in, as Debian's package builds take it.
# Sets QUINDLE_SOURCE_DATE_EPOCH (seconds) and hands it to the compilers,
# whose __DATE__ (the About window's build date, the data files' default
# label) then names that day, and to the resource compiler.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/changelog.in)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUINDLE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog.in _trailers REGEX "^ -- ")
  list(GET _trailers 0 _newest)
  string(REGEX REPLACE "^ -- .*  " "" _changelog_date "${_newest}")
  execute_process(COMMAND date -u -d "${_changelog_date}" +%s
                  OUTPUT_VARIABLE QUINDLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _failed)
  if(_failed)
    message(FATAL_ERROR "data/changelog.in: no date in \"${_newest}\"")
  endif()
endif()
# Through the compilers' launcher, which compile_commands.json leaves out, and
# the custom commands' one, so that Qt's resource compiler stamps that time on
# every resource (the translations are made during the build) instead of the
# files' own.
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER env SOURCE_DATE_EPOCH=${QUINDLE_SOURCE_DATE_EPOCH}
      ${CMAKE_${lang}_COMPILER_LAUNCHER})
endforeach()
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "env SOURCE_DATE_EPOCH=${QUINDLE_SOURCE_DATE_EPOCH}")
