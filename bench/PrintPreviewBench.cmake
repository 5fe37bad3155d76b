# PrintPreviewBench composes the print page's preview: it links the shell's windows and needs the
# skin's resources rendered into the build tree.
target_link_libraries(PrintPreviewBench PRIVATE jek_wizard)
add_dependencies(PrintPreviewBench vellumor_skin)
