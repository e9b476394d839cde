#include "plugin/look_file/look_file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plugin/look_file/look_lines.h"

namespace pv {
namespace {

constexpr std::size_t kMostBytesUsed = kLookLineCount * kLookLineMaxBytes + 1;

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string lookFilePath(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".prm";
}

bool readLookFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Ask before opening: opening some devices has effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

  // Non-blocking, so that a FIFO put in the file's place after the check
  // still cannot hold the host's thread; checked again once open.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return false;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

  bytes.resize(kMostBytesUsed);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(fd.get(), &bytes[filled], bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

}  // namespace pv
