// Reference-counted objects behind interfaces, and the smart pointers that hold them.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tolv {

class String;
template <class T>
class P;

// Root interface: a virtual base of every interface, so an object has exactly one IBase.
class IBase {
public:
    virtual void addRef() const = 0;
    virtual void release() const = 0;
    // Tells a lookup where an interface of the given type may be found: false when this
    // object provides nothing of that type; true with a delegate to continue on the
    // delegate; true with sub-objects to search those in order; true with neither to
    // cast this object itself.
    virtual bool queryProvider(const std::type_info& type, P<IBase>& delegate,
                               std::vector<P<IBase>>& subObjects) const = 0;
    virtual String toString() const = 0;

protected:
    virtual ~IBase() = default;
};

// Keeps the reference count. A new object (and a copy-constructed one) starts at 1: that
// first reference belongs to its creator and is handed to a smart pointer as it is.
class CReferencable {
public:
    static constexpr std::int32_t DeadCount = static_cast<std::int32_t>(0xFFF0BDC0u);
    // The count of an immortal object. Anything from half of it up reads as immortal, so that
    // a count that changed in a race with makeImmortal still never comes near zero.
    static constexpr std::int32_t ImmortalCount = 0x40000000;

    CReferencable() noexcept : m_count(1) {}
    CReferencable(const CReferencable&) noexcept : m_count(1) {}
    CReferencable& operator=(const CReferencable&) noexcept { return *this; }
    virtual ~CReferencable() = default;

    // An immortal object is neither counted nor deleted: the shared strings and encodings are
    // referenced by nearly every string, and counting them would make every thread write to
    // the same few cache lines. The plain load is far cheaper than the atomic update it spares.
    virtual void addRef() const {
        if (isImmortal()) return;
        m_count.fetch_add(1, std::memory_order_relaxed);
    }
    virtual void release() const {
        if (dropReference()) delete this;
    }

    // The current count; for diagnostics and tests.
    std::int32_t referenceCount() const noexcept { return m_count.load(std::memory_order_relaxed); }

    // Makes the object live until the process ends, whatever its holders do. For process-wide
    // objects only, made so by their creator before the object is shared (see
    // InitImmortalSingleton): the object is never deleted, so nothing may depend on its
    // destructor.
    void makeImmortal() const noexcept { m_count.store(ImmortalCount, std::memory_order_relaxed); }
    bool isImmortal() const noexcept {
        return m_count.load(std::memory_order_relaxed) >= ImmortalCount / 2;
    }

protected:
    // Gives up one reference and answers whether it was the last: the object is then marked
    // dead and the caller ends it.
    bool dropReference() const noexcept {
        const std::int32_t count = m_count.load(std::memory_order_acquire);
        if (count >= ImmortalCount / 2) return false;
        // The sole holder skips the atomic update: while its reference is the only one, no other
        // thread can add one, and the acquire load has seen every earlier holder's writes.
        if (count == 1 || m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Marks the object dead before it goes, so a stale holder is easy to spot.
            m_count.store(DeadCount, std::memory_order_relaxed);
            return true;
        }
        return false;
    }

private:
    mutable std::atomic<std::int32_t> m_count;
};

// The common base class of every class of the library.
class CObject : public CReferencable, public virtual IBase {
public:
    void addRef() const override { CReferencable::addRef(); }
    void release() const override { CReferencable::release(); }
    bool queryProvider(const std::type_info& type, P<IBase>& delegate,
                       std::vector<P<IBase>>& subObjects) const override;
    // The run-time type name of the most derived class followed by " object".
    String toString() const override;

protected:
    ~CObject() override = default;
};

// Tag that makes a smart pointer take over the creator's reference instead of adding one.
struct Adopt {
    explicit Adopt() = default;
};
inline constexpr Adopt adopt{};

// Holds one reference to an object while it is not null.
template <class T>
class P {
public:
    using element_type = T;

    P() noexcept = default;
    P(std::nullptr_t) noexcept {}
    explicit P(T* object) noexcept : m_ptr(object) {
        if (m_ptr) m_ptr->addRef();
    }
    P(T* object, Adopt) noexcept : m_ptr(object) {}
    P(const P& other) noexcept : P(other.m_ptr) {}
    P(P&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(const P<U>& other)
    noexcept : P(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(P<U>&& other)
    noexcept : m_ptr(other.detach()) {}
    ~P() { reset(); }

    // Adds a reference to the new object before releasing the old one, so self-assignment
    // and assignment of an object that only the old one kept alive are both harmless.
    P& operator=(const P& other) noexcept { return assign(other.m_ptr); }
    P& operator=(P&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P& operator=(const P<U>& other) noexcept {
        return assign(other.get());
    }
    P& operator=(T* object) noexcept { return assign(object); }
    P& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept {
        if (T* old = std::exchange(m_ptr, nullptr)) old->release();
    }
    // Gives up the held reference without releasing it.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_ptr, nullptr); }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    bool isNull() const noexcept { return m_ptr == nullptr; }

    friend bool operator==(const P& a, const P& b) noexcept { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const P& a, std::nullptr_t) noexcept { return a.m_ptr == nullptr; }

private:
    P& assign(T* object) noexcept {
        if (object) object->addRef();
        T* old = std::exchange(m_ptr, object);
        if (old) old->release();
        return *this;
    }

    T* m_ptr = nullptr;
};

// A reference to a const object; the element type of arrays of const objects.
template <class T>
using PC = P<const T>;

// Builds a new object and hands its creator's reference to the returned P.
template <class T, class... Args>
P<T> newObject(Args&&... args) {
    return P<T>(new T(std::forward<Args>(args)...), adopt);
}

// A pointer that holds a reference only when asked to: listener lists use the non-holding
// form where the listener itself keeps the list's owner alive, so no cycle forms.
template <class T>
class PFrail {
public:
    PFrail() noexcept = default;
    PFrail(T* object, bool holding) noexcept : m_ptr(object), m_holding(holding) {
        if (m_ptr && m_holding) m_ptr->addRef();
    }
    PFrail(const P<T>& object) noexcept : PFrail(object.get(), true) {}
    PFrail(std::nullptr_t) noexcept {}
    PFrail(const PFrail& other) noexcept : PFrail(other.m_ptr, other.m_holding) {}
    PFrail(PFrail&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr)), m_holding(other.m_holding) {}
    ~PFrail() { reset(); }

    PFrail& operator=(const PFrail& other) noexcept {
        if (other.m_ptr && other.m_holding) other.m_ptr->addRef();
        T* old = std::exchange(m_ptr, other.m_ptr);
        bool oldHolding = std::exchange(m_holding, other.m_holding);
        if (old && oldHolding) old->release();
        return *this;
    }
    PFrail& operator=(PFrail&& other) noexcept {
        if (this != &other) {
            reset();
            m_ptr = std::exchange(other.m_ptr, nullptr);
            m_holding = other.m_holding;
        }
        return *this;
    }

    // Releases only a held reference; the flag keeps its value.
    void reset() noexcept {
        T* old = std::exchange(m_ptr, nullptr);
        if (old && m_holding) old->release();
    }

    T* get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    T& operator*() const noexcept { return *m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }
    bool isHolding() const noexcept { return m_holding; }

    // A holding PFrail of another type, made by a dynamic cast; null when the cast fails.
    template <class U>
    PFrail<U> cast() const {
        return PFrail<U>(dynamic_cast<U*>(m_ptr), true);
    }

private:
    T* m_ptr = nullptr;
    bool m_holding = false;
};

// The provider-aware lookup: follows the object's answer to queryProvider (delegates only
// at the top level), and reduces to a dynamic cast for objects that use the default answer.
template <class T>
P<T> providerCast(const IBase* object, bool followDelegates = true) {
    if (!object) return P<T>();
    P<IBase> delegate;
    std::vector<P<IBase>> subObjects;
    if (!object->queryProvider(typeid(T), delegate, subObjects)) return P<T>();
    if (delegate) {
        if (!followDelegates) return P<T>();
        return providerCast<T>(delegate.get(), false);
    }
    if (auto* self = dynamic_cast<T*>(const_cast<IBase*>(object))) return P<T>(self);
    for (const auto& sub : subObjects) {
        if (P<T> hit = providerCast<T>(sub.get(), false)) return hit;
    }
    return P<T>();
}

// The demangled run-time type name of a type or of an object's most derived class.
String typeName(const std::type_info& type);

}  // namespace tolv
