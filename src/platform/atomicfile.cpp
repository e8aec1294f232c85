#include "platform/atomicfile.h"

#include "platform/filekind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t BufferSize = 1 << 16;
// As many links as the kernel follows in one path (its SYMLOOP limit).
constexpr int MaxLinkHops = 40;

// The folder part of path with its "/", or nothing for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text of the symbolic link at path, read whole however long.
TIoResult ReadLink(const std::string& path, std::string& text)
{
    text.resize(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0)
            return TIoResult::FromErrno(errno);
        if (size_t(length) < text.size()) {
            text.resize(size_t(length));
            return TIoResult::Success();
        }
        text.resize(text.size() * 2);  // possibly cut: read again with more room
    }
}

// Follows path through symbolic links to the name the file lives under; a
// relative link counts from the folder the link is in. exists tells whether a
// file is there (status describes it) or the name is free: a new file, or a
// link that leads nowhere yet, whose end is where the file will be made.
TIoResult FollowLinks(std::string& path, struct stat& status, bool& exists)
{
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (::lstat(path.c_str(), &status) != 0) {
            exists = false;
            // A missing folder on the way surfaces when the temporary file is made.
            return errno == ENOENT ? TIoResult::Success() : TIoResult::FromErrno(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            return TIoResult::Success();
        }
        std::string link;
        if (const TIoResult read = ReadLink(path, link); !read.Ok())
            return read;
        path = link.starts_with('/') ? link : FolderOf(path) + link;
    }
    return TIoResult::FromErrno(ELOOP);
}

// ".quillon-" and eight random letters or digits: short whatever the target
// is called, and not guessed by another writer in the same folder. False when
// the system gives no random bytes.
bool TemporaryName(std::string& name)
{
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[8];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        return false;
    name = ".quillon-";
    for (const unsigned char byte : random)
        name += Alphabet[byte % (sizeof Alphabet - 1)];
    return true;
}

} // namespace

TAtomicFile::TAtomicFile(std::string target) : m_target(std::move(target)) {}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

void TAtomicFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool TAtomicFile::ReplacesFile(const std::string& target)
{
    struct stat status {};
    return ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

TIoResult TAtomicFile::Open()
{
    struct stat status {};
    if (const TIoResult followed = FollowLinks(m_target, status, m_targetExists); !followed.Ok())
        return m_result = followed;
    if (m_targetExists) {
        if (const TIoResult kind = RequireRegularFile(status.st_mode); !kind.Ok())
            return m_result = kind;
    }
    // 0666 under the umask, as a file created in place would get; an existing
    // file's own bits, never wider even for a moment.
    const mode_t mode = m_targetExists ? status.st_mode & 07777 : 0666;
    if (const TIoResult created = CreateTemporary(FolderOf(m_target), mode); !created.Ok())
        return m_result = created;
    if (m_targetExists) {
        // The owner only where the system allows it (root, or the same user);
        // it goes first because changing it clears the set-user-ID bits.
        [[maybe_unused]] const int owned = ::fchown(m_fd, status.st_uid, status.st_gid);
        if (::fchmod(m_fd, mode) != 0) {
            m_result = TIoResult::FromErrno(errno);
            Discard();
            return m_result;
        }
    }
    m_buffer.reserve(BufferSize);
    return m_result = TIoResult::Success();
}

TIoResult TAtomicFile::CreateTemporary(const std::string& folder, mode_t mode)
{
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!TemporaryName(name))
            return TIoResult::FromErrno(errno);
        m_fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temporary = folder + name;
            return TIoResult::Success();
        }
        if (errno != EEXIST)
            return TIoResult::FromErrno(errno);
    }
    return TIoResult::FromErrno(EEXIST);
}

TIoResult TAtomicFile::Flush()
{
    const char* data = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0 && m_result.Ok()) {
        const ssize_t put = ::write(m_fd, data, left);
        if (put >= 0) {
            data += put;
            left -= size_t(put);
        } else if (errno != EINTR) {
            m_result = TIoResult::FromErrno(errno);
        }
    }
    m_buffer.clear();
    return m_result;
}

TIoResult TAtomicFile::Write(std::string_view bytes)
{
    if (m_fd < 0 && m_result.Ok())
        m_result = TIoResult::FromErrno(EBADF);
    if (!m_result.Ok())
        return m_result;
    if (m_buffer.size() + bytes.size() > BufferSize && !Flush().Ok())
        return m_result;
    if (bytes.size() >= BufferSize) {
        m_buffer.assign(bytes);
        return Flush();
    }
    m_buffer.append(bytes);
    return m_result;
}

TIoResult TAtomicFile::Commit()
{
    if (m_fd < 0 && m_result.Ok())
        m_result = TIoResult::FromErrno(EBADF);
    if (m_result.Ok() && Flush().Ok() && ::fsync(m_fd) != 0)
        m_result = TIoResult::FromErrno(errno);
    if (m_result.Ok()) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0)
            m_result = TIoResult::FromErrno(errno);
    }
    if (m_result.Ok() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_result = TIoResult::FromErrno(errno);
    if (m_result.Ok())
        m_temporary.clear();  // it is the target now
    Discard();
    return m_result;
}
