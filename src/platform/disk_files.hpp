// Files in a directory on disk, written crash-safe (temporary file, sync, rename).
#pragma once

#include <string>

#include "platform/platform.hpp"

namespace vornisk {

class DiskFiles : public Files {
public:
    explicit DiskFiles(std::string directory);

    std::optional<std::string> read(const std::string& name) const override;
    bool replace(const std::string& name, const std::string& content) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    std::string data_dir() const override { return directory_; }

    // Reads larger than this are refused: no file of the game comes near it.
    static constexpr std::size_t maxFileSize = 64u * 1024u * 1024u;

private:
    std::string path_of(const std::string& name) const;
    std::string directory_;
};

} // namespace vornisk
