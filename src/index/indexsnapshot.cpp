#include "index/indexsnapshot.h"

#include "index/indexdatabase.h"
#include "index/indexplace.h"

#include <sys/stat.h>

std::string TIndexSnapshot::IndexFor(const std::vector<std::string>& Dirs)
{
    for (const std::string& dir : Dirs) {
        if (dir.empty())
            continue;
        // Walk up from the folder itself: a part of a collection is checked
        // against the index of the whole.
        std::string folder = RealPath(dir);
        while (!folder.empty()) {
            const std::string file = (folder == "/" ? std::string() : folder) + "/" + DefaultIndexName;
            struct stat info {};
            if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                return file;
            if (folder == "/")
                break;
            folder = FolderOf(folder);
        }
    }
    return {};
}

TIndexSnapshot TIndexSnapshot::Load(const std::string& IndexFile)
{
    TIndexSnapshot snapshot;
    snapshot.m_top = RealPath(FolderOf(IndexFile));
    TIndexDatabase database(IndexFile, TIndexDatabase::iaReadOnly);
    database.ForEachRecord([&snapshot](TIndexRecord&& record) {
        snapshot.m_facts.emplace(std::move(record.Path),
                                 TIndexFacts{record.State, record.LastGoodNs, std::move(record.LastChange),
                                             record.LastChangeNs});
    });
    return snapshot;
}

const TIndexFacts* TIndexSnapshot::Find(const std::string& FullPath) const
{
    // The folder is resolved, not the file: a link to a photo is indexed by
    // the link's own path, as the search lists it.
    const std::string folder = RealPath(FolderOf(FullPath));
    const size_t slash = FullPath.rfind('/');
    const std::string name = slash == std::string::npos ? FullPath : FullPath.substr(slash + 1);
    const std::optional<std::string> relative = RelativeTo(folder, m_top);
    if (!relative)
        return nullptr;
    const auto found = m_facts.find(relative->empty() ? name : *relative + "/" + name);
    return found == m_facts.end() ? nullptr : &found->second;
}
