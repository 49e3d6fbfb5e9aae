#pragma once

#include <string>

#include "ui/lang_text.hpp"

namespace orv {

// A file a run writes (speaker audio, waterfall). Its bytes go to a new file beside the
// old one, made with a name of its own, which commit() flushes and puts in the old one's
// place; a run that fails or stops early leaves the old file as it was. A path that is
// a device or a pipe (/dev/null, a FIFO) is written directly, since nothing can be put
// in its place; a pipe must have its reader before the run, and is held open until the
// run completes, so the reader does not see an end before the audio.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    // Makes the new file. False, with the system's reason, when it cannot be made there.
    bool prepare(const std::string& path, Bilingual& error);
    // Where the writer writes: the new file, or the device itself.
    const std::string& writePath() const { return writePath_; }
    bool prepared() const { return !writePath_.empty(); }
    // Written in place: a device or a pipe.
    bool direct() const { return direct_; }
    // Flushes the new file to disk and renames it over the path. False, with the reason,
    // when that fails (the new file is removed then, the old one kept).
    bool commit(Bilingual& error);
    // Removes the new file, if any.
    void discard();

private:
    void release();
    int heldFd_ = -1;
    std::string path_;
    std::string writePath_;
    bool direct_ = false;
};

// An output that goes on in a new file when its format changes in the middle of a run:
// the part so far is completed and put in place, and the rest goes into a new file
// beside it, NAME-2.wav, NAME-3.wav, … (never a file already there). A device or a pipe
// cannot be continued.
class OutputSeries {
public:
    bool prepare(const std::string& path, Bilingual& error);
    const std::string& writePath() const { return current_.writePath(); }
    // The path the current part will have once completed.
    const std::string& path() const { return path_; }
    int parts() const { return parts_; }
    // Completes the current part and makes the next. False, with the reason, when the
    // part cannot be completed or no next one made.
    bool next(Bilingual& error);
    bool commit(Bilingual& error) { return current_.commit(error); }

private:
    OutputFile current_;
    std::string first_;
    std::string path_;
    int parts_ = 0;
};

// Flushes the written file `from` to disk and renames it over `to`, so `to` is either the
// old file or the whole new one; on failure `from` is removed. 0, or the errno.
int syncAndRename(const std::string& from, const std::string& to);

// Whether two paths name the same file: the same file on disk (through links too), or,
// for files not there yet, the same place.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace orv
