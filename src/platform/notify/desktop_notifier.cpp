/*
 * Sends desktop notifications over an asynchronous GDBus connection and reports back on the thread
 * that calls pump(). show() sends a Notify call when connected and otherwise queues the content,
 * the first request starting the connection. Answers and signals gather in a private main context
 * until pump() iterates it. A successful answer ties the service's id to its content, and a later
 * ActionInvoked signal uses that id to find what was clicked. GDBus callbacks hold a raw pointer
 * to the Bus, so it must stay at one address while work is in flight.
 */
#include "platform/notify/desktop_notifier.h"

#include <gio/gio.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace cb {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A service that takes longer than this counts as not answering.
constexpr int kCallTimeoutMs = 5000;
// At the end, how long the answers of cancelled work may take to come back.
constexpr int kDrainMicroseconds = 2'000'000;

// Takes ownership of the error and frees it; a null error gives "unknown".
std::string takeMessage(GError* error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown";
  if (error != nullptr) g_error_free(error);
  return text;
}

bool isCancelled(const GError* error) {
  return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

struct DesktopNotifier::Bus {
  // connect() moves Idle to Connecting, and onConnected() moves on to Connected or, after a
  // failure, back to Idle. A Connected bus returns to Idle when show() finds its connection
  // closed.
  enum class State { Idle, Connecting, Connected };

  std::string address;
  GMainContext* context = g_main_context_new();
  GCancellable* cancellable = g_cancellable_new();
  GDBusConnection* connection = nullptr;
  State state = State::Idle;
  // Once set, callbacks release what they were handed and report nothing.
  bool closing = false;
  guint actionSubscription = 0, closedSubscription = 0;
  std::vector<std::pair<Content, Outcome>> queued;  // waiting for the connection
  int inFlight = 0;                                 // connects and calls not answered yet
  std::map<uint32_t, Content> onScreen;             // the service's id -> what it shows
  Clicked clicked;

  // The user data of one Notify call. It holds a copy of the content because the reference given
  // to show() may be gone when the answer comes.
  struct Call {
    Bus* bus;
    Content content;
    Outcome outcome;
  };

  // Async work started inside makes its answer come through this context.
  struct InContext {
    // GLib notes the thread-default context when async work or a subscription starts and delivers
    // there later. Push and pop must nest, which the scope guarantees.
    explicit InContext(GMainContext* c) : c_(c) { g_main_context_push_thread_default(c_); }
    ~InContext() { g_main_context_pop_thread_default(c_); }
    InContext(const InContext&) = delete;
    InContext& operator=(const InContext&) = delete;
    GMainContext* c_;
  };

  // The queue is emptied before the outcomes run, because an outcome may call show() and append to
  // it. Such an entry waits for the next connection instead of failing in this loop.
  void fail(const std::string& reason) {
    auto waiting = std::move(queued);
    queued.clear();
    for (auto& [content, outcome] : waiting)
      if (outcome) outcome(false, reason);
  }

  void connect() {
    state = State::Connecting;
    // Balanced at the top of onConnected(), which runs on success, failure and cancellation alike.
    ++inFlight;
    InContext in(context);
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, &Bus::onConnected, this);
  }

  static void onConnected(GObject* /*source*/, GAsyncResult* result, gpointer data) {
    auto* bus = static_cast<Bus*>(data);
    --bus->inFlight;
    GError* error = nullptr;
    GDBusConnection* c = g_dbus_connection_new_for_address_finish(result, &error);
    if (bus->closing) {
      if (c != nullptr) g_object_unref(c);
      if (error != nullptr) g_error_free(error);
      return;
    }
    if (c == nullptr) {
      // Idle is set before the outcomes run, so a show() made from one of them starts a fresh
      // connection rather than queueing behind the failed one.
      bus->state = State::Idle;
      bus->fail("no session bus: " + takeMessage(error));
      return;
    }
    bus->connection = c;
    bus->state = State::Connected;
    {
      InContext in(bus->context);
      // Both subscriptions precede sending the queue, so a click on the first notification already
      // has a listener.
      bus->actionSubscription = g_dbus_connection_signal_subscribe(
          c, nullptr, kInterface, "ActionInvoked", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
          &Bus::onSignal, bus, nullptr);
      bus->closedSubscription = g_dbus_connection_signal_subscribe(
          c, nullptr, kInterface, "NotificationClosed", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
          &Bus::onSignal, bus, nullptr);
    }
    auto waiting = std::move(bus->queued);
    bus->queued.clear();
    for (auto& [content, outcome] : waiting)
      bus->notify(content, std::move(outcome));
  }

  void notify(const Content& content, Outcome outcome) {
    // Pairs of key and label, ended by null. A click on the notification itself comes back as the
    // key "default".
    const char* const actions[] = {"default", "Open", nullptr};
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "category",
                          g_variant_new_string(content.category.c_str()));
    // The order is app name, id to replace, icon, summary, body, actions, hints, timeout. The
    // title serves as both app name and summary, 0 asks for a new notification, and -1 leaves the
    // timeout to the service. The tuple consumes the hints builder and the call consumes the
    // floating tuple, so neither is freed here. GVariant requires the strings to be valid UTF-8.
    GVariant* args =
        g_variant_new("(susss^asa{sv}i)", content.title.c_str(), 0U, "", content.title.c_str(),
                      content.body.c_str(), actions, &hints, -1);
    ++inFlight;
    InContext in(context);
    g_dbus_connection_call(connection, kService, kPath, kInterface, "Notify", args,
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                           cancellable, &Bus::onNotified,
                           new Call{this, content, std::move(outcome)});
  }

  static void onNotified(GObject* source, GAsyncResult* result, gpointer data) {
    // Owns the Call from here, so the early returns free it too.
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    Bus* bus = call->bus;
    --bus->inFlight;
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (reply == nullptr) {
      // Must be read before takeMessage(), which frees the error.
      const bool cancelled = isCancelled(error);
      const std::string reason = takeMessage(error);
      if (!cancelled && !bus->closing && call->outcome)
        call->outcome(false, "no notification service: " + reason);
      return;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    if (bus->closing) return;
    // The entry lasts until NotificationClosed brings the same id or show() replaces a closed
    // connection.
    bus->onScreen[id] = call->content;
    if (call->outcome) call->outcome(true, {});
  }

  static void onSignal(GDBusConnection* /*c*/, const gchar* /*sender*/, const gchar* /*path*/,
                       const gchar* /*interface*/, const gchar* signal, GVariant* params,
                       gpointer data) {
    auto* bus = static_cast<Bus*>(data);
    if (bus->closing) return;
    const std::string name = signal != nullptr ? signal : "";
    // The type is checked first because g_variant_get() demands a value that matches its format
    // string.
    if (name == "ActionInvoked" && g_variant_is_of_type(params, G_VARIANT_TYPE("(us)"))) {
      guint32 id = 0;
      const gchar* action = nullptr;
      // "&s" borrows the text from params, so action must not be freed or kept beyond this
      // callback.
      g_variant_get(params, "(u&s)", &id, &action);
      const auto it = bus->onScreen.find(id);
      // Only our own notifications, and only a click on the notification itself.
      if (it == bus->onScreen.end() || action == nullptr || std::string(action) != "default")
        return;
      // Copied because the handler may call show(), which clears onScreen if the connection has
      // closed.
      const Content content = it->second;
      if (bus->clicked) bus->clicked(content);
    } else if (name == "NotificationClosed" &&
               g_variant_is_of_type(params, G_VARIANT_TYPE("(uu)"))) {
      guint32 id = 0, reason = 0;
      g_variant_get(params, "(uu)", &id, &reason);
      bus->onScreen.erase(id);
    }
  }

  // FALSE keeps an iteration from blocking. Whatever is still ready after 64 iterations stays in
  // the context for the next pump().
  void dispatch() {
    // Bounded: a flood of answers must not hold up the frame.
    for (int i = 0; i < 64 && g_main_context_iteration(context, FALSE); ++i) {
    }
  }

  ~Bus() {
    closing = true;
    g_cancellable_cancel(cancellable);
    if (connection != nullptr) {
      if (actionSubscription != 0)
        g_dbus_connection_signal_unsubscribe(connection, actionSubscription);
      if (closedSubscription != 0)
        g_dbus_connection_signal_unsubscribe(connection, closedSubscription);
    }
    // The cancelled work answers through the context; it must have answered before the
    // memory it points at goes.
    const gint64 until = g_get_monotonic_time() + kDrainMicroseconds;
    while (g_get_monotonic_time() < until) {
      while (g_main_context_iteration(context, FALSE)) {
      }
      if (inFlight == 0) break;
      g_usleep(1000);
    }
    if (connection != nullptr) {
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_object_unref(cancellable);
    g_main_context_unref(context);
  }
};

DesktopNotifier::DesktopNotifier(std::string busAddress) : bus_(std::make_unique<Bus>()) {
  // The environment is read once, here. With no address from either source, show() reports failure
  // without trying to connect.
  if (busAddress.empty()) {
    if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS")) busAddress = env;
  }
  bus_->address = std::move(busAddress);
}

DesktopNotifier::~DesktopNotifier() {
  // Work still unanswered after the wait keeps its memory rather than meet a freed one.
  if (bus_ && bus_->inFlight > 0) {
    logWarning("Notifications: the session bus did not answer in time at the end");
    bus_->closing = true;
    static_cast<void>(bus_.release());
  }
}

void DesktopNotifier::setClicked(Clicked clicked) {
  bus_->clicked = std::move(clicked);
}

// With no address the outcome runs inside this call; otherwise it comes later, from pump().
void DesktopNotifier::show(const Content& content, Outcome outcome) {
  Bus& bus = *bus_;
  if (bus.address.empty()) {
    if (outcome) outcome(false, "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
    return;
  }
  if (bus.state == Bus::State::Connected && g_dbus_connection_is_closed(bus.connection)) {
    // The bus went away: start over with a new connection.
    g_object_unref(bus.connection);
    bus.connection = nullptr;
    bus.onScreen.clear();
    bus.state = Bus::State::Idle;
  }
  switch (bus.state) {
    case Bus::State::Connected:
      bus.notify(content, std::move(outcome));
      break;
    case Bus::State::Connecting:
      bus.queued.emplace_back(content, std::move(outcome));
      break;
    case Bus::State::Idle:
      bus.queued.emplace_back(content, std::move(outcome));
      bus.connect();
      break;
  }
}

void DesktopNotifier::pump() {
  bus_->dispatch();
}

// Counts the connection attempt as well as the shows. A first show() gives 2, one queued and one
// connect in flight; once connected it gives 1 for the Notify call, and 0 after the answer.
size_t DesktopNotifier::waiting() const {
  return bus_->queued.size() + static_cast<size_t>(bus_->inFlight);
}

}  // namespace cb
