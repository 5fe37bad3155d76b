// What the fuzz targets of XML readers share: a nesting guard for inputs that nest deeper than
// real files ever do (the toolkit frees its node trees recursively, also when a read fails
// half-way), the toolkit's reading of the input behind that guard, and a release of node trees
// that does not recurse.
#pragma once

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace fuzzxml {

constexpr int maximumDepth = 256;

// Skips to just past the terminator, or to the end.
inline std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The deepest nesting of elements the reader could build from a prefix of the text, counted
// without ever missing a start tag: markup that could hide one (a document type with entities)
// counts as too deep.
inline int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = SkipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = SkipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = SkipPast(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            return maximumDepth + 1;
        } else if (rest.starts_with("</")) {
            --depth;
            i = SkipPast(text, i + 2, ">");
        } else {
            // A start tag ends at the first '>' outside quotes.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (quote) {
                    if (text[j] == quote) quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (text[j] == '>') {
                    break;
                }
            }
            const bool empty = j < text.size() && text[j - 1] == '/';
            if (!empty) deepest = std::max(deepest, ++depth);
            i = j + 1;
        }
    }
    return deepest;
}

// The root of the document the text holds, detached for the caller to free with DeleteTree; null
// when the text nests too deep (the toolkit's reader never sees it) or holds no document.
inline wxXmlNode* ReadRoot(std::string_view text) {
    if (NestingDepth(text) > maximumDepth) return nullptr;
    wxMemoryInputStream in(text.data(), text.size());
    wxXmlDocument xml;
    if (!xml.Load(in) || !xml.GetRoot()) return nullptr;
    return xml.DetachRoot();
}

// Frees a node tree one leaf at a time, without recursion.
inline void DeleteTree(wxXmlNode* root) {
    std::vector<wxXmlNode*> path{root};
    while (!path.empty()) {
        wxXmlNode* node = path.back();
        if (wxXmlNode* child = node->GetChildren()) {
            node->RemoveChild(child);
            path.push_back(child);
        } else {
            path.pop_back();
            delete node;
        }
    }
}

}  // namespace fuzzxml
