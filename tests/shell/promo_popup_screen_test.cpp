#include "shell/promo_popup_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>

#include "platform/core/device_memory.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/net/remote_config.h"
#include "platform/ui/button.h"
#include "platform/ui/url_opener.h"
#include "services/companion_apps.h"
#include "services/remote_settings.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/settings_theme.h"
#include "temp_dir.h"

namespace cb {
namespace {

using namespace std::chrono;

// The promotion values of the remote settings, as JSON, with the built-in defaults.
std::map<std::string, std::string> defaultRemote() {
  return {{"start_delay", "2"},
          {"start_freq", "2"},
          {"min_seconds_before_first_promoscreen", "240"},
          {"min_seconds_between_promoscreens", "180"},
          {"min_memory_for_review", "1000"},
          {"popup_at_start", "\"none\""},
          {"popup_at_back_to_index", "\"Review\""},
          {"popup_at_app_close", "\"SpecificApp\""},
          {"popup_at_interstitial_close", "\"OtherApps\""},
          {"popup_at_back_from_opened_ad", "\"SpecificApp\""},
          {"specific_app_packagename", "\"" + std::string(kSpecificAppPackageName) + "\""}};
}

// Runs of the app with the promotion panels and the popup manager, sharing one data folder;
// the clock stands still unless a test moves it.
struct Promotions : ::testing::Test {
  std::unique_ptr<TempDir> data;
  std::unique_ptr<World> w;
  PopupManager* manager = nullptr;
  SystemTime now = sys_days(2020y / 5 / 1) + 12h;

  void SetUp() override {
    setLogEcho(false);
    setTimeZone("UTC0");
    setFakeNow(now);
    DeviceMemory::SetFakeSize(4096);
    UrlOpener::ClearOpened();
    freshInstall();
    remote({});
  }
  void TearDown() override {
    w.reset();
    closePreferences();
    setDataDirectory("");
    setFakeNow(std::nullopt);
    setTimeZone("");
    DeviceMemory::SetFakeSize(std::nullopt);
  }

  void freshInstall() {
    w.reset();
    closePreferences();
    data = std::make_unique<TempDir>("cb-promo");
    setDataDirectory(data->path);
  }
  // Lays these remote values over the defaults into the live record, which each run starts
  // afresh: this one's and the next ones'.
  std::map<std::string, std::string> remoteValues;
  void remote(std::map<std::string, std::string> values) {
    remoteValues = std::move(values);
    if (w) applyRemote();
  }
  void applyRemote() {
    std::map<std::string, std::string> all = defaultRemote();
    for (auto& [k, v] : remoteValues)
      all[k] = v;
    std::string json = R"({"fetchTime":1,"values":{)";
    for (auto& [k, v] : all)
      json += "\"" + k + "\":" + v + ",";
    json.back() = '}';
    json += "}";
    TempDir cache("cb-promo-remote");
    ASSERT_TRUE(writeFileAtomic(cache / "remote.json", json));
    RemoteConfig service("https://config.invalid/settings.json", nullptr, cache / "remote.json");
    RemoteSettings::LoadRemoteToLiveSettings(service);
  }
  // One start of the app: a new world, the panels, the manager's start.
  void start(uint32_t seed = 1) {
    w.reset();
    w = std::make_unique<World>();
    w->screen() = {1080, 1920, 0};
    applyRemote();
    manager = w->createNode("PopupManager")->addComponent<PopupManager>();
    manager->random.seed(seed);
    PopupPanels::buildPromotions(*w, manager);
    w->stepFixed();
  }
  void wait(seconds s) {
    now += s;
    setFakeNow(now);
  }
  void press(const std::string& name) {
    Node* n = w->find(name);
    ASSERT_NE(n, nullptr) << name;
    n->getComponent<Button>()->onClick();
  }
  PopupType open() const { return manager->OpenPopupType(); }
};

TEST_F(Promotions, TheFirstStartWaitsFromNowBeforeAnyPromotion) {
  start();
  EXPECT_EQ(manager->StartNumber(), 1);
  const int32_t first = PromoPopupScreen::SecondClockNow();
  EXPECT_EQ(first, static_cast<int32_t>(
                       duration_cast<seconds>(now - (sys_days(2015y / 1 / 1) + 0s)).count()));
  EXPECT_EQ(manager->FirstStartSecond(), first);
  EXPECT_EQ(preferences().getInt("firstStartSecond"), first);
  EXPECT_EQ(preferences().getInt("SecondsLastPromo"), first);

  int closed = 0;
  wait(240s);  // not more than 240 s yet
  EXPECT_FALSE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, [&] { ++closed; }));
  EXPECT_EQ(open(), PopupType::none);
  wait(1s);
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, [&] { ++closed; }));
  EXPECT_EQ(open(), PopupType::Review);
  EXPECT_EQ(preferences().getInt("SecondsLastPromo"), first + 241);

  // Answered or not, it is gone for this run; its action ran as it closed.
  press("ReviewLater");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsPromoAvailable(PopupType::Review));
  wait(1000s);
  EXPECT_FALSE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));

  // The next start counts on, keeps the first start and waits from the last promotion.
  start();
  EXPECT_EQ(manager->StartNumber(), 2);
  EXPECT_EQ(manager->FirstStartSecond(), first);
  EXPECT_TRUE(manager->IsPromoAvailable(PopupType::Review));
  remote({{"min_seconds_between_promoscreens", "1000"}});
  EXPECT_FALSE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));
  wait(1s);
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));
}

TEST_F(Promotions, TheStartPromotionFollowsTheStartDelayAndFrequency) {
  struct Case {
    int freq;
    std::set<int> shownOnStarts;
  };
  for (const Case& c :
       {Case{2, {3, 5, 7}}, Case{0, {3}}, Case{-1, {3, 4, 5, 6, 7, 8}}, Case{3, {3, 6}}}) {
    SCOPED_TRACE("start_freq " + std::to_string(c.freq));
    freshInstall();
    remote({{"popup_at_start", "\"UpdateNotification\""},
            {"start_freq", std::to_string(c.freq)},
            {"min_seconds_before_first_promoscreen", "-1"},
            {"min_seconds_between_promoscreens", "-1"}});
    std::set<int> shown;
    for (int n = 1; n <= 8; ++n) {
      start();
      ASSERT_EQ(manager->StartNumber(), n);
      if (open() == PopupType::UpdateNotification) shown.insert(n);
      // Once per run: a later focus does not ask again.
      manager->CloseAllPopups();
      w->sendApplicationFocus(false);
      w->sendApplicationFocus(true);
      EXPECT_EQ(open(), PopupType::none);
    }
    EXPECT_EQ(shown, c.shownOnStarts);
  }
}

TEST_F(Promotions, ADeclinedPromotionStaysDeclinedAndTheListOffersTheNext) {
  remote({{"popup_at_back_to_index", "\"Review,SpecificApp\""},
          {"min_seconds_before_first_promoscreen", "-1"},
          {"min_seconds_between_promoscreens", "-1"}});
  // The list is shuffled: over a few seeds both come first.
  std::set<PopupType> offered;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    start(seed);
    EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));
    offered.insert(open());
  }
  EXPECT_EQ(offered, (std::set<PopupType>{PopupType::Review, PopupType::SpecificApp}));

  manager->CloseAllPopups();
  manager->OpenPopup(PopupType::Review);
  press("ReviewNever");
  EXPECT_EQ(open(), PopupType::none);
  EXPECT_EQ(preferences().getInt("Review"), 1);
  EXPECT_FALSE(manager->IsPromoAvailable(PopupType::Review));
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    start(seed);
    EXPECT_FALSE(manager->IsPromoAvailable(PopupType::Review));
    EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));
    EXPECT_EQ(open(), PopupType::SpecificApp) << "seed " << seed;
  }

  // Asking again is stored at once but waits for the next start.
  auto* review = static_cast<PromoPopupScreen*>(manager->AllPopupScreens[PopupType::Review].get());
  review->SetAgain();
  EXPECT_EQ(preferences().getInt("Review"), 0);
  EXPECT_FALSE(manager->IsPromoAvailable(PopupType::Review));
  start();
  EXPECT_TRUE(manager->IsPromoAvailable(PopupType::Review));
  // Removing or declining what is not available is ignored.
  manager->RemovePromoFromAvailableList(PopupType::Review);
  manager->RemovePromoFromAvailableList(PopupType::Review);
  manager->SetDontAsk(PopupType::Review);
  EXPECT_EQ(preferences().getInt("Review"), 0);
}

TEST_F(Promotions, ListsThatNameNoAvailablePromotionOpenNothing) {
  remote(
      {{"min_seconds_before_first_promoscreen", "-1"}, {"min_seconds_between_promoscreens", "-1"}});
  struct Case {
    const char* list;
    PopupType opens;
  };
  for (const Case& c :
       {Case{"\" Review \"", PopupType::Review}, Case{"\"review\"", PopupType::none},
        Case{"\"Bogus\"", PopupType::none}, Case{"\"\"", PopupType::none},
        Case{"\"none\"", PopupType::none},
        // Not a promotion, and a social network this desktop lacks.
        Case{"\"ClearDrawing\"", PopupType::none}, Case{"\"FacebookShareApp\"", PopupType::none}}) {
    SCOPED_TRACE(c.list);
    remote({{"popup_at_back_to_index", c.list},
            {"min_seconds_before_first_promoscreen", "-1"},
            {"min_seconds_between_promoscreens", "-1"}});
    start();
    int closed = 0;
    EXPECT_EQ(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, [&] { ++closed; }),
              c.opens != PopupType::none);
    EXPECT_EQ(open(), c.opens);
    EXPECT_EQ(closed, 0);
  }
  // An unknown name that the shuffle puts first ends the attempt, though a known one follows.
  remote({{"popup_at_back_to_index", "\"Bogus,Review\""},
          {"min_seconds_before_first_promoscreen", "-1"},
          {"min_seconds_between_promoscreens", "-1"}});
  std::set<bool> answers;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    start(seed);
    const bool opened = manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {});
    EXPECT_EQ(open(), opened ? PopupType::Review : PopupType::none);
    answers.insert(opened);
  }
  EXPECT_EQ(answers, (std::set<bool>{false, true}));

  // Nor is the invitation shown when asked for directly.
  manager->ShowFacebookPopup(true);
  EXPECT_EQ(open(), PopupType::none);
}

TEST_F(Promotions, LittleMemoryNeverAsksForARatingOrTheSocialNetwork) {
  remote(
      {{"min_seconds_before_first_promoscreen", "-1"}, {"min_seconds_between_promoscreens", "-1"}});
  for (int memory : {999, 1000}) {
    SCOPED_TRACE(memory);
    DeviceMemory::SetFakeSize(memory);
    start();
    EXPECT_EQ(manager->IsPromoAvailable(PopupType::Review), memory >= 1000);
    EXPECT_EQ(manager->IsPromoAvailable(PopupType::FacebookShareApp), memory >= 1000);
    EXPECT_TRUE(manager->IsPromoAvailable(PopupType::SpecificApp));
    EXPECT_EQ(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}), memory >= 1000);
  }
}

TEST_F(Promotions, ThePromotionAtClosingEndsTheAppByItsOwnCloseButton) {
  remote(
      {{"min_seconds_before_first_promoscreen", "-1"}, {"min_seconds_between_promoscreens", "-1"}});
  start();
  EXPECT_EQ(manager->specificAppPackageName, kSpecificAppPackageName);
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::AppClose, {}));
  EXPECT_EQ(open(), PopupType::SpecificApp);
  press("SpecificAppClose");
  EXPECT_TRUE(w->quitRequested());

  // The back key closes all instead, which keeps the app.
  start();
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::AppClose, {}));
  manager->CloseAllPopups();
  EXPECT_FALSE(w->quitRequested());

  // Following the offer opens the store page with the referrer, and the app stays.
  start();
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::AppClose, {}));
  press("SpecificAppOpen");
  EXPECT_EQ(open(), PopupType::none);
  EXPECT_FALSE(w->quitRequested());
  ASSERT_EQ(UrlOpener::Opened().size(), 1u);
  EXPECT_EQ(UrlOpener::Opened()[0],
            SettingsTheme::OtherAppUrl(kSpecificAppPackageName, "SpecificAppPopup"));

  // Without an icon for any listed app there is no companion-app offer.
  remote({{"specific_app_packagename", "\"com.example.none, com.example.other\""}});
  start();
  EXPECT_FALSE(manager->IsPromoAvailable(PopupType::SpecificApp));
  EXPECT_FALSE(manager->handlePromoPopupMoment(PromoMoment::AppClose, {}));
}

TEST_F(Promotions, RatingOpensTheStorePageAndIsCounted) {
  start();
  manager->ShowReviewClean();
  EXPECT_EQ(open(), PopupType::ReviewClean);
  press("ReviewCleanRate");
  press("ReviewCleanRate");
  EXPECT_EQ(open(), PopupType::none);
  EXPECT_EQ(preferences().getInt("NumberRatingsDone"), 2);
  EXPECT_EQ(preferences().getInt("Review"), 1);
  EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>(2, SettingsTheme::AppMarketUrl())));

  // Accepting the request opens the same page and never asks again.
  freshInstall();
  UrlOpener::ClearOpened();
  start();
  manager->ShowReviewPopup(true);
  press("ReviewYes");
  EXPECT_EQ(open(), PopupType::none);
  EXPECT_EQ(preferences().getInt("Review"), 1);
  EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{SettingsTheme::ReviewUrl()});
}

TEST_F(Promotions, AnOpenedAdvertIsFollowedByItsOwnMomentAtTheNextFocus) {
  remote({{"min_seconds_before_first_promoscreen", "-1"},
          {"min_seconds_between_promoscreens", "-1"},
          {"popup_at_back_to_index", "\"Review\""},
          {"popup_at_back_from_opened_ad", "\"UpdateNotification\""}});
  start();
  manager->InterstitialOpened();
  EXPECT_EQ(preferences().getInt("AdClicked"), 1);
  // Whatever moment comes next takes the advert's list.
  EXPECT_TRUE(manager->handlePromoPopupMoment(PromoMoment::BackToCanvas, {}));
  EXPECT_EQ(open(), PopupType::UpdateNotification);
  EXPECT_FALSE(manager->AdClicked());
  manager->CloseAllPopups();

  // It survives a restart and is answered when the app has the focus.
  start();
  manager->InterstitialOpened();
  start();
  EXPECT_FALSE(manager->AdClicked());
  EXPECT_EQ(preferences().getInt("AdClicked"), 0);
  EXPECT_EQ(open(), PopupType::UpdateNotification);
}

}  // namespace
}  // namespace cb
