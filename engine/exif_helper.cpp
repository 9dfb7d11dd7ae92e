// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exif_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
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

// One helper process, the photos handed to it in their order, and the
// thread of this program that serves it: all of it the thread's alone.
struct ExifHelper::Keeper {
  pid_t pid = -1;
  int socket = -1;
  ExifFrameReader frames;
  std::deque<Waiting> waiting;
  size_t sent = 0;  // the first photos waiting, handed to the helper running
  std::uint32_t number = 0;
  std::thread thread;
  bool idle = true;  // no photo waits for it (the lock held)
};

size_t DefaultExifHelpers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 4);
}

ExifHelper::ExifHelper(Text program, std::chrono::milliseconds perFile, size_t helpers)
    : program_(std::move(program)),
      perFile_(perFile),
      maxHelpers_(std::max<size_t>(helpers, 1)),
      wake_(::eventfd(0, EFD_CLOEXEC)) {}

ExifHelper::~ExifHelper() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  const std::uint64_t one = 1;
  if (wake_ >= 0) (void)!::write(wake_, &one, sizeof(one));
  for (const std::unique_ptr<Keeper>& keeper : keepers_) {
    if (keeper->thread.joinable()) keeper->thread.join();
  }
  if (wake_ >= 0) ::close(wake_);
}

void ExifHelper::StartKeeper() {
  keepers_.push_back(std::make_unique<Keeper>());
  Keeper* keeper = keepers_.back().get();
  try {
    keeper->thread = std::thread([this, keeper] { Serve(*keeper); });
  } catch (...) {
    keepers_.pop_back();
    throw;
  }
  ++idle_;
}

int ExifHelper::Helpers() {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(keepers_.size());
}

void ExifHelper::Start(Keeper& keeper) {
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
  keeper.pid = pid;
  keeper.socket = ends[0];
  ++starts_;
}

void ExifHelper::Stop(Keeper& keeper) {
  if (keeper.socket >= 0) ::close(keeper.socket);
  keeper.socket = -1;
  keeper.sent = 0;
  keeper.frames = ExifFrameReader();
  if (keeper.pid > 0) {
    // It holds nothing worth keeping: a helper that hangs is not waited for.
    ::kill(keeper.pid, SIGKILL);
    while (::waitpid(keeper.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  keeper.pid = -1;
}

bool ExifHelper::Send(Keeper& keeper, size_t to) {
  if (keeper.socket < 0) return false;
  for (size_t from = keeper.sent; from < to;) {
    const size_t count = std::min(to - from, kMaxExifBatch);
    std::string frames;
    alignas(struct cmsghdr) char control[CMSG_SPACE(kMaxExifBatch * sizeof(int))] = {};
    struct msghdr message{};
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(count * sizeof(int));
    struct cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(count * sizeof(int));
    for (size_t i = 0; i < count; ++i) {
      Waiting& photo = keeper.waiting[from + i];
      photo.number = ++keeper.number;
      frames += EncodeExifRequest(photo.number);
      std::memcpy(CMSG_DATA(header) + i * sizeof(int), &photo.fd, sizeof(int));
    }
    // The descriptors go with the first bytes; whatever the socket did not
    // take at once follows without them.
    for (size_t at = 0; at < frames.size();) {
      struct iovec bytes{frames.data() + at, frames.size() - at};
      message.msg_iov = &bytes;
      message.msg_iovlen = 1;
      const ssize_t sent = ::sendmsg(keeper.socket, &message, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      at += static_cast<size_t>(sent);
      message.msg_control = nullptr;
      message.msg_controllen = 0;
    }
    from += count;
    keeper.sent = from;
  }
  return true;
}

ExifHelper::Reply ExifHelper::Await(Keeper& keeper, std::uint32_t number, bool wait,
                                    std::optional<std::string>& date) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + perFile_;
  std::string payload;
  for (;;) {
    switch (keeper.frames.Next(payload)) {
      case ExifFrameReader::Result::Frame: {
        const std::optional<ExifReply> reply = ParseExifReply(payload);
        if (!reply || reply->number != number) return Reply::Failed;
        date = reply->dateText;
        return Reply::Answered;
      }
      case ExifFrameReader::Result::Broken:
        return Reply::Failed;
      case ExifFrameReader::Result::NeedMore:
        break;
    }
    if (keeper.socket < 0) return Reply::Failed;
    // The answers that are there already, without waiting; else a wait.
    char buffer[4096];
    const ssize_t got = ::recv(keeper.socket, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (got > 0) {
      keeper.frames.Append(std::string_view(buffer, static_cast<size_t>(got)));
      continue;
    }
    if (got == 0) return Reply::Failed;  // the helper ended
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Reply::Failed;
    if (!wait) return Reply::NotYet;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Reply::Failed;
    struct pollfd waits[2] = {{keeper.socket, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int ready = ::poll(waits, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || waits[1].revents != 0) return Reply::Failed;  // too long, or to stop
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

void ExifHelper::StartAgain(Keeper& keeper, size_t handed, std::vector<std::pair<Text, Answer>>& answers) {
  Stop(keeper);
  if (keeper.waiting.empty()) return;
  if (!stopping_) {
    try {
      Start(keeper);
      if (Send(keeper, std::min(handed, keeper.waiting.size()))) return;
      Stop(keeper);
    } catch (...) {
      const std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
  }
  for (Waiting& photo : keeper.waiting) {
    ::close(photo.fd);
    answers.emplace_back(std::move(photo.path), Answer{true, std::nullopt});
  }
  keeper.waiting.clear();
}

void ExifHelper::TakeAnswers(Keeper& keeper, std::vector<std::pair<Text, Answer>>& answers) {
  for (bool first = true; keeper.sent > 0; first = false) {
    std::optional<std::string> date;
    const Reply reply = Await(keeper, keeper.waiting.front().number, first, date);
    if (reply == Reply::NotYet) return;
    if (reply == Reply::Failed && !keeper.waiting.front().alone && keeper.sent > 1) {
      // Crashed, hung past its time, or said something it should not,
      // with more photos than this one in hand, whose answers it may have
      // held back: this one alone goes to it started anew, to find out.
      keeper.waiting.front().alone = true;
      StartAgain(keeper, 1, answers);
      return;
    }
    Waiting photo = std::move(keeper.waiting.front());
    keeper.waiting.pop_front();
    --keeper.sent;
    ::close(photo.fd);
    Answer answer{true, std::nullopt};
    if (reply == Reply::Answered && date) answer.date = ParseExifDateTime(*date);
    answers.emplace_back(std::move(photo.path), answer);
    if (reply == Reply::Failed) {
      // It failed on this photo alone: the photos after it go to it
      // started anew.
      StartAgain(keeper, keeper.waiting.size(), answers);
      return;
    }
    // The photo tried alone has its answer: the others follow it now.
    if (keeper.sent == 0 && !keeper.waiting.empty() && !Send(keeper, keeper.waiting.size())) {
      StartAgain(keeper, keeper.waiting.size(), answers);
      return;
    }
  }
}

void ExifHelper::Publish(std::vector<std::pair<Text, Answer>>& answers) {
  if (answers.empty()) return;
  bool waits;
  {
    const std::lock_guard lock(mutex_);
    if (results_.empty()) {
      results_.swap(answers);
    } else {
      std::move(answers.begin(), answers.end(), std::back_inserter(results_));
    }
    waits = readerWaits_;
  }
  answers.clear();
  if (waits) answered_.notify_all();
}

void ExifHelper::Serve(Keeper& keeper) {
  try {
    ServeUntilStopped(keeper);
  } catch (...) {
    // Out of memory, say: the photos that wait for this thread would wait
    // for ever, so Read gives up.
    {
      const std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    answered_.notify_all();
  }
  Stop(keeper);
  for (const Waiting& photo : keeper.waiting) ::close(photo.fd);
}

void ExifHelper::ServeUntilStopped(Keeper& keeper) {
  std::vector<Text> taken;
  std::vector<std::pair<Text, Answer>> answers;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (keeper.waiting.empty() && !keeper.idle) {
        keeper.idle = true;
        ++idle_;
      }
      const auto ready = [&] {
        return stopping_ || queue_.size() >= kBatch || (readerWaits_ && !queue_.empty());
      };
      if (keeper.waiting.empty()) work_.wait(lock, ready);
      if (stopping_) break;
      // A second batch only while no other keeper is free to take it.
      if (ready() && (keeper.waiting.empty() || (keeper.waiting.size() <= kBatch && idle_ == 0))) {
        for (size_t i = 0; i < kBatch && !queue_.empty(); ++i) {
          taken.push_back(std::move(queue_.front()));
          queue_.pop_front();
        }
        if (keeper.idle) {
          keeper.idle = false;
          --idle_;
        }
      }
    }
    if (!taken.empty()) {
      const size_t from = keeper.waiting.size();
      for (Text& path : taken) {
        const int fd = OpenPhoto(path);
        if (fd < 0) {
          answers.emplace_back(std::move(path), Answer{true, std::nullopt});
        } else {
          keeper.waiting.push_back(Waiting{std::move(path), fd, 0});
        }
      }
      taken.clear();
      if (keeper.waiting.size() > from) {
        handed_ += static_cast<int>(keeper.waiting.size() - from);
        // Started for its first photo, or again when it ended meanwhile;
        // held back while a photo is tried alone.
        if (keeper.sent == from &&
            (keeper.socket < 0 || !Send(keeper, keeper.waiting.size()))) {
          StartAgain(keeper, keeper.waiting.size(), answers);
        }
      }
      Publish(answers);
    }
    if (!keeper.waiting.empty()) {
      TakeAnswers(keeper, answers);
      Publish(answers);
    }
  }
}

bool ExifHelper::HasRoom() const { return unanswered_ < kAhead; }

void ExifHelper::QueuePending() {
  std::move(pending_.begin(), pending_.end(), std::back_inserter(queue_));
  pending_.clear();
  // Another keeper when a batch waits that no free keeper will take.
  if (keepers_.empty() || (queue_.size() >= kBatch * (idle_ + 1) && keepers_.size() < maxHelpers_)) {
    StartKeeper();
  }
}

bool ExifHelper::ReadAhead(const Text& path) {
  if (photos_.contains(path)) return true;
  if (unanswered_ >= kAhead) return false;
  photos_.emplace(path, Answer{});
  ++unanswered_;
  pending_.push_back(path);
  if (pending_.size() >= kBatch) {
    {
      const std::lock_guard lock(mutex_);
      QueuePending();
    }
    work_.notify_one();
  }
  return true;
}

std::optional<LocalTime> ExifHelper::Read(const Text& path) {
  auto photo = photos_.find(path);
  if (photo == photos_.end() || !photo->second.known) {
    std::vector<std::pair<Text, Answer>> taken;
    std::unique_lock lock(mutex_);
    if (photo == photos_.end()) {
      // Asked for now: before the photos read ahead.
      photo = photos_.emplace(path, Answer{}).first;
      ++unanswered_;
      queue_.push_front(path);
    }
    QueuePending();
    while (!photo->second.known && !failed_) {
      if (results_.empty() && !failure_) {
        readerWaits_ = true;
        if (idle_ > 0) work_.notify_all();
        answered_.wait(lock, [&] { return !results_.empty() || failure_; });
        readerWaits_ = false;
      }
      failed_ = failure_;
      taken.swap(results_);
      lock.unlock();
      for (auto& [name, answer] : taken) {
        if (const auto found = photos_.find(name); found != photos_.end() && !found->second.known) {
          found->second = answer;
          --unanswered_;
        }
      }
      taken.clear();
      lock.lock();
    }
  }
  if (failed_) std::rethrow_exception(failed_);
  const std::optional<LocalTime> date = photo->second.date;
  photos_.erase(photo);
  return date;
}

}  // namespace tovrin
