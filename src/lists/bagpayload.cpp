/*
 * Walks the bag's data folder without following folder links, keeping each entry that is, or leads
 * to, a regular file, with its size and its path from the bag's folder. The list is sorted because
 * the walk's order is the file system's. A link whose resolved target is not below the bag's real
 * folder ends the listing with an error.
 */
#include "lists/bagpayload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// True only strictly below: "/bag/a" is below "/bag", while "/bag" itself and "/bagx" are not.
bool Below(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

TBagPayload ListBagPayload(const std::string& folder)
{
    TBagPayload payload;
    std::error_code error;
    const std::string realFolder = fs::canonical(folder, error).string();
    const fs::path data = fs::path(folder) / "data";
    if (error || !fs::is_directory(fs::symlink_status(data, error))) {
        payload.Error = "no payload folder (data/)";
        return payload;
    }
    fs::recursive_directory_iterator walk(data, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        const std::string relative = entry.path().lexically_relative(folder).string();
        std::error_code statError;
        // A link that cannot be resolved fails canonical and is not refused here; is_regular_file
        // then finds no file behind it, so it is left out.
        if (entry.is_symlink(statError)) {
            const std::string target = fs::canonical(entry.path(), statError).string();
            if (!statError && !Below(target, realFolder)) {
                payload.Error = relative + ": a symbolic link that leads out of the bag";
                return payload;
            }
        }
        // A link is looked through to a file; a folder it names is not walked
        // (the walk does not follow links), but counts as no file either.
        if (entry.is_regular_file(statError))
            payload.Files.push_back({relative, int64_t(entry.file_size(statError)), {}, false});
    }
    if (error) {
        payload.Error = data.string() + ": " + error.message();
        return payload;
    }
    std::sort(payload.Files.begin(), payload.Files.end(),
              [](const TBagPayloadFile& a, const TBagPayloadFile& b) { return a.Path < b.Path; });
    return payload;
}
