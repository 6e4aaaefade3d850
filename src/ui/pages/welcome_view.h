// C1MeskWelcomeView: page 0 of the wizard, the list of NSF databases to convert: local or
// network files added through the file chooser (NSF files, or DXL exports that the run
// imports) and databases on Domino servers. From here the user previews one local file
// (page 1) or exports the whole list (page 2).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/pages/common_base_view.h"
#include "ui/widgets/source_list.h"

class QPushButton;
class QTableWidget;

namespace ostrel::ui {

// The side buttons, by control id.
enum class SideButton { Add = 100, AddDomino = 500, Remove = 200, RemoveAll = 300 };

class C1MeskWelcomeView : public CMeskCommonBaseView {
  Q_OBJECT

 public:
  C1MeskWelcomeView(CMainFrame& frame, QWidget* parent);

  void OnNextStep() override;
  void OnPreviewStep() override;
  int OnPageActivated() override;
  int OnKey(KeyKind kind, int key) override;
  bool PreTranslateInput(QEvent* event) override;

  void AddFiles();
  // Adds chosen or dropped files: duplicates refused with a message, the list rebuilt newest
  // first, files that are neither NSF files nor DXL exports left out.
  void AddPaths(const std::vector<std::u16string>& chosen);
  void AddDominoFiles();
  void RemoveSelected();
  void RemoveAll();
  // UWM_ADD_SERVER_FILE: the databases of a server, each listed once per server. Returns 1.
  int AddServerFiles(std::u16string_view server, const std::vector<std::u16string>& databases);

  std::vector<SourceRow> Rows() const;
  QTableWidget* FileList() const { return list_; }
  QPushButton* Side(SideButton id) const;

 private:
  void ShowRows(const std::vector<SourceRow>& rows);
  // The row of the list's selection mark (the row last clicked, while selected), or -1.
  int SelectionMark() const;
  // A letter hot key: A, D, E, M, P or R. False for any other key.
  bool RunHotKey(int key);
  void Export();
  void Inform(std::u16string_view text);

  QTableWidget* list_;
  std::array<QPushButton*, 4> side_{};
};

}  // namespace ostrel::ui
