// The boxes through which the window asks and tells the user things: every
// question, warning and notice goes through one TMessageDialogs, so a test can
// answer in place of the user (set Answer) and see exactly what was asked.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class TMessageDialogs final {
public:
    enum TKind {
        mdConfirmation,  // a question: OK and Cancel, Cancel the default button
        mdWarning,       // OK and Cancel, either of which just closes it
        mdInformation,   // OK only
        mdError,         // OK only
    };

    enum TSaveChoice { scSave, scDiscard, scCancel };

    // Shows text in a modal box of kind over parent (or calls Answer instead).
    // Returns true only when the user chose OK.
    bool Show(QWidget* parent, TKind kind, const QString& text) const;
    // Asks text with Save, Discard and Cancel (or calls AnswerSave instead);
    // closing the box cancels.
    TSaveChoice AskToSave(QWidget* parent, const QString& text) const;

    // When set, called in place of showing a box; its result is the answer.
    std::function<bool(TKind kind, const QString& text)> Answer;
    std::function<TSaveChoice(const QString& text)> AnswerSave;
};
