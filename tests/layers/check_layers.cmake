# SPDX-License-Identifier: MIT
# Compiles small probe files exactly as a source of each layer is compiled (its command taken from
# compile_commands.json) and checks that a layer sees its own headers and those of the layers below
# that it uses, and that an include of a higher layer, or of a lower one it does not use, does not
# compile.
#   cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DPROBE_DIR=<scratch> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(_layers core search engine output GUI)
# What each layer may include: itself and the layers it links. The result files and scripts need
# nothing of a search, so output sees core alone.
set(_sees_core core)
set(_sees_search core search)
set(_sees_engine core search engine)
set(_sees_output core output)
set(_sees_GUI core search engine output GUI)
file(READ ${BUILD_DIR}/compile_commands.json _db)
string(JSON _n LENGTH "${_db}")
math(EXPR _last "${_n} - 1")

# The compile command of one .cpp of each layer, as a list, with its output and input removed.
set(_present "")
foreach(layer ${_layers})
  foreach(i RANGE ${_last})
    string(JSON _file GET "${_db}" ${i} file)
    if(_file MATCHES "^${SOURCE_DIR}/${layer}/.*\\.cpp$")
      string(JSON _cmd GET "${_db}" ${i} command)
      string(JSON _dir_${layer} GET "${_db}" ${i} directory)
      separate_arguments(_args UNIX_COMMAND "${_cmd}")
      set(_keep "")
      set(_skip 0)
      foreach(a ${_args})
        if(_skip)
          set(_skip 0)
        elseif(a MATCHES "^-(o|c|MT|MF|MQ)$")
          set(_skip 1)
        elseif(NOT a MATCHES "^-(MD|MMD)$")
          list(APPEND _keep "${a}")
        endif()
      endforeach()
      set(_cmd_${layer} "${_keep}")
      list(APPEND _present ${layer})
      break()
    endif()
  endforeach()
endforeach()
list(LENGTH _present _count)
if(_count LESS 4)
  message(FATAL_ERROR "compile commands of the layers not found (found: ${_present})")
endif()

# One header of each layer to include.
foreach(layer ${_present})
  file(GLOB _headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h)
  list(SORT _headers)
  list(GET _headers 0 _header_${layer})
endforeach()

file(MAKE_DIRECTORY ${PROBE_DIR})
set(_faults 0)
foreach(from ${_present})
  foreach(to ${_present})
    set(_probe ${PROBE_DIR}/${from}_includes_${to}.cpp)
    file(WRITE ${_probe} "#include \"${_header_${to}}\"\n")
    execute_process(COMMAND ${_cmd_${from}} -fsyntax-only ${_probe}
                    WORKING_DIRECTORY ${_dir_${from}}
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    string(REGEX MATCH "${_header_${to}}('| ?:)? (No such file|file not found)" _missing "${_out}")
    list(FIND _sees_${from} ${to} _seen)
    if(_seen GREATER_EQUAL 0 AND NOT _rc EQUAL 0)
      message(SEND_ERROR "${from}/ cannot include ${_header_${to}}:\n${_out}")
      math(EXPR _faults "${_faults} + 1")
    elseif(_seen LESS 0 AND (_rc EQUAL 0 OR NOT _missing))
      message(SEND_ERROR "${from}/ sees ${to}/, which it does not use (${_header_${to}}):\n${_out}")
      math(EXPR _faults "${_faults} + 1")
    else()
      message(STATUS "${from} -> ${to}: as expected")
    endif()
  endforeach()
endforeach()
# A path that climbs out of a folder would step round the include paths: "../engine/x.h" from the
# including file's folder, and "search/../engine/x.h" through the layer's own staged folder.
foreach(layer ${_layers})
  file(GLOB_RECURSE _sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(f ${_sources})
    file(STRINGS ${f} _up REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\./")
    if(_up)
      message(SEND_ERROR "${f} includes by a path out of its folder: ${_up}")
      math(EXPR _faults "${_faults} + 1")
    endif()
  endforeach()
endforeach()
# The windows and their tests use the engine through its public headers: the session and its run's
# config and flags, the receiver, the record, what builds or explains a filter, and the check of
# an expression. The consumer,
# walker, queue and readers are the run's own.
set(_engine_public ActivityMessage DefinitionFilter FolderRules MatchingLines NodeResult NodeSearchFilter
    QualifyTrace RunConfig RunReceiver SearchSession TermExpression ThreadFlags)
file(GLOB_RECURSE _window_sources ${SOURCE_DIR}/GUI/*.cpp ${SOURCE_DIR}/GUI/*.h
     ${SOURCE_DIR}/tests/gui/*.cpp ${SOURCE_DIR}/tests/gui/*.h)
foreach(f ${_window_sources})
  file(STRINGS ${f} _engine REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line ${_engine})
    string(REGEX REPLACE ".*\"engine/([^\"]*)\\.h\".*" "\\1" _name "${line}")
    list(FIND _engine_public "${_name}" _public)
    if(_public LESS 0)
      message(SEND_ERROR "${f} includes engine/${_name}.h, a header of the run's own")
      math(EXPR _faults "${_faults} + 1")
    endif()
  endforeach()
endforeach()
if(_faults GREATER 0)
  message(FATAL_ERROR "${_faults} layering fault(s)")
endif()
