// The root exceptions and the object-related errors of the core. Every exception is at once a
// std::exception and a reference-counted object, so it can be kept in a P after it is caught.
#pragma once

#include <exception>
#include <typeinfo>

#include "foundation/core/String.h"

namespace tolv {

class CException : public std::exception, public CObject {
public:
    CException(const String& message, const String& title);

    // The message as NUL-terminated code-page text; valid for the life of the exception.
    const char* what() const noexcept override;
    virtual String getTitle() const { return m_title; }
    virtual String getMessage() const { return m_message; }
    // A heap copy of the same class.
    virtual P<CException> clone() const;

protected:
    // Sets the texts; the constructors of derived classes build their message first.
    void setTexts(const String& message, const String& title);

private:
    String m_title;
    String m_message;
    String m_whatText;
};

class CError : public CException {
public:
    // A null title is "Error", a null message "Unspecified error".
    explicit CError(const String& message = String(), const String& title = String());
    P<CException> clone() const override;
};

class CObjectError : public CError {
public:
    // "%OBJECTDESC%" in the message is replaced by the object's description; a null message is
    // the description alone.
    explicit CObjectError(const IBase* object, const String& message = String());
    P<CException> clone() const override;

    const P<const IBase>& getObject() const { return m_object; }

protected:
    struct Untitled {};
    // For the subclasses, which write their own message.
    CObjectError(const IBase* object, Untitled);
    // "object: " and the object's text when there is an object, else `fallback`.
    String objectDescription(const String& fallback) const;

private:
    P<const IBase> m_object;
};

class CCastError : public CObjectError {
public:
    CCastError(const std::type_info& target, const IBase* source);
    P<CException> clone() const override;
};

class CInvalidArgError : public CObjectError {
public:
    CInvalidArgError(const String& argument, const String& method);
    P<CException> clone() const override;

private:
    String m_method;
    String m_argument;
};

class CInvalidObjectStateError : public CObjectError {
public:
    explicit CInvalidObjectStateError(const String& stateDescription,
                                      const IBase* object = nullptr);
    P<CException> clone() const override;

private:
    String m_stateDescription;
};

class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& method);
    P<CException> clone() const override;

private:
    String m_method;
};

class CParseError : public CError {
public:
    explicit CParseError(const String& message = String());
    P<CException> clone() const override;
};

// Raises CMethodNotImplementedError with an empty method text.
[[noreturn]] void throwMethodNotImplemented();

}  // namespace tolv
