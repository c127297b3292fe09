#pragma once
// A GlusterFS volume of this machine mounted twice through FUSE (two client
// machines, each with its own cache), started by scripts/glusterfs_volume.sh
// for the life of the object and stopped with it, also when a test fails
// (and by the next start, when the test process died).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class GlusterVolume {
public:
    // cached: the performance translators left on, as the daemon sets them.
    explicit GlusterVolume(bool cached = false) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quivo-glusterfs-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = tmpl;
        // The daemons of a loaded machine can miss a start; a second one
        // begins from a stopped volume (the script stops what failed).
        std::string out;
        int status = -1;
        for (int attempt = 0; attempt < 2 && status != 0; ++attempt) {
            if (attempt > 0) error_ += out;
            out.clear();
            status = shell("start", out, cached ? " cached" : "");
        }
        std::size_t nl = out.find('\n');
        if (status != 0 || nl == std::string::npos) {
            error_ = "the volume did not start: " + error_ + out;
            return;
        }
        error_.clear();
        mounts_[0] = out.substr(0, nl);
        mounts_[1] = out.substr(nl + 1, out.find('\n', nl + 1) - nl - 1);
    }
    ~GlusterVolume() {
        if (!dir_.empty()) {
            std::string out;
            shell("stop", out);
        }
    }
    GlusterVolume(const GlusterVolume&) = delete;
    GlusterVolume& operator=(const GlusterVolume&) = delete;

    bool started() const { return error_.empty() && !mounts_[1].empty(); }
    const std::string& error() const { return error_; }
    // The volume's root through client 1 or 2.
    const std::filesystem::path& mount(int client) const { return mounts_[client - 1]; }

private:
    static std::filesystem::path script() {
        const char* source = std::getenv("QUIVO_SOURCE_DIR");
        std::filesystem::path root = source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path() / "../../..";
        return root / "scripts" / "glusterfs_volume.sh";
    }
    // Runs the script's command on the volume's folder; its output in out.
    int shell(const char* command, std::string& out, const char* extra = "") {
        std::string line = "QUIVO_GLUSTER_OWNER=" + std::to_string(::getpid()) + " bash '" + script().string() + "' " + command + " '" +
                           dir_.string() + "'" + extra + " 2>&1";
        FILE* p = ::popen(line.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        return ::pclose(p);
    }

    std::filesystem::path dir_;
    std::filesystem::path mounts_[2];
    std::string error_;
};
