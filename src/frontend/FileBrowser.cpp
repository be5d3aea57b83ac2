/*
 * Shows one directory's folders and matching files as button rows, and lets the player walk the
 * tree or pick a file. awake settles the starting directory, build makes the fixed widgets, and
 * refresh lists directory_ anew and replaces the rows whenever it may have changed. Clicks on the
 * buttons and rows store an action in pending_, which update runs once the canvas has finished
 * with its elements. The widget pointers are null until build has run, so goUp, openFolder and
 * rows need awake first.
 */
#include "frontend/FileBrowser.h"

#include <algorithm>
#include <any>

#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/ReasonText.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Messages.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

namespace fs = std::filesystem;
using platform::FileSystem;
using platform::Rect;

namespace {

constexpr float panelMargin = 60;
constexpr float rowHeight = 44;
constexpr float rowSpacing = 6;
constexpr float labelSize = 20;

// Compares the names as plain strings, so case and digits count by character: "Zoo" comes before
// "apple" and "10.mp3" before "2.mp3".
void sortByName(std::vector<fs::path>& paths) {
  std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
}

}  // namespace

FileBrowser::FileBrowser(const platform::Input& input, Rect screen, platform::Preferences& preferences,
                         std::vector<std::string> extensions, MenuTheme theme)
    : UiCanvasComponent(input, screen),
      preferences_(preferences),
      extensions_(std::move(extensions)),
      theme_(theme) {}

std::size_t FileBrowser::subscribeFileChosen(FileChosen handler) {
  handlers_.push_back({nextHandler_, std::move(handler)});
  return nextHandler_++;
}

// Ids count up from 1 and are not handed out again after a removal, so a stale id matches nothing
// and leaves later handlers alone.
void FileBrowser::unsubscribeFileChosen(std::size_t id) {
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void FileBrowser::awake() {
  const std::string stored = preferences_.getString(preferenceKey);
  directory_ = stored;
  if (stored.empty() || !FileSystem::isDirectory(directory_)) {
    // A folder that was moved or removed since the last pick: start somewhere that exists.
    if (!stored.empty()) platform::log::warning("File browser: stored folder \"" + stored + "\" is gone");
    // An empty preference lands here without the warning. If the home folder is no use either, the
    // root of the working directory serves.
    directory_ = FileSystem::homeFolder();
    if (directory_.empty() || !FileSystem::isDirectory(directory_))
      directory_ = FileSystem::root(fs::current_path());
  }
  // refresh writes into the heading, the message line and the scroll view, so they have to exist
  // first.
  build();
  refresh();
}

void FileBrowser::build() {
  platform::UiElement& root = canvas().root();
  const Rect r = root.rect;
  // Inset by 30 on each side, half the margin of the contents: in a root 1280 wide the plate runs
  // from 30 to 1250 and the contents from 60 to 1220.
  auto& plate =
      root.add<platform::Image>(Rect{panelMargin / 2, panelMargin / 2, r.w - panelMargin, r.h - panelMargin});
  plate.color = theme_.backgroundBottom;
  plate.color.a = 235;

  const float x = panelMargin;
  const float width = r.w - 2 * panelMargin;
  auto& heading = root.add<platform::Text>(Rect{x, panelMargin, width, 30});
  heading.size = 22;
  heading.color = theme_.text;
  heading_ = &heading;

  auto& messageText = root.add<platform::Text>(Rect{x, panelMargin + 34, width, 26});
  messageText.size = 18;
  messageText.color = theme_.accent;
  messageText_ = &messageText;

  const float buttonsY = panelMargin + 64;
  // The three buttons start with no width and the same x; placeButtons sets both.
  up_ = &root.add<MenuButton>(Rect{x, buttonsY, 0, rowHeight}, theme_,
                              LocalizationManager::getText("browser_up"), labelSize);
  up_->onClick = [this] { pending_ = [this] { goUp(); }; };
  folder_ = &root.add<MenuButton>(Rect{x, buttonsY, 0, rowHeight}, theme_,
                                  LocalizationManager::getText("browser_import_folder"), labelSize);
  folder_->onClick = [this] {
    pending_ = [this] {
      // directory_ is read when the action runs, so the owner gets the folder shown at that
      // moment, not the one from build.
      if (onFolderChosen) onFolderChosen(directory_);
    };
  };
  close_ = &root.add<MenuButton>(Rect{x, buttonsY, 0, rowHeight}, theme_,
                                 LocalizationManager::getText("browser_close"), labelSize);
  close_->onClick = [this] {
    pending_ = [this] {
      if (onClose) onClose();
    };
  };
  placeButtons();

  // With the constants above the list starts at 60 + 64 + 44 + 12 = 180 and ends one margin above
  // the bottom, so it is 480 high in a root of 720.
  const float listY = buttonsY + rowHeight + 2 * rowSpacing;
  scroll_ = &root.add<platform::ScrollView>(Rect{x, listY, width, r.h - panelMargin - listY});
  scroll_->horizontal = false;
  canvas().defaultSelected = up_;
}

void FileBrowser::refresh() {
  folders_.clear();
  files_.clear();
  message_.clear();
  auto folders = FileSystem::listFolders(directory_);
  auto files = FileSystem::listFiles(directory_);
  if (!folders || !files) {
    // An unreadable folder is shown empty with the reason; Up still leads out of it.
    message_ = LocalizationManager::formatText(
        "browser_unreadable", {{"reason", reasonText(!folders ? folders.reason() : files.reason())}});
    platform::log::warning("File browser: " + (!folders ? folders.error() : files.error()));
  }
  // The two listings fail separately: when one cannot be read, the other is still shown beneath
  // the message.
  if (folders) folders_ = std::move(*folders);
  if (files) {
    for (fs::path& file : *files) {
      const std::string extension = file.extension().string();
      if (std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end())
        files_.push_back(std::move(file));
    }
  }
  sortByName(folders_);
  sortByName(files_);

  heading_->text = directory_.string();
  messageText_->text = message_;
  // The hint goes to the text element alone; message_ stays empty because an empty folder is no
  // failure. A folder holding just files of other extensions counts as empty too.
  if (message_.empty() && folders_.empty() && files_.empty())
    messageText_->text = LocalizationManager::getText("browser_empty");

  platform::UiElement& content = scroll_->content();
  // The canvas tells its selection when it loses it: move it off the rows before they go.
  canvas().setSelected(up_);
  content.clearChildren();
  const float width = scroll_->rect.w;
  float y = 0;
  auto addRow = [&](const std::string& label, std::function<void()> action) {
    auto& row = content.add<MenuButton>(Rect{0, y, width, rowHeight}, theme_, label, labelSize);
    // The click copies the action into pending_, so it survives the row's removal when refresh
    // clears the content.
    row.onClick = [this, action = std::move(action)] { pending_ = action; };
    y += rowHeight + rowSpacing;
  };
  // Each action owns a copy of its path, since refresh clears folders_ and files_ while openFolder
  // is still working for that action.
  for (const fs::path& folder : folders_)
    addRow("[" + folder.filename().string() + "]", [this, folder] { openFolder(folder); });
  for (const fs::path& file : files_) addRow(file.filename().string(), [this, file] { chooseFile(file); });
  // Each row adds 50, so 12 rows make 600; a shorter list is stretched to the height of the view.
  // Setting y to 0 also scrolls a new listing back to its top.
  content.rect = {0, 0, width, std::max(y, scroll_->rect.h)};

  const std::vector<MenuButton*> all = rows();
  canvas().setSelected(all.empty() ? up_ : all.front());
}

std::vector<MenuButton*> FileBrowser::rows() const {
  std::vector<MenuButton*> found;
  for (const auto& child : scroll_->content().children())
    if (auto* row = dynamic_cast<MenuButton*>(child.get())) found.push_back(row);
  return found;
}

void FileBrowser::goUp() {
  // The root is its own parent: Up there keeps the listing where it is.
  if (!FileSystem::isRoot(directory_)) directory_ = FileSystem::parent(directory_);
  refresh();
}

void FileBrowser::openFolder(const fs::path& folder) {
  directory_ = folder;
  refresh();
}

void FileBrowser::chooseFile(const fs::path& file) {
  const std::string path = file.string();
  if (!handlers_.empty()) {
    // A handler may unsubscribe itself: call a copy.
    const std::vector<Handler> handlers = handlers_;
    // Because the copy is walked, handlers added or removed during this loop count from the next
    // pick on.
    for (const Handler& handler : handlers) handler.call(path);
  } else if (receiver != nullptr) {
    platform::sendMessage(*receiver, "OnFileSelected", std::any(path));
  }
  // Saved on a pick, not in openFolder or goUp, so merely browsing leaves the remembered folder as
  // it was.
  preferences_.setString(preferenceKey, directory_.string());
}

// Shifts the content just far enough to bring the selected row fully into view. In a view 480
// high, the twelfth row lies at 550 to 594, so content y becomes 480 - 550 - 44 = -114; selecting
// the first row then gives a top of -114 and y returns to 0. A selection outside the list, such as
// Up, moves nothing.
void FileBrowser::keepSelectionVisible() {
  const auto* selected = canvas().selected();
  if (selected == nullptr || selected->parent() != &scroll_->content()) return;
  platform::UiElement& content = scroll_->content();
  const float top = selected->rect.y + content.rect.y;
  const float bottom = top + selected->rect.h;
  if (top < 0) {
    content.rect.y = -selected->rect.y;
    scroll_->stopMovement();
  } else if (bottom > scroll_->rect.h) {
    content.rect.y = scroll_->rect.h - selected->rect.y - selected->rect.h;
    scroll_->stopMovement();
  }
}

void FileBrowser::placeButtons() {
  // Up and Close share the row, or make room for the folder button between them.
  const bool folder = static_cast<bool>(onFolderChosen);
  const float width = canvas().root().rect.w - 2 * panelMargin;
  const int count = folder ? 3 : 2;
  // For a width of 1160, two buttons get (1160 - 6) / 2 = 577 each and three get (1160 - 12) / 3,
  // about 382.7.
  const float w = (width - rowSpacing * static_cast<float>(count - 1)) / static_cast<float>(count);
  up_->rect.w = w;
  folder_->rect.x = up_->rect.x + w + rowSpacing;
  folder_->rect.w = w;
  folder_->visible = folder;
  // With two buttons the hidden folder button has the same x and width as Close, so it must not
  // take input there.
  folder_->interactable = folder;
  close_->rect.x = up_->rect.x + (w + rowSpacing) * static_cast<float>(count - 1);
  close_->rect.w = w;
}

void FileBrowser::update() {
  // onFolderChosen is a public field the owner may set or clear at any time; the button's
  // visibility records which layout was last made.
  if (folder_->visible != static_cast<bool>(onFolderChosen)) placeButtons();
  UiCanvasComponent::update();
  if (pending_) {
    auto action = std::move(pending_);
    // Cleared before the call, so an action that stores a new one does not have it wiped
    // afterwards.
    pending_ = nullptr;
    action();
  }
  if (canvas().selected() == nullptr) canvas().setSelected(up_);
  keepSelectionVisible();
  const bool back =
      input().keyDown(platform::KeyCode::Escape) || input().buttonDown(platform::ControllerButton::East);
  if (back && onClose) onClose();
}

}  // namespace dojo::frontend
