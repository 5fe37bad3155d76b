# ContentLimitsBench refuses an import on the data page and a theme on a design page of the main
# window, and types values into the data page's grid, on a long content.
target_link_libraries(ContentLimitsBench PRIVATE jek_project jek_skin jek_wizard jek_pages)
target_compile_definitions(ContentLimitsBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The main window's resources, the program's data and the shipped themes of the run layout.
add_dependencies(ContentLimitsBench vellumor_skin vellumor_data vellumor_themes)
