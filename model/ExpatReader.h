// The expat session behind every XML reader of the program: one parser over one whole buffer,
// with the limits of XmlLoadLimits checked as elements start and entity declarations refused.
// A reader derives from it and builds its tree in the handlers.
#pragma once

// The system's expat is built with DTD support, and its header declares the guards against
// entity expansion only when told so (the library's own configuration header says it).
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>
#include <wx/string.h>

#include <cstddef>

#include "model/XmlLoad.h"

namespace jek {

class CExpatReader {
public:
    explicit CExpatReader(const XmlLoadLimits& limits);
    virtual ~CExpatReader();
    CExpatReader(const CExpatReader&) = delete;
    CExpatReader& operator=(const CExpatReader&) = delete;

    // Parses the whole document; false with the reason in GetError() when it is not well-formed
    // or breaks a limit.
    bool Parse(const char* data, std::size_t size);
    const wxString& GetError() const { return m_error; }

protected:
    // Called for elements within the limits only.
    virtual void StartElement(const XML_Char* name, const XML_Char** attributes) = 0;
    virtual void EndElement() = 0;
    virtual void Text(const XML_Char* text, int length) = 0;
    virtual void StartCdata() {}
    virtual void EndCdata() {}
    virtual void Comment(const XML_Char*) {}
    virtual void ProcessingInstruction(const XML_Char*, const XML_Char*) {}
    virtual void Declaration(const XML_Char*, const XML_Char*) {}
    virtual void Doctype(const XML_Char*, const XML_Char*, const XML_Char*) {}

    XML_Parser Parser() const { return m_parser; }
    int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(m_parser)); }

private:
    // Stops the parser; the document is refused for that reason.
    void Refuse(const wxString& reason);
    // Refused: the handlers expat still calls for the current token do nothing.
    bool Stopped() const { return !m_error.empty(); }

    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void OnEnd(void* self, const XML_Char* name);
    static void OnText(void* self, const XML_Char* text, int length);
    static void OnCdataStart(void* self);
    static void OnCdataEnd(void* self);
    static void OnComment(void* self, const XML_Char* text);
    static void OnProcessingInstruction(void* self, const XML_Char* target, const XML_Char* data);
    static void OnDeclaration(void* self, const XML_Char* version, const XML_Char* encoding,
                              int standalone);
    static void OnDoctype(void* self, const XML_Char* name, const XML_Char* systemId,
                          const XML_Char* publicId, int internalSubset);
    static void OnEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                    const XML_Char*, const XML_Char*, const XML_Char*,
                                    const XML_Char*);

    const XmlLoadLimits m_limits;
    XML_Parser m_parser;
    int m_depth = 0;
    wxString m_error;
};

}  // namespace jek
