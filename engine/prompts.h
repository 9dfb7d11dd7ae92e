// SPDX-License-Identifier: GPL-3.0-or-later
// How the engine talks to the user: dialogs and the two status panels.
// The window implements these with message boxes and its status bar; tests
// use a scripted fake; the command-line tool answers from its switches.
#pragma once

#include <optional>
#include <vector>

#include "text/text.h"

namespace tovrin {

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Confirmation dialog: caption "Bestätigen", buttons "&Ja" and "&Nein".
  virtual bool Confirm(const Text& text) = 0;
  // Warning dialog: caption "Warnung", buttons "&Ja" and "&Nein".
  virtual bool Warn(const Text& text) = 0;
  // Information dialog: caption "Informationen", button "OK".
  virtual void Inform(const Text& text) = 0;
  // Plain message box: the application title as caption, button "OK".
  virtual void Message(const Text& text) = 0;
  // A plain message box as Message, the text over a list of items that
  // scrolls when it is long: many messages of one command in one box.
  virtual void MessageList(const Text& text, const std::vector<Text>& items) = 0;
  // Standard error box: stop icon, "OK", the application title as caption.
  virtual void ShowError(const Text& text) = 0;
  // Asks for a name (the window's presets): a field holding the proposal
  // under the question, "OK" and "Abbrechen". Nothing when cancelled; only
  // the window asks, so the others answer nothing.
  virtual std::optional<Text> AskName(const Text& question, const Text& proposal) {
    (void)question;
    (void)proposal;
    return std::nullopt;
  }
};

// The count panel shows the count of the last run or undo, the example panel
// the name given last.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  virtual void SetCount(const Text& text) = 0;
  virtual void SetName(const Text& text) = 0;
};

}  // namespace tovrin
