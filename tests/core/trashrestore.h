// Puts a file marking moved into the Trash back where it came from, as the
// desktop's Restore does, after checking the .trashinfo that Restore reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Relative is the file's path below Tree; its name in the Trash is its own.
inline void ExpectTrashInfoAndRestore(const std::filesystem::path& Trash, const std::filesystem::path& Tree,
                                      const std::string& Relative)
{
    const std::string name = std::filesystem::path(Relative).filename().string();
    std::ifstream info(Trash / "info" / (name + ".trashinfo"));
    std::string heading, path;
    std::getline(info, heading);
    std::getline(info, path);
    EXPECT_EQ(heading, "[Trash Info]");
    EXPECT_EQ(path, "Path=" + (Tree / Relative).string());
    std::filesystem::rename(Trash / "files" / name, Tree / Relative);
}
