// The run folder and the files in it. A backup folder may be shared with other accounts, so
// nothing in it is taken as found: the run folder is made new, private and unguessable, and
// every file in it is made new, never opened through a link or over a file that is there.
#pragma once

#include <filesystem>
#include <string_view>

namespace rollout {

// DIR/run-YYYYMMDDTHHMMSSZ-PID-RANDOM, made with mode 0700 (DIR is made when missing). Throws
// TargetFailure when it cannot be made, also when it exists.
std::filesystem::path MakeRunFolder(const std::filesystem::path &backupFolder);

// A file made new for writing (mode 0600): fails when the name exists, also as a link.
class NewFile {
public:
    // Throws std::system_error naming the file.
    explicit NewFile(const std::filesystem::path &file);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // All of it, or false with errno set.
    bool Write(std::string_view bytes);
    // Flushed to the disk; false with errno set.
    bool Sync();

private:
    int descriptor_ = -1;
};

}  // namespace rollout
