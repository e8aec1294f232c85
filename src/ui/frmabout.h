// TFrmAbout: the modal About window. It shows a fixed text (the program's
// name, the acknowledgement, the terms of use and the short usage notes) in a
// read-only, scrollable box, and holds no state: every opening makes a fresh
// window, so the text always starts at its top.
#pragma once

#include <QDialog>
#include <QStringList>

class TFrmAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrmAbout)

public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    // The 61 lines the window shows, in order.
    static QStringList AboutLines();

    // Makes a new About window titled Caption, shows it modally over Owner and
    // returns once the user has closed it; nothing of it is left behind.
    static void Execute(QWidget* Owner, const QString& Caption);
};
