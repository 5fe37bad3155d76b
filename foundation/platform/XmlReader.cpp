/*
 * Parses an XML document with expat and passes its parts on to the reader's own methods, within
 * limits on size, depth, nodes, attributes and text length. parse() feeds the data; expat calls
 * the static handlers, which recover the reader from the user data, check the limits and only then
 * call methods such as startElement() or text(). The first refusal fills m_error and stops the
 * parser, after which parse() returns false. A reader serves one document, as nothing resets the
 * parser or the node count.
 */
#include "foundation/platform/XmlReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace tolv::xml {

std::string tooLargeReason(std::size_t limit) {
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    // A limit of 3145728 reads as "3 MiB", one of 1000 as "1000 bytes".
    if (limit % mebibyte == 0)
        return "it is larger than " + std::to_string(limit / mebibyte) + " MiB";
    return "it is larger than " + std::to_string(limit) + " bytes";
}

CReader::CReader(const Limits& limits) : m_limits(limits), m_parser(XML_ParserCreate(nullptr)) {
    // The handlers are static; expat hands this pointer back to them as their first argument.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &onStart, &onEnd);
    XML_SetCharacterDataHandler(m_parser, &onText);
    XML_SetCdataSectionHandler(m_parser, &onCdataStart, &onCdataEnd);
    XML_SetCommentHandler(m_parser, &onComment);
    XML_SetProcessingInstructionHandler(m_parser, &onProcessingInstruction);
    XML_SetXmlDeclHandler(m_parser, &onDeclaration);
    XML_SetStartDoctypeDeclHandler(m_parser, &onDoctype);
    XML_SetEntityDeclHandler(m_parser, &onEntityDeclaration);
    // Never read: an external DTD, and the entities one would declare.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Expat's own guard against expanding entities, at its standard settings, should a
    // declaration ever get past the refusal above.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(m_parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, 8ULL * 1024 * 1024);
}

CReader::~CReader() {
    XML_ParserFree(m_parser);
}

bool CReader::parse(const char* data, std::size_t size) {
    // Tested before expat sees a byte; a document of exactly the limit passes.
    if (size > m_limits.maxBytes) {
        m_error = tooLargeReason(m_limits.maxBytes);
        return false;
    }
    // One call for the whole document: expat 2.5 scans an unfinished token again for every
    // further piece it is given, so feeding pieces makes a long token cost its length squared.
    // Only documents past 2 GiB, which no limit lets through, would need a second call.
    constexpr std::size_t slice = INT_MAX;
    // The body runs at least once, so empty input still reaches expat as a final piece and fails
    // for having no root element.
    do {
        const std::size_t now = size < slice ? size : slice;
        if (XML_Parse(m_parser, data, static_cast<int>(now), now == size) != XML_STATUS_OK) {
            // A refusal in a handler also makes XML_Parse fail; its reason is kept in place of
            // expat's general text about an aborted parse.
            if (m_error.empty()) {
                m_error = std::string("it is not well-formed XML: ") +
                          XML_ErrorString(XML_GetErrorCode(m_parser)) + " at line " +
                          std::to_string(XML_GetCurrentLineNumber(m_parser));
            }
            return false;
        }
        data += now;
        size -= now;
    } while (size > 0);
    // A reason set while XML_Parse still reported success counts as a failure too.
    return m_error.empty();
}

namespace {

// The characters of the UTF-8 text, counted up to one past the limit.
std::size_t charactersUpTo(const XML_Char* text, std::size_t bytes, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < bytes && characters <= limit; ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes C3
        // A9 count as one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    return characters;
}

}  // namespace

bool CReader::refuseLongText(const XML_Char* text, std::size_t bytes, std::size_t& characters) {
    const std::size_t limit = m_limits.maxTextCharacters;
    // The largest value stands for no limit, and the counting is skipped.
    if (limit == std::numeric_limits<std::size_t>::max()) return false;
    // Only the room that is left gets counted. With a limit of 10 and 7 characters so far, a piece
    // of 5 is counted up to 4, which makes 11 and is refused. The min() keeps the subtraction from
    // wrapping.
    characters += charactersUpTo(text, bytes, limit - std::min(characters, limit));
    if (characters <= limit) return false;
    refuse("it holds a text of more than " + std::to_string(limit) + " characters");
    return true;
}

void CReader::refuse(const std::string& reason) {
    // The first reason is the one reported. Expat may still deliver some callbacks after the stop,
    // which is why the handlers test stopped().
    if (m_error.empty()) m_error = reason;
    XML_StopParser(m_parser, XML_FALSE);
}

void CReader::onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    // m_depth counts the elements already open: with a limit of 3, the third level passes and a
    // fourth is refused.
    if (reader->m_depth >= reader->m_limits.maxDepth) {
        reader->refuse("it nests elements deeper than " +
                       std::to_string(reader->m_limits.maxDepth) + " levels");
        return;
    }
    std::size_t count = 0;
    // Expat lists names and values in turn and ends with a null, so each attribute takes two
    // entries.
    for (const XML_Char** a = attributes; a[0]; a += 2) ++count;
    if (count > reader->m_limits.maxAttributes) {
        reader->refuse("an element has more than " +
                       std::to_string(reader->m_limits.maxAttributes) + " attributes");
        return;
    }
    // Compared with the nodes that remain: m_nodes grows only after this test has passed, so the
    // subtraction cannot wrap.
    if (elementNodes(count) > reader->m_limits.maxNodes - reader->m_nodes) {
        reader->refuse("it has more than " + std::to_string(reader->m_limits.maxNodes) +
                       " elements and attributes");
        return;
    }
    // A tag ends the current run of text, so the next run is counted from zero.
    reader->m_textCharacters = 0;
    std::size_t characters = 0;
    if (reader->refuseLongText(name, std::strlen(name), characters)) return;
    // Steps by one to visit names and values alike, each measured on its own.
    for (const XML_Char** a = attributes; a[0]; a += 1) {
        characters = 0;
        if (reader->refuseLongText(a[0], std::strlen(a[0]), characters)) return;
    }
    // Counted only after every check has passed, just before the element is handed on.
    reader->m_nodes += elementNodes(count);
    ++reader->m_depth;
    reader->startElement(name, attributes);
}

void CReader::onEnd(void* self, const XML_Char*) {
    auto* reader = static_cast<CReader*>(self);
    // Expat still ends an empty element whose start was refused.
    if (reader->stopped()) return;
    reader->m_textCharacters = 0;
    // Undoes the increment that onStart() made for the same element.
    --reader->m_depth;
    reader->endElement();
}

void CReader::onText(void* self, const XML_Char* text, int length) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    // Expat hands a run of text over in pieces: the run counts as one text.
    if (reader->refuseLongText(text, static_cast<std::size_t>(length), reader->m_textCharacters))
        return;
    reader->text(text, length);
}

void CReader::onCdataStart(void* self) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    // Text before a CDATA section is counted apart from the text inside it.
    reader->m_textCharacters = 0;
    reader->startCdata();
}

void CReader::onCdataEnd(void* self) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    reader->m_textCharacters = 0;
    reader->endCdata();
}

void CReader::onComment(void* self, const XML_Char* text) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    // A comment splits the run of text around it; its own length goes into a separate count.
    reader->m_textCharacters = 0;
    std::size_t characters = 0;
    if (reader->refuseLongText(text, std::strlen(text), characters)) return;
    reader->comment(text);
}

void CReader::onProcessingInstruction(void* self, const XML_Char* target, const XML_Char* data) {
    auto* reader = static_cast<CReader*>(self);
    if (reader->stopped()) return;
    reader->m_textCharacters = 0;
    std::size_t characters = 0;
    if (reader->refuseLongText(target, std::strlen(target), characters)) return;
    // Target and data are each held to the full limit, not to a shared one.
    characters = 0;
    if (reader->refuseLongText(data, std::strlen(data), characters)) return;
    reader->processingInstruction(target, data);
}

void CReader::onDeclaration(void* self, const XML_Char* version, const XML_Char* encoding, int) {
    // Expat gives a null encoding when the declaration names none, and it is passed on as it is.
    if (auto* reader = static_cast<CReader*>(self); !reader->stopped())
        reader->declaration(version, encoding);
}

void CReader::onDoctype(void* self, const XML_Char* name, const XML_Char* systemId,
                        const XML_Char* publicId, int) {
    // Either identifier is null when the document type declaration leaves it out.
    if (auto* reader = static_cast<CReader*>(self); !reader->stopped())
        reader->doctype(name, systemId, publicId);
}

void CReader::onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                  const XML_Char*, const XML_Char*, const XML_Char*,
                                  const XML_Char*) {
    // One entity declaration refuses the whole document, whether or not the entity is used. No
    // stopped() test is needed, because refuse() keeps an earlier reason.
    static_cast<CReader*>(self)->refuse("it declares entities, which are not read");
}

}  // namespace tolv::xml
