// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/presets_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controls.h"
#include "app/preset_store.h"
#include "app/qt_text.h"

namespace tovrin {

// Lists the presets and lets the user rename or delete the marked one. The store does the file
// work in the background, so the dialog starts with an empty list that reload() fills when the
// answer arrives. After a successful change it emits presetsChanged() and reloads; names_ runs
// parallel to the rows and ties a row to its real name.
PresetsDialog::PresetsDialog(PresetStore& store, Prompts& prompts, QWidget* parent)
    : QDialog(parent), store_(store), prompts_(prompts) {
  setWindowTitle(tr("Vorlagen verwalten"));
  auto* column = new QVBoxLayout(this);
  presetList = new QListWidget(this);
  SetBackground(presetList, kCream);
  presetList->setAccessibleName(tr("Vorlagen"));
  column->addWidget(presetList, 1);
  auto* buttons = new QHBoxLayout();
  renameButton = new QPushButton(tr("&Umbenennen…"), this);
  deleteButton = new QPushButton(tr("&Löschen"), this);
  closeButton = new QPushButton(tr("&Schließen"), this);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press the
  // focused one. With this off, Enter goes to the default button, which closes the dialog.
  for (QPushButton* button : {renameButton, deleteButton}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  column->addLayout(buttons);
  closeButton->setDefault(true);
  const std::pair<QObject*, const char*> names[] = {
      {presetList, "presetList"}, {renameButton, "renamePresetButton"},
      {deleteButton, "deletePresetButton"}, {closeButton, "closePresetsButton"}};
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

  connect(renameButton, &QPushButton::clicked, this, &PresetsDialog::onRenameClicked);
  connect(deleteButton, &QPushButton::clicked, this, &PresetsDialog::onDeleteClicked);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(presetList, &QListWidget::currentRowChanged, this, &PresetsDialog::updateButtons);
  resize(360, 280);
  updateButtons();
  reload();
}

void PresetsDialog::reload() {
  // The dialog may be closed before the list comes back.
  QPointer<PresetsDialog> self(this);
  store_.list([self](std::vector<Text> names) {
    if (self) self->showNames(std::move(names));
  });
}

void PresetsDialog::showNames(std::vector<Text> names) {
  Text before;
  // Must come before names_ is replaced, because marked() uses the current row as an index into
  // the old names.
  const bool hadMarked = marked(before);
  names_ = std::move(names);
  presetList->clear();
  // The first row is marked unless the earlier name is still listed. With B marked in A, B, C, a
  // new list A, C marks A; an empty list marks nothing.
  int current = names_.empty() ? -1 : 0;
  for (size_t i = 0; i < names_.size(); ++i) {
    presetList->addItem(ShownQ(names_[i]));
    if (hadMarked && names_[i] == before) current = static_cast<int>(i);
  }
  presetList->setCurrentRow(current);
  updateButtons();
}

bool PresetsDialog::marked(Text& name) const {
  const int row = presetList->currentRow();
  // The name is left untouched when no row is marked or the row has no entry in names_.
  if (row < 0 || row >= static_cast<int>(names_.size())) return false;
  name = names_[static_cast<size_t>(row)];
  return true;
}

void PresetsDialog::onRenameClicked() {
  Text from;
  if (!marked(from)) return;
  const std::optional<Text> to = prompts_.AskName(FromQ(tr("Neuer Name der Vorlage:")), from);
  if (!to || *to == from) return;
  QPointer<PresetsDialog> self(this);
  // The callback runs only on success. After a failure the list stays as it is, and the store
  // reports the message through failed.
  store_.rename(from, *to, [self] {
    if (!self) return;
    emit self->presetsChanged();
    self->reload();
  });
}

void PresetsDialog::onDeleteClicked() {
  Text name;
  if (!marked(name)) return;
  if (!prompts_.Confirm(FromQ(tr("Die Vorlage „%1“ löschen?").arg(ShownQ(name))))) return;
  // The answer may arrive after the dialog is gone; the QPointer is null by then and the callback
  // does nothing.
  QPointer<PresetsDialog> self(this);
  store_.remove(name, [self] {
    if (!self) return;
    emit self->presetsChanged();
    self->reload();
  });
}

void PresetsDialog::updateButtons() {
  // The current row is -1 when nothing is marked, as before the first list arrives.
  const bool any = presetList->currentRow() >= 0;
  renameButton->setEnabled(any);
  deleteButton->setEnabled(any);
}

}  // namespace tovrin
