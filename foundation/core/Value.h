// Numbers and flags as small objects, so that collections of object references can hold them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/core/Object.h"

namespace tolv {

class IBool : public virtual IBase {
public:
    virtual bool set(bool value) = 0;
    virtual bool get() const = 0;
};

class IInt : public virtual IBase {
public:
    virtual std::int32_t set(std::int32_t value) = 0;
    virtual std::int32_t get() const = 0;
};

class IInt64 : public virtual IBase {
public:
    virtual std::int64_t set(std::int64_t value) = 0;
    virtual std::int64_t get() const = 0;
};

class IFloat : public virtual IBase {
public:
    virtual void set(float value) = 0;
    virtual float get() const = 0;
};

class IDouble : public virtual IBase {
public:
    virtual void set(double value) = 0;
    virtual double get() const = 0;
};

// One box per kind; `set` stores the value and, where it answers, gives it back.
template <class Interface, class T, class SetResult>
class TBox : public CObject, public Interface {
public:
    explicit TBox(T value) : m_value(value) {}

    SetResult set(T value) override {
        m_value = value;
        if constexpr (!std::is_void_v<SetResult>) return m_value;
    }
    T get() const override { return m_value; }

private:
    T m_value;
};

class CBool : public TBox<IBool, bool, bool> {
public:
    using TBox::TBox;
};

class CInt : public TBox<IInt, std::int32_t, std::int32_t> {
public:
    using TBox::TBox;
};

class CInt64 : public TBox<IInt64, std::int64_t, std::int64_t> {
public:
    using TBox::TBox;
};

class CFloat : public TBox<IFloat, float, void> {
public:
    using TBox::TBox;
};

class CDouble : public TBox<IDouble, double, void> {
public:
    using TBox::TBox;
};

}  // namespace tolv
