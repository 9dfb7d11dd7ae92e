// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the engine's two interfaces and a temporary folder.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prompts.h"
#include "text/text.h"

namespace tovrin::test {

enum class Dialog { Confirm, Warn, Inform, Message, MessageList, Error, AskName };

struct Shown {
  Dialog kind;
  Text text;
  std::vector<Text> items{};  // of a MessageList
  bool operator==(const Shown&) const = default;
};

// The one scripted fake of the engine's dialogs, for the engine, tool and
// window tests: answers questions from a queue and records every dialog. A
// question with no answer queued fails the test (through failUnexpected,
// which the window tests point at Qt Test).
class ScriptedPrompts : public Prompts {
 public:
  void Answer(bool yes) { answers_.push_back(yes); }
  bool Confirm(const Text& text) override;
  bool Warn(const Text& text) override;
  void Inform(const Text& text) override { shown.push_back({Dialog::Inform, text}); }
  void Message(const Text& text) override { shown.push_back({Dialog::Message, text}); }
  void MessageList(const Text& text, const std::vector<Text>& items) override {
    shown.push_back({Dialog::MessageList, text, items});
  }
  void ShowError(const Text& text) override { shown.push_back({Dialog::Error, text}); }
  // The name typed into the next AskName; nothing: "Abbrechen".
  void AnswerName(std::optional<Text> name) { names_.push_back(std::move(name)); }
  std::optional<Text> AskName(const Text& question, const Text& proposal) override;
  size_t Pending() const { return answers_.size() + names_.size(); }

  std::vector<Shown> shown;
  std::function<void(const std::string& what)> failUnexpected;

 private:
  bool Next(Dialog kind, const Text& text);
  void Unexpected(const Text& text);
  std::deque<bool> answers_;
  std::deque<std::optional<Text>> names_;
};

class RecordingStatus : public StatusSink {
 public:
  void SetCount(const Text& text) override { count = text; }
  void SetName(const Text& text) override { name = text; }
  Text count = U"(unset)";
  Text name;
};

// A fresh folder that is the current folder while the object lives.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  Text text() const { return FromFsName(path_); }
  // Creates a file (bytes of the name as given) with some content.
  void Create(const std::string& name, const std::string& content = "x") const;
  void Remove(const std::string& name) const;
  // The folder's entries (also hidden ones), sorted bytewise.
  std::vector<std::string> Listing() const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// The current folder as a folder that compares names without case (vfat,
// exFAT, ext4 with casefold, Samba shares; ASCII letters here): while it
// lives, the engine's looks at entries, its deletions and its renames find
// an entry by any case of its name, and a new name that another case of an
// entry holds is taken. The folder lists the names as they were given.
class CaseFoldingFolder {
 public:
  CaseFoldingFolder();
  ~CaseFoldingFolder();
  CaseFoldingFolder(const CaseFoldingFolder&) = delete;
  CaseFoldingFolder& operator=(const CaseFoldingFolder&) = delete;
};

// Ends the test that calls a helper which could not do its part: an assertion
// inside a helper would only end the helper. Both test frameworks report the
// exception as a failure of the test.
[[noreturn]] void StopTest(const std::string& why);

// Makes gtest print Text values readably.
std::string Show(const Text& text);

}  // namespace tovrin::test
