// Expecting an error: runs an action and hands back a copy of what it raised, so that a test can
// look at the class, the message and the URI.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <typeinfo>

#include "foundation/core/Exception.h"

namespace tolv {

// A copy of the `Error` the action raised; a test failure (and null) when it raised another
// error or nothing.
template <class Error>
P<CException> raisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.clone();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "raised another error: " << typeid(error).name() << ": " << error.what();
        return P<CException>();
    }
    ADD_FAILURE() << "raised nothing";
    return P<CException>();
}

}  // namespace tolv
