# MainWindowBench shows the main window with its pages: it links the shell's windows and needs
# the skin's resources, the shipped formats and the themes of the build tree.
target_link_libraries(MainWindowBench PRIVATE jek_wizard)
add_dependencies(MainWindowBench vellumor_skin vellumor_data vellumor_themes)
