// Keeping the files a reader could not take.
#include "persist/file_care.hpp"

#include <set>

namespace vornisk {

namespace {
std::set<std::string> leftAlone;

std::string status_words(ReadStatus status)
{
    switch (status) {
    case ReadStatus::unopenable: return "could not be opened: ";
    case ReadStatus::failed: return "could not be read: ";
    default: return "";
    }
}
} // namespace

FileRead care_load(const std::string& name, std::size_t maxBytes, ReadResult& result)
{
    FileRead file = platform().files->load(name, maxBytes);
    if (file.status != ReadStatus::ok && file.status != ReadStatus::missing) {
        result.ignore("the file (" + status_words(file.status) + file.reason + ")");
    }
    return file;
}

void care_keep(const std::string& name, ReadStatus status, ReadResult& result)
{
    // A file that could not be opened or read may be whole: the game cannot even copy it, so
    // it must not write over it.
    if (status == ReadStatus::unopenable || status == ReadStatus::failed) {
        leftAlone.insert(name);
        result.kept = "left as it is and not written in this run";
        return;
    }
    std::string reason;
    const std::string aside = platform().files->keep_aside(name, reason);
    if (aside.empty()) {
        leftAlone.insert(name);
        result.kept = "could not be moved aside (" + reason + "), so it is not written in this run";
        return;
    }
    result.kept = "moved to " + aside;
}

bool care_may_replace(const std::string& name)
{
    return !leftAlone.contains(name);
}

void care_reset()
{
    leftAlone.clear();
}

} // namespace vornisk
