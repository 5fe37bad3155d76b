// Steps run on an editor (a modal frame: the text or the table editor) while it is open over a
// page, as a user would take them, from inside its modal loop.
#pragma once

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "controls/ModalFrame.h"
#include "tests/support/Deadline.h"

namespace jek::testing {

// Runs steps on the editor open over the page, one a timer tick, each until it answers true: a
// step waits for what it needs that way. The steps stop where the editor closes; one still open
// after a step has waited out the waits' deadline is cancelled.
class CEditorSteps {
public:
    using Step = std::function<bool(CModalFrame& editor)>;
    explicit CEditorSteps(std::vector<Step> steps) : m_steps(std::move(steps)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(10);
    }
    // How many steps ran to their end.
    std::size_t Done() const { return m_done; }
    std::size_t Count() const { return m_steps.size(); }

private:
    static CModalFrame* OpenEditor() {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<CModalFrame*>(window);
            if (frame && frame->IsModalRunning()) return frame;
        }
        return nullptr;
    }
    void Tick() {
        // Not inside a wait of the toolkit's (the text control asks the clipboard whether it can
        // paste that way): a step there would run the idle handlers, whose clipboard questions
        // would find the clipboard still open.
        const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop && loop->IsYielding()) return;
        CModalFrame* editor = OpenEditor();
        if (!editor) return;
        if (m_deadline.Passed()) {
            m_timer.Stop();
            editor->EndModal(5101);
            return;
        }
        if (m_done < m_steps.size() && m_steps[m_done](*editor)) {
            ++m_done;
            m_deadline = CDeadline();
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_done = 0;
    CDeadline m_deadline;
    wxTimer m_timer;
};

}  // namespace jek::testing
