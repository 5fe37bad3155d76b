// What every operation of the layer that can fail answers: a value, or the platform error code
// (os/Errors.h) of the failure. One form everywhere, so no caller has to remember whether a
// function tells its failure by an empty string, a null, a false or a code, and the compiler
// warns about a result that is dropped.
//
// There is deliberately no conversion to bool: a platform code reads as true on failure, and a
// result that read as true on success would invite the opposite reading without a word.
#pragma once

#include <cerrno>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/Layer.h"

namespace tolv::os {

// A failure that tells nothing more: kept as a failure rather than read as success.
inline constexpr std::uint32_t ErrorUnspecified = ErrnoCodeFlag | static_cast<std::uint32_t>(EIO);

// What a failed operation tells: a platform code, or a record that carries one as `code` along
// with where the failure happened.
template <class E>
concept FailureRecord = std::same_as<E, std::uint32_t> || requires(E record) {
    { record.code } -> std::convertible_to<std::uint32_t>;
};

template <FailureRecord E>
constexpr std::uint32_t codeOf(const E& error) noexcept {
    if constexpr (std::same_as<E, std::uint32_t>) {
        return error;
    } else {
        return error.code;
    }
}

// Reading a value that is not there is a fault of the caller, never something to go on from.
[[noreturn]] inline void resultMisused(const char* what) noexcept {
    std::fprintf(stderr, "os::Result: %s was read\n", what);
    std::abort();
}

// The failure half of a result, converting to a failed result of any value type. A code of
// ErrorSuccess is no failure; it becomes ErrorUnspecified, so a failure never reads as success.
template <FailureRecord E>
class Failure {
public:
    explicit Failure(E error) : m_error(std::move(error)) {
        if constexpr (std::same_as<E, std::uint32_t>) {
            if (m_error == ErrorSuccess) m_error = ErrorUnspecified;
        } else {
            if (m_error.code == ErrorSuccess) m_error.code = ErrorUnspecified;
        }
    }
    const E& error() const& noexcept { return m_error; }
    E&& error() && noexcept { return std::move(m_error); }
    std::uint32_t code() const noexcept { return codeOf(m_error); }

private:
    E m_error;
};

// A failure with the code or record.
template <FailureRecord E>
Failure<E> failure(E error) {
    return Failure<E>(std::move(error));
}

// A failure with the code of the calling thread's errno.
inline Failure<std::uint32_t> lastFailure() {
    return Failure<std::uint32_t>(lastSystemErrorCode());
}

template <class T, FailureRecord E = std::uint32_t>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<E> failure) : m_state(std::in_place_index<1>, std::move(failure).error()) {}

    bool ok() const noexcept { return m_state.index() == 0; }
    // ErrorSuccess when the operation succeeded.
    std::uint32_t code() const noexcept {
        const E* error = std::get_if<1>(&m_state);
        return error ? codeOf(*error) : ErrorSuccess;
    }

    // The value; only of a result that is ok (anything else stops the program).
    T& value() & { return *valuePointer(); }
    const T& value() const& { return *valuePointer(); }
    T&& value() && { return std::move(*valuePointer()); }

    // The value, or the fallback the caller takes a failure for.
    T valueOr(T fallback) const& { return ok() ? *valuePointer() : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(*valuePointer()) : std::move(fallback); }

    // The failure, to pass on as the result of another operation; only of a failed result.
    Failure<E> failure() const {
        const E* error = std::get_if<1>(&m_state);
        if (!error) resultMisused("the failure of a result that succeeded");
        return Failure<E>(*error);
    }

private:
    T* valuePointer() {
        T* value = std::get_if<0>(&m_state);
        if (!value) resultMisused("the value of a result that failed");
        return value;
    }
    const T* valuePointer() const {
        const T* value = std::get_if<0>(&m_state);
        if (!value) resultMisused("the value of a result that failed");
        return value;
    }

    std::variant<T, E> m_state;
};

// A result without a value: `return {};` answers success.
template <FailureRecord E>
class [[nodiscard]] Result<void, E> {
public:
    Result() noexcept = default;
    Result(Failure<E> failure) : m_error(std::move(failure).error()) {}

    bool ok() const noexcept { return !m_error; }
    std::uint32_t code() const noexcept { return m_error ? codeOf(*m_error) : ErrorSuccess; }

    Failure<E> failure() const {
        if (!m_error) resultMisused("the failure of a result that succeeded");
        return Failure<E>(*m_error);
    }

private:
    std::optional<E> m_error;
};

}  // namespace tolv::os
