// The desktop's notification service, stood in for by a tiny service of the test's own on a
// session bus that dbus-run-session starts for the test alone.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/notify/local_notifications.h"
#include "temp_dir.h"

namespace cb {
namespace {

using namespace std::chrono;

// Polls until the condition holds or ten seconds have passed.
bool waitFor(const std::function<void()>& pump, const std::function<bool()>& done) {
  // The steady clock does not follow setFakeNow, so the limit is real time even when a test fixes
  // the date.
  const auto until = steady_clock::now() + 10s;
  while (steady_clock::now() < until) {
    // Pumping comes before the check, so work that is already queued can satisfy the condition in
    // the first round.
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// A private session bus for the test: it lives while the shell that dbus-run-session runs
// waits on its input, and ends when that input is closed.
class SessionBus {
 public:
  // Starts the bus and learns its address through a file. If the process cannot start or no file
  // appears in time, the address stays empty, which the fixture's SetUp asserts against.
  explicit SessionBus(const std::string& folder) {
    const std::string file = folder + "/bus-address";
    // The single quotes keep the outer shell from expanding the address variable; the inner shell
    // expands it after dbus-run-session has set it. Writing to a .tmp name and renaming means the
    // awaited file is complete as soon as it exists, so getline cannot read half an address.
    const std::string cmd = "dbus-run-session -- sh -c 'echo \"$DBUS_SESSION_BUS_ADDRESS\" > " +
                            file + ".tmp && mv " + file + ".tmp " + file + " && read _'";
    // Mode "w" makes this process hold the writing end of the shell's input, which keeps "read _"
    // waiting.
    child_ = popen(cmd.c_str(), "w");
    if (child_ == nullptr) return;
    waitFor([] {}, [&] { return std::filesystem::exists(file); });
    std::ifstream in(file);
    std::getline(in, address_);
  }
  ~SessionBus() {
    // pclose closes the pipe, so "read _" returns, the shell ends and the bus with it. It also
    // waits for the child, so nothing is left running afterwards.
    if (child_ != nullptr) pclose(child_);
  }
  // A copy would close the same child twice.
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  const std::string& address() const { return address_; }

 private:
  FILE* child_ = nullptr;
  std::string address_;
};

// What a notification service is sent, and a way to say the user clicked.
class StandInService {
 public:
  struct Received {
    std::string appName, summary, body, category;
    std::vector<std::string> actions;
  };
  // The id returned for every Notify call, so a click on kId means the app's notification and kId
  // + 1 means a stranger's.
  static constexpr guint32 kId = 42;

  // Connects to the given bus, exports the object and only then asks for the well-known name, so a
  // caller that finds the name also finds a handler behind it. A failure here cannot stop the test
  // by itself; owned() stays false and the test has to assert it.
  explicit StandInService(const std::string& address) {
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_ == nullptr) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    // The argument types, in this order, are what onCall unpacks with its format string; change
    // both together.
    static const char* kXml =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method></interface></node>";
    info_ = g_dbus_node_info_new_for_xml(kXml, nullptr);
    GDBusInterfaceVTable vtable{};
    vtable.method_call = &StandInService::onCall;
    // GDBus delivers calls to the context that is the thread default at registration. Pushing
    // context_ here makes onCall run inside pump() and not in whatever loop the app's side
    // iterates.
    g_main_context_push_thread_default(context_);
    registration_ =
        g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                          info_->interfaces[0], &vtable, this, nullptr, nullptr);
    g_main_context_pop_thread_default(context_);
    // A failed call, or one unanswered after 5000 milliseconds, gives a null reply and leaves
    // owned_ false.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4U),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr) {
      guint32 answer = 0;
      g_variant_get(reply, "(u)", &answer);
      owned_ = answer == 1;
      g_variant_unref(reply);
    }
  }
  ~StandInService() {
    if (connection_ != nullptr) {
      // The object is unregistered while the connection is still open, and the connection is
      // closed before its reference is dropped.
      if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    // Runs what the closing left queued on context_ while this object and its interface
    // description still exist.
    pump();
    if (info_ != nullptr) g_dbus_node_info_unref(info_);
    g_main_context_unref(context_);
  }
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  bool owned() const { return owned_; }
  const std::vector<Received>& received() const { return received_; }
  void pump() {
    // FALSE means never block: the loop ends as soon as nothing is ready, so the caller can give
    // the app its turn.
    while (g_main_context_iteration(context_, FALSE)) {
    }
  }
  void click(guint32 id, const char* action) {
    // The null destination broadcasts the signal to whoever subscribed, so no name of the app's
    // connection is needed.
    g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", id, action), nullptr);
    // Emitting only queues the message; the flush sends it before click() returns.
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }

 private:
  static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* params, GDBusMethodInvocation* invocation,
                     gpointer data) {
    auto* self = static_cast<StandInService*>(data);
    if (std::string(method) != "Notify") {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                 "not here");
      return;
    }
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    gint32 timeout = 0;
    const gchar** actions = nullptr;
    GVariant* hints = nullptr;
    // The "&s" strings are borrowed from params. "^a&s" allocates just the array around borrowed
    // strings, hence g_free and not g_strfreev below, and "@a{sv}" hands over a reference that
    // must be released.
    g_variant_get(params, "(&su&s&s&s^a&s@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  &actions, &hints, &timeout);
    // Copies the texts into strings of its own, since the borrowed ones are valid only as long as
    // params.
    Received r{app, summary, body, "", {}};
    // The array ends with a null pointer and holds a key and its label in turn.
    for (const gchar** a = actions; a != nullptr && *a != nullptr; ++a)
      r.actions.emplace_back(*a);
    const gchar* category = nullptr;
    // The category points into hints, so it is copied before hints is released; without that hint
    // it stays empty.
    if (g_variant_lookup(hints, "category", "&s", &category)) r.category = category;
    g_free(static_cast<gpointer>(actions));
    g_variant_unref(hints);
    self->received_.push_back(std::move(r));
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", kId));
  }

  GMainContext* context_ = g_main_context_new();
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  guint registration_ = 0;
  bool owned_ = false;
  std::vector<Received> received_;
};

class DesktopNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves dir_ empty and the other members null, and TearDown still runs.
    if (std::system("command -v dbus-run-session > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "dbus-run-session is not installed";
    dir_ = makeTempDir("cb-dbus");
    // Set before the World exists, so what it loads and saves stays in the test's folder.
    setDataDirectory(dir_);
    world_ = std::make_unique<World>();
    bus_ = std::make_unique<SessionBus>(dir_);
    ASSERT_FALSE(bus_->address().empty());
  }
  void TearDown() override {
    // The World goes first, while the bus it may be connected to is still alive. Pending writes
    // must then finish before the data directory is reset and the folder removed.
    world_.reset();
    bus_.reset();
    waitForAllWrites();
    setFakeNow(std::nullopt);
    setDataDirectory("");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  static LocalNotifications& service() { return LocalNotifications::current(); }
  // A reminder that is due now.
  static void dueReminder() {
    // One second in the past, so the first check finds it due and the test need not wait.
    const SystemTime now = systemNow();
    service().scheduleLocalNotification(now - 1s, "Coloring Book",
                                        "Do you want to finish your drawing?", "FinishColoring");
  }

  std::string dir_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SessionBus> bus_;
};

TEST_F(DesktopNotifierTest, TheServiceReceivesTheDueNotificationAndAClickOpensIt) {
  // The name must be owned before the reminder is sent, or the app meets a bus without a service,
  // as in the next test.
  StandInService standIn(bus_->address());
  ASSERT_TRUE(standIn.owned());
  service().useDesktopService(true, bus_->address());
  std::vector<std::pair<std::string, std::string>> opened;
  service().onLocalNotificationOpened.add(
      [&](const std::string& body, const std::string& category) {
        opened.emplace_back(body, category);
      });
  dueReminder();
  // Both ends live in this one thread, so each round gives both a turn; if either were left out,
  // the exchange would stall.
  const auto pumpBoth = [&] {
    service().update(0);
    standIn.pump();
  };
  // Arrival alone is not enough: desktopWaiting() at 0 shows that the app has finished with the
  // reply too, which carries the id a click refers to.
  ASSERT_TRUE(waitFor(
      pumpBoth, [&] { return !standIn.received().empty() && service().desktopWaiting() == 0; }));
  ASSERT_EQ(standIn.received().size(), 1U);
  const auto& got = standIn.received()[0];
  EXPECT_EQ(got.summary, "Coloring Book");
  EXPECT_EQ(got.appName, "Coloring Book");
  EXPECT_EQ(got.body, "Do you want to finish your drawing?");
  EXPECT_EQ(got.category, "FinishColoring");
  EXPECT_EQ(got.actions, (std::vector<std::string>{"default", "Open"}));

  // Another action, or another app's notification, opens nothing; the click on ours does.
  standIn.click(StandInService::kId, "dismiss-all");
  standIn.click(StandInService::kId + 1, "default");
  standIn.click(StandInService::kId, "default");
  ASSERT_TRUE(waitFor(pumpBoth, [&] { return !opened.empty(); }));
  // Signals from one connection arrive in order, so by the time the third click has opened
  // something the first two were already handled; a size of 1 proves they opened nothing.
  EXPECT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0], (std::pair<std::string, std::string>{"Do you want to finish your drawing?",
                                                            "FinishColoring"}));
}

TEST_F(DesktopNotifierTest, ABusWithoutANotificationServiceOnlyLogs) {
  LogCapture logs;
  service().useDesktopService(true, bus_->address());
  dueReminder();
  // desktopWaiting() is also 0 before anything was sent, so the wait asks for a shown notification
  // as well.
  ASSERT_TRUE(
      waitFor([] { service().update(0); },
              [] { return service().desktopWaiting() == 0 && !service().shown().empty(); }));
  EXPECT_TRUE(logs.contains("Notifications: not on the desktop (no notification service"));
  // The notification counts as shown in the app even though the desktop never took it.
  EXPECT_EQ(service().shown().size(), 1U);
}

}  // namespace
}  // namespace cb
