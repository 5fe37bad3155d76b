// The expat session behind every reader of XML that comes from outside the program: one parser
// over one whole buffer, with the limits checked as elements start and entity declarations
// refused. A reader derives from it and builds its tree in the handlers. The toolkit's document
// reader and the settings files both stand on it, so every such file is read under the same rules.
#pragma once

// The system's expat is built with DTD support, and its header declares the guards against
// entity expansion only when told so (the library's own configuration header says it).
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <cstddef>
#include <limits>
#include <string>

namespace tolv::xml {

struct Limits {
    // Levels of elements, the root being the first.
    int maxDepth = 256;
    // Attributes of one element.
    std::size_t maxAttributes = 4096;
    // Bytes of the whole document.
    std::size_t maxBytes = std::size_t{64} << 20;
    // Elements and attributes of the whole document together: each becomes a node of the tree,
    // which costs some hundred bytes of memory however short it is in the document.
    std::size_t maxNodes = 2000000;
    // Characters of one name, attribute value, run of text, comment or instruction; a document
    // of a kind whose texts a person types is refused past them before any text is copied.
    std::size_t maxTextCharacters = std::numeric_limits<std::size_t>::max();
};

// What one element with that many attributes counts towards maxNodes: itself and each
// attribute. A writer that must stay within a reader's limits counts with it.
constexpr std::size_t elementNodes(std::size_t attributes) {
    return 1 + attributes;
}

// The reason given for a document or stream longer than `limit` bytes.
std::string tooLargeReason(std::size_t limit);

class CReader {
public:
    explicit CReader(const Limits& limits);
    virtual ~CReader();
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;

    // Parses the whole document; false with the reason in error() when it is not well-formed,
    // breaks a limit or was refused by the reader.
    bool parse(const char* data, std::size_t size);
    const std::string& error() const { return m_error; }

protected:
    // Called for elements within the limits only.
    virtual void startElement(const XML_Char* name, const XML_Char** attributes) = 0;
    virtual void endElement() = 0;
    virtual void text(const XML_Char* text, int length) = 0;
    virtual void startCdata() {}
    virtual void endCdata() {}
    virtual void comment(const XML_Char*) {}
    virtual void processingInstruction(const XML_Char*, const XML_Char*) {}
    virtual void declaration(const XML_Char*, const XML_Char*) {}
    virtual void doctype(const XML_Char*, const XML_Char*, const XML_Char*) {}

    XML_Parser parser() const { return m_parser; }
    int line() const { return static_cast<int>(XML_GetCurrentLineNumber(m_parser)); }
    // Stops the parser; the document is refused for that reason.
    void refuse(const std::string& reason);

private:
    // Refused: the handlers expat still calls for the current token do nothing.
    bool stopped() const { return !m_error.empty(); }
    // Refuses the document when the text (of that many more characters, for a run of text that
    // goes on) takes it past maxTextCharacters; whether it was refused.
    bool refuseLongText(const XML_Char* text, std::size_t bytes, std::size_t& characters);

    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void onEnd(void* self, const XML_Char* name);
    static void onText(void* self, const XML_Char* text, int length);
    static void onCdataStart(void* self);
    static void onCdataEnd(void* self);
    static void onComment(void* self, const XML_Char* text);
    static void onProcessingInstruction(void* self, const XML_Char* target, const XML_Char* data);
    static void onDeclaration(void* self, const XML_Char* version, const XML_Char* encoding,
                              int standalone);
    static void onDoctype(void* self, const XML_Char* name, const XML_Char* systemId,
                          const XML_Char* publicId, int internalSubset);
    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                    const XML_Char*, const XML_Char*, const XML_Char*,
                                    const XML_Char*);

    const Limits m_limits;
    XML_Parser m_parser;
    int m_depth = 0;
    std::size_t m_nodes = 0;
    // The characters of the run of text that goes on.
    std::size_t m_textCharacters = 0;
    std::string m_error;
};

}  // namespace tolv::xml
