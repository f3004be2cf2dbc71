// HTTP GET on a worker thread (libcurl). file:// URLs work the same, so tests and offline
// set-ups can serve answers from a folder; they are read only when they name a regular file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cb {

// The largest answer body taken; a larger one fails the request.
constexpr size_t kMaxHttpAnswerBytes = size_t{1} << 20;

struct HttpResponse {
  bool completed = false;  // the transfer ran to its end (any status)
  bool cancelled = false;  // the client shut down first
  long status = 0;         // HTTP status; 200 for a file that was read
  std::string body;
  std::string error;  // why the transfer did not complete
  std::optional<long> retryAfterSeconds;
};

class HttpClient {
 public:
  using Done = std::function<void(HttpResponse)>;
  virtual ~HttpClient() = default;
  // Starts a GET. `done` runs once, on the client's worker thread (fakes may call it at once).
  virtual void get(std::string url, Done done) = 0;
};

// The libcurl client: one worker thread, requests served in order. Answers above 1 MiB, and
// schemes other than http, https and file, are refused. Destroying it cancels what is open and
// waits at most a second for the transfer under way to end.
std::shared_ptr<HttpClient> makeHttpClient();

}  // namespace cb
