// Small operations for the editor's suites: one that writes its calls into a journal and answers
// as it is told, one that moves its elements, and two that add or remove their elements from the
// target. Each journal operation reports its own destruction, so a suite sees every release.
#pragma once

#include <wx/string.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/Operation.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"

namespace jek::testing {

// What the operations did, in order: "do a", "undo a", "release a".
using Journal = std::vector<std::string>;

class CJournalOperation : public COperation {
public:
    enum class Answer { Succeed, Fail, Throw };

    CJournalOperation(Journal& journal, const std::string& label, Answer answer = Answer::Succeed)
        : COperation(nullptr, wxString::FromUTF8(label)),
          m_journal(journal),
          m_label(label),
          m_answer(answer) {}

    bool Do() override {
        m_journal.push_back("do " + m_label);
        if (m_answer == Answer::Throw) throw std::runtime_error("do " + m_label);
        if (m_answer == Answer::Fail) return false;
        ++m_doneCount;
        return true;
    }
    void Undo() override {
        m_journal.push_back("undo " + m_label);
        --m_doneCount;
    }

    void SetAnswer(Answer answer) { m_answer = answer; }
    // Successful Dos less Undos: 1 while done, 0 while undone.
    int GetDoneCount() const { return m_doneCount; }

protected:
    ~CJournalOperation() override { m_journal.push_back("release " + m_label); }

private:
    Journal& m_journal;
    std::string m_label;
    Answer m_answer;
    int m_doneCount = 0;
};

// Moves every element by the offset; fails without elements, as a move of nothing does.
class CMoveOperation : public COperation {
public:
    CMoveOperation(const tolv::P<CGraphicContainer>& target, double dx, double dy)
        : COperation(target, wxS("Move")), m_dx(dx), m_dy(dy) {}

    bool Do() override { return MoveBy(m_dx, m_dy); }
    void Undo() override { MoveBy(-m_dx, -m_dy); }

private:
    bool MoveBy(double dx, double dy) {
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            const CDoublePoint center = element->GetCenter();
            element->SetCenter({center.x + dx, center.y + dy});
        }
        return !GetElements().empty();
    }

    double m_dx;
    double m_dy;
};

// Adds its elements to the target, in order; undo takes them out again.
class CAddElementsOperation : public COperation {
public:
    explicit CAddElementsOperation(const tolv::P<CGraphicContainer>& target)
        : COperation(target, wxS("Add")) {}

    bool Do() override {
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            GetTarget()->Add(tolv::P<CGraphicBase>(element));
        }
        return true;
    }
    void Undo() override {
        for (const tolv::P<CGraphicElement>& element : GetElements())
            GetTarget()->Remove(element.get());
    }
};

// Takes its elements out of the target; undo puts them back on top.
class CRemoveElementsOperation : public COperation {
public:
    explicit CRemoveElementsOperation(const tolv::P<CGraphicContainer>& target)
        : COperation(target, wxS("Remove")) {}

    // Refuses, changing nothing, when an element is not in the target.
    bool Do() override {
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            if (GetTarget()->IndexOf(element.get()) < 0) return false;
        }
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            GetTarget()->Remove(element.get());
        }
        return true;
    }
    void Undo() override {
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            GetTarget()->Add(tolv::P<CGraphicBase>(element));
        }
    }
};

}  // namespace jek::testing
