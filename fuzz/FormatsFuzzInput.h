// The formats manager that reads a fuzz input as a formats file, for the targets of the formats
// reader and of what uses its formats.
#pragma once

#include <string_view>

#include "formats/FormatsManager.h"
#include "fuzz/XmlFuzzInput.h"

namespace fuzzxml {

// Null when the text nests too deep or holds no document.
inline tolv::P<jek::CFormatsManager> ReadFormatsFile(std::string_view text) {
    wxXmlNode* root = ReadRoot(text);
    if (!root) return nullptr;
    tolv::P<jek::CFormatsManager> manager = jek::CFormatsManager::Create();
    manager->ReadFormats(root, false);
    DeleteTree(root);
    return manager;
}

}  // namespace fuzzxml
