# Helpers shared by every folder's CMakeLists.txt.
#
# zrc_library(NAME SOURCES ... [QT module ...] [LIBS ...])
#   One static library per folder. Its table declarations (Schema.cpp) are kept out of the
#   static library and gathered into the object library zrc_schema, so that every table
#   registers itself in every program and test that links zrc::all. QT names the Qt modules
#   the folder's units include (Core always); the library links those and no others.
# zrc_test(NAME SOURCES ... [LIBS ...])
#   One GoogleTest executable per tests/ folder, run headless by CTest. It links the test
#   support (main, temporary folders, data layer), every table declaration, and LIBS: the
#   folder libraries it tests (or zrc::all for a test that crosses areas).
# zrc_program(NAME SOURCES ...)
#   A program: links every folder library and every table declaration.
#
# Precompiled headers: the libraries, programs and benchmarks share one (zrc_pch), the test
# executables another (zrc_test_pch); each is compiled once and reused by every target. GCC
# refuses a precompiled header when a macro it was made with is missing in the compile that
# uses it, so the two are made with the fewest definitions every user has (Qt Core's), and
# every user compiles with the same warnings and standard. A refused header is only a slow
# build (-Winvalid-pch says so), never a wrong one.
#
# moc runs only for the targets whose folder has a class that needs it (Q_OBJECT, Q_GADGET,
# Q_NAMESPACE): found when CMake configures, so adding the first such class to an existing
# file needs a re-run of cmake (a forgotten moc shows as a link error).

set(ZRC_PCH_HEADERS
  <memory> <string> <vector> <functional> <optional> <algorithm>
  <QString> <QStringList> <QVariant> <QVariantMap> <QDate> <QDateTime> <QList> <QHash> <QMap>
  <QDir> <QFileInfo> <QLocale>
  <QWidget> <QApplication> <QPushButton> <QToolButton> <QLabel> <QLineEdit> <QDateEdit>
  <QCheckBox> <QRadioButton> <QButtonGroup> <QComboBox> <QGroupBox> <QPlainTextEdit>
  <QHBoxLayout> <QVBoxLayout> <QGridLayout> <QFormLayout> <QHeaderView>)

# The Qt headers of a precompiled header without the definitions of their modules (see above).
function(zrc_pch_target name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// compiles the shared precompiled header\n")
  add_library(${name} OBJECT ${anchor})
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARG_LIBS})
  target_include_directories(${name} SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  if(ZRC_LAUNCHER)
    set_target_properties(${name} PROPERTIES
      CXX_COMPILER_LAUNCHER "bash;${PROJECT_SOURCE_DIR}/cmake/pch-compile.sh;${ZRC_LAUNCHER};--")
  endif()
  zrc_warnings(${name})
endfunction()

# A target of the system (library, program, benchmark) takes the libraries' header.
function(zrc_use_pch target)
  target_precompile_headers(${target} REUSE_FROM zrc_pch)
endfunction()

# AUTOMOC for TARGET when a unit of its folder declares a class that moc must see.
function(zrc_moc_if_needed target)
  file(GLOB units ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(unit IN LISTS units)
    file(STRINGS ${unit} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hit)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

set_property(GLOBAL PROPERTY ZRC_LIBRARIES "")
set_property(GLOBAL PROPERTY ZRC_SCHEMA_SOURCES "")
set_property(GLOBAL PROPERTY ZRC_SCREEN_SOURCES "")

function(zrc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(ZRC_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The tests' own code (each test executable, the test support and the tests' precompiled header,
# which must match them) is compiled without optimisation: optimising it was most of a test
# batch's compile, while a test spends its time in the system's code, which keeps the build's
# optimisation.
set(ZRC_TEST_CODE_FLAGS "-O0" CACHE STRING "Compile options of the tests' own code")
function(zrc_test_code target)
  target_compile_options(${target} PRIVATE ${ZRC_TEST_CODE_FLAGS})
endfunction()

zrc_pch_target(zrc_pch HEADERS ${ZRC_PCH_HEADERS})

# The units of library NAME in batches of about ZRC_UNITY_LIBRARY_BATCH (into OUT): one generated
# unit per batch that includes them by their path in the tree, as the test executables' batches
# (zrc_test_batches). Most of a library unit's compile is the same for every unit (the shared
# precompiled header restored, the Qt templates it uses instantiated and compiled again), so a
# batch pays it once for several units. A unit's batch is chosen by a hash of its name, so that a
# new unit changes one batch, not every batch after it. A unit with compile definitions of its own
# or a class for moc is compiled on its own, and so is one its folder's CMakeLists.txt marks
# SKIP_UNITY_BUILD_INCLUSION. The names in the anonymous namespaces of one folder's units (and
# those a unit's `using namespace` brings in) meet in a batch: give a new helper a name of its
# own, or mark its unit to be compiled alone.
function(zrc_library_batches out name)
  set(batched "")
  set(result "")
  foreach(src IN LISTS ARGN)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(definitions ${abs} COMPILE_DEFINITIONS)
    get_source_file_property(alone ${abs} SKIP_UNITY_BUILD_INCLUSION)
    file(STRINGS ${abs} moc REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(definitions OR moc OR alone)
      list(APPEND result ${abs})
    else()
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${abs})
      list(APPEND batched ${relative})
      # moc finds a header through the unit of the same name, which the target no longer lists.
      get_filename_component(stem ${abs} NAME_WE)
      get_filename_component(dir ${abs} DIRECTORY)
      if(EXISTS ${dir}/${stem}.h)
        list(APPEND result ${dir}/${stem}.h)
      endif()
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    foreach(relative IN LISTS batched)
      list(APPEND result ${PROJECT_SOURCE_DIR}/${relative})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  # As many batches as the folder's units fill, counting those compiled alone, so that marking a
  # unit to be compiled alone moves no other unit.
  list(LENGTH ARGN count)
  math(EXPR batches "(${count} + ${ZRC_UNITY_LIBRARY_BATCH} - 1) / ${ZRC_UNITY_LIBRARY_BATCH}")
  foreach(relative IN LISTS batched)
    string(MD5 hash ${relative})
    string(SUBSTRING ${hash} 0 7 hash)
    math(EXPR batch "0x${hash} % ${batches}")
    list(APPEND batch_${batch} ${relative})
  endforeach()
  math(EXPR last "${batches} - 1")
  foreach(batch RANGE ${last})
    if(NOT batch_${batch})
      continue()
    endif()
    set(content "// Generated by zrc_library (cmake/Zrc.cmake): these units of the library in one compile.\n")
    foreach(relative IN LISTS batch_${batch})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_batch${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND result ${file})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(zrc_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;QT" ${ARGN})
  set(lib_sources "")
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(base ${src} NAME)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(base STREQUAL "Schema.cpp")
      set_property(GLOBAL APPEND PROPERTY ZRC_SCHEMA_SOURCES ${abs})
    elseif(base STREQUAL "Screens.cpp")
      set_property(GLOBAL APPEND PROPERTY ZRC_SCREEN_SOURCES ${abs})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  if(NOT lib_sources)
    return()  # a folder that so far only declares tables
  endif()
  if(ZRC_UNITY_LIBRARIES)
    zrc_library_batches(lib_sources ${name} ${lib_sources})
  endif()
  add_library(${name} STATIC ${lib_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ZRC_UNITY_LIBRARIES)
    # A batch includes its units, so GCC would take a class in a unit's anonymous namespace
    # for one declared in a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  list(TRANSFORM ARG_QT PREPEND Qt6::)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_QT} ${ARG_LIBS})
  zrc_use_pch(${name})
  zrc_moc_if_needed(${name})
  zrc_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ZRC_LIBRARIES ${name})
endfunction()

# zrc::all links every folder's library as one group (forms of one area open forms of another)
# plus the table declarations.
function(zrc_finish_libraries)
  get_property(libs GLOBAL PROPERTY ZRC_LIBRARIES)
  get_property(schema GLOBAL PROPERTY ZRC_SCHEMA_SOURCES)
  if(schema)
    add_library(zrc_schema OBJECT ${schema})
    target_include_directories(zrc_schema PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(zrc_schema PUBLIC zrc_db)
    zrc_use_pch(zrc_schema)
    zrc_warnings(zrc_schema)
  endif()
  add_library(zrc_all INTERFACE)
  add_library(zrc::all ALIAS zrc_all)
  if(libs)
    target_link_libraries(zrc_all INTERFACE "$<LINK_GROUP:RESCAN,${libs}>")
    foreach(lib IN LISTS libs)
      target_include_directories(zrc_all INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
      target_link_libraries(zrc_all INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_LINK_LIBRARIES>)
    endforeach()
  endif()
  if(NOT schema)
    # No table declared yet: an empty object library keeps the links uniform.
    file(WRITE ${CMAKE_BINARY_DIR}/zrc_schema_empty.cpp "// no tables declared\n")
    add_library(zrc_schema OBJECT ${CMAKE_BINARY_DIR}/zrc_schema_empty.cpp)
  endif()
  # The screens each area offers by name (platform/ui/ScreenRegistry.h), registered from static
  # initialisers like the tables: linked into the programs and the tests that link every area.
  get_property(screens GLOBAL PROPERTY ZRC_SCREEN_SOURCES)
  if(NOT screens)
    file(WRITE ${CMAKE_BINARY_DIR}/zrc_screens_empty.cpp "// no screens registered\n")
    set(screens ${CMAKE_BINARY_DIR}/zrc_screens_empty.cpp)
  endif()
  add_library(zrc_screens OBJECT ${screens})
  target_link_libraries(zrc_screens PUBLIC zrc_all)
  zrc_use_pch(zrc_screens)
  zrc_warnings(zrc_screens)
endfunction()

# Object files of zrc_schema register tables from static initialisers, so every executable
# links them directly (an archive would drop them as unreferenced).
function(zrc_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zrc_all zrc_schema zrc_screens ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  zrc_use_pch(${name})
  zrc_moc_if_needed(${name})
  zrc_warnings(${name})
  # Files installed with the program (the standard e-mail body texts) sit beside it in the
  # build tree and in share/tallowby once installed.
  file(GLOB program_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/mail/texts/*.txt)
  if(program_files)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${program_files} $<TARGET_FILE_DIR:${name}>)
    install(FILES ${program_files} DESTINATION share/tallowby)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# The units of test executable NAME in batches of ZRC_UNITY_BATCH (into OUT): one generated unit
# per batch that includes them by their path in the tree, the same text in every checkout (the
# unity files of CMake name the units by absolute path, so another checkout's compiler cache could
# never use them). A unit with compile definitions of its own or a class for moc is compiled on
# its own.
function(zrc_test_batches out name)
  set(batched "")
  set(result "")
  foreach(src IN LISTS ARGN)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(definitions ${abs} COMPILE_DEFINITIONS)
    file(STRINGS ${abs} moc REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(definitions OR moc)
      list(APPEND result ${abs})
    else()
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${abs})
      list(APPEND batched ${relative})
    endif()
  endforeach()
  list(LENGTH batched count)
  set(first 0)
  set(batch 0)
  while(first LESS count)
    set(content "// Generated by zrc_test (cmake/Zrc.cmake): these test units in one compile.\n")
    math(EXPR last "${first} + ${ZRC_UNITY_BATCH} - 1")
    foreach(i RANGE ${first} ${last})
      if(i LESS count)
        list(GET batched ${i} relative)
        string(APPEND content "#include \"${relative}\"\n")
      endif()
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_batch${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND result ${file})
    math(EXPR first "${first} + ${ZRC_UNITY_BATCH}")
    math(EXPR batch "${batch} + 1")
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(zrc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  set(sources ${ARG_SOURCES})
  if(ZRC_UNITY_TESTS)
    zrc_test_batches(sources ${name} ${ARG_SOURCES})
  endif()
  add_executable(${name} ${sources})
  list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" zrc_qt_test)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zrc_test_support zrc_schema GTest::gtest GTest::gmock)
  if("zrc_all" IN_LIST ARG_LIBS)
    target_link_libraries(${name} PRIVATE zrc_screens)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_precompile_headers(${name} REUSE_FROM zrc_test_pch)
  zrc_test_code(${name})
  if(ZRC_UNITY_TESTS)
    # A batch includes its units, so GCC would take a fixture in a unit's anonymous namespace
    # for one declared in a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  zrc_moc_if_needed(${name})
  zrc_warnings(${name})
  # CTest starts each test (and the listing of the tests) through the launcher, which forks it
  # from the executable loaded once per run (support/ForkServer.h); the run's folder
  # (ZRC_TEST_TEMPLATES) names that server.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR $<TARGET_FILE:zrc-test-launcher>)
  add_dependencies(${name} zrc-test-launcher)
  # Listed when ctest runs, not while building: a loaded machine must not fail a correct build.
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "ZRC_TEST_TEMPLATES=set:${ZRC_TEST_TEMPLATES}" FIXTURES_REQUIRED test_templates
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120)
  if(ZRC_TEST_POSTGRES AND (ZRC_TESTS_ON_SERVER STREQUAL "ALL" OR name IN_LIST ZRC_TESTS_ON_SERVER))
    # Every test again on the run's own PostgreSQL server (tests/CMakeLists.txt starts it).
    gtest_discover_tests(${name}
      TEST_SUFFIX ".postgres"
      PROPERTIES ENVIRONMENT "ZRC_TEST_ENGINE=postgres"
        ENVIRONMENT_MODIFICATION "ZRC_TEST_TEMPLATES=set:${ZRC_TEST_TEMPLATES}"
        FIXTURES_REQUIRED postgres_server
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120)
  endif()
endfunction()

# The usual CMakeLists.txt of a folder: every .cpp of the folder but main.cpp is the library.
macro(zrc_folder_library name)
  file(GLOB _zrc_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM _zrc_sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  zrc_library(${name} SOURCES ${_zrc_sources} ${ARGN})
endmacro()

# The usual CMakeLists.txt of a tests/ folder: every .cpp of the folder is the test executable.
macro(zrc_folder_test name)
  file(GLOB _zrc_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  zrc_test(${name} SOURCES ${_zrc_test_sources} ${ARGN})
endmacro()
