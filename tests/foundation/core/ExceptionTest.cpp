/*
 * Checks the exception classes: the titles and messages they build from their arguments, the text
 * that what() hands out, and clones. The main test runs a table of exceptions through getTitle,
 * getMessage, what and clone, so a new class needs only a new row. The other tests cover the
 * lifetime of the what() text, of an exception kept past its catch block, and of the object an
 * error refers to.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "foundation/core/Exception.h"

namespace tolv {
namespace {

struct Subject : CObject {};

std::string utf8(const String& s) {
    return toStdString(s);
}

// An exception that left what() would end the program, so the promise is checked at compile time.
static_assert(noexcept(std::declval<const CException&>().what()));

TEST(ExceptionTest, TitlesAndMessages) {
    P<Subject> subject = newObject<Subject>();
    // The class name is part of the expected text, so renaming Subject or moving it to another
    // namespace changes the messages below.
    const std::string subjectText = "object: tolv::(anonymous namespace)::Subject object";
    struct Case {
        const char* name;
        P<CException> error;
        std::string title;
        std::string message;
    };
    // Missing and empty arguments are not treated alike. An empty message given to CError is kept,
    // while CInvalidArgError and CMethodNotImplementedError put an "unspecified" text in place of
    // an empty argument. For CObjectError the placeholder [%OBJECTDESC%] is replaced by the
    // object's description, the brackets staying, and without a message the description alone is
    // the text.
    const Case cases[] = {
        {"CError defaults", newObject<CError>(), "Error", "Unspecified error"},
        {"CError given", newObject<CError>("disk full", "Saving"), "Saving", "disk full"},
        {"CError empty message kept", newObject<CError>(String::empty()), "Error", ""},
        {"CParseError default", newObject<CParseError>(), "Parse error", "Unspecified error"},
        {"CParseError given", newObject<CParseError>("Error parsing integer."), "Parse error",
         "Error parsing integer."},
        {"CObjectError placeholder", newObject<CObjectError>(subject.get(), "[%OBJECTDESC%] bad"),
         "Object error", "[" + subjectText + "] bad"},
        {"CObjectError no message", newObject<CObjectError>(subject.get()), "Object error",
         subjectText},
        {"CObjectError nothing", newObject<CObjectError>(nullptr), "Object error",
         "unknown object"},
        {"CInvalidArgError given", newObject<CInvalidArgError>("count < 0", "resize"),
         "Object error", "An invalid argument was passed to method 'resize' of '': count < 0"},
        {"CInvalidArgError empty", newObject<CInvalidArgError>(String::empty(), String()),
         "Object error",
         "An invalid argument was passed to method 'unspecified method' of '': unspecified "
         "argument"},
        {"CInvalidObjectStateError no object",
         newObject<CInvalidObjectStateError>("not open"), "Object error",
         "The object is in an invalid state (): not open."},
        {"CInvalidObjectStateError object",
         newObject<CInvalidObjectStateError>("not open", subject.get()), "Object error",
         "The object is in an invalid state (" + subjectText + "): not open."},
        {"CMethodNotImplementedError empty", newObject<CMethodNotImplementedError>(String::empty()),
         "Object error", "Method not implemented (): unspecified method."},
        {"CMethodNotImplementedError named", newObject<CMethodNotImplementedError>("seek"),
         "Object error", "Method not implemented (): seek."},
        {"CCastError", newObject<CCastError>(typeid(CError), subject.get()), "Cast error",
         "Error casting a 'tolv::(anonymous namespace)::Subject' object to 'tolv::CError'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.error->getTitle()), c.title);
        EXPECT_EQ(utf8(c.error->getMessage()), c.message);
        EXPECT_EQ(std::string(c.error->what()), c.message);
        // A clone has the class of the original and the same texts.
        P<CException> copy = c.error->clone();
        // typeid of a reference to a polymorphic class gives the class of the object itself.
        // Applied to the pointers, it would name the pointer type and the comparison would always
        // hold.
        const CException& copied = *copy;
        const CException& original = *c.error;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_EQ(copy->referenceCount(), 1);
        EXPECT_EQ(utf8(copy->getTitle()), c.title);
        EXPECT_EQ(utf8(copy->getMessage()), c.message);
    }
}

TEST(ExceptionTest, WhatStaysValidAndUsesTheMessageWhenItIsCodePageText) {
    String cpMessage = makeCPString("caf\xc3\xa9");
    CError fromCodePage(cpMessage);
    // Compares addresses, not texts: for a message already in the code page, what() hands out the
    // message's own bytes without a copy.
    EXPECT_EQ(fromCodePage.what(), reinterpret_cast<const char*>(cpMessage->getData()));

    CError first(makeUTF8String(u8"first \u00e9"));
    const char* firstText = first.what();
    CError second("second");
    (void)second.what();
    // Another what() on the same thread leaves the first text intact.
    EXPECT_STREQ(firstText, "first \xc3\xa9");
    // The same address again, so a second call neither converts anew nor invalidates the pointer
    // handed out first.
    EXPECT_EQ(first.what(), firstText);
}

TEST(ExceptionTest, CaughtAsStdExceptionAndKeptInAP) {
    P<CException> kept;
    try {
        throw CInvalidArgError("bad", "method");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "An invalid argument was passed to method 'method' of '': bad");
        // The thrown object ends with the handler, so it is the clone that is kept. It is still a
        // CInvalidArgError, although it was caught as std::exception.
        kept = dynamic_cast<const CException&>(e).clone();
    }
    ASSERT_TRUE(kept);
    EXPECT_NE(dynamic_cast<CInvalidArgError*>(kept.get()), nullptr);
    EXPECT_THROW(throwMethodNotImplemented(), CMethodNotImplementedError);
}

// The error holds a reference to its object, and so does its clone, which gives counts of 2 and 3.
// Both are given back at the end of the scope.
TEST(ExceptionTest, ObjectErrorKeepsItsObjectAlive) {
    P<Subject> subject = newObject<Subject>();
    {
        CObjectError error(subject.get());
        EXPECT_EQ(subject->referenceCount(), 2);
        P<CException> copy = error.clone();
        EXPECT_EQ(subject->referenceCount(), 3);
    }
    EXPECT_EQ(subject->referenceCount(), 1);
}

}  // namespace
}  // namespace tolv
