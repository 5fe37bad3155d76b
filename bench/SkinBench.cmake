# SkinBench paints: it links the shell's windows and needs the skin rendered into the build tree.
target_link_libraries(SkinBench PRIVATE jek_wizard)
add_dependencies(SkinBench vellumor_skin)
