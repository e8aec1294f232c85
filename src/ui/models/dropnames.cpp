/*
 * Turns a drop's text/uri-list into file system names. FromUriList picks out and percent-decodes
 * the local file: lines, ExistingLocalNames keeps those that stat finds, and DirectoryItself and
 * DirectoryOf trim a name into a directory-list line.
 */
#include "ui/models/dropnames.h"

#include <QMimeData>
#include <QSysInfo>

#include <sys/stat.h>

namespace DropNames {
namespace {

constexpr char UriListType[] = "text/uri-list";

bool IsThisHost(const QByteArray& host)
{
    return host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName().toUtf8(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<std::string> FromUriList(const QByteArray& uriList)
{
    std::vector<std::string> names;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();  // lines end in CR LF
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.size() < 7 || line.left(7).compare("file://", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray rest = line.mid(7);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0 || !IsThisHost(rest.left(slash)))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(rest.mid(slash));
        // A NUL cannot be part of a file name; such an address names nothing.
        if (path.contains('\0'))
            continue;
        names.push_back(path.toStdString());
    }
    return names;
}

std::vector<std::string> ExistingLocalNames(const QMimeData& mime)
{
    if (!mime.hasFormat(QLatin1String(UriListType)))
        return {};
    std::vector<std::string> names = FromUriList(mime.data(QLatin1String(UriListType)));
    // Keeps only names that stat can reach now; what kind of thing they name is not checked.
    std::erase_if(names, [](const std::string& name) {
        struct stat info;
        return ::stat(name.c_str(), &info) != 0;
    });
    return names;
}

std::string DirectoryItself(std::string name)
{
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

std::string DirectoryOf(std::string name)
{
    name = DirectoryItself(std::move(name));
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return name;
    // For "/a" the slash is at 0, so the root "/" remains; "/a/b//" gives "/a". A name without a
    // slash comes back whole.
    name.resize(slash == 0 ? 1 : slash);
    return name;
}

} // namespace DropNames
