// TPhotoCollection: a scratch collection of real JPEG files, laid out as a
// user's photo folders: two albums of copies of files from the shared test
// folder, under fresh names, with what the examination must find in each file
// taken from the folder's expected.jsonl (an oracle independent of our code).
//
// The albums hold good files, one file the header scan rejects, and one file
// that sits in both albums under the same name with the same bytes (a
// duplicate by name and by size). One name is in lower case, so a list that
// spells it in upper case gives "&Rename to verificationlist" work to do.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

struct TPhoto {
    QString Album;        // directory holding the file
    QString Name;         // file name in that directory
    int64_t Size = 0;
    int Width = 0;
    int Height = 0;
    uint32_t Crc32 = 0;
    uint32_t Checksum = 0;
    uint32_t Checksum32K = 0;
    int XDensity = 0;
    int YDensity = 0;
    int DensityUnits = 0; // JFIF code: 0 none, 1 dots per inch, 2 per cm
    bool HeaderOk = true; // the header scan reports "File header OK"

    QString Path() const { return Album + QLatin1Char('/') + Name; }
};

class TPhotoCollection final {
public:
    // Copies the files; Valid() tells whether that worked.
    TPhotoCollection();
    // The same, with sparse files of largeSize bytes under largeNames put
    // into album A before any photo: made first, they come first in the
    // order a spinning disk is read in (by inode) as well as in name order
    // when their names sort first.
    TPhotoCollection(const QStringList& largeNames, int64_t largeSize);

    bool Valid() const { return m_valid; }
    QString Root() const { return m_root.path(); }
    QString AlbumA() const { return Root() + QStringLiteral("/AlbumA"); }
    QString AlbumB() const { return Root() + QStringLiteral("/AlbumB"); }
    const std::vector<TPhoto>& Photos() const { return m_photos; }
    // The photo of that name in that album; the first photo when there is none
    // (callers name only photos the collection holds).
    const TPhoto& Photo(const QString& album, const QString& name) const;
    // A file of each album, as a user drops them to add both albums.
    QStringList OneFileOfEachAlbum() const { return {m_photos.front().Path(), m_photos.back().Path()}; }
    // Every file under the root, by its path below the root ("AlbumA/A01.JPG"),
    // with its bytes: what the disk holds, to compare before and after a command.
    QMap<QString, QByteArray> OnDisk() const;
    // Adds a sparse file of size bytes (all zero: no JPEG) to album A, big
    // enough that examining it takes a while; returns its path, empty on failure.
    QString AddLargeFile(const QString& name, int64_t size);
    // Adds a camera-sized photo of size bytes to album A: a good photo's bytes
    // (its header, dimensions and density) followed by zeros up to the size,
    // a hole in the file where the file system allows, so a photo of 30 MB
    // costs next to nothing. Its CRC-32 is worked out with zlib; its two word
    // sums are left at 0. Returns the photo, with an empty name on failure.
    TPhoto AddLargePhoto(const QString& name, int64_t size);

    // The good photos, the bad one, the one listed in lower case, the duplicate.
    static constexpr const char* BadName = "A05.JPG";
    static constexpr const char* LowerCaseName = "b02.jpg";
    static constexpr const char* DuplicateName = "SAME.JPG";

private:
    bool Build();

    QTemporaryDir m_root;
    std::vector<TPhoto> m_photos;
    bool m_valid = false;
};
