// Runs the built quillon-cli as a process and collects its standard output
// and exit code, for tests of the command line; and the fixture those tests
// share: skipped where the program is not built, with a fresh scratch folder.
#pragma once

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

// Quotes Text as one shell word, a quote inside included.
inline std::string Quoted(const std::string& Text)
{
    std::string quoted = "'";
    for (const char c : Text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct TCliRun {
    std::string Out;
    int ExitCode = -1;
};

// Runs a shell command line and collects what it writes to standard output.
inline TCliRun RunShellCommand(const std::string& command)
{
    TCliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Out.append(chunk, got);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Arguments must already be quoted for the shell; standard error is dropped.
inline TCliRun RunQuillonCli(const std::string& Arguments)
{
    return RunShellCommand(Quoted(QUILLON_CLI_PATH) + ' ' + Arguments + " 2>/dev/null");
}

// The lines of Out, without their line ends.
inline std::vector<std::string> OutputLines(const std::string& Out)
{
    std::vector<std::string> lines;
    std::istringstream in(Out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fixture of the command line tests. A test is skipped where quillon-cli
// is not built; otherwise root is an empty scratch folder of its own.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(QUILLON_CLI_PATH).empty())
            GTEST_SKIP() << "quillon-cli is not built";
        RenewRoot();
    }

    // What a fixture puts in root before each test; an assertion failing here
    // fails the test before it runs.
    virtual void MakeFiles() {}
    // Where root is made.
    virtual TScratchPlace Place() const { return spTempDir; }

    // Replaces root by a fresh folder made by MakeFiles, for a test that runs
    // several cases.
    void RenewRoot()
    {
        m_scratch.emplace(Place());
        root = m_scratch->Path();
        MakeFiles();
    }

    // Copies the shared test image Image (below libjpeg-turbo/testimages) to
    // Relative below root, making the folders on the way.
    void CopyImage(const std::string& Image, const std::filesystem::path& Relative) const
    {
        std::filesystem::create_directories((root / Relative).parent_path());
        std::filesystem::copy_file(std::filesystem::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages" / Image,
                                   root / Relative);
    }

    // Every file below root/Folder, by its path relative to that folder, sorted.
    std::vector<std::string> FilesBelow(const std::string& Folder) const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / Folder))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), root / Folder).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The line of Out whose "path" is root/Folder/Relative; empty when none is.
    std::string LineNaming(const std::string& Out, const std::string& Folder, const std::string& Relative) const
    {
        const std::string path = "\"path\": \"" + (root / Folder / Relative).string() + "\"";
        for (const std::string& line : OutputLines(Out))
            if (line.find(path) != std::string::npos)
                return line;
        return {};
    }

    std::filesystem::path root;

private:
    std::optional<ScratchDir> m_scratch;
};
