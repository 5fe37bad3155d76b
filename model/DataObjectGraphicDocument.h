// The clipboard's own format: a graphic document with everything its elements need, as the bytes
// of a zip archive built like a small project package. The rich texts and pictures come first
// ("text%d.xml", "image%d.png", numbered by one counter), then "graphic-document.xml", whose root
// "project" holds the container's XML. Pictures always go as PNG.
#pragma once

#include <wx/dataobj.h>
#include <wx/string.h>

#include <cstddef>

namespace jek {

class CGraphicContainer;

class CDataObjectGraphicDocument : public wxCustomDataObject {
public:
    // The name the format is registered by.
    static const wxString FormatName;
    // The largest payload read: one from another program may be anything.
    static constexpr std::size_t MaxPayloadBytes = std::size_t{256} << 20;

    explicit CDataObjectGraphicDocument(const wxString& formatName = FormatName);

    // Replaces the bytes by the payload written from the container.
    void SetDocument(CGraphicContainer& container);
    // Reads the payload into the container, replacing its elements; true when
    // "graphic-document.xml" was found and loaded. Otherwise, also for a payload over the limit,
    // the container is untouched. Errors of the element readers pass on.
    bool GetDocument(CGraphicContainer& container) const;
};

}  // namespace jek
