// A holder for the library's counted objects: it owns one reference and gives it back when it
// goes, so a thrown read never leaks an open stream.
#pragma once

#include <utility>

namespace chf {

template <class T>
class TRef {
public:
    TRef() noexcept = default;
    // Takes over a reference the caller owns (a new object starts with one).
    explicit TRef(T* object) noexcept : m_ptr(object) {}
    TRef(const TRef& other) noexcept : m_ptr(other.m_ptr) {
        if (m_ptr) m_ptr->retain();
    }
    TRef(TRef&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~TRef() { reset(); }

    TRef& operator=(TRef other) noexcept {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    void reset() noexcept {
        if (T* old = std::exchange(m_ptr, nullptr)) old->release();
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace chf
