# EditorFrameBench opens the main frame: it links the shell's windows and needs the skin's
# resources rendered into the build tree.
target_link_libraries(EditorFrameBench PRIVATE jek_wizard)
add_dependencies(EditorFrameBench vellumor_skin)
