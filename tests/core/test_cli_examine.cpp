// quillon-cli examine, run as a process: its lines must be those of
// expected.jsonl for the same paths, a file that cannot be read must still get
// its line, telling it unreadable, and the exit code must tell success,
// unreadable files and bad usage apart.
#include "clirun.h"
#include "expectedfiles.h"

#include <gtest/gtest.h>

#include <fstream>


namespace {

// Runs quillon-cli with Arguments (already shell-quoted) in the test data
// folder; standard error goes to ErrFile.
TCliRun RunCli(const std::string& Arguments, const std::string& ErrFile = "/dev/null")
{
    return RunShellCommand("cd '" + ExpectedDir() + "' && '" + QUILLON_CLI_PATH + "' " + Arguments
                           + " 2>'" + ErrFile + "'");
}

std::string ReadText(const std::string& Path)
{
    std::ifstream in(Path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliExamine : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped())
            return;
        for (auto& file : ReadExpectedFiles())
            m_expected[file["path"]] = file.Line + "\n";
    }

    std::map<std::string, std::string> m_expected;
};

// Every shared file, three times over: the files are examined side by side
// in batches, and the lines must still follow the order of the arguments
// across the batches' edges.
TEST_F(CliExamine, PrintsTheExpectedLineForEachFileInOrder)
{
    std::string arguments = "examine";
    std::string expected;
    for (int round = 0; round < 3; ++round) {
        for (auto& file : ReadExpectedFiles()) {
            arguments += " '" + file["path"] + "'";
            expected += file.Line + "\n";
        }
    }
    const TCliRun run = RunCli(arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, expected);
}

// A file that cannot be read gets a line that says so, with the reader's
// message and no figure at all; an empty file is read, as before.
TEST_F(CliExamine, UnreadableFilesSaySoWithoutFiguresAndExitCodeOne)
{
    const TCliRun run = RunCli("examine no/such/file.jpg crafted crafted/empty.jpg crafted/soi_eoi.jpg");
    EXPECT_EQ(run.ExitCode, 1);
    auto unreadable = [](const std::string& path, const std::string& message) {
        return "{\"path\": \"" + path + "\", \"status\": 1, \"header\": \"File " + path + message
             + "\", \"unreadable\": true, \"height\": null, \"width\": null, \"file_size\": null, \"crc32\": null, "
               "\"checksum\": null, \"checksum32k\": null, \"image_crc32\": null}\n";
    };
    EXPECT_EQ(run.Out, unreadable("no/such/file.jpg", " not found")
                           + unreadable("crafted", " could not be opened: Is a directory")
                           + m_expected.at("crafted/empty.jpg") + m_expected.at("crafted/soi_eoi.jpg"));
}

// File names are bytes: quotes and backslashes are escaped, control bytes
// written as \u00XX, valid UTF-8 kept, and a byte that is no UTF-8 replaced,
// so that every line stays valid JSON.
TEST_F(CliExamine, OddFileNamesStayValidJson)
{
    const std::string name = "q\"b\\s\tt\xff\xc3\xa9.jpg";
    std::ofstream(root / name, std::ios::binary) << "\xFF\xD8\xFF\xD9";
    const TCliRun run = RunCli("examine '" + root.string() + "/" + name + "'");
    EXPECT_EQ(run.ExitCode, 0);
    const std::string printed = "\"path\": \"" + root.string() + "/q\\\"b\\\\s\\u0009t\xEF\xBF\xBD\xc3\xa9.jpg\"";
    EXPECT_EQ(run.Out.substr(1, printed.size()), printed);
}

// The same wherever in a name the byte that needs care stands: the writer
// passes plain text over eight bytes at a time, so each odd byte is tried at
// every place in and across two such steps, behind plain runs of every length.
TEST_F(CliExamine, OddBytesAreEscapedWhereverTheyStand)
{
    const struct {
        std::string Byte;
        std::string Printed;
    } odd[] = {
        {"\"", "\\\""}, {"\\", "\\\\"}, {"\x01", "\\u0001"}, {"\x1f", "\\u001f"},
        {"\x7f", "\x7f"}, {"\xc3\xa9", "\xc3\xa9"}, {"\x80", "\xEF\xBF\xBD"}, {" ", " "},
    };
    std::string arguments = "examine";
    std::vector<std::string> printed;
    for (const auto& o : odd) {
        for (size_t before = 0; before < 17; ++before) {
            const std::string plain(before, 'a'), after(16 - before, 'z');
            const std::string name = plain + o.Byte + after + ".jpg";
            std::ofstream(root / name, std::ios::binary) << "\xFF\xD8\xFF\xD9";
            arguments += " " + Quoted((root / name).string());
            printed.push_back("\"path\": \"" + root.string() + "/" + plain + o.Printed + after + ".jpg\", ");
        }
    }
    const TCliRun run = RunCli(arguments);
    EXPECT_EQ(run.ExitCode, 0);
    const std::vector<std::string> lines = OutputLines(run.Out);
    ASSERT_EQ(lines.size(), printed.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(printed[i]), std::string::npos) << lines[i];
}

TEST_F(CliExamine, BadUsageExitsWithTwoAndAUsageLine)
{
    const std::string errFile = ::testing::TempDir() + "cli_usage.txt";
    for (const std::string arguments : {"", "examine", "frobnicate x.jpg"}) {
        SCOPED_TRACE("arguments: " + arguments);
        const TCliRun run = RunCli(arguments, errFile);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(ReadText(errFile).find("usage: quillon-cli examine [--decode] [--hash H,...] [--] FILE..."), std::string::npos);
    }
}

} // namespace
