# EditorDuplicateBench runs the editing view's Duplicate beside the clipboard format.
target_link_libraries(EditorDuplicateBench PRIVATE jek_editor)
