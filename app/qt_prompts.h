// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's dialogs as Qt message boxes, their captions and buttons in the
// window's language.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include "engine/prompts.h"

namespace tovrin {

inline constexpr char kApplicationTitle[] = QT_TRANSLATE_NOOP("tovrin::MainWindow", "Dateien umbenennen...");
inline constexpr char kVersionText[] = "V2.6 09/2009";
inline constexpr char kHelpFileName[] = "tovrin.htm";
inline constexpr char kEnglishHelpFileName[] = "tovrin.en.htm";

// The program's title in the window's language, the caption of the window
// and of its message boxes.
inline QString ApplicationTitle() { return QCoreApplication::translate("tovrin::MainWindow", kApplicationTitle); }

// Lays out the box's text to show whole: the box is made as wide as its
// longest line, up to maxWidth; a line wider than that (a long name without
// a space to break at) loses its middle to an ellipsis and the whole text
// goes into the label's tool tip. Returns the width the text needs.
int FitMessageText(QLabel* label, int maxWidth);

// The widest a message box's text may be on a screen of this width, where
// the icon and the margins beside the text take `around`: at most three
// quarters of the screen, and never wider than a QMessageBox grows (it
// stops at 1000 pixels on a screen wider than 1024 and cuts what is wider).
int MessageTextLimit(int screenWidth, int around);

class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  bool Confirm(const Text& text) override;
  bool Warn(const Text& text) override;
  void Inform(const Text& text) override;
  void Message(const Text& text) override;
  void MessageList(const Text& text, const std::vector<Text>& items) override;
  void ShowError(const Text& text) override;
  std::optional<Text> AskName(const Text& question, const Text& proposal) override;

 private:
  QWidget* owner_;
};

}  // namespace tovrin
