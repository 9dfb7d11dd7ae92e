// SPDX-License-Identifier: GPL-3.0-or-later
// The five rule pages, as the window shows them and the command-line tool
// offers them as commands: which pages there are, the options of each, and
// what the program decides by the page. Every "which page is this?" of the
// window, the plan and the command-line tool asks this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "engine/number_run.h"
#include "engine/page_runs.h"
#include "engine/tag_run.h"

namespace tovrin {

// In the order of the window's tabs.
enum class Page : std::uint8_t { Number, Cleanup, Position, Text, Tags };

// The options of one page. The alternatives stand in Page's order; each
// struct's default values are the page's start values, in the window and in
// the command-line tool alike.
using PageOptions =
    std::variant<NumberOptions, CleanupOptions, PositionOptions, TextOptions, TagOptions>;

inline constexpr std::size_t kPageCount = std::variant_size_v<PageOptions>;

// What the program decides by the page.
struct PageTraits {
  Page page;
  // Its run records an undo journal; the "Diverse" page's clean-ups do not,
  // so there "UnDo" is off and the rename button's frame turns red.
  bool recordsUndo;
};

inline constexpr std::array<PageTraits, kPageCount> kPages = {{
    {Page::Number, true},
    {Page::Cleanup, false},
    {Page::Position, true},
    {Page::Text, true},
    {Page::Tags, true},
}};

inline constexpr std::size_t IndexOf(Page page) { return static_cast<std::size_t>(page); }
inline constexpr const PageTraits& TraitsOf(Page page) { return kPages[IndexOf(page)]; }
inline Page PageOf(const PageOptions& options) { return static_cast<Page>(options.index()); }

// The page's start values: its options struct as default-constructed.
PageOptions StartOptions(Page page);

// The options of every page at once, each at its start values until set.
struct PageOptionSet {
  NumberOptions number;
  CleanupOptions cleanup;
  PositionOptions position;
  TextOptions text;
  TagOptions tag;
  // The options of one of them.
  PageOptions Of(Page page) const;
  // Sets the options of the page they are of.
  void Set(const PageOptions& options);
};

// Whether the page's run works on a file of this name at all: the tag run
// passes over the files that are no audio files it reads; the others take
// every selected file.
bool TakesPart(const PageOptions& options, const Text& name);

}  // namespace tovrin
