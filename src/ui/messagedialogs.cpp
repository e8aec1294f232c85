#include "ui/messagedialogs.h"

#include <QMessageBox>

bool TMessageDialogs::Show(QWidget* parent, TKind kind, const QString& text) const
{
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
    return box.exec() == QMessageBox::Ok;
}
