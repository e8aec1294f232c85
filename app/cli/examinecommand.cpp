// Each line holds the path as given, the examination's status and header
// fields, the size, the three check figures and the CRC-32 of the image data
// (null where there is none) as numbers, and each comment as a hex string
// (comments are raw bytes). A file that cannot be read still gets
// its line, with the reader's message as "header", "unreadable": true, null
// dimensions, size and figures and no header fields, and makes the exit code
// ceAttention, as a damaged file does when decoded.
// With --decode (before the files) each line adds what the deep check found
// (fileentryjson.h, AddDecodeFields), and --hash the strong hashes
// (hashfields.h); "--" ends the options, so a file whose name begins with
// "--" can still be named.
//
// The files are examined by the window's own examination worker (its
// examiners side by side, one per processor, in the order of its read plan
// and with its read-ahead), and each line is written as soon as the files
// named before it have theirs, so the lines come out in the order the files
// were named. A file's figures are dropped once its line is out, so what
// waits to be written stays small however many files are named.
//
// A signal (interruption.h) stops the examiners before their next file: the
// lines of the files examined until then are printed, then a last line with
// "stopped": true and how many files were not examined.
#include "examinecommand.h"

#include "clicommand.h"
#include "fileentryjson.h"
#include "hashfields.h"
#include "interruption.h"
#include "jsonwriter.h"
#include "workers/passes/examinationthread.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/passqueue.h"

#include <cstdio>
#include <memory>

namespace {

// What each line carries besides the examination's own fields.
struct TExamineOptions {
    bool Decode = false;
    THashKinds Hashes = 0;
    std::vector<std::string> Files;
};

TCliSyntax ExamineSyntaxFor(TExamineOptions& options)
{
    TCliForm form;
    form.Options = {
        SwitchOption("--decode", DecodeFieldsHelp, options.Decode),
        HashOption(options.Hashes),
        {"--", "", "every later argument is a file, also one whose name begins with --", "", opOptional, nullptr},
    };
    form.Operands = "FILE...";
    form.OptionsFirst = true;
    form.OperandsTo = &options.Files;
    return {form};
}

std::string HexBytes(const std::string& Bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * Bytes.size());
    for (const unsigned char c : Bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// Nothing of the file was read: its dimensions, size and figures are null,
// never 0, and no header field is told.
std::string UnreadableLine(const std::string& Path, const TJFIFHeader& h, const std::string& Message,
                           const TExamineOptions& Options)
{
    TJsonWriter line;
    line.AddString("path", Path)
        .AddNumber("status", h.FStatus)
        .AddString("header", Message)
        .AddBool("unreadable", true);
    for (const char* key : {"height", "width", "file_size", "crc32", "checksum", "checksum32k", "image_crc32"})
        line.AddNull(key);
    if (Options.Decode)
        AddDecodeFields(line, &h);
    AddHashFields(line, &h, Options.Hashes);
    return line.Line();
}

// Message: the reader's, for a file that could not be read.
std::string ResultLine(const std::string& Path, const TJFIFHeader& h, const std::string& Message,
                       const TExamineOptions& Options)
{
    if (h.FUnreadable)
        return UnreadableLine(Path, h, Message, Options);
    std::vector<std::string> comments;
    for (const std::string& comment : h.FComments)
        comments.push_back(HexBytes(comment));
    TJsonWriter line;
    line.AddName("path", Path)
        .AddNumber("status", h.FStatus)
        .AddNumber("height", h.FHeight)
        .AddNumber("width", h.FWidth)
        .AddNumber("components", h.FComponents)
        .AddNumber("precision", h.FPrecision)
        .AddNumber("process", h.FProcess)
        .AddStringArray("comments", comments)
        .AddBool("has_jfif", h.FHasJFIF)
        .AddBool("has_thumbnail", h.FHasThumbnail)
        .AddNumber("thumbnail_size", h.FThumbnailSize)
        .AddNumber("density_units", h.FDensityUnits)
        .AddNumber("x_density", h.FXDensity)
        .AddNumber("y_density", h.FYDensity)
        .AddBool("has_adobe", h.FHasAdobe)
        .AddNumber("adobe_version", h.FAdobeVersion)
        .AddNumber("adobe_transform", h.FAdobeTransform)
        .AddBool("junk_before_marker", h.FJunkBeforeMarker)
        .AddNumber("file_size", h.FFileSize)
        .AddNumber("crc32", h.FCRC32)
        .AddNumber("checksum", h.FChecksum)
        .AddNumber("checksum32k", h.FChecksum32K);
    AddImageCRC(line, &h);
    if (Options.Decode)
        AddDecodeFields(line, &h);
    AddHashFields(line, &h, Options.Hashes);
    return line.Line();
}

// An entry whose full path is Path as named, for the examination to read.
std::unique_ptr<TFileEntry> EntryNamed(const std::string& Path)
{
    auto entry = std::make_unique<TFileEntry>();
    const size_t slash = Path.rfind('/');
    entry->Path = slash == std::string::npos ? "." : Path.substr(0, slash);
    entry->Name = slash == std::string::npos ? Path : Path.substr(slash + 1);
    return entry;
}

// Writes the lines of the files examined since the last call, in the order
// named, up to the first file not yet examined; next is the first file
// without its line. A line once written, its file's figures are dropped.
class TLinesInOrder final {
public:
    TLinesInOrder(const std::vector<std::string>& Paths, TFileList& Files, const TExamineOptions& Options)
        : m_paths(Paths), m_files(Files), m_options(Options), m_examined(Files.size(), false)
    {
    }

    // Takes the indices of newly examined files and writes what is due.
    void Examined(const std::vector<size_t>& Indices)
    {
        for (const size_t index : Indices)
            m_examined[index] = true;
        for (; m_next < m_files.size() && m_examined[m_next]; ++m_next)
            Write(m_next);
    }

    // After the examination: writes the rest, skipping the files it never
    // reached, and returns how many those were.
    int64_t Finish()
    {
        int64_t notExamined = 0;
        for (; m_next < m_files.size(); ++m_next) {
            if (m_files[m_next]->Header)
                Write(m_next);
            else
                ++notExamined;
        }
        return notExamined;
    }

    bool NeedsAttention() const { return m_attention; }

private:
    void Write(size_t index)
    {
        std::unique_ptr<const TJFIFHeader> header = std::move(m_files[index]->Header);
        m_attention = m_attention || header->FUnreadable || header->DecodeNeedsAttention();
        const std::string& named = m_paths[index];
        std::string message = header->Message();
        // The reader names the file as it opened it, a bare name as "./name";
        // the line names it as given.
        const std::string opened = m_files[index]->FullPath();
        if (const size_t at = message.find(opened); opened != named && at != std::string::npos)
            message.replace(at, opened.size(), named);
        const std::string line = ResultLine(named, *header, message, m_options);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }

    const std::vector<std::string>& m_paths;
    TFileList& m_files;
    const TExamineOptions& m_options;
    std::vector<bool> m_examined;
    size_t m_next = 0;
    bool m_attention = false;
};

} // namespace

TCliSyntax ExamineSyntax()
{
    return DescribedSyntax<TExamineOptions, ExamineSyntaxFor>();
}

int RunExamineCommand(const std::vector<std::string>& Arguments)
{
    TExamineOptions options;
    if (!ParseCliArguments(ExamineSyntaxFor(options), Arguments))
        return ReportUsage("examine");
    TFileList files;
    files.reserve(options.Files.size());
    for (const std::string& path : options.Files)
        files.push_back(EntryNamed(path));

    const TInterruption interruption;
    THeadlessHost host;
    TPassQueue queue(host);
    bool reported = false;
    host.SetWorkerDoneHandler([&reported](int kind, TPassGeneration) { reported = reported || kind == wkExamination; });
    TLinesInOrder lines(options.Files, files, options);
    bool stopped = false;
    {
        TExaminationThread examination(host, queue);
        examination.SetDecodeImages(options.Decode);
        examination.SetHashKinds(options.Hashes);
        examination.Start(files);
        host.RunUntil([&] {
            if (!stopped && interruption.Requested()) {
                // Waits for the examiners: the files under way are finished,
                // the others keep no figures.
                examination.Stop();
                stopped = true;
            }
            lines.Examined(examination.TakeExamined());
            return stopped || (reported && queue.Idle());
        });
    }
    // A signal after the last file still ends the run as stopped.
    stopped = stopped || interruption.Requested();
    host.Shutdown();
    const int64_t notExamined = lines.Finish();
    int exitCode = lines.NeedsAttention() ? ceAttention : ceOk;
    if (stopped) {
        const std::string line = TJsonWriter().AddBool("stopped", true).AddNumber("not_examined", notExamined).Line();
        std::fwrite(line.data(), 1, line.size(), stdout);
        exitCode = ceInterrupted;
    }
    return std::fflush(stdout) == 0 ? exitCode : ceFailed;
}
