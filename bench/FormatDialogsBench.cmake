target_link_libraries(FormatDialogsBench PRIVATE jek_dialogs)
# It loads the resources the build renders into the run layout's skin folder.
add_dependencies(FormatDialogsBench vellumor_skin)
