// The window program: one main window that holds all state, until it closes.
#include "ui/frmrecurdir.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("The JPEG Quillon"));
    TFrmRecurDir FrmRecurDir;
    FrmRecurDir.show();
    return application.exec();
}
