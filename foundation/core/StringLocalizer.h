// Translation of the texts users see: one process-wide localiser answers every key.
#pragma once

#include <mutex>

#include "foundation/core/Mutex.h"
#include "foundation/core/String.h"

namespace tolv {

class CValueList;
class IStringLocalizer;

// Holds the process-wide localiser. It may be replaced from one thread while others
// translate: a reader takes its own reference under the slot's lock and translates after
// letting go of it, so a localiser that is replaced meanwhile lives until that reader is done.
class StringLocalizerSlot {
public:
    constexpr StringLocalizerSlot() noexcept = default;
    StringLocalizerSlot(const StringLocalizerSlot&) = delete;
    StringLocalizerSlot& operator=(const StringLocalizerSlot&) = delete;

    StringLocalizerSlot& operator=(P<IStringLocalizer> localizer);
    StringLocalizerSlot& operator=(std::nullptr_t);
    // The current localiser, with a reference of the caller's own; null when none is set.
    P<IStringLocalizer> get() const;
    P<IStringLocalizer> operator->() const { return get(); }
    explicit operator bool() const { return static_cast<bool>(get()); }

private:
    mutable std::mutex m_mutex;
    P<IStringLocalizer> m_localizer;
};

class IStringLocalizer : public virtual IBase {
public:
    // Forgets every text.
    virtual void clear() = 0;
    // Stores the text for the key, replacing an earlier one.
    virtual void setString(const String& key, const String& text) = 0;
    // The text stored for the key, or the default when there is none.
    virtual String localize(const String& key, const String& defaultText) = 0;

    static StringLocalizerSlot global;
};

// A locked table of key to text; keys are case-sensitive. The application derives its own
// localiser from this one and overrides `localize`.
class CStringLocalizer : public CObject, public IStringLocalizer {
public:
    CStringLocalizer();

    void clear() override;
    void setString(const String& key, const String& text) override;
    // A key without a text, or with the null string as its text, gives the default.
    String localize(const String& key, const String& defaultText) override;

protected:
    ~CStringLocalizer() override;

private:
    P<CValueList> m_texts;
    P<IMutex> m_mutex;
};

// The translation of the key by the process-wide localiser; the default while none is set.
String localize(const String& key, const String& defaultText);
// The same; the name every user-visible text is written with.
String Translate(const String& key, const String& defaultText);

}  // namespace tolv
