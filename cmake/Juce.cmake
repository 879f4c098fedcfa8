# JUCE from Debian's module sources, compiled once into one static library.
set(JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "JUCE module sources")
set(RQ5_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics)

pkg_check_modules(JUCE_DEPS REQUIRED IMPORTED_TARGET freetype2 libpng libjpeg zlib)
find_package(X11 REQUIRED)

# JUCE 7.0.5 on Linux keeps the list of ready descriptor callbacks in one member that
# a nested dispatch (every modal loop: alerts, pop-up menus, file choosers) clears and
# refills while the outer dispatch is still walking it. The events module is compiled
# from a copy in which that list is local to each dispatch.
set(juce_events_copy ${CMAKE_BINARY_DIR}/juce-patched/juce_events)
file(COPY ${JUCE_MODULES_DIR}/juce_events DESTINATION ${CMAKE_BINARY_DIR}/juce-patched
     PATTERN juce_linux_Messaging.cpp EXCLUDE)
set(juce_messaging ${juce_events_copy}/native/juce_linux_Messaging.cpp)
file(READ ${JUCE_MODULES_DIR}/juce_events/native/juce_linux_Messaging.cpp messaging)
string(REPLACE "        callbackStorage.clear();\n        getFunctionsToCallThisTime (callbackStorage);"
               "        std::vector<SharedCallback> callbackStorage;\n        getFunctionsToCallThisTime (callbackStorage);"
               patched "${messaging}")
if(patched STREQUAL messaging)
  message(FATAL_ERROR "JUCE's Linux event dispatch is not the one the re-entrancy fix expects: check ${juce_messaging}")
endif()
set(previous "")
if(EXISTS ${juce_messaging})
  file(READ ${juce_messaging} previous)
endif()
if(NOT previous STREQUAL patched)
  file(WRITE ${juce_messaging} "${patched}")
endif()

set(juce_sources)
foreach(module ${RQ5_JUCE_MODULES})
  if(module STREQUAL juce_events)
    list(APPEND juce_sources ${juce_events_copy}/juce_events.cpp)
  else()
    list(APPEND juce_sources ${JUCE_MODULES_DIR}/${module}/${module}.cpp)
  endif()
endforeach()
add_library(juce STATIC ${juce_sources})
target_include_directories(juce SYSTEM PUBLIC ${JUCE_MODULES_DIR} ${X11_INCLUDE_DIR})
set(juce_definitions
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_XINERAMA=0
  JUCE_USE_XSHM=1
  JUCE_USE_XRENDER=0
  JUCE_USE_XCURSOR=1
  JUCE_DONT_DECLARE_PROJECTINFO=1)
foreach(module ${RQ5_JUCE_MODULES})
  list(APPEND juce_definitions JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(juce PUBLIC ${juce_definitions})
target_compile_options(juce PRIVATE -w)
target_link_libraries(juce PUBLIC PkgConfig::JUCE_DEPS Threads::Threads ${CMAKE_DL_LIBS} rt)
