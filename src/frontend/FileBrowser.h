// A panel for picking a music file: the folders and matching files of one directory as rows
// (sorted by name), an Up row, a row taking the whole folder where the owner wants one, and a
// line for trouble, reached by pointer, keys or pad. The
// directory is remembered in the preferences as "currentDirectory". Main thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/MenuTheme.h"
#include "frontend/UiCanvasComponent.h"

namespace dojo::platform {
class Object;
class Preferences;
class ScrollView;
class Text;
}  // namespace dojo::platform

namespace dojo::frontend {

class MenuButton;

class FileBrowser : public UiCanvasComponent {
 public:
  using FileChosen = std::function<void(const std::string& path)>;
  static constexpr const char* preferenceKey = "currentDirectory";

  // `extensions` carry their dot and are compared exactly (".mp3" does not list "a.Mp3").
  FileBrowser(const platform::Input& input, platform::Rect screen, platform::Preferences& preferences,
              std::vector<std::string> extensions, MenuTheme theme = {});

  // Handlers of a chosen file's full path; when there are none, the receiver (if any) is sent
  // "OnFileSelected" with the path as a std::string.
  std::size_t subscribeFileChosen(FileChosen handler);
  void unsubscribeFileChosen(std::size_t id);
  platform::Object* receiver = nullptr;
  // Escape, the pad's east button or the Close row.
  std::function<void()> onClose;
  // When set, a button between Up and Close hands it the folder shown (to take all its music).
  std::function<void(const std::filesystem::path&)> onFolderChosen;

  const std::filesystem::path& currentDirectory() const { return directory_; }
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  const std::vector<std::filesystem::path>& files() const { return files_; }
  // Why the listing is short or missing; empty when all went well.
  const std::string& message() const { return message_; }

  void goUp();
  void openFolder(const std::filesystem::path& folder);
  void chooseFile(const std::filesystem::path& file);

  MenuButton& upButton() { return *up_; }
  MenuButton& folderButton() { return *folder_; }
  // The rows in order: folders, then files.
  std::vector<MenuButton*> rows() const;

 protected:
  void awake() override;
  void update() override;

 private:
  struct Handler {
    std::size_t id;
    FileChosen call;
  };
  void build();
  void refresh();
  void keepSelectionVisible();
  void placeButtons();

  platform::Preferences& preferences_;
  std::vector<std::string> extensions_;
  MenuTheme theme_;
  std::filesystem::path directory_;
  std::vector<std::filesystem::path> folders_, files_;
  std::string message_;
  std::vector<Handler> handlers_;
  std::size_t nextHandler_ = 1;
  // A row's action runs after the canvas update: it rebuilds the rows, its own button included.
  std::function<void()> pending_;

  MenuButton* up_ = nullptr;
  MenuButton* folder_ = nullptr;
  MenuButton* close_ = nullptr;
  platform::Text* heading_ = nullptr;
  platform::Text* messageText_ = nullptr;
  platform::ScrollView* scroll_ = nullptr;
};

}  // namespace dojo::frontend
