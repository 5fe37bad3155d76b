#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/OperationHistory.h"
#include "foundation/core/Exception.h"
#include "tests/editor/TestOperations.h"

namespace jek {
namespace {

using testing::CJournalOperation;
using testing::Journal;
using Answer = CJournalOperation::Answer;

// Runs a script of steps on a history, one operation per letter:
//   "+a" adds a new operation a that succeeds, "-a" adds one that answers false,
//   "<" undoes, ">" redoes, "!a" makes the already made a answer false from now on,
//   "s" marks the current state saved, "c" clears the history.
class CScriptRun {
public:
    explicit CScriptRun(const std::string& script) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            const char step = script[i];
            if (step == ' ') continue;
            if (step == '<') {
                history->Undo();
            } else if (step == '>') {
                history->Redo();
            } else if (step == 's') {
                history->MarkSaved();
            } else if (step == 'c') {
                history->Clear();
            } else {
                const std::string label(1, script[++i]);
                if (step == '!') {
                    operations.at(label)->SetAnswer(Answer::Fail);
                    continue;
                }
                const auto operation = tolv::newObject<CJournalOperation>(
                    journal, label, step == '+' ? Answer::Succeed : Answer::Fail);
                operations[label] = operation;
                history->Add(operation);
            }
        }
    }

    // The recorded operations' labels joined by "," and the current index after a "|".
    std::string State() const {
        std::string state;
        for (std::int32_t i = 0; i < history->GetCount(); ++i) {
            if (i > 0) state += ',';
            state += history->GetOperation(i)->GetName().utf8_str().data();
        }
        return state + '|' + std::to_string(history->GetCurrentIndex());
    }

    Journal journal;
    std::map<std::string, tolv::P<CJournalOperation>> operations;
    tolv::P<COperationHistory> history = COperationHistory::NewInstance();
};

struct ScriptCase {
    const char* script;
    const char* state;
};

TEST(OperationHistoryTest, ScriptsLeaveTheExpectedListAndIndex) {
    const ScriptCase cases[] = {
        {"", "|-1"},
        {"+a", "a|0"},
        {"+a +b +c", "a,b,c|2"},
        {"+a +b +c < <", "a,b,c|0"},
        // A new operation drops the redo list.
        {"+a +b +c < < +d", "a,d|1"},
        {"+a +b < < +d", "d|0"},
        // A failed one is not recorded and keeps the redo list.
        {"-a", "|-1"},
        {"+a +b +c < -d", "a,b,c|1"},
        {"+a +b < -d >", "a,b|1"},
        // Undo and redo do nothing at the ends.
        {"<", "|-1"},
        {">", "|-1"},
        {"+a < < <", "a|-1"},
        {"+a +b > >", "a,b|1"},
        {"+a +b < < > > >", "a,b|1"},
        // A redo whose Do answers false leaves the operation next in line.
        {"+a +b < !b >", "a,b|0"},
        {"+a +b < < !a > >", "a,b|-1"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        const CScriptRun run(c.script);
        EXPECT_EQ(run.State(), c.state);
        // What is at or below the index is done once, what is above it is not done.
        for (std::int32_t i = 0; i < run.history->GetCount(); ++i) {
            const auto& operation = run.operations.at(
                std::string(run.history->GetOperation(i)->GetName().utf8_str().data()));
            EXPECT_EQ(operation->GetDoneCount(), i <= run.history->GetCurrentIndex() ? 1 : 0)
                << "at " << i;
        }
    }
}

struct SavedMarkCase {
    const char* script;
    bool modified;
};

TEST(OperationHistoryTest, ModifiedMeansAwayFromTheSavedState) {
    const SavedMarkCase cases[] = {
        // A new history is the state the file holds.
        {"", false},
        {"+a", true},
        {"+a <", false},
        {"+a < >", true},
        // A failed operation or a failed redo changes nothing.
        {"-a", false},
        {"+a s -b", false},
        {"+a s < !a >", true},
        // Save, edit, undo back to the saved state.
        {"+a s", false},
        {"+a s +b <", false},
        {"+a s +b < >", true},
        {"+a s <", true},
        // A save after an undo marks that state.
        {"+a +b < s", false},
        {"+a +b < s >", true},
        {"+a +b < s > <", false},
        {"+a +b < s <", true},
        // The saved state dropped with the redo list never comes back.
        {"+a +b < s < +c", true},
        {"+a +b < s < +c <", true},
        {"+a +b < s < +c < >", true},
        {"+a +b < s < +c s", false},
        // Clearing keeps the answer it had.
        {"+a c", true},
        {"+a < c", false},
        {"+a s c", false},
        {"+a s c +b <", false},
        {"+a c +b <", true},
        {"+a c s", false},
    };
    for (const SavedMarkCase& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(CScriptRun(c.script).history->IsModified(), c.modified);
    }
}

TEST(OperationHistoryTest, CurrentAndNextAtBothEnds) {
    CScriptRun run("");
    EXPECT_EQ(run.history->GetCurrent(), nullptr);
    EXPECT_EQ(run.history->GetNext(), nullptr);

    CScriptRun one("+a +b");
    EXPECT_EQ(one.history->GetCurrent(), one.operations.at("b"));
    EXPECT_EQ(one.history->GetNext(), nullptr);
    one.history->Undo();
    EXPECT_EQ(one.history->GetCurrent(), one.operations.at("a"));
    EXPECT_EQ(one.history->GetNext(), one.operations.at("b"));
    one.history->Undo();
    EXPECT_EQ(one.history->GetCurrent(), nullptr);
    EXPECT_EQ(one.history->GetNext(), one.operations.at("a"));
}

TEST(OperationHistoryTest, UndoAndRedoCallTheOperationsInOrder) {
    CScriptRun run("+a +b < < > !b > <");
    EXPECT_EQ(run.journal, (Journal{"do a", "do b", "undo b", "undo a", "do a", "do b", "undo a"}));
    EXPECT_EQ(run.State(), "a,b|-1");
}

TEST(OperationHistoryTest, AThrowingDoPassesThroughAndRecordsNothing) {
    CScriptRun run("+a +b <");
    const auto thrower = tolv::newObject<CJournalOperation>(run.journal, "t", Answer::Throw);
    run.history->MarkSaved();
    EXPECT_THROW(run.history->Add(thrower), std::runtime_error);
    EXPECT_EQ(run.State(), "a,b|0");
    EXPECT_FALSE(run.history->IsModified());
    EXPECT_EQ(run.history->GetNext(), run.operations.at("b"));
    EXPECT_EQ(thrower->referenceCount(), 1);

    // A redo that throws leaves the operation next as well.
    run.operations.at("b")->SetAnswer(Answer::Throw);
    EXPECT_THROW(run.history->Redo(), std::runtime_error);
    EXPECT_EQ(run.State(), "a,b|0");
}

// A check that refuses what the operation made undoes it: the list, the redo list and the saved
// state stay as they were; a check that passes records it.
TEST(OperationHistoryTest, ARefusingCheckUndoesTheOperationAndRecordsNothing) {
    CScriptRun run("+a +b <");
    run.history->MarkSaved();
    const auto refused = tolv::newObject<CJournalOperation>(run.journal, "r");
    int checks = 0;
    EXPECT_THROW(run.history->Add(refused,
                                  [&] {
                                      ++checks;
                                      EXPECT_EQ(refused->GetDoneCount(), 1) << "checked when done";
                                      throw std::runtime_error("refused");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(refused->GetDoneCount(), 0);
    EXPECT_EQ(run.journal.back(), "undo r");
    EXPECT_EQ(run.State(), "a,b|0");
    EXPECT_FALSE(run.history->IsModified());
    EXPECT_EQ(run.history->GetNext(), run.operations.at("b"));

    const auto accepted = tolv::newObject<CJournalOperation>(run.journal, "c");
    EXPECT_TRUE(run.history->Add(accepted, [&] { ++checks; }));
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(run.State(), "a,c|1");
}

// Every dropped operation is released exactly once, at the moment it is dropped.
TEST(OperationHistoryTest, DroppedOperationsAreReleasedOnce) {
    Journal journal;
    auto history = COperationHistory::NewInstance();
    for (const char* label : {"a", "b", "c"}) {
        history->Add(tolv::newObject<CJournalOperation>(journal, label));
    }
    history->Undo();
    history->Undo();
    journal.clear();

    // Redo tail: c goes first, then b.
    history->Add(tolv::newObject<CJournalOperation>(journal, "d"));
    EXPECT_EQ(journal, (Journal{"do d", "release c", "release b"}));

    journal.clear();
    history->Clear();
    EXPECT_EQ(journal, (Journal{"release a", "release d"}));
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(history->GetCurrentIndex(), -1);
    EXPECT_EQ(history->GetCurrent(), nullptr);
    EXPECT_EQ(history->GetNext(), nullptr);

    // A failed Add releases nothing of the history's; the operation goes with its maker.
    journal.clear();
    history->Add(tolv::newObject<CJournalOperation>(journal, "e"));
    history->Add(tolv::newObject<CJournalOperation>(journal, "f", Answer::Fail));
    EXPECT_EQ(journal, (Journal{"do e", "do f", "release f"}));
    EXPECT_EQ(history->GetCount(), 1);

    // The history's end releases what it holds.
    journal.clear();
    history->Undo();
    history = nullptr;
    EXPECT_EQ(journal, (Journal{"undo e", "release e"}));
}

// A counting operation with no journal, cheap enough for a hundred thousand.
class CTrivialOperation : public COperation {
public:
    explicit CTrivialOperation(int& released)
        : COperation(nullptr, wxString()), m_released(released) {}
    bool Do() override { return true; }
    void Undo() override {}

protected:
    ~CTrivialOperation() override { ++m_released; }

private:
    int& m_released;
};

TEST(OperationHistoryTest, KeepsAtMostOneHundredThousandDroppingTheOldest) {
    int released = 0;
    const auto history = COperationHistory::NewInstance();
    const auto first = tolv::newObject<CTrivialOperation>(released);
    const auto second = tolv::newObject<CTrivialOperation>(released);
    history->Add(first);
    history->Add(second);
    for (int i = 2; i < 100000; ++i) history->Add(tolv::newObject<CTrivialOperation>(released));
    EXPECT_EQ(history->GetCount(), 100000);
    EXPECT_EQ(history->GetCurrentIndex(), 99999);
    EXPECT_EQ(history->GetOperation(0), first);
    EXPECT_EQ(released, 0);

    const auto last = tolv::newObject<CTrivialOperation>(released);
    EXPECT_TRUE(history->Add(last));
    EXPECT_EQ(history->GetCount(), 100000);
    EXPECT_EQ(history->GetCurrentIndex(), 99999);
    EXPECT_EQ(history->GetOperation(0), second);
    EXPECT_EQ(history->GetCurrent(), last);
    EXPECT_EQ(first->referenceCount(), 1);  // only this test holds it now
    EXPECT_EQ(released, 0);

    // Undone to the oldest and on with a new one: the whole redo list goes at once.
    for (int i = 0; i < 99999; ++i) history->Undo();
    EXPECT_EQ(history->GetCurrent(), second);
    history->Add(tolv::newObject<CTrivialOperation>(released));
    EXPECT_EQ(history->GetCount(), 2);
    EXPECT_EQ(history->GetCurrentIndex(), 1);
    EXPECT_EQ(released, 99999 - 1);  // all but the one this test still holds
}

// The oldest entries dropped move the saved mark with the indexes; a saved state dropped with
// them is modified for good.
TEST(OperationHistoryTest, TheSavedMarkFollowsTheTrimming) {
    int released = 0;
    for (const bool savedAfterTheFirst : {true, false}) {
        SCOPED_TRACE(savedAfterTheFirst ? "saved after the first" : "saved empty");
        const auto history = COperationHistory::NewInstance();
        history->Add(tolv::newObject<CTrivialOperation>(released));
        if (savedAfterTheFirst) history->MarkSaved();
        for (int i = 1; i <= 100000; ++i) {
            history->Add(tolv::newObject<CTrivialOperation>(released));
        }
        ASSERT_EQ(history->GetCount(), 100000);
        while (history->Undo()) {
        }
        EXPECT_EQ(history->GetCurrentIndex(), -1);
        EXPECT_EQ(history->IsModified(), !savedAfterTheFirst);
    }
}

TEST(OperationHistoryTest, IndexesOutOfRangeAndNullOperationsAreRefused) {
    const auto history = COperationHistory::NewInstance();
    EXPECT_THROW(history->GetOperation(0), tolv::CInvalidArgError);
    EXPECT_THROW(history->Add(nullptr), tolv::CInvalidArgError);
    EXPECT_FALSE(history->Undo());
    EXPECT_FALSE(history->Redo());
    EXPECT_EQ(history->GetCount(), 0);
}

TEST(OperationHistoryTest, TheFactoryMakesDistinctEmptyHistories) {
    const auto one = COperationHistory::NewInstance();
    const auto two = COperationHistory::NewInstance();
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->referenceCount(), 1);
    EXPECT_EQ(one->GetCount(), 0);
    EXPECT_EQ(one->GetCurrentIndex(), -1);
    EXPECT_EQ(COperationHistory::DefaultLimit, 99999);
}

}  // namespace
}  // namespace jek
