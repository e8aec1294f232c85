// The pairing runs in passes over name groups rather than file by file, so
// that what one file is judged by never depends on the order in which files
// or lines happen to be met. Lines of one name are adjacent in the sorted
// list; each run of them is a group, and the files of a group are chained
// from its first line, so every pass walks each file and line once. The
// passes are those of the header: agreement, pairing by content (reconcile.h)
// among what agreed with nothing, then the ranking of what is left.
#include "workers/algorithms/verifyfiles.h"

#include "lists/linehash.h"
#include "lists/listoptions.h"
#include "model/asciicase.h"
#include "model/commonpath.h"
#include "model/listkey.h"
#include "workers/algorithms/reconcile.h"

#include <algorithm>
#include <compare>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// What a file must give to agree with a line: its size, unless the line gives
// none or sizes are not compared (SizeNotListed), and its figure (0 when
// figures are not compared).
struct TAgreeKey {
    int64_t Size = SizeNotListed;
    uint32_t Figure = 0;

    auto operator<=>(const TAgreeKey&) const = default;
};

TAgreeKey LineAgreeKey(const TCheckEntry& line, const TVerifyOptions& options)
{
    return {options.CompareSizes ? line.Size : SizeNotListed, options.CompareFigures ? line.CheckFigure : 0};
}

// The figure of `file` that lines are compared with; needs a Header when
// figures are compared.
uint32_t FigureOf(const TFileEntry& file, const TVerifyOptions& options)
{
    return options.CompareFigures ? CheckFigureOf(*file.Header, options.FigureKind) : 0;
}

bool Agrees(const TAgreeKey& line, const TFileEntry& file, uint32_t figure)
{
    return line.Figure == figure && (line.Size == SizeNotListed || line.Size == file.Size);
}

// Whether anything can be said of the file against a line: it was read, and
// it has figures when they are compared.
bool Judgeable(const TFileEntry& file, const TVerifyOptions& options)
{
    return !file.Unreadable() && (file.Header || !options.CompareFigures);
}

TFileStatus StatusOf(const TFileEntry& file, const TCheckEntry& line, const TVerifyOptions& options)
{
    if (file.Unreadable())
        return fsUnreadable;
    // A layout without sizes (SFV) leaves the check figure alone to judge.
    if (options.CompareSizes && line.Size != SizeNotListed && file.Size != line.Size)
        return fsSizeDiffers;
    if (!options.CompareFigures)
        return fsVerified;
    if (!file.Header || !LineHashTaken(*file.Header, line))
        return fsUnchecked;
    return CheckFigureOf(*file.Header, options.FigureKind) == line.CheckFigure && LineHashAgrees(*file.Header, line)
               ? fsVerified
               : fsCheckDiffers;
}

bool HasPathLines(const TCheckList& checks)
{
    return std::any_of(checks.begin(), checks.end(),
                       [](const TCheckList::TLine& line) { return line.Name.find('/') != std::string::npos; });
}

// The folder of a file as the lines name it: below the list's own folder,
// absolute, when the list has one, else below the searched directories'
// common folder, as searched.
std::string_view FolderBelow(const TFileEntry& file, const TCheckList& checks, const TVerifyOptions& options,
                             std::string& absolute)
{
    if (checks.Folder().empty())
        return CommonPath::Below(file.Path, options.CommonFolder);
    std::error_code ignored;
    absolute = std::filesystem::absolute(file.Path, ignored).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return CommonPath::Below(absolute, checks.Folder());
}

void MarkUnlisted(TFileEntry& file)
{
    file.Status = file.Unreadable() ? fsUnreadable : fsUnlisted;
    file.ListIndex = -1;
    file.Description.clear();
}

void Link(TFileList& files, TCheckList& checks, int32_t file, int32_t line, TFileStatus status)
{
    TFileEntry& entry = *files[size_t(file)];
    TCheckEntry& listed = checks.Entry(line);
    entry.ListIndex = line;
    entry.Status = status;
    listed.FileIndex = file;
    if (!listed.Description.empty())
        entry.Description = listed.Description;
}

std::string_view LineFolder(std::string_view name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

std::string_view LineBareName(std::string_view name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool StartsAsJpeg(const TFileEntry& file)
{
    return file.Header && !file.Header->FUnreadable && file.Header->FStatus != jsNotJPEG;
}

// How well a file that agrees with no line fits one line of its name, as a
// number whose order is the ranking: each field outweighs all below it.
enum TFitField : uint8_t {
    ffStartsAsJpeg = 0x01,
    ffExactName = 0x02,
    ffFolder = 0x04,
    ffDimensions = 0x08,
    ffSize = 0x10,
    ffImageCRC = 0x20,
};

uint8_t FitOf(const TFileEntry& file, const std::string& lineName, const TCheckEntry& line,
              std::string_view commonFolder)
{
    uint8_t fit = 0;
    const TJFIFHeader* header = file.Header.get();
    if (header && line.HasImageCRC && header->ImageCRC(line.ImageCRCKind) == line.ImageCRC32)
        fit |= ffImageCRC;
    if (line.Size != SizeNotListed && line.Size == file.Size)
        fit |= ffSize;
    if (header && (line.Width != 0 || line.Height != 0) && line.Width == header->FWidth
        && line.Height == header->FHeight)
        fit |= ffDimensions;
    if (AsciiCase::Equal(LineFolder(lineName), CommonPath::Below(file.Path, commonFolder)))
        fit |= ffFolder;
    if (LineBareName(lineName) == file.Name)
        fit |= ffExactName;
    if (StartsAsJpeg(file))
        fit |= ffStartsAsJpeg;
    return fit;
}

// The lines of each name and the files that met them. A group is named by
// the index of its first line.
class TNameGroups final {
public:
    explicit TNameGroups(const TCheckList& checks, size_t fileCount)
        : m_runStart(size_t(checks.Count())), m_firstFile(size_t(checks.Count()), -1), m_nextFile(fileCount, -1)
    {
        for (int32_t line = 0; line < checks.Count(); ++line)
            m_runStart[size_t(line)] = line > 0 && AsciiCase::Equal(checks.Name(line - 1), checks.Name(line))
                ? m_runStart[size_t(line - 1)]
                : line;
    }

    int32_t GroupOf(int32_t line) const { return m_runStart[size_t(line)]; }
    // One past the group's last line.
    int32_t End(int32_t group) const
    {
        int32_t end = group + 1;
        while (size_t(end) < m_runStart.size() && m_runStart[size_t(end)] == group)
            ++end;
        return end;
    }
    // Files are added last to first, so that each chain runs in list order.
    void AddFile(int32_t group, int32_t file)
    {
        m_nextFile[size_t(file)] = m_firstFile[size_t(group)];
        m_firstFile[size_t(group)] = file;
    }
    int32_t FirstFile(int32_t group) const { return m_firstFile[size_t(group)]; }
    int32_t NextFile(int32_t file) const { return m_nextFile[size_t(file)]; }
    // Calls visit(group, end) for every group some file met, in line order.
    template <typename TVisit>
    void ForEachMet(TVisit visit) const
    {
        for (int32_t line = 0; size_t(line) < m_runStart.size(); ++line)
            if (m_runStart[size_t(line)] == line && m_firstFile[size_t(line)] >= 0)
                visit(line, End(line));
    }

private:
    std::vector<int32_t> m_runStart;
    std::vector<int32_t> m_firstFile;
    std::vector<int32_t> m_nextFile;
};

// The group of lines `file` is looked up under (its folder as the lines name
// it first, when the list names paths), or -1 when none names it.
int32_t FindGroup(const TFileEntry& file, const TCheckList& checks, const TNameGroups& groups,
                  const std::string& key, bool pathLines, const TVerifyOptions& options, std::string& pathKey,
                  std::string& absolute)
{
    int found = -1;
    if (pathLines) {
        const std::string_view below = FolderBelow(file, checks, options, absolute);
        if (!below.empty()) {
            pathKey.assign(below);
            pathKey += '/';
            pathKey += key;
            found = checks.Find(pathKey);
        }
    }
    if (found < 0)
        found = checks.Find(key);
    return found < 0 ? -1 : groups.GroupOf(found);
}

class TPairing final {
public:
    TPairing(TFileList& files, TCheckList& checks, const TVerifyOptions& options)
        : m_files(files), m_checks(checks), m_options(options), m_groups(checks, files.size())
    {
    }

    void Run()
    {
        FindGroups();
        m_groups.ForEachMet([this](int32_t group, int32_t end) { LinkAgreeing(group, end); });
        if (m_options.CompareFigures)
            PairRenamedFiles(m_files, m_checks, m_options.FigureKind, &m_listedCopies);
        m_groups.ForEachMet([this](int32_t group, int32_t end) {
            RankOpen(group, end);
            LinkUnjudgeable(group);
            UnlistLeftOver(group);
        });
        for (auto& file : m_files)
            file->Status = file->WithDamage(file->Status);
    }

private:
    TFileEntry& File(int32_t index) { return *m_files[size_t(index)]; }

    // Every file is unlisted and unlinked until a pass links it; a file
    // without a key keeps its description, as nothing names it at all.
    void FindGroups()
    {
        for (auto& line : m_checks)
            line.Entry->FileIndex = -1;
        const bool pathLines = HasPathLines(m_checks);
        std::string key;
        std::string pathKey;
        std::string absolute;
        for (int32_t i = int32_t(m_files.size()) - 1; i >= 0; --i) {
            TFileEntry& file = File(i);
            file.ListIndex = -1;
            file.Status = file.Unreadable() ? fsUnreadable : fsUnlisted;
            if (!ListKey(file.Name, key))
                continue;
            const int32_t group = FindGroup(file, m_checks, m_groups, key, pathLines, m_options, pathKey, absolute);
            if (group < 0)
                MarkUnlisted(file);
            else
                m_groups.AddFile(group, i);
        }
    }

    // Pass 1: each judgeable file of the group that agrees with a line takes
    // the one no other file took yet, else the one of its exact name, else the
    // first; the line names the last file that took it.
    void LinkAgreeing(int32_t group, int32_t end)
    {
        if (end - group == 1) {
            const TAgreeKey line = LineAgreeKey(m_checks.Entry(group), m_options);
            for (int32_t i = m_groups.FirstFile(group); i >= 0; i = m_groups.NextFile(i))
                if (Judgeable(File(i), m_options) && Agrees(line, File(i), FigureOf(File(i), m_options)))
                    Link(m_files, m_checks, i, group, fsVerified);
            return;
        }
        m_keys.clear();
        for (int32_t line = group; line < end; ++line)
            m_keys.push_back({LineAgreeKey(m_checks.Entry(line), m_options), line});
        std::sort(m_keys.begin(), m_keys.end());
        for (int32_t i = m_groups.FirstFile(group); i >= 0; i = m_groups.NextFile(i)) {
            const TFileEntry& file = File(i);
            if (!Judgeable(file, m_options))
                continue;
            const uint32_t figure = FigureOf(file, m_options);
            int32_t best = -1;
            for (const int64_t size : {file.Size, SizeNotListed}) {
                const TKeyedLine from{{size, figure}, -1};
                for (auto at = std::lower_bound(m_keys.begin(), m_keys.end(), from);
                     at != m_keys.end() && at->Key == from.Key; ++at)
                    best = best < 0 ? at->Line : BetterAgreeing(file, best, at->Line);
            }
            if (best >= 0)
                Link(m_files, m_checks, i, best, fsVerified);
        }
    }

    int32_t BetterAgreeing(const TFileEntry& file, int32_t a, int32_t b) const
    {
        auto rank = [&](int32_t line) {
            return std::pair(m_checks.Entry(line).FileIndex < 0, LineBareName(m_checks.Name(line)) == file.Name);
        };
        const auto rankA = rank(a);
        const auto rankB = rank(b);
        if (rankA != rankB)
            return rankA > rankB ? a : b;
        return std::min(a, b);
    }

    // Whether `line` went to a photo of another name in pass 2. Such a line
    // keeps that photo, but a file of its own name is still judged by it: a
    // damaged photo is bad though an intact copy turned up under another name.
    bool PairedByContent(int32_t line)
    {
        const int32_t file = m_checks.Entry(line).FileIndex;
        // Pass 2 alone gives these before damage is weighed at the end.
        return file >= 0 && (File(file).Status == fsRenamed || File(file).Status == fsDamaged);
    }

    // Pass 3: the lines of the group no file agreed with go, best fit first,
    // each to the file that fits it best of those still open; a tie at the top
    // makes every tied file ambiguous.
    void RankOpen(int32_t group, int32_t end)
    {
        m_open.clear();
        for (int32_t i = m_groups.FirstFile(group); i >= 0; i = m_groups.NextFile(i))
            if (File(i).ListIndex < 0 && File(i).Status == fsUnlisted && Judgeable(File(i), m_options))
                m_open.push_back(i);
        if (m_open.empty())
            return;
        m_candidates.clear();
        m_settled.assign(size_t(end - group), false);
        for (int32_t line = group; line < end; ++line) {
            if (m_checks.Entry(line).FileIndex >= 0 && !PairedByContent(line)) {
                m_settled[size_t(line - group)] = true;
                continue;
            }
            for (const int32_t file : m_open)
                m_candidates.push_back({FitOf(File(file), m_checks.Name(line), m_checks.Entry(line),
                                              m_options.CommonFolder),
                                        line, file});
        }
        if (m_candidates.size() == 1) {
            Compare(m_candidates[0].File, m_candidates[0].Line);
            return;
        }
        std::sort(m_candidates.begin(), m_candidates.end());
        for (size_t at = 0; at < m_candidates.size();) {
            const TCandidate& top = m_candidates[at];
            size_t runEnd = at;
            m_tied.clear();
            for (; runEnd < m_candidates.size() && m_candidates[runEnd].Fit == top.Fit
                   && m_candidates[runEnd].Line == top.Line;
                 ++runEnd)
                if (Open(m_candidates[runEnd].File))
                    m_tied.push_back(m_candidates[runEnd].File);
            if (!m_tied.empty() && !m_settled[size_t(top.Line - group)]) {
                Settle(top.Line, top.Fit);
                m_settled[size_t(top.Line - group)] = true;
            }
            at = runEnd;
        }
    }

    bool Open(int32_t file) { return File(file).ListIndex < 0; }

    // Gives `line` to the one file of m_tied, or makes them all ambiguous. A
    // file that does not start as a JPEG is never judged bad against a line a
    // JPEG also claims: the best open JPEG shares the verdict with it.
    void Settle(int32_t line, uint8_t fit)
    {
        if (m_tied.size() == 1 && !(fit & ffStartsAsJpeg))
            AddBestOpenJpeg(line);
        if (m_tied.size() == 1) {
            Compare(m_tied[0], line);
            return;
        }
        for (const int32_t file : m_tied)
            Claim(file, line, fsAmbiguous);
    }

    void AddBestOpenJpeg(int32_t line)
    {
        int best = -1;
        int32_t bestFile = -1;
        for (const TCandidate& candidate : m_candidates)
            if (candidate.Line == line && (candidate.Fit & ffStartsAsJpeg) && Open(candidate.File)
                && candidate.Fit > best) {
                best = candidate.Fit;
                bestFile = candidate.File;
            }
        if (bestFile >= 0)
            m_tied.push_back(bestFile);
    }

    // A file whose bytes are those of several lines no file agreed with (the
    // same photo kept in two places, one copy since renamed, the other
    // damaged) is intact whichever of them it is: where it differs from the
    // line it is compared with, it is ambiguous, never bad.
    void Compare(int32_t file, int32_t line)
    {
        TFileStatus status = StatusOf(File(file), m_checks.Entry(line), m_options);
        if (IsListMismatch(status) && size_t(file) < m_listedCopies.size() && m_listedCopies[size_t(file)])
            status = fsAmbiguous;
        Claim(file, line, status);
    }

    // Links file to line; a line paired by content keeps naming its photo.
    void Claim(int32_t file, int32_t line, TFileStatus status)
    {
        const int32_t photo = PairedByContent(line) ? m_checks.Entry(line).FileIndex : -1;
        Link(m_files, m_checks, file, line, status);
        if (photo >= 0)
            m_checks.Entry(line).FileIndex = photo;
    }

    // A file nothing can be said of keeps the first line of its name, which
    // names it only when no other file took it: the line is not missing.
    void LinkUnjudgeable(int32_t group)
    {
        for (int32_t i = m_groups.FirstFile(group); i >= 0; i = m_groups.NextFile(i)) {
            TFileEntry& file = File(i);
            if (Judgeable(file, m_options))
                continue;
            const int32_t taken = m_checks.Entry(group).FileIndex;
            const bool takenByJudged = taken >= 0 && taken != i && Judgeable(File(taken), m_options);
            Link(m_files, m_checks, i, group, StatusOf(file, m_checks.Entry(group), m_options));
            if (takenByJudged)
                m_checks.Entry(group).FileIndex = taken;
        }
    }

    // Files of the group that no pass linked are other photos of its name.
    void UnlistLeftOver(int32_t group)
    {
        for (int32_t i = m_groups.FirstFile(group); i >= 0; i = m_groups.NextFile(i))
            if (File(i).ListIndex < 0 && File(i).Status == fsUnlisted)
                MarkUnlisted(File(i));
    }

    struct TKeyedLine {
        TAgreeKey Key;
        int32_t Line;

        auto operator<=>(const TKeyedLine&) const = default;
    };
    // Best fit first, then by line and file in list order, so the outcome is
    // the same whatever order the files were found in.
    struct TCandidate {
        uint8_t Fit;
        int32_t Line;
        int32_t File;

        bool operator<(const TCandidate& other) const
        {
            if (Fit != other.Fit)
                return Fit > other.Fit;
            if (Line != other.Line)
                return Line < other.Line;
            return File < other.File;
        }
    };

    TFileList& m_files;
    TCheckList& m_checks;
    const TVerifyOptions& m_options;
    TNameGroups m_groups;
    // Scratch, reused from group to group.
    std::vector<TKeyedLine> m_keys;
    std::vector<int32_t> m_open;
    std::vector<TCandidate> m_candidates;
    std::vector<int32_t> m_tied;
    std::vector<bool> m_settled;  // by line of the group: taken, or given in pass 3
    // By file: its size and figure are those of several lines that no file
    // agreed with, or of one that several such files share.
    std::vector<bool> m_listedCopies;
};

} // namespace

void ResetStatuses(TFileList& files, TCheckList& checks)
{
    for (auto& file : files)
        file->Status = file->UnverifiedStatus();
    for (auto& line : checks)
        line.Entry->FileIndex = -1;
}

void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options)
{
    TPairing(files, checks, options).Run();
}
