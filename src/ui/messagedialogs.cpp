/*
 * Shows the window's modal message boxes, unless a callback is set, in which case no box opens at
 * all. Show sets the icon, title and buttons from the kind and reports whether OK was chosen;
 * AskToSave maps Save, Discard and Cancel onto TSaveChoice.
 */
#include "ui/messagedialogs.h"

#include <QMessageBox>

bool TMessageDialogs::Show(QWidget* parent, TKind kind, const QString& text) const
{
    // The callback is checked before any widget is built, so parent goes unused when it answers.
    if (Answer)
        return Answer(kind, text);
    const bool withCancel = kind == mdConfirmation || kind == mdWarning;
    const QMessageBox::StandardButtons buttons =
        withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(parent);
    switch (kind) {
    case mdConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        break;
    case mdWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        break;
    case mdInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case mdError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
        break;
    }
    box.setText(text);
    box.setStandardButtons(buttons);
    // A question's safe answer is the one Enter gives: nothing happens.
    box.setDefaultButton(kind == mdConfirmation ? QMessageBox::Cancel : QMessageBox::Ok);
    // Cancel, Escape or closing the box all give false; only OK gives true.
    return box.exec() == QMessageBox::Ok;
}

TMessageDialogs::TSaveChoice TMessageDialogs::AskToSave(QWidget* parent, const QString& text) const
{
    if (AnswerSave)
        return AnswerSave(text);
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Confirm"));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    // Escape gives the same result as Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return scSave;
    case QMessageBox::Discard:
        return scDiscard;
    // Any other result, closing the box included, counts as a cancel.
    default:
        return scCancel;
    }
}
