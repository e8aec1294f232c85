// BagIt bags through quillon-cli verify --bag. The bag is built here, its
// manifests and tag manifest written with the hashes coreutils computes (an
// oracle independent of the program's own hashing), from real photos plus a
// text file without a dot in its name. Each case changes one thing in a fresh
// valid bag and checks the exit code and the line that says what differs.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Writes the text in binary mode, replacing any earlier content; the stream is a temporary, so it
// is closed and flushed before the statement ends and the next step reads the file.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// "%", CR and LF in a manifest path are written percent-encoded.
std::string EncodedPath(const std::string& path)
{
    std::string encoded;
    // Each character is mapped on its own, so a "%" is never encoded twice: "a%\nb" becomes
    // "a%25%0Ab".
    for (const char c : path)
        encoded += c == '%' ? "%25" : c == '\n' ? "%0A" : c == '\r' ? "%0D" : std::string(1, c);
    return encoded;
}

// Builds a valid bag with three payload files (data/README, data/a.jpg, data/sub/b.jpg) and the
// helpers that rewrite its manifests after a case has changed it.
class CliBag : public CliTest {
protected:
    void MakeFiles() override
    {
        // Set first, because every helper below, including Rebag, builds its paths from bag.
        bag = root / "bag";
        CopyImage("testorig.jpg", "bag/data/a.jpg");
        CopyImage("testimgint.jpg", "bag/data/sub/b.jpg");
        WriteFile(bag / "data/README", "photos of the test suite\n");
        WriteFile(bag / "bagit.txt", "BagIt-Version: 1.0\nTag-File-Character-Encoding: UTF-8\n");
        // Run last, once every payload and tag file exists, so that the manifests and the tag
        // manifest cover all of them.
        Rebag();
    }

    // The hash coreutils' tool computes for the file at path.
    static std::string ToolHash(const std::string& tool, const fs::path& path)
    {
        // The file is given on standard input, so the tool prints "hash  -" and the file's own
        // name, however odd, never appears in what is parsed.
        const std::string out = RunShellCommand(tool + " < " + Quoted(path.string())).Out;
        return out.substr(0, out.find(' '));
    }

    // Writes the payload manifests, bag-info.txt with the Payload-Oxum of the
    // payload as it is, and the tag manifest, all from the files there are.
    void Rebag(const std::string& oxum = {}) const
    {
        std::string sha256;
        std::string sha512;
        int64_t octets = 0;
        int64_t streams = 0;
        std::vector<fs::path> files;
        // Only regular files count, so the symbolic links some cases add are left out of the
        // manifests, the Oxum and the file count.
        for (const auto& entry : fs::recursive_directory_iterator(bag / "data"))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string path = EncodedPath(file.lexically_relative(bag).string());
            // Two blanks here and one in the sha512 manifest, so both separators are read on every
            // run.
            sha256 += ToolHash("sha256sum", file) + "  " + path + "\n";
            sha512 += ToolHash("sha512sum", file) + " " + path + "\n";
            // Payload-Oxum is octets.streams; with the three files it reads "<total bytes>.3",
            // which is why "100.3" is wrong only in its byte count.
            octets += int64_t(fs::file_size(file));
            ++streams;
        }
        WriteFile(bag / "manifest-sha256.txt", sha256);
        WriteFile(bag / "manifest-sha512.txt", sha512);
        // Written before Retag, because the tag manifest hashes bag-info.txt as it now is.
        WriteFile(bag / "bag-info.txt",
                  "Source-Organization: Quillon tests\nPayload-Oxum: "
                      + (oxum.empty() ? std::to_string(octets) + "." + std::to_string(streams) : oxum)
                      + "\nBagging-Date: 2026-12-16\n");
        Retag();
    }

    // Re-hashes only the tag files, so a case that edits a manifest by hand faults in that
    // manifest alone and not in the tag manifest too.
    void Retag() const
    {
        std::string tags;
        for (const char* name : {"bagit.txt", "bag-info.txt", "manifest-sha256.txt", "manifest-sha512.txt"})
            tags += ToolHash("sha256sum", bag / name) + "  " + name + "\n";
        WriteFile(bag / "tagmanifest-sha256.txt", tags);
    }

    // Appends a line naming path to the sha256 manifest.
    void ListInSha256(const std::string& path) const
    {
        std::ofstream(bag / "manifest-sha256.txt", std::ios::app) << std::string(64, 'a') << "  " << path << "\n";
    }

    // quillon-cli verify --bag over the bag: its exit code and what it wrote
    // to standard output and standard error.
    TCliRun VerifyBag() const
    {
        // Standard error is folded into Out, so the messages of a refused bag (exit 2) can be
        // searched like the JSON lines.
        return RunShellCommand(Quoted(QUILLON_CLI_PATH) + " verify --bag " + Quoted(bag.string()) + " 2>&1");
    }

    fs::path bag;
};

TEST_F(CliBag, EachFaultGivesItsVerdictAndExitCode)
{
    const struct {
        const char* Name;
        std::function<void()> Change;
        int ExitCode;
        // Matched with find, so the text only has to appear somewhere in the output.
        const char* Says;  // a part of the output
    } cases[] = {
        {"a valid bag", [] {}, 0, "\"valid\": true"},
        {"a damaged payload file",
         [this] {
             std::fstream bytes(bag / "data/a.jpg", std::ios::in | std::ios::out | std::ios::binary);
             // One byte at offset 2000 is overwritten in place, so the size is unchanged and only
             // the hashes in both manifests differ.
             bytes.seekp(2000);
             bytes.put('\x5a');
         },
         1, "\"differs_in\": [\"manifest-sha256.txt\", \"manifest-sha512.txt\"]"},
        {"a hash only one manifest gets wrong",
         [this] {
             std::string text;
             // The file holds no '\0', so getline reads all of it; flipping the first hex digit
             // spoils the first line's hash only.
             std::getline(std::ifstream(bag / "manifest-sha512.txt"), text, '\0');
             text[0] = text[0] == '0' ? '1' : '0';
             WriteFile(bag / "manifest-sha512.txt", text);
             // Re-tagged, so the tag manifest still agrees and the sha512 manifest is the only one
             // that disagrees.
             Retag();
         },
         1, "\"differs_in\": [\"manifest-sha512.txt\"]"},
        {"an extra payload file",
         [this] { fs::copy_file(bag / "data/a.jpg", bag / "data/sub/extra.jpg"); }, 1,
         "\"bag_path\": \"data/sub/extra.jpg\", \"differs_in\": [], \"unlisted_in\": [\"manifest-sha256.txt\", "
         "\"manifest-sha512.txt\"]"},
        {"an extra hidden payload file, which no search pattern takes",
         [this] { WriteFile(bag / "data/.hidden", "x"); }, 1,
         "\"bag_path\": \"data/.hidden\", \"differs_in\": [], \"unlisted_in\": [\"manifest-sha256.txt\""},
        {"a missing payload file", [this] { fs::remove(bag / "data/sub/b.jpg"); }, 1,
         "{\"bag_path\": \"data/sub/b.jpg\", \"status_text\": \"missing\", \"manifest\": \"manifest-sha256.txt\", "
         "\"line\": 3}"},
        {"a wrong Payload-Oxum", [this] { Rebag("100.3"); }, 1, "\"payload_oxum_agrees\": false"},
        {"a tag file changed since its tag manifest",
         [this] { std::ofstream(bag / "bag-info.txt", std::ios::app) << "Contact-Name: X\n"; }, 1,
         "{\"tag_file\": \"bag-info.txt\", \"manifest\": \"tagmanifest-sha256.txt\", \"agrees\": false, "
         "\"fault\": \"hash differs\"}"},
        {"percent-encoded names",
         [this] {
             WriteFile(bag / "data/line\nbreak 100%.txt", "a name with a line break\n");
             WriteFile(bag / "data/carriage\rreturn.txt", "and one with a carriage return\n");
             Rebag();
         },
         0, "\"bag_path\": \"data/line\\u000abreak 100%.txt\", \"differs_in\": [], \"unlisted_in\": []"},
        {"a path that climbs out of the bag", [this] { ListInSha256("data/../../outside.jpg"); }, 2,
         "manifest-sha256.txt line 4: the path data/../../outside.jpg leaves the bag"},
        {"an absolute path", [this] { ListInSha256("/etc/passwd"); }, 2,
         "manifest-sha256.txt line 4: the path /etc/passwd leaves the bag"},
        {"a path through a symbolic link out of the bag",
         [this] {
             fs::create_directory(root / "outside");
             fs::copy_file(bag / "data/a.jpg", root / "outside/a.jpg");
             // A link to a directory outside the bag, so the listed path has valid letters and
             // leaves the bag only by following the link.
             fs::create_directory_symlink(root / "outside", bag / "data/elsewhere");
             ListInSha256("data/elsewhere/a.jpg");
         },
         2, "manifest-sha256.txt line 4: the path data/elsewhere/a.jpg leads out of the bag through a symbolic link"},
        {"an unlisted symbolic link out of the bag",
         [this] {
             WriteFile(root / "secret.jpg", "not the bag's");
             fs::create_symlink(root / "secret.jpg", bag / "data/secret.jpg");
         },
         2, "data/secret.jpg: a symbolic link that leads out of the bag"},
        {"no bagit.txt", [this] { fs::remove(bag / "bagit.txt"); }, 2, "bagit.txt: No such file"},
        {"a bagit.txt without a version",
         [this] { WriteFile(bag / "bagit.txt", "Tag-File-Character-Encoding: UTF-8\n"); }, 2,
         "bagit.txt: no \"BagIt-Version: M.N\" line"},
        {"no payload manifest",
         [this] {
             fs::remove(bag / "manifest-sha256.txt");
             fs::remove(bag / "manifest-sha512.txt");
         },
         2, "no payload manifest"},
        {"a manifest that cannot be read",
         [this] {
             fs::remove(bag / "manifest-sha512.txt");
             // A directory under the manifest's name cannot be read as a file; only the prefix is
             // checked because the error text after it is not fixed.
             fs::create_directory(bag / "manifest-sha512.txt");
         },
         2, "manifest-sha512.txt: "},
        {"a manifest line that is none", [this] { ListInSha256(""); }, 2,
         "manifest-sha256.txt line 4: no path after the hash"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.Name);
        // Each case starts over, so one case's change never carries into the next.
        RenewRoot();
        fault.Change();
        const TCliRun run = VerifyBag();
        EXPECT_EQ(run.ExitCode, fault.ExitCode) << run.Out;
        EXPECT_NE(run.Out.find(fault.Says), std::string::npos) << run.Out;
        // Exit code 2 means the bag was refused before any validation, so no JSON object may
        // appear in the output at all.
        if (fault.ExitCode == 2) {
            EXPECT_EQ(run.Out.find('{'), std::string::npos) << "a refused bag is not validated: " << run.Out;
        }
    }
}

// Every payload file, every manifest line, every tag file and the counts,
// with every algorithm's hash on each file's line.
TEST_F(CliBag, ValidBagPrintsEveryFileAndTheSummary)
{
    const TCliRun run = VerifyBag();
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    const std::vector<std::string> lines = OutputLines(run.Out);
    // Three payload files, four tag files and one summary line.
    ASSERT_EQ(lines.size(), size_t(3 + 4 + 1)) << run.Out;
    const std::string readme = LineNaming(run.Out, "bag", "data/README");
    EXPECT_NE(readme.find("\"sha256\": \"" + ToolHash("sha256sum", bag / "data/README") + "\""), std::string::npos)
        << readme;
    EXPECT_NE(readme.find("\"sha512\": \"" + ToolHash("sha512sum", bag / "data/README") + "\""), std::string::npos)
        << readme;
    EXPECT_NE(readme.find("\"status_text\": \"\""), std::string::npos) << readme;
    EXPECT_NE(lines.back().find("\"manifests\": [\"manifest-sha256.txt\", \"manifest-sha512.txt\"], "
                                "\"tag_manifests\": [\"tagmanifest-sha256.txt\"], \"payload_files\": 3, "
                                "\"verified\": 3, \"bad\": 0, \"unreadable\": 0, \"unlisted\": 0, \"missing\": 0, "
                                "\"tag_files\": 4, \"tag_files_failed\": 0"),
              std::string::npos)
        << lines.back();
}

TEST_F(CliBag, BagOptionTakesNoDirectoriesOrListOptions)
{
    // A --bag with no path, --bag given twice, --bag with a list option, and a directory after the
    // bag must each end in exit code 2.
    for (const char* arguments : {"--bag", "--bag a --bag b", "--pattern '*' --bag a", "--bag a b"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunQuillonCli(std::string("verify ") + arguments).ExitCode, 2);
    }
}

} // namespace
