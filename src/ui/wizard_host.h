// COstrelEmlConverterGuiView: the wizard host, the main window's one view. It holds the three
// pages (0 source list, 1 preview, 2 saving) in a container that shows one page at a time and
// no tab headers, and it receives the private messages of the frame, delivered as direct calls
// in the order SendMessage would deliver them.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "ui/key_kind.h"

class QStackedWidget;

namespace ostrel::ui {

class CMainFrame;
class CMeskCommonBaseView;
class C1MeskWelcomeView;
class C2MeskFolderTreeView;
class C3MeskSaveNsfToPst;

class COstrelEmlConverterGuiView : public QWidget {
  Q_OBJECT

 public:
  COstrelEmlConverterGuiView(CMainFrame& frame, QWidget* parent);

  static constexpr int kPageCount = 3;
  CMeskCommonBaseView* Page(int index) const;
  C1MeskWelcomeView* WelcomePage() const;
  C2MeskFolderTreeView* FolderPage() const;
  C3MeskSaveNsfToPst* SavePage() const;
  // The page shown by the last page change (the frame's active view).
  CMeskCommonBaseView* CurrentPage() const { return current_; }
  int CurrentIndex() const;
  // The page that holds widget (the page itself or one of its controls), or null.
  CMeskCommonBaseView* PageContaining(const QWidget* widget) const;

  // UWM_SHOW_PAGE: shows the page (index clamped to the pages) and activates it. Returns 1.
  int OnShowPage(int index);
  // UWM_ADD_FILES, UWM_ADD_DOMINO_FILES, UWM_ADD_SERVER_FILE: for page 0 while it is active.
  void OnAddFiles();
  void OnAddDominoFiles();
  int OnAddServerFile(std::u16string_view server, const std::vector<std::u16string>& databases);
  // UWM_EXPORT: page 0 while it is active, else page 1 while it is active and visible.
  void OnExport();
  // UWM_KEY: to the page whose number matches the frame's current step number.
  int OnKey(KeyKind kind, int key);
  // UWM_STOP_REQUEST: Stop of the page now shown.
  void OnStopRequest();

 private:
  CMainFrame& frame_;
  QStackedWidget* container_;
  std::array<CMeskCommonBaseView*, kPageCount> pages_{};
  CMeskCommonBaseView* current_ = nullptr;
};

}  // namespace ostrel::ui
