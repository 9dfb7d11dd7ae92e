// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exif_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/exif_protocol.h"
#include "engine/photo_dates.h"
#include "text/error.h"
#include "text/display.h"
#include "text/translate.h"

extern char** environ;

namespace tovrin {
namespace {

// The helper's end of the socket, as the helper finds it.
constexpr int kHelperSocket = 3;

Text ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return Text();
  std::string program(path.data(), static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? Text() : FromFsName(program.substr(0, slash));
}

bool IsProgramFile(const Text& path) {
  struct stat st;
  return ::stat(ToFsName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(ToFsName(path).c_str(), X_OK) == 0;
}

// A descriptor closed when the scope ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Text ExifHelperProgram() {
  if (const char* chosen = std::getenv("TOVRIN_EXIF_HELPER"); chosen && *chosen) {
    return FromFsName(chosen);
  }
  const Text folder = ProgramFolder();
  const Text beside = folder + U"/" + FromFsName(kExifHelperName);
  const Text installed =
      folder + U"/" + FromFsName(TOVRIN_EXIF_HELPER_FROM_PROGRAM) + U"/" + FromFsName(kExifHelperName);
  return IsProgramFile(beside) ? beside : installed;
}

Text MissingExifHelperMessage(const Text& program, int errnum) {
  return Fill(Tr(U"Das Hilfsprogramm f\u00FCr das Aufnahmedatum kann nicht gestartet werden: \u201E%1\u201C. %2"),
              {EscapeForDisplay(program), SystemReason(errnum)});
}

ExifHelper::ExifHelper(Text program, std::chrono::milliseconds perFile)
    : program_(std::move(program)), perFile_(perFile) {}

void ExifHelper::Start() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    throw TovrinError(MissingExifHelperMessage(program_, errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The helper gets its end of the socket, and nothing to read or write to
  // the terminal but its error output; every other descriptor of the
  // program is closed on exec.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], kHelperSocket);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The window's threads block some signals; the helper starts with none
  // blocked and every signal at its default.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const std::string path = ToFsName(program_);
  char* const arguments[] = {const_cast<char*>(kExifHelperName), nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  if (failed != 0) {
    ::close(ends[0]);
    throw TovrinError(MissingExifHelperMessage(program_, failed));
  }
  pid_ = pid;
  socket_ = ends[0];
  ++starts_;
}

void ExifHelper::Stop() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  frames_ = ExifFrameReader();
  if (pid_ > 0) {
    // It holds nothing worth keeping: a helper that hangs is not waited for.
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

ExifHelper::~ExifHelper() {
  Stop();
  for (const Waiting& photo : waiting_) ::close(photo.fd);
}

bool ExifHelper::Send(Waiting& photo) {
  photo.number = ++number_;
  const std::string frame = EncodeExifRequest(photo.number);
  struct iovec bytes{const_cast<char*>(frame.data()), frame.size()};
  alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  struct msghdr message{};
  message.msg_iov = &bytes;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof(control);
  struct cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &photo.fd, sizeof(int));
  ssize_t sent;
  do {
    sent = ::sendmsg(socket_, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  // A frame this small goes in one piece or not at all.
  return sent == static_cast<ssize_t>(frame.size());
}

std::optional<std::optional<std::string>> ExifHelper::Await(std::uint32_t number) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + perFile_;
  std::string payload;
  for (;;) {
    switch (frames_.Next(payload)) {
      case ExifFrameReader::Result::Frame: {
        const std::optional<ExifReply> reply = ParseExifReply(payload);
        if (!reply || reply->number != number) return std::nullopt;
        return reply->dateText;
      }
      case ExifFrameReader::Result::Broken:
        return std::nullopt;
      case ExifFrameReader::Result::NeedMore:
        break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    struct pollfd wait{socket_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[512];
    const ssize_t got = ::recv(socket_, buffer, sizeof(buffer), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;  // the helper ended
    frames_.Append(std::string_view(buffer, static_cast<size_t>(got)));
  }
}

int ExifHelper::OpenPhoto(const Text& path) {
  if (!HasPhotoExtension(path)) return -1;
  // No link followed, no wait for a pipe's writer, no terminal taken: the
  // file is looked at as what it is once it is open.
  Descriptor file{
      ::open(ToFsName(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return -1;
  struct stat st;
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  char head[16];
  const ssize_t got = ::pread(file.fd, head, sizeof(head), 0);
  if (got <= 0 || !HasPhotoSignature(std::string_view(head, static_cast<size_t>(got)))) return -1;
  const int fd = file.fd;
  file.fd = -1;
  return fd;
}

bool ExifHelper::HandOver(Waiting photo) {
  if (socket_ < 0) Start();
  // A helper that ended since its last photo is started once more.
  if (!Send(photo)) {
    Stop();
    Start();
    for (Waiting& earlier : waiting_) {
      if (!Send(earlier)) break;
    }
    if (!Send(photo)) {
      Stop();
      ::close(photo.fd);
      return false;
    }
  }
  ++handed_;
  waiting_.push_back(std::move(photo));
  return true;
}

std::optional<LocalTime> ExifHelper::AnswerFirst() {
  Waiting first = std::move(waiting_.front());
  waiting_.pop_front();
  const std::optional<std::optional<std::string>> answer = Await(first.number);
  ::close(first.fd);
  if (!answer) {
    // Crashed, hung past its time, or said something it should not: the
    // photos still waiting go to a new helper.
    Stop();
    if (!waiting_.empty()) {
      Start();
      for (Waiting& later : waiting_) {
        if (!Send(later)) break;  // answered as a crash in their turn
      }
    }
    return std::nullopt;
  }
  if (!*answer) return std::nullopt;
  return ParseExifDateTime(**answer);
}

bool ExifHelper::ReadAhead(const Text& path) {
  if (waiting_.size() >= kAhead) return false;
  const int fd = OpenPhoto(path);
  if (fd >= 0) HandOver(Waiting{path, fd, 0});
  return true;
}

std::optional<LocalTime> ExifHelper::Read(const Text& path) {
  if (const auto known = answered_.find(path); known != answered_.end()) {
    const std::optional<LocalTime> date = known->second;
    answered_.erase(known);
    return date;
  }
  const bool handed = std::any_of(waiting_.begin(), waiting_.end(),
                                  [&](const Waiting& photo) { return photo.path == path; });
  if (!handed) {
    const int fd = OpenPhoto(path);
    if (fd < 0) return std::nullopt;
    if (!HandOver(Waiting{path, fd, 0})) return std::nullopt;
  }
  // The photos handed over before it are answered first, in their order.
  for (;;) {
    const bool mine = waiting_.front().path == path;
    Text first = mine ? Text() : waiting_.front().path;
    std::optional<LocalTime> date = AnswerFirst();
    if (mine) return date;
    answered_[std::move(first)] = date;
  }
}

}  // namespace tovrin
