# DesignPagesBench makes the design page and the theme editor: it links the pages and needs the
# skin's resources and the shipped themes rendered into the build tree.
target_link_libraries(DesignPagesBench PRIVATE jek_pages)
add_dependencies(DesignPagesBench vellumor_skin vellumor_themes)
