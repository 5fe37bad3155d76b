target_link_libraries(ThemeBench PRIVATE jek_pages)
target_compile_definitions(ThemeBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# It reads the shipped themes of the run layout.
add_dependencies(ThemeBench vellumor_themes)
