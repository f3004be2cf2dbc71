// The desktop's notification service, reached through the freedesktop notification interface
// (org.freedesktop.Notifications) on the session bus, with GDBus.
//
// Nothing here blocks: connecting and every call are asynchronous, and their answers are
// dispatched from pump(), which the owner calls once a frame on the main thread. Without a
// session bus, or with no service answering, a notification is reported as not shown and the
// caller logs it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cb {

class DesktopNotifier {
 public:
  struct Content {
    std::string title, body, category;
  };
  // Tells the outcome of one show: shown by the service, or the reason it was not.
  using Outcome = std::function<void(bool shown, const std::string& reason)>;
  // A shown notification that the user clicked (its "default" action).
  using Clicked = std::function<void(const Content& content)>;

  // `busAddress` empty: the session bus of DBUS_SESSION_BUS_ADDRESS.
  explicit DesktopNotifier(std::string busAddress = {});
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  void show(const Content& content, Outcome outcome);
  void setClicked(Clicked clicked);
  // Dispatches what the bus answered since the last call; returns at once.
  void pump();
  // Shows still waiting for the bus or the service.
  size_t waiting() const;

  struct Bus;  // the GDBus side, private to the implementation

 private:
  std::unique_ptr<Bus> bus_;
};

}  // namespace cb
