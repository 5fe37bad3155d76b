# RichTextTypingBench types into the text editor's control beside a plain rich text control.
target_link_libraries(RichTextTypingBench PRIVATE jek_controls)
