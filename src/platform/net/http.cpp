#include "platform/net/http.h"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/io/files.h"

namespace cb {
namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;
// The longest the client's end waits for a transfer to notice it is cancelled.
constexpr std::chrono::seconds kLongestShutdownWait{1};

struct Transfer {
  std::string body;
  bool tooLarge = false;
  std::optional<long> retryAfter;
  const std::atomic<bool>* stop = nullptr;
};

// Returning fewer bytes than offered makes curl abort the transfer; tooLarge lets fetch() tell
// that abort from other write errors. A body of exactly 1,048,576 bytes still passes, one byte
// more fails.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > kMaxHttpAnswerBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

// Curl passes one header line per call, not null-terminated. The name is matched without regard to
// ASCII case, and the full count is returned even for a bad value, since a smaller one would abort
// the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    bool match = true;
    for (size_t i = 0; i < kName.size() && match; ++i) {
      const char c = line[i];
      match = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kName[i];
    }
    if (match) {
      std::string_view v = line.substr(kName.size());
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
      long seconds = 0;
      // Parsing stops at the first non-digit, so "Retry-After: 120\r\n" gives 120 without trimming
      // the line end. A number too big for long sets ec and is ignored.
      const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
      // Only the delta-seconds form; a date is left to the caller's default.
      if (ec == std::errc() && ptr != v.data() && seconds >= 0) t->retryAfter = seconds;
    }
  }
  return n;
}

// A non-zero result makes curl abort, so a shutdown need not wait for the transfer's timeout.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

struct Request {
  std::string url;
  HttpClient::Done done;
};

HttpResponse cancelledResponse() {
  HttpResponse r;
  r.cancelled = true;
  r.error = "cancelled";
  return r;
}

// Shared by the client and its worker, so the worker can finish safely even when the last
// owner of the client lets go from inside a completion.
struct WorkerState {
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable ended;
  std::deque<Request> queue;
  std::atomic<bool> stop{false};
  bool workerEnded = false;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool isFileUrl(std::string_view url) {
  return url.size() >= 5 && equalsIgnoringCase(url.substr(0, 5), "file:");
}

// The local path a file:// URL names; nothing, and why, when it names none.
std::optional<std::string> filePathOf(const std::string& url, std::string* error) {
  CURLU* h = curl_url();
  if (h == nullptr) {
    *error = "out of memory";
    return std::nullopt;
  }
  std::optional<std::string> out;
  char* host = nullptr;
  char* path = nullptr;
  if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    *error = "malformed file URL";
  } else if (curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr &&
             *host != '\0' && !equalsIgnoringCase(host, "localhost")) {
    *error = std::string("a file URL on another host: ") + host;
  } else if (curl_url_get(h, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK ||
             path == nullptr || *path == '\0') {
    *error = "no file path in the URL";
  } else {
    out = path;
  }
  curl_free(host);
  curl_free(path);
  curl_url_cleanup(h);
  return out;
}

// A file:// answer, read here rather than by curl: only a regular file is opened, checked
// without blocking, so a named pipe or a device never holds up the worker (and so the app's end).
HttpResponse readFileUrl(const std::optional<std::string>& path, const std::string& problem) {
  HttpResponse out;
  if (!path) {
    out.error = problem;
    return out;
  }
  uint64_t size = 0;
  const int fd = openRegularFile(*path, &out.error, &size);
  if (fd < 0) return out;
  const std::string tooLarge =
      "answer larger than " + std::to_string(kMaxHttpAnswerBytes) + " bytes";
  if (size > kMaxHttpAnswerBytes) {
    ::close(fd);
    out.error = tooLarge;
    return out;
  }
  std::string body;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = "cannot read " + *path + ": " + std::strerror(errno);
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (body.size() + static_cast<size_t>(n) > kMaxHttpAnswerBytes) {
      ::close(fd);
      out.error = tooLarge;
      return out;
    }
    body.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out.completed = true;
  out.status = 200;
  out.body = std::move(body);
  return out;
}

HttpResponse fetch(const std::string& url, const std::atomic<bool>& stop) {
  if (isFileUrl(url)) {
    std::string problem;
    const std::optional<std::string> path = filePathOf(url, &problem);
    return readFileUrl(path, problem);
  }

  HttpResponse out;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    out.error = "cannot start a transfer";
    return out;
  }
  Transfer t;
  t.stop = &stop;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    out.completed = true;
    out.status = status;
    out.body = std::move(t.body);
    out.retryAfterSeconds = t.retryAfter;
  } else if (stop) {
    return cancelledResponse();
  } else if (t.tooLarge) {
    out.error = "answer larger than " + std::to_string(kMaxHttpAnswerBytes) + " bytes";
  } else {
    out.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
  }
  return out;
}

void runWorker(std::shared_ptr<WorkerState> state) {
  for (;;) {
    Request r;
    {
      std::unique_lock guard(state->lock);
      state->wake.wait(guard, [&] { return state->stop.load() || !state->queue.empty(); });
      if (state->stop) {
        state->workerEnded = true;
        state->ended.notify_all();
        return;
      }
      r = std::move(state->queue.front());
      state->queue.pop_front();
    }
    r.done(fetch(r.url, state->stop));
  }
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  ~CurlHttpClient() override {
    std::deque<Request> left;
    {
      std::lock_guard guard(state_->lock);
      state_->stop = true;
      left.swap(state_->queue);
    }
    state_->wake.notify_all();
    if (worker_.joinable()) {
      bool ended = false;
      if (worker_.get_id() != std::this_thread::get_id()) {
        std::unique_lock guard(state_->lock);
        ended = state_->ended.wait_for(guard, kLongestShutdownWait,
                                       [&] { return state_->workerEnded; });
      }
      // A transfer stuck where cancelling cannot reach it (a name lookup, say) keeps its
      // thread and the shared state; the owner goes on without it.
      if (ended)
        worker_.join();
      else
        worker_.detach();
    }
    for (auto& r : left)
      r.done(cancelledResponse());
  }

  void get(std::string url, Done done) override {
    {
      std::lock_guard guard(state_->lock);
      if (!state_->stop) {
        state_->queue.push_back({std::move(url), std::move(done)});
        // Started under the lock, so two first callers cannot both create a thread.
        if (!worker_.joinable()) worker_ = std::thread(runWorker, state_);
        state_->wake.notify_one();
        return;
      }
    }
    done(cancelledResponse());
  }

 private:
  std::shared_ptr<WorkerState> state_ = std::make_shared<WorkerState>();
  std::thread worker_;
};

}  // namespace

std::shared_ptr<HttpClient> makeHttpClient() {
  return std::make_shared<CurlHttpClient>();
}

}  // namespace cb
