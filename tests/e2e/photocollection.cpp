// Picks its files from expected.jsonl in a fixed order (sorted by path), so
// every run sees the same photos: small good files with a JFIF header and
// real dimensions, and one file whose header scan fails.
#include "photocollection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

#include <algorithm>
#include <map>

namespace {

// Folder named by a compile-time macro; expected.jsonl and every source path are taken relative to
// it.
const QString TestData = QStringLiteral(QUILLON_TESTDATA_DIR);

// One expected.jsonl record: the file's path below TestData and its figures, whose Album and Name
// stay empty until Build places a copy.
struct TSource {
    QString RelativePath;
    TPhoto Figures;
};

// Every record of expected.jsonl, by path.
std::map<QString, TSource> ReadExpected()
{
    // A std::map keeps records sorted by path, which fixes the order Build picks them in; a
    // missing file gives an empty map, and Build then fails for want of seven good files.
    std::map<QString, TSource> records;
    QFile file(TestData + QStringLiteral("/expected.jsonl"));
    if (!file.open(QIODevice::ReadOnly))
        return records;
    while (!file.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        // Lines that are not a JSON object, such as a blank last line, are skipped.
        if (o.isEmpty())
            continue;
        TSource source;
        source.RelativePath = o.value(QStringLiteral("path")).toString();
        TPhoto& f = source.Figures;
        f.Size = int64_t(o.value(QStringLiteral("file_size")).toDouble());
        f.Width = o.value(QStringLiteral("width")).toInt();
        f.Height = o.value(QStringLiteral("height")).toInt();
        f.Crc32 = uint32_t(o.value(QStringLiteral("crc32")).toDouble());
        f.Checksum = uint32_t(o.value(QStringLiteral("checksum")).toDouble());
        f.Checksum32K = uint32_t(o.value(QStringLiteral("checksum32k")).toDouble());
        f.XDensity = o.value(QStringLiteral("x_density")).toInt();
        f.YDensity = o.value(QStringLiteral("y_density")).toInt();
        f.DensityUnits = o.value(QStringLiteral("density_units")).toInt();
        // A status of 0 is the header scan's success; any other value marks the file bad.
        f.HeaderOk = o.value(QStringLiteral("status")).toInt() == 0;
        // emplace keeps the first record when a path repeats.
        records.emplace(source.RelativePath, source);
    }
    return records;
}

bool Usable(const TSource& s, bool wantGood)
{
    const TPhoto& f = s.Figures;
    // Only files of 1,001 to 200,000 bytes are used; a good one also needs both dimensions above
    // zero, a bad one only a failed scan.
    if (f.Size <= 1000 || f.Size > 200000)
        return false;
    if (wantGood)
        return f.HeaderOk && f.Width > 0 && f.Height > 0;
    return !f.HeaderOk;
}

} // namespace

TPhotoCollection::TPhotoCollection()
{
    // Build runs only when the temporary folder was made.
    m_valid = m_root.isValid() && Build();
}

TPhotoCollection::TPhotoCollection(const QStringList& largeNames, int64_t largeSize)
{
    // Album A is made first so the large files exist before any photo is copied; once a step
    // fails, short-circuiting skips the rest and m_valid stays false.
    m_valid = m_root.isValid() && QDir().mkpath(AlbumA());
    for (const QString& name : largeNames)
        m_valid = m_valid && !AddLargeFile(name, largeSize).isEmpty();
    m_valid = m_valid && Build();
}

bool TPhotoCollection::Build()
{
    const std::map<QString, TSource> records = ReadExpected();
    std::vector<const TSource*> good;
    const TSource* bad = nullptr;
    // Walks records in path order: the first seven usable good files and the first usable bad one
    // are taken; a file whose scan passed never becomes the bad one.
    for (const auto& [path, source] : records) {
        if (Usable(source, true) && good.size() < 7)
            good.push_back(&source);
        else if (!bad && Usable(source, false))
            bad = &source;
    }
    // Fewer than seven good files, or no bad one, leaves the collection invalid.
    if (good.size() < 7 || !bad || !QDir().mkpath(AlbumA()) || !QDir().mkpath(AlbumB()))
        return false;

    // Album A: four good files, the bad one, the shared one; album B: two good
    // files (one of them named in lower case) and the shared one again.
    const struct {
        QString Album;
        const char* Name;
        const TSource* Source;
    } layout[] = {
        {AlbumA(), "A01.JPG", good[0]}, {AlbumA(), "A02.JPG", good[1]},
        {AlbumA(), "A03.JPG", good[2]}, {AlbumA(), "A04.JPG", good[3]},
        {AlbumA(), BadName, bad},       {AlbumA(), DuplicateName, good[6]},
        {AlbumB(), "B01.JPG", good[4]}, {AlbumB(), LowerCaseName, good[5]},
        {AlbumB(), DuplicateName, good[6]},
    };
    for (const auto& place : layout) {
        // Each copy starts from its source's figures, so size, CRC and dimensions match the
        // source; good[6] lands in both albums.
        TPhoto photo = place.Source->Figures;
        photo.Album = place.Album;
        photo.Name = QLatin1String(place.Name);
        if (!QFile::copy(TestData + QLatin1Char('/') + place.Source->RelativePath, photo.Path()))
            return false;
        // Copies keep the source's read-only mode; the scenarios rename and delete.
        QFile::setPermissions(photo.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        m_photos.push_back(photo);
    }
    return true;
}

const TPhoto& TPhotoCollection::Photo(const QString& album, const QString& name) const
{
    const auto found = std::find_if(m_photos.begin(), m_photos.end(), [&](const TPhoto& p) {
        return p.Album == album && p.Name == name;
    });
    // Falls back to the first photo rather than failing, which needs m_photos to hold at least one
    // photo.
    return found != m_photos.end() ? *found : m_photos.front();
}

QMap<QString, QByteArray> TPhotoCollection::OnDisk() const
{
    QMap<QString, QByteArray> files;
    // Hidden and System are included so dot-files and special entries left beside the photos also
    // count.
    QDirIterator it(Root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The key drops the root and its slash: for root /tmp/x, /tmp/x/AlbumA/A01.JPG becomes
        // AlbumA/A01.JPG.
        files.insert(file.fileName().mid(Root().size() + 1),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

TPhoto TPhotoCollection::AddLargePhoto(const QString& name, int64_t size)
{
    // Starts from the first photo, A01.JPG in album A, so the copy keeps a good header, dimensions
    // and density.
    TPhoto photo = Photos().front();
    const QString source = photo.Path();
    photo.Album = AlbumA();
    photo.Name = name;
    photo.Size = size;
    photo.Checksum = photo.Checksum32K = 0;
    QFile file(photo.Path());
    // The copy is made writable before being opened read-write; resize then pads it with zeros up
    // to size.
    if (!QFile::copy(source, photo.Path())
        || !QFile::setPermissions(photo.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
        || !file.open(QIODevice::ReadWrite) || !file.resize(size)) {
        // An empty name tells the caller it failed, and the photo is not recorded.
        photo.Name.clear();
        return photo;
    }
    // The CRC covers the whole resized file, read from its start in 1 MiB chunks, so the zero
    // padding counts too.
    uLong crc = crc32(0, nullptr, 0);
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty())
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
    photo.Crc32 = uint32_t(crc);
    m_photos.push_back(photo);
    return photo;
}

QString TPhotoCollection::AddLargeFile(const QString& name, int64_t size)
{
    QFile file(AlbumA() + QLatin1Char('/') + name);
    // Returns an empty string when the file cannot be created or grown; resize leaves its bytes
    // all zero.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    return file.fileName();
}
