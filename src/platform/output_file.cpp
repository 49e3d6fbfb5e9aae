/*
 * Implements output files that replace their target only on success. prepare() makes a uniquely
 * named hidden file beside the target, or opens a device or pipe to write in place. The writer
 * fills writePath(), then commit() syncs and renames the file into place, while discard() removes
 * it. OutputSeries wraps one OutputFile and, on a format change, commits the current part and
 * prepares the next numbered name.
 */
#include "platform/output_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// Builds the message in both languages around the system's text for the error; the French form
// keeps its space before the colon.
Bilingual failed(const char* english, const char* french, const std::string& path, int error) {
    const std::string reason = std::strerror(error);
    return {std::string(english) + " '" + path + "': " + reason, std::string(french) + " '" + path + "' : " + reason};
}

}  // namespace

bool OutputFile::prepare(const std::string& path, Bilingual& error) {
    discard();
    path_ = path;
    struct stat info {};
    // A path that exists but is not a regular file cannot be replaced by a rename, so it is opened
    // in place; a missing path or a regular file takes the temporary-file route below.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            error = {"'" + path + "' is a folder, not a file to write", "'" + path + "' est un dossier, pas un fichier à écrire"};
            return false;
        }
        // Non-blocking: a pipe with no reader is refused now rather than waited on.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        // With O_NONBLOCK, opening a FIFO for writing fails with ENXIO when no process has it open
        // for reading.
        if (fd < 0 && errno == ENXIO) {
            error = {"no program reads the pipe '" + path + "': start its reader first",
                     "aucun programme ne lit le tube '" + path + "' : lancez d'abord son lecteur"};
            return false;
        }
        if (fd < 0) {
            error = failed("cannot write", "impossible d'écrire", path, errno);
            return false;
        }
        // Held open until the run completes: closing it would give a pipe's reader its end.
        heldFd_ = fd;
        direct_ = true;
        writePath_ = path;
        return true;
    }
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Example: for out/a.wav the pattern is out/.a.wav.XXXXXX, which mkostemp fills in and creates
    // exclusively; a bare name uses the current folder.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = failed("cannot write", "impossible d'écrire", path, errno);
        return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    direct_ = false;
    writePath_ = pattern;
    return true;
}

int syncAndRename(const std::string& from, const std::string& to) {
    int problem = 0;
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open or fsync skips the rename, and the new file is then removed, so a partly
    // flushed file never takes the target's place.
    if (fd < 0 || ::fsync(fd) != 0) problem = errno;
    if (fd >= 0) ::close(fd);
    if (problem == 0 && ::rename(from.c_str(), to.c_str()) != 0) problem = errno;
    if (problem != 0) ::unlink(from.c_str());
    return problem;
}

void OutputFile::release() {
    if (heldFd_ >= 0) ::close(heldFd_);
    heldFd_ = -1;
}

bool OutputFile::commit(Bilingual& error) {
    release();
    // With nothing prepared, or a direct path, there is no file to rename, so releasing the held
    // descriptor is the whole commit.
    if (writePath_.empty() || direct_) return true;
    const int problem = syncAndRename(writePath_, path_);
    // Cleared on failure too, because syncAndRename has already removed the file and discard()
    // must not unlink it again.
    writePath_.clear();
    if (problem == 0) return true;
    error = failed("cannot complete", "impossible de terminer", path_, problem);
    return false;
}

void OutputFile::discard() {
    release();
    if (!writePath_.empty() && !direct_) ::unlink(writePath_.c_str());
    writePath_.clear();
}

bool OutputSeries::prepare(const std::string& path, Bilingual& error) {
    first_ = path_ = path;
    parts_ = 1;
    return current_.prepare(path, error);
}

bool OutputSeries::next(Bilingual& error) {
    // A direct part has no separate new file to put in place, so it cannot be split.
    if (current_.direct()) {
        error = {"the output audio changed format in the middle of '" + path_ + "', which cannot be continued",
                 "le son de sortie a changé de format au milieu de '" + path_ + "', qui ne peut pas être continué"};
        return false;
    }
    if (!current_.commit(error)) return false;
    const std::filesystem::path first(first_);
    std::string candidate;
    std::error_code ec;
    // Example: a first path of out/a.wav with parts_ at 1 tries out/a-2.wav, then out/a-3.wav
    // while that exists.
    do {
        ++parts_;
        candidate = (first.parent_path() / (first.stem().string() + "-" + std::to_string(parts_) +
                                            first.extension().string()))
                        .string();
    } while (std::filesystem::exists(candidate, ec));
    path_ = candidate;
    return current_.prepare(path_, error);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // Both exist, so the device and inode are compared, which also matches hard and symbolic
    // links.
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code ec;
    // Otherwise both paths are made absolute and normalized; weakly_canonical resolves the
    // existing prefix, so a file not yet made under a linked folder still matches.
    const auto place = [&](const std::string& p) { return std::filesystem::weakly_canonical(std::filesystem::absolute(p), ec); };
    return place(a) == place(b);
}

}  // namespace orv
