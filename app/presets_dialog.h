// SPDX-License-Identifier: GPL-3.0-or-later
// "Vorlagen verwalten": the presets by name, to rename or delete. The
// dialog reads and changes the files through the window's preset store,
// never on the window's thread, and asks through the window's prompts.
#pragma once

#include <QDialog>

#include <vector>

#include "engine/prompts.h"
#include "text/text.h"

class QListWidget;
class QPushButton;

namespace tovrin {

class PresetStore;

class PresetsDialog : public QDialog {
  Q_OBJECT
 public:
  PresetsDialog(PresetStore& store, Prompts& prompts, QWidget* parent = nullptr);
  // The presets as listed last.
  const std::vector<Text>& names() const { return names_; }

 signals:
  // A preset was renamed or deleted.
  void presetsChanged();

 private:
  void reload();
  void showNames(std::vector<Text> names);
  void onRenameClicked();
  void onDeleteClicked();
  void updateButtons();
  // The name of the marked preset; false when none is marked.
  bool marked(Text& name) const;

  PresetStore& store_;
  Prompts& prompts_;
  std::vector<Text> names_;
  QListWidget* presetList;
  QPushButton* renameButton;
  QPushButton* deleteButton;
  QPushButton* closeButton;
};

}  // namespace tovrin
