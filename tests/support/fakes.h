// Test doubles for the engine's two interfaces and a temporary folder.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/prompts.h"
#include "text/text.h"

namespace tovrin::test {

enum class Dialog { Confirm, Warn, Inform, Message, Error };

struct Shown {
  Dialog kind;
  Text text;
  bool operator==(const Shown&) const = default;
};

// Answers questions from a queue and records every dialog. A question with
// no answer queued fails the test.
class ScriptedPrompts : public Prompts {
 public:
  void Answer(bool yes) { answers_.push_back(yes); }
  bool Confirm(const Text& text) override;
  bool Warn(const Text& text) override;
  void Inform(const Text& text) override { shown.push_back({Dialog::Inform, text}); }
  void Message(const Text& text) override { shown.push_back({Dialog::Message, text}); }
  void ShowError(const Text& text) override { shown.push_back({Dialog::Error, text}); }
  size_t Pending() const { return answers_.size(); }

  std::vector<Shown> shown;

 private:
  bool Next(Dialog kind, const Text& text);
  std::deque<bool> answers_;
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

// Makes gtest print Text values readably.
std::string Show(const Text& text);

}  // namespace tovrin::test
