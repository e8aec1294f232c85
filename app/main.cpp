// The window program: one main window that holds all state, until it closes.
#include "ui/frmrecurdir.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("The JPEG Quillon"));
    // The desktop entry names the installed icon; this one is for the window
    // itself (title bar, task bar), drawn by Qt's SVG icon engine.
    QApplication::setDesktopFileName(QStringLiteral("quillon"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillon.svg")));
    TFrmRecurDir FrmRecurDir;
    FrmRecurDir.show();
    return application.exec();
}
