/*
 * Checks the file browser against real folders on disk, from the listing to the choice of a file.
 * The tests fill a TempFolder and start a BrowserRig whose stored preference names the first
 * folder; where input is needed, they queue it for numbered frames and then run frames to play it.
 * Results are read from the paths and closes the rig collects, the focused element, the message
 * and the stored preference. Frame numbers in a script and the counts passed to frames belong
 * together and must be changed together.
 */
#include "frontend/FileBrowser.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MenuButton.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::frontend {
namespace {

namespace fs = std::filesystem;
using platform::ControllerButton;
using platform::KeyCode;
using platform::test::TempFolder;

// The stream is a temporary, so the file is written and closed by the end of the statement.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// A music folder with two subfolders, files in several cases of their extension and other files.
void fillMusicFolder(const fs::path& folder) {
  fs::create_directories(folder / "zeta");
  fs::create_directories(folder / "alpha" / "empty");
  // x.Mp3 and the bare name mp3 test the filter: neither may appear when .mp3 alone is asked for,
  // since the match is by exact case and on the extension.
  for (const char* name : {"b.mp3", "a.mp3", "x.Mp3", "song.wav", "notes.txt", "mp3"}) touch(folder / name);
}

// A browser on its own object in a fresh engine, driven by scripted input.
struct BrowserRig {
  // Declared first and so destroyed last, after the preferences whose database lies in it. The
  // preferences in turn outlive the engine that owns the browser using them.
  TempFolder folder;
  std::unique_ptr<platform::Preferences> preferences;
  platform::Engine engine;
  platform::Input input;
  platform::ScriptedInput script;
  FileBrowser* browser = nullptr;
  std::vector<std::string> chosen;
  int closed = 0;

  explicit BrowserRig(const std::string& stored, std::vector<std::string> extensions = {".mp3", ".wav"}) {
    preferences = std::make_unique<platform::Preferences>(folder / "preferences.db");
    // Has to be stored before the browser is created, because the listing is expected to be there
    // before any frame has run. An empty string leaves the preference unset.
    if (!stored.empty()) preferences->setString(FileBrowser::preferenceKey, stored);
    browser = &engine.scenes().activeScene().createObject("Browser").addComponent<FileBrowser>(
        input, platform::Rect{0, 0, 1280, 720}, *preferences, std::move(extensions));
  }
  // Kept out of the constructor so that a test can have a browser without handlers. Both lambdas
  // capture this, so the rig must stay where it is afterwards.
  void subscribe() {
    browser->subscribeFileChosen([this](const std::string& path) { chosen.push_back(path); });
    browser->onClose = [this] { ++closed; };
  }
  // The script is polled before the engine runs, so input queued for a frame reaches the
  // components in that same frame.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      script.pollFrame(input);
      engine.runFrame(1.0 / 60);
    }
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (MenuButton* row : browser->rows()) out.push_back(row->label().text);
    return out;
  }
  // Gives an empty string both when nothing is focused and when the focus is on something other
  // than a MenuButton.
  std::string selected() const {
    auto* button = dynamic_cast<MenuButton*>(browser->canvas().selected());
    return button != nullptr ? button->label().text : "";
  }
};

TEST(FileBrowser, ListsFoldersThenMatchingFilesSortedByNameAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> extensions;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"exact extensions only", {".mp3", ".wav"}, {"[alpha]", "[zeta]", "a.mp3", "b.mp3", "song.wav"}},
      {"another case when listed", {".mp3", ".Mp3"}, {"[alpha]", "[zeta]", "a.mp3", "b.mp3", "x.Mp3"}},
      {"no extensions: folders only", {}, {"[alpha]", "[zeta]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder music;
    fillMusicFolder(music.path());
    BrowserRig rig(music.path().string(), c.extensions);
    EXPECT_EQ(rig.browser->currentDirectory(), music.path());
    EXPECT_EQ(rig.labels(), c.rows);  // before any frame has run
    EXPECT_EQ(rig.selected(), c.rows.front());
    EXPECT_EQ(rig.browser->message(), "");
  }
}

TEST(FileBrowser, MovesThroughTheTreeAndFallsBackFromAGoneFolder) {
  TempFolder music;
  fillMusicFolder(music.path());
  {
    BrowserRig rig(music.path().string());
    rig.browser->openFolder(music.path() / "alpha");
    EXPECT_EQ(rig.labels(), std::vector<std::string>{"[empty]"});
    rig.browser->openFolder(music.path() / "alpha" / "empty");
    EXPECT_TRUE(rig.labels().empty());
    EXPECT_EQ(rig.selected(), "Up");  // an empty folder focuses Up
    // Two steps from alpha/empty: the first leads to alpha, the second to the music folder.
    rig.browser->goUp();
    rig.browser->goUp();
    EXPECT_EQ(rig.browser->currentDirectory(), music.path());
  }
  {
    BrowserRig rig("/");
    rig.browser->goUp();
    EXPECT_EQ(rig.browser->currentDirectory(), fs::path("/"));  // the root is its own parent
  }
  {
    // The stored folder does not exist. The test asks only that the browser open some other real
    // directory, not which one.
    BrowserRig rig((music.path() / "gone").string());
    EXPECT_NE(rig.browser->currentDirectory(), music.path() / "gone");
    EXPECT_TRUE(fs::is_directory(rig.browser->currentDirectory()));
  }
}

TEST(FileBrowser, KeysPadAndPointerReachTheRowsAndAChosenFileIsReportedAndRemembered) {
  struct Case {
    const char* what;
    std::function<void(BrowserRig&)> script;
  };
  // Rows: [alpha], [zeta], a.mp3, b.mp3, song.wav. Each script opens zeta, comes back up,
  // then chooses b.mp3.
  const Case cases[] = {
      {"keys",
       [](BrowserRig& r) {
         r.script.tapKey(1, KeyCode::DownArrow);
         r.script.tapKey(3, KeyCode::Return);  // into zeta: empty, Up focused
         r.script.tapKey(6, KeyCode::Return);  // Up
         // Back in the music folder the focus is on [alpha] again, so three steps pass [zeta] and
         // a.mp3 and end on b.mp3. The free frame between taps makes each one a new press.
         for (int f : {9, 11, 13}) r.script.tapKey(f, KeyCode::DownArrow);
         r.script.tapKey(15, KeyCode::Return);
       }},
      {"pad",
       [](BrowserRig& r) {
         // Keeps to the same frame numbers as the keys, because both scripts are checked by the
         // same frame counts below.
         r.script.tapButton(1, ControllerButton::DPadDown);
         r.script.tapButton(3, ControllerButton::South);
         r.script.tapButton(6, ControllerButton::South);
         for (int f : {9, 11, 13}) r.script.tapButton(f, ControllerButton::DPadDown);
         r.script.tapButton(15, ControllerButton::South);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder music;
    fillMusicFolder(music.path());
    BrowserRig rig(music.path().string());
    rig.subscribe();
    c.script(rig);
    // The runs stop at fixed points of the script: after 5 frames zeta is open, after 15 the focus
    // is on b.mp3 with nothing chosen, and after 17 the last press has taken effect.
    rig.frames(5);
    EXPECT_EQ(rig.browser->currentDirectory(), music.path() / "zeta");
    EXPECT_EQ(rig.selected(), "Up");
    rig.frames(10);
    EXPECT_EQ(rig.browser->currentDirectory(), music.path());
    EXPECT_EQ(rig.selected(), "b.mp3");
    EXPECT_TRUE(rig.chosen.empty());
    rig.frames(2);
    EXPECT_EQ(rig.chosen, std::vector<std::string>{(music.path() / "b.mp3").string()});
    // The preference keeps the folder of the chosen file, not the file, so that the next browser
    // can open there.
    EXPECT_EQ(rig.preferences->getString(FileBrowser::preferenceKey), music.path().string());
  }
}

TEST(FileBrowser, PointerClicksARowAndEscapeOrEastCloses) {
  TempFolder music;
  fillMusicFolder(music.path());
  BrowserRig rig(music.path().string());
  rig.subscribe();
  // Row 2 is a.mp3, after [alpha] and [zeta]; the points used below lie 5 inside its top left
  // corner.
  const platform::Rect a = rig.browser->rows()[2]->screenRect();
  rig.script.movePointer(1, {a.x + 5, a.y + 5});
  rig.script.click(3, {a.x + 5, a.y + 5});
  rig.script.tapKey(7, KeyCode::Escape);
  rig.script.tapButton(9, ControllerButton::East);
  // Six frames cover the click but stop short of the Escape at 7. The next five take in both the
  // Escape and the East button at 9. The first close does not stop the browser from taking input,
  // so two are counted.
  rig.frames(6);
  EXPECT_EQ(rig.chosen, std::vector<std::string>{(music.path() / "a.mp3").string()});
  EXPECT_EQ(rig.closed, 0);
  rig.frames(5);
  EXPECT_EQ(rig.closed, 2);
}

TEST(FileBrowser, AFocusedRowBelowTheViewIsScrolledIntoIt) {
  TempFolder music;
  // Starting at 10 gives every name two digits, so sorting by name is also sorting by number.
  for (int i = 10; i < 40; ++i) touch(music / ("track" + std::to_string(i) + ".mp3"));
  BrowserRig rig(music.path().string());
  // 25 presses on the odd frames 1 to 49 lead from track10 to track35, and the 52 frames run below
  // cover them.
  for (int i = 0; i < 25; ++i) rig.script.tapKey(1 + 2 * i, KeyCode::DownArrow);
  rig.frames(52);
  EXPECT_EQ(rig.selected(), "track35.mp3");
  const platform::Rect row = rig.browser->canvas().selected()->screenRect();
  // The view is reached as the second parent above a row, so a change in how rows are nested must
  // be followed here.
  const platform::Rect view = rig.browser->rows().front()->parent()->parent()->screenRect();
  EXPECT_GE(row.y, view.y);
  EXPECT_LE(row.y + row.h, view.y + view.h);
}

TEST(FileBrowser, WithoutHandlersTheReceiverIsSentTheChosenPath) {
  TempFolder music;
  fillMusicFolder(music.path());
  BrowserRig rig(music.path().string());
  struct Listener : platform::Component {};
  platform::Object& receiver = rig.engine.scenes().activeScene().createObject("Receiver");
  auto& listener = receiver.addComponent<Listener>();
  std::string received;
  // any_cast throws unless the message holds exactly a std::string, so sending a path object
  // instead would fail the test.
  listener.onMessage("OnFileSelected",
                     [&received](const std::any& path) { received = std::any_cast<std::string>(path); });
  rig.browser->receiver = &receiver;
  // A handler that has come and gone must leave the browser as if it had never had one, so the
  // receiver is still sent the message.
  const std::size_t id = rig.browser->subscribeFileChosen([](const std::string&) {});
  rig.browser->unsubscribeFileChosen(id);
  rig.browser->chooseFile(music.path() / "song.wav");
  EXPECT_EQ(received, (music.path() / "song.wav").string());
}

TEST(FileBrowser, AnUnreadableFolderSaysSoAndFocusesUp) {
  // Permission bits do not stop root from reading a folder, so the body needs an unprivileged
  // process for the lock to have an effect.
  DOJO_EXPECT_UNPRIVILEGED([] {
    TempFolder own;
    const fs::path locked = own / "locked";
    fs::create_directories(locked);
    touch(locked / "a.mp3");
    fs::permissions(locked, fs::perms::none);
    BrowserRig rig(locked.string());
    EXPECT_EQ(rig.browser->currentDirectory(), locked);
    EXPECT_TRUE(rig.labels().empty());
    EXPECT_NE(rig.browser->message().find("Cannot read this folder"), std::string::npos)
        << rig.browser->message();
    EXPECT_EQ(rig.selected(), "Up");
    rig.browser->goUp();
    EXPECT_EQ(rig.browser->currentDirectory(), own.path());
    // Gives the rights back before own goes out of scope, since the contents of a locked folder
    // cannot be listed or removed.
    fs::permissions(locked, fs::perms::owner_all);
  });
}

// The folder button shows only for an owner that takes folders, and hands it the folder shown,
// after a click or the pad's way to it (right of Up).
TEST(FileBrowser, TheFolderButtonHandsTheShownFolderToAnOwnerThatTakesOne) {
  struct Case {
    const char* how;
    std::function<void(BrowserRig&)> use;
  };
  const std::vector<Case> cases = {
      {"mouse",
       [](BrowserRig& rig) {
         const platform::Rect r = rig.browser->folderButton().screenRect();
         // Frames have already run when this is called, so the click is set relative to the
         // script's present frame.
         rig.script.click(rig.script.frame() + 1, {r.x + r.w / 2, r.y + r.h / 2});
       }},
      {"pad",
       [](BrowserRig& rig) {
         // Puts the focus on Up directly, so that the test covers just the step to its right and
         // the press.
         rig.browser->canvas().setSelected(&rig.browser->upButton());
         rig.script.tapButton(rig.script.frame() + 1, ControllerButton::DPadRight);
         rig.script.tapButton(rig.script.frame() + 3, ControllerButton::South);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempFolder music;
    fillMusicFolder(music.path());
    BrowserRig rig((music / "zeta").string());
    rig.frames(1);
    EXPECT_FALSE(rig.browser->folderButton().visible);
    std::vector<fs::path> taken;
    rig.browser->onFolderChosen = [&taken](const fs::path& folder) { taken.push_back(folder); };
    // The handler is a plain member, so the browser gets a frame in which to notice it before the
    // button is expected to show.
    rig.frames(1);
    EXPECT_TRUE(rig.browser->folderButton().visible);
    c.use(rig);
    rig.frames(6);
    // A click or press must report once; the frames after it would let a repeated report show up
    // as a second entry.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], music / "zeta");
  }
}

}  // namespace
}  // namespace dojo::frontend
