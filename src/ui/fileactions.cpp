/*
 * Turns a path given as file system bytes into a local file URL and hands it to Open, which by
 * default calls QDesktopServices::openUrl.
 */
#include "ui/fileactions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

QString PathText(const std::string& Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

}  // namespace

TFileActions::TFileActions()
    : Open([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

bool TFileActions::OpenContainingFolder(const std::string& Path) const
{
    // absolutePath gives the file's folder, with a relative path resolved against the current
    // directory.
    return Open(QUrl::fromLocalFile(QFileInfo(PathText(Path)).absolutePath()));
}

bool TFileActions::OpenWithViewer(const std::string& Path) const
{
    return Open(QUrl::fromLocalFile(PathText(Path)));
}

void TFileActions::CopyPath(const std::string& Path)
{
    QGuiApplication::clipboard()->setText(PathText(Path));
}
