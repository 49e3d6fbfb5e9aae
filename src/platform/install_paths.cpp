/*
 * Looks one, then two, levels above the resolved executable for share/orvandel holding help/, else
 * uses the source data folder when it holds help/; empty when neither does.
 */
#include "platform/install_paths.hpp"

#include <filesystem>

namespace orv {

std::string dataFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const char* up : {"..", "../.."}) {
            const fs::path installed = exe.parent_path() / up / "share" / "orvandel";
            if (fs::is_directory(installed / "help", ec)) return fs::weakly_canonical(installed, ec).string();
        }
    }
    const fs::path source = ORVANDEL_SOURCE_DATA_DIR;
    if (fs::is_directory(source / "help", ec)) return source.string();
    return {};
}

}  // namespace orv
