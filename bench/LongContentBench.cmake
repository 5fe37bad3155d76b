target_link_libraries(LongContentBench PRIVATE jek_project jek_skin jek_wizard)
target_compile_definitions(LongContentBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The window steps open the project in the main window: the skin's resources and the themes.
add_dependencies(LongContentBench vellumor_skin vellumor_data vellumor_themes)
