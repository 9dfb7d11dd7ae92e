// SPDX-License-Identifier: GPL-3.0-or-later
// The rule chain and the presets as the window offers them: the panel
// "Regelkette" under the buttons with "Optionen > Regelkette", and the menu
// "Vorlagen" (load, save as, manage). The preset files are read and written
// on the preset store's thread; what comes back is shown here.
#include <QMenuBar>

#include <algorithm>

#include "app/chain_panel.h"
#include "app/main_window.h"
#include "app/preset_store.h"
#include "app/presets_dialog.h"
#include "app/qt_text.h"
#include "engine/presets.h"

namespace tovrin {

void MainWindow::buildChain() {
  chainPanel = new ChainPanel(commandPanel);
  commandPanel->layout()->addWidget(chainPanel);
  chainPanel->hide();
  // After the buttons above it, before the folder tree below it.
  chainPanel->placeInTabOrder(closeButton, folderTree);

  optionsMenu->addSeparator();
  chainAction = optionsMenu->addAction(tr("&Regelkette"));
  chainAction->setStatusTip(tr("Mehrere Regeln als Schritte einer Kette in einem Lauf umbenennen"));
  chainAction->setCheckable(true);

  presetsMenu = new QMenu(tr("&Vorlagen"), this);
  menuBar()->insertMenu(helpMenu->menuAction(), presetsMenu);
  presetsMenu->addSeparator();
  savePresetAction = presetsMenu->addAction(tr("Als Vorlage &speichern…"));
  savePresetAction->setStatusTip(
      tr("Die Regelkette oder die Seite vorn mit ihren Einstellungen unter einem Namen speichern"));
  managePresetsAction = presetsMenu->addAction(tr("Vorlagen &verwalten…"));
  managePresetsAction->setStatusTip(tr("Vorlagen umbenennen oder löschen"));
  presetStore_ = new PresetStore(this);
  presetStore_->failed = [this](const Text& message) { prompts_.ShowError(message); };
  showPresetNames({});

#define NAMED(member) std::pair<QObject*, const char*>(member, #member)
  const std::pair<QObject*, const char*> names[] = {
      NAMED(chainPanel), NAMED(chainAction), NAMED(presetsMenu), NAMED(savePresetAction),
      NAMED(managePresetsAction),
  };
#undef NAMED
  for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

void MainWindow::connectChain() {
  connect(chainAction, &QAction::toggled, this, &MainWindow::onChainToggled);
  connect(chainPanel, &ChainPanel::appendAsked, this, &MainWindow::onAppendStepAsked);
  connect(chainPanel, &ChainPanel::replaceAsked, this, &MainWindow::onReplaceStepAsked);
  connect(chainPanel, &ChainPanel::stepOpened, this, &MainWindow::onStepOpened);
  connect(chainPanel, &ChainPanel::changed, this, [this] {
    updateUndoButton();
    schedulePreview();
  });
  // The presets are listed when the menu opens, not at start: the window
  // starts the same whatever presets there are.
  connect(presetsMenu, &QMenu::aboutToShow, this, &MainWindow::refreshPresetNames);
  connect(savePresetAction, &QAction::triggered, this, &MainWindow::onSavePresetClicked);
  connect(managePresetsAction, &QAction::triggered, this, &MainWindow::onManagePresetsClicked);
}

// ---------------------------------------------------------------- the chain

bool MainWindow::chainActive() const { return chainAction->isChecked() && !chainPanel->steps().empty(); }

void MainWindow::onChainToggled() {
  chainPanel->setVisible(chainAction->isChecked());
  updateUndoButton();
  schedulePreview();
}

void MainWindow::updateUndoButton() { undoButton->setEnabled(pageUndoEnabled_ || chainActive()); }

void MainWindow::onAppendStepAsked() { chainPanel->appendStep(currentPage()->pageOptions()); }

void MainWindow::onReplaceStepAsked() { chainPanel->replaceEditedStep(currentPage()->pageOptions()); }

void MainWindow::onStepOpened(int index) {
  const PageOptions step = chainPanel->steps().at(static_cast<size_t>(index));
  RulePage* page = this->page(PageOf(step));
  // As the user's click on its tab, then with the step's settings.
  pageTabs->setCurrentWidget(page);
  page->setPageOptions(step);
  chainPanel->editStep(index);
}

// ---------------------------------------------------------------- presets

bool MainWindow::presetsIdle() const { return presetStore_->idle(); }

void MainWindow::refreshPresetNames() {
  presetStore_->list([this](std::vector<Text> names) {
    presetsListed_ = true;
    showPresetNames(std::move(names));
  });
}

void MainWindow::showPresetNames(std::vector<Text> names) {
  presetNames_ = std::move(names);
  for (QAction* action : presetActions_) {
    presetsMenu->removeAction(action);
    action->deleteLater();
  }
  presetActions_.clear();
  QAction* before = presetsMenu->actions().front();  // the separator over "Als Vorlage speichern…"
  const auto add = [&](const QString& caption) {
    auto* action = new QAction(caption, presetsMenu);
    presetsMenu->insertAction(before, action);
    presetActions_.push_back(action);
    return action;
  };
  if (presetNames_.empty()) {
    add(presetsListed_ ? tr("Keine Vorlagen") : tr("Vorlagen werden gelesen…"))->setEnabled(false);
    return;
  }
  for (const Text& name : presetNames_) {
    // A "&" in a name is no access key.
    QAction* action = add(ShownQ(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setStatusTip(tr("Die Vorlage laden"));
    connect(action, &QAction::triggered, this, [this, name] { loadPreset(name); });
  }
}

void MainWindow::loadPreset(const Text& name) {
  presetStore_->load(name, [this, name](Chain steps) {
    lastPresetName_ = name;
    applyPreset(steps);
  });
}

void MainWindow::applyPreset(const Chain& steps) {
  if (steps.empty()) return;
  if (steps.size() == 1) {
    RulePage* page = this->page(PageOf(steps.front()));
    pageTabs->setCurrentWidget(page);
    page->setPageOptions(steps.front());
    return;
  }
  chainPanel->setSteps(steps);
  chainAction->setChecked(true);
}

void MainWindow::onSavePresetClicked() {
  const std::optional<Text> asked = prompts_.AskName(FromQ(tr("Name der Vorlage:")), lastPresetName_);
  if (!asked || asked->empty()) return;
  const Text name = *asked;
  try {
    CheckPresetName(name);
  } catch (const TovrinError& error) {
    prompts_.ShowError(error.message());
    return;
  }
  const Chain steps = chainActive() ? chainPanel->steps() : Chain{currentPage()->pageOptions()};
  // Whether the name is taken is asked of the folder as it is now.
  presetStore_->list([this, name, steps](std::vector<Text> names) {
    presetsListed_ = true;
    showPresetNames(names);
    const bool taken = std::find(names.begin(), names.end(), name) != names.end();
    if (taken && !prompts_.Confirm(FromQ(tr("Die Vorlage „%1“ gibt es schon. Soll sie ersetzt werden?")
                                             .arg(ShownQ(name))))) {
      return;
    }
    presetStore_->save(name, steps, taken, [this, name] {
      lastPresetName_ = name;
      panels_[StatusPanel::Hint]->setText(tr("Vorlage „%1“ gespeichert.").arg(ShownQ(name)));
      refreshPresetNames();
    });
  });
}

void MainWindow::onManagePresetsClicked() {
  auto* dialog = new PresetsDialog(*presetStore_, prompts_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &PresetsDialog::presetsChanged, this, &MainWindow::refreshPresetNames);
  // Window-modal but not waited for: the list comes in while it is open.
  dialog->open();
}

}  // namespace tovrin
