// A status window the program asked for, passed on to the one that shows it, that tells the test
// when the program lets it go: after the window shown has gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "wxutil/StatusDisplay.h"

namespace jek::testing {

class CWatchedStatusDisplay : public IStatusDisplay {
public:
    CWatchedStatusDisplay(std::unique_ptr<IStatusDisplay> shown, std::function<void()> gone)
        : m_shown(std::move(shown)), m_gone(std::move(gone)) {}
    ~CWatchedStatusDisplay() override {
        m_shown.reset();
        m_gone();
    }
    CWatchedStatusDisplay(const CWatchedStatusDisplay&) = delete;
    CWatchedStatusDisplay& operator=(const CWatchedStatusDisplay&) = delete;

    void SetRange(int range) override {
        if (m_shown) m_shown->SetRange(range);
    }
    void SetValue(int value) override {
        if (m_shown) m_shown->SetValue(value);
    }
    void SetLabel(const wxString& label) override {
        if (m_shown) m_shown->SetLabel(label);
    }
    void Show(bool show) override {
        if (m_shown) m_shown->Show(show);
    }

private:
    std::unique_ptr<IStatusDisplay> m_shown;
    std::function<void()> m_gone;
};

}  // namespace jek::testing
