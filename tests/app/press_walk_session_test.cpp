// Every screen walked control by control with `press` alone, at a phone's size and a desktop
// window's: a control that is hidden, covered or off the screen where a person would find it
// stops the run. Drags only scroll a bar or draw a stroke, written for 1080 × 1920 and scaled.
#include <sstream>

#include "app/app_runner.h"

namespace cb {
namespace {

std::string presses(std::initializer_list<std::string> names, const std::string& after = "") {
  std::string s;
  for (const std::string& n : names)
    s += "press " + n + "\n" + after;
  return s;
}

// `opener` opens `popup`, and `button` answers it.
std::string asked(const std::string& opener, const std::string& popup, const std::string& button,
                  const std::string& then = "frames 10\n") {
  return "press " + opener + "\nuntil opens " + popup + "\nframes 10\npress " + button + "\n" +
         then;
}

std::string share(const std::string& choice, const std::string& then = "frames 10\n") {
  return asked("ShareButton", "ShareDrawing", choice, then);
}

std::string chooser(const std::string& choice, const std::string& then = "frames 10\n") {
  return share("ShareAll", "until opens ShareChooser\nframes 10\npress " + choice + "\n" + then);
}

std::string galleryShare(const std::string& choice, const std::string& then = "frames 10\n") {
  return asked("share:heart1*", "ShareFromGallery", choice, then);
}

const std::string kNotice = "until opens Notification\nframes 10\n";
const std::string kHome = "press index\nuntil index screen is ready\n";
const std::string kToChooser =
    "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n";
const std::string kStampPlaced =
    "press StampButton\nuntil the stamp bar's scroll hint is done\n"
    "press General stamps_hearts_1\nframes 5\npress StampDone\nframes 5\n";
const std::string kKeptDesign =
    "press MandalCreator\nuntil MandalCreator screen is ready\n"
    "press EllipseButton\ndrag 540 1070 620 1150 8\n"
    "press CreatorHome\nuntil asks SaveMandalaGoingHome\nframes 10\n"
    "press SaveMandalaYes\nuntil index screen is ready\n";

std::string toolsWalk() {
  std::string s =
      "until opens ZoomExplain\nframes 10\npress ZoomExplainOk\nframes 10\n"
      "until scroll demonstration done\n" +
      presses({"Pencil_Red", "Pencil_Orange", "Pencil_Yellow", "Pencil_Lime", "Pencil_Green",
               "Pencil_Teal", "Pencil_Sky"}) +
      "drag 1000 110 200 110 12\nframes 20\n" +  // the strip's far end
      presses({"Pencil_Navy", "Pencil_Purple", "Pencil_Pink", "Pencil_Peach", "Pencil_Brown",
               "Pencil_Grey", "Pencil_Black", "Pencil_White"}) +
      "drag 200 110 1000 110 12\nframes 20\npress Pencil_Blue\n";
  // A tint lowers the tints as it is taken.
  for (int k = 0; k < 14; ++k)
    s += "press TintsButton\nframes 10\npress Tint" + std::to_string(k) + "\nframes 10\n";
  s += "press BrushStylesButton\nframes 10\n" +
       presses({"Brush_ThickLine", "Brush_spray", "Brush_glow", "Brush_stripes", "Brush_hearts",
                "Brush_stars", "Brush_circles", "Brush_slingers", "Size1", "Size2", "Size3",
                "Size4", "Size5", "BrushStylesButton", "LineButton", "RainbowBackground",
                "EraserButton", "FillButton"},
               "frames 5\n") +
       "press FillButton\nframes 10\n" +
       presses({"Gap2", "Gap4", "Gap8", "GapOff", "FillButton"}, "frames 5\n") +
       "press ColorPickerButton\nuntil opens ColorPicker\nframes 10\n"
       "press PickerSquare\npress PickerCancel\nframes 10\n"
       "press ColorPickerButton\nuntil opens ColorPicker\nframes 10\n"
       "press PickerSquare\npress PickerOk\nframes 10\npress CustomColor\n"
       "press StampButton\nuntil the stamp bar's scroll hint is done\n"
       "press General stamps_hearts_1\nframes 5\n" +
       presses({"StampFlipX", "StampFlipY", "StampDelete", "General stamps_flowers_1", "StampDone",
                "UndoButton", "RedoButton"},
               "frames 5\n") +
       "press TextButton\nuntil the font bar's scroll hint is done\n"
       "press Comic Neue\nframes 10\ntype Hello\nframes 5\n" +
       presses({"TextBold", "TextItalic", "TextUnderline", "TextColor", "TextFont"},
               "frames 10\n") +
       "press Quicksand\npress Lobster Two\n"
       "drag 900 74 300 74 12\nframes 30\n"  // the font bar's far end
       "press DejaVu Sans\npress TextKeyboard\nframes 5\npress TextDone\nframes 10\n" +
       kHome;
  return s;
}

std::string shareWalk() {
  // A stamp to share, and for the clear prompt to ask about.
  return "until canvas is ready\nuntil scroll demonstration done\n" + kStampPlaced +
         share("ShareClose") + share("ShareSave", kNotice + "press NotificationOk\nframes 10\n") +
         share("SharePrint", kNotice + "press NotificationOpenFolder\nframes 10\n") +
         share("SharePrintPage", kNotice + "press NotificationOk\nframes 10\n") +
         chooser("ChooseViewer") + chooser("ChooseFolder") + chooser("ChooseMail") +
         chooser("ChooseSave", kNotice + "press NotificationOk\nframes 10\n") +
         chooser("ChooseClose") + share("ShareMail") +
         share("SharePuzzle",
               "until opens PuzzleAskDownload\nframes 10\npress PuzzleNo\n"
               "frames 10\n") +
         asked("ClearButton", "ClearDrawing", "ClearNo") +
         asked("ClearButton", "ClearDrawing", "ClearYes") + kHome;
}

std::string indexWalk() {
  return "until index screen is ready\nuntil the gallery tab is dimmed\n" +
         asked("MysteryQuestionButton", "MysteryQuestion", "MysteryQuestionClose") +
         asked("ExampleYoutubeButton", "ExampleYoutube", "ExampleYoutubeClose") +
         asked("ExampleYoutubeButton", "ExampleYoutube", "ExampleYoutubeWatch") +
         asked("MoreAppsButton", "OtherApps", "OtherAppsClose") +
         asked("MoreAppsButton", "OtherApps", "OtherApp_*") +
         asked("RateButton", "ReviewClean", "ReviewCleanClose") +
         asked("RateButton", "ReviewClean", "ReviewCleanRate") +
         asked("MysteryQuestionButton", "MysteryQuestion", "MysteryQuestionStart",
               "until canvas is ready\n") +
         kHome + "press MysteryPage\nuntil canvas is ready\n" + kHome +
         "press BlankPage\nuntil canvas is ready\n" + kStampPlaced +
         "press index\nuntil the gallery tab is on\n"
         "press selectsaveddrawingpage\nuntil selectsaveddrawingpage screen is ready\n" +
         kHome + kToChooser + kHome +
         "press MandalCreator\nuntil MandalCreator screen is ready\n"
         "press CreatorHome\nuntil index screen is ready\n";
}

std::string chooserWalk() {
  const std::string preview = "drop photo.jpg\nuntil preview is ready\nframes 10\n";
  return "until index screen is ready\n" + kKeptDesign + preview +
         "press PictureDetail\nframes 2\npress PictureCancel\nframes 10\n" + preview +
         "press PictureAccept\nuntil canvas is ready\n" + kHome + kToChooser +
         "press heart1\nuntil canvas is ready\n" + kHome + kToChooser +
         "press createdMandala*\nuntil canvas is ready\n" + kHome + kToChooser +
         "press myPages/*\nuntil canvas is ready\n" + kHome + kToChooser +
         asked("delete:createdMandala*", "DeleteCreatedMandala", "DeleteMandalaNo") +
         asked("delete:createdMandala*", "DeleteCreatedMandala", "DeleteMandalaYes",
               "until RemoveCreatedMandalaFromGallery\nframes 10\n") +
         "press delete:myPages/*\nuntil asks DeleteMyPage\nframes 10\n"
         "press DeleteMyPageNo\nframes 10\n"
         "press delete:myPages/*\nuntil asks DeleteMyPage\nframes 10\n"
         "press DeleteMyPageYes\nframes 10\n" +
         kHome;
}

std::string galleryWalk() {
  return "until index screen is ready\n" + kToChooser +
         "press heart1\nuntil canvas is ready\nuntil scroll demonstration done\n" + kStampPlaced +
         "press index\nuntil the gallery tab is on\n"
         "press selectsaveddrawingpage\nuntil selectsaveddrawingpage screen is ready\n" +
         galleryShare("GalleryShareClose") + galleryShare("GalleryShareMail") +
         galleryShare("GallerySharePuzzle",
                      "until opens PuzzleAskDownload\nframes 10\npress PuzzleDownload\n"
                      "frames 10\n") +
         galleryShare("GalleryPrint", kNotice + "press NotificationOpenFolder\nframes 10\n") +
         galleryShare("GalleryShareAll",
                      "until opens ShareChooser\nframes 10\npress ChooseClose\nframes 10\n") +
         asked("delete:heart1*", "DeleteDrawingFromGallery", "DeleteDrawingNo") +
         "press heart1*\nuntil canvas is ready\n" + kHome +
         "press selectsaveddrawingpage\nuntil selectsaveddrawingpage screen is ready\n" +
         asked("delete:heart1*", "DeleteDrawingFromGallery", "DeleteDrawingYes",
               "until the gallery tab is dimmed\nuntil index screen is ready\n");
}

std::string creatorWalk() {
  return "until index screen is ready\n"
         "press MandalCreator\nuntil MandalCreator screen is ready\n"
         "press Segments-\npress Segments+\npress SegmentsSlider\nframes 2\n"
         "press FreehandButton\ndrag 540 1300 600 1400 8\n"
         "press StraightButton\ndrag 540 1300 600 1400 8\n"
         "press EllipseButton\ndrag 540 1070 620 1150 8\n"
         "press SquareButton\ndrag 540 1070 640 1170 8\n"
         "press TriangleButton\ndrag 540 1070 660 1190 8\n"
         "press SymmetryButton\ndrag 560 1300 700 1500 8\n"
         "press CreatorUndo\nframes 2\npress CreatorRedo\nframes 2\n" +
         asked("CreatorClear", "ClearDrawing", "ClearNo") +
         asked("CreatorClear", "ClearDrawing", "ClearYes") +
         "press EllipseButton\ndrag 540 1070 620 1150 8\n"
         "press CreatorOk\nuntil asks MakeColoringpageOfMandala\nframes 10\n"
         "press MakePageNo\nframes 10\n"
         "press CreatorOk\nuntil asks MakeColoringpageOfMandala\nframes 10\n"
         "press MakePageYes\nuntil canvas is ready\n" +
         kHome +
         "press MandalCreator\nuntil MandalCreator screen is ready\n"
         "press EllipseButton\ndrag 540 1070 620 1150 8\n"
         "press CreatorHome\nuntil asks SaveMandalaGoingHome\nframes 10\n"
         "press SaveMandalaNo\nuntil index screen is ready\n" +
         kKeptDesign;
}

// The drags' points, written for 1080 × 1920, moved to a screen of w × h.
std::string scaledTo(const std::string& script, int w, int h) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    int x1, y1, x2, y2, frames;
    if (std::sscanf(line.c_str(), "drag %d %d %d %d %d", &x1, &y1, &x2, &y2, &frames) == 5)
      line = "drag " + std::to_string(x1 * w / 1080) + " " + std::to_string(y1 * h / 1920) + " " +
             std::to_string(x2 * w / 1080) + " " + std::to_string(y2 * h / 1920) + " " +
             std::to_string(frames);
    out += line + "\n";
  }
  return out;
}

struct Walk {
  const char* name;
  std::string (*script)();
  const char* args;
  bool freshInstall;                // the zoom explanation not yet seen
  std::vector<std::string> logged;  // what the presses did
};

const Walk kWalks[] = {
    {"ColoringTools",
     toolsWalk,
     "--page heart1",
     true,
     {"FillDrawer: gap size 8", "opens ColorPicker", "SaveTotalDrawing... Go!"}},
    {"ColoringShare",
     shareWalk,
     "--page heart1",
     false,
     {"Launch: xdg-open", "opens PuzzleAskDownload", "Intent: android.intent.action.SEND"}},
    {"Index",
     indexWalk,
     "",
     false,
     {"OpenUrl: https://www.youtube.com", "OpenUrl: https://play.google.com"}},
    {"PageChooser",
     chooserWalk,
     "",
     false,
     {"RemoveCreatedMandalaFromGallery", "asks DeleteMyPage"}},
    {"Gallery", galleryWalk, "", false, {"opens ShareFromGallery", "Launch: xdg-open"}},
    {"Creator", creatorWalk, "", false, {"Save Created Mandala 3: createdMandala/"}},
};

void PrintTo(const Walk& walk, std::ostream* os) {
  *os << walk.name;
}

class PressWalk : public AppRunTest,
                  public ::testing::WithParamInterface<std::tuple<Walk, const char*>> {};

TEST_P(PressWalk, ReachesEveryControlByPressAlone) {
  const auto& [walk, size] = GetParam();
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(size, "%dx%d", &w, &h), 2);
  if (walk.freshInstall) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
  }
  // A photo for the picture preview: a lit ball on a dark ground.
  Texture photo(400, 300, TextureFormat::RGBA32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool ball = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 90 * 90;
      photo.setPixel32(x, y,
                       ball ? Color32{250, static_cast<uint8_t>(120 + y / 3), 40, 255}
                            : Color32{static_cast<uint8_t>(20 + x / 8), 30, 90, 255});
    }
  const std::vector<uint8_t> jpeg = encodeJpeg(photo, 90);
  std::ofstream(path("photo.jpg"), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));

  const std::string script = writeScript(scaledTo(walk.script(), w, h));
  // The pictures folder and the desktop's programs stay inside the test's folder.
  const AppResult r = app(
      std::string("--headless --screen ") + size + " " + walk.args + " --script " + quoted(script),
      "HOME=" + quoted(dir.string()));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const std::string& line : walk.logged)
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Screens, PressWalk,
                         ::testing::Combine(::testing::ValuesIn(kWalks),
                                            ::testing::Values("450x800", "1280x800")),
                         [](const auto& p) {
                           std::string size = std::get<1>(p.param);
                           size[size.find('x')] = '_';
                           return std::string(std::get<0>(p.param).name) + "_" + size;
                         });

}  // namespace
}  // namespace cb
