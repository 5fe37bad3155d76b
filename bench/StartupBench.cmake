# StartupBench starts the program and, beside it, bare_frame (a toolkit frame with a File menu
# and nothing else) as processes of their own; it watches the display and types through X11
# (XTest).
add_executable(bare_frame ${CMAKE_CURRENT_SOURCE_DIR}/bare_frame.cpp)
set_target_properties(bare_frame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bare_frame PRIVATE vellumor_wx vellumor_warnings)
find_package(X11 REQUIRED)
target_link_libraries(StartupBench PRIVATE X11::X11 X11::Xtst)
add_dependencies(StartupBench quoravel-vellumor bare_frame)
target_compile_definitions(StartupBench PRIVATE
  VELLUMOR_PROGRAM="$<TARGET_FILE:quoravel-vellumor>" BARE_FRAME_PROGRAM="$<TARGET_FILE:bare_frame>")
