/*
 * Builds the texts of the core exceptions and copies exceptions onto the heap. The object errors
 * first construct their bases with provisional texts, then compose the final message in their own
 * constructor body and hand it to setTexts, which also prepares the text for what(). Each class
 * overrides clone with its own type, so a copy made through a CException pointer keeps its class.
 */
#include "foundation/core/Exception.h"

namespace tolv {

namespace {
// Only a null text is replaced; an empty one is kept as the caller gave it.
String orDefault(const String& text, const String& fallback) {
    return text->isNull() ? fallback : text;
}
String orDefaultIfEmpty(const String& text, const String& fallback) {
    return text->isEmpty() ? fallback : text;
}
}  // namespace

CException::CException(const String& message, const String& title) {
    setTexts(message, title);
}

void CException::setTexts(const String& message, const String& title) {
    m_title = title;
    m_message = message;
    // Converted now rather than in what(), which must neither fail nor hand out text that
    // a later call could overwrite.
    m_whatText = toCPString(message);
}

const char* CException::what() const noexcept {
    // Points into m_whatText, so another setTexts call could leave an earlier result dangling.
    return reinterpret_cast<const char*>(m_whatText->getData());
}

P<CException> CException::clone() const {
    // A subclass without its own clone would be copied as its nearest base and lose its class and
    // fields.
    return newObject<CException>(*this);
}

CError::CError(const String& message, const String& title)
    : CException(orDefault(message, "Unspecified error"), orDefault(title, "Error")) {}

P<CException> CError::clone() const {
    return newObject<CError>(*this);
}

CObjectError::CObjectError(const IBase* object, const String& message)
    : CError(String(), "Object error"), m_object(object) {
    // Done in the body because objectDescription reads m_object, which is set only after CError is
    // built. Without an object, "Cannot use %OBJECTDESC%" becomes "Cannot use unknown object".
    const String description = objectDescription("unknown object");
    setTexts(message->isNull() ? description : replaceAll(message, "%OBJECTDESC%", description),
             "Object error");
}

// The message is "Unspecified error" until the subclass calls setTexts, which its constructor must
// do.
CObjectError::CObjectError(const IBase* object, Untitled)
    : CError(String(), "Object error"), m_object(object) {}

String CObjectError::objectDescription(const String& fallback) const {
    if (!m_object) return fallback;
    return "object: " + m_object->toString();
}

P<CException> CObjectError::clone() const {
    return newObject<CObjectError>(*this);
}

CCastError::CCastError(const std::type_info& target, const IBase* source)
    : CObjectError(source, Untitled{}) {
    // typeid on the dereferenced pointer names the object's actual class; it needs an object, so
    // null gets a name of its own.
    const String sourceName = source ? typeName(typeid(*source)) : String("null");
    setTexts("Error casting a '" + sourceName + "' object to '" + typeName(target) + "'.",
             "Cast error");
}

P<CException> CCastError::clone() const {
    return newObject<CCastError>(*this);
}

// No object is passed on, so getObject() is null here and objectDescription gives back its
// fallback.
CInvalidArgError::CInvalidArgError(const String& argument, const String& method)
    : CObjectError(nullptr, Untitled{}), m_method(method), m_argument(argument) {
    setTexts("An invalid argument was passed to method '" +
                 orDefaultIfEmpty(method, "unspecified method") + "' of '" +
                 objectDescription(String::empty()) + "': " +
                 orDefaultIfEmpty(argument, "unspecified argument"),
             "Object error");
}

P<CException> CInvalidArgError::clone() const {
    return newObject<CInvalidArgError>(*this);
}

CInvalidObjectStateError::CInvalidObjectStateError(const String& stateDescription,
                                                   const IBase* object)
    : CObjectError(object, Untitled{}), m_stateDescription(stateDescription) {
    // The full stop is added here, so a state description such as "end of enumeration already
    // reached" is passed without one.
    setTexts("The object is in an invalid state (" + objectDescription(String::empty()) +
                 "): " + stateDescription + ".",
             "Object error");
}

P<CException> CInvalidObjectStateError::clone() const {
    return newObject<CInvalidObjectStateError>(*this);
}

CMethodNotImplementedError::CMethodNotImplementedError(const String& method)
    : CObjectError(nullptr, Untitled{}), m_method(method) {
    const String tail = method->isEmpty() ? String("unspecified method.") : method + ".";
    setTexts("Method not implemented (" + objectDescription(String::empty()) + "): " + tail,
             "Object error");
}

P<CException> CMethodNotImplementedError::clone() const {
    return newObject<CMethodNotImplementedError>(*this);
}

CParseError::CParseError(const String& message)
    : CError(orDefault(message, "Unspecified error"), "Parse error") {}

P<CException> CParseError::clone() const {
    return newObject<CParseError>(*this);
}

void throwMethodNotImplemented() {
    throw CMethodNotImplementedError(String::empty());
}

}  // namespace tolv
