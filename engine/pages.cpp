// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pages.h"

#include <tuple>
#include <utility>

namespace tovrin {
namespace {

// Links a page known only at run time to its type of options in the PageOptions variant. The
// helpers go through all indices and act on the one that matches, while PageOptionSet copies
// between its members and the variant. All of this rests on the tied members, the variant's
// alternatives and the pages having one order, which the static assertions check in part.
template <std::size_t... I>
PageOptions StartOptionsAt(std::size_t index, std::index_sequence<I...>) {
  PageOptions options;
  ((index == I ? (options.emplace<I>(), 0) : 0), ...);
  return options;
}

template <class Tuple, std::size_t... I>
PageOptions OptionsAt(const Tuple& all, std::size_t index, std::index_sequence<I...>) {
  static_assert((std::is_same_v<std::decay_t<std::tuple_element_t<I, Tuple>>,
                                std::variant_alternative_t<I, PageOptions>> && ...),
                "PageOptionSet holds the options in Page's order");
  // Holds the first alternative until an index matches. Index 2, for example, replaces it with a
  // copy of the third tied member, position.
  PageOptions options;
  ((index == I ? (options.emplace<I>(std::get<I>(all)), 0) : 0), ...);
  return options;
}

static_assert(kPages[IndexOf(Page::Tags)].page == Page::Tags && kPages.back().page == Page::Tags);
static_assert(std::is_same_v<std::variant_alternative_t<IndexOf(Page::Cleanup), PageOptions>,
                             CleanupOptions>);
static_assert(std::is_same_v<std::variant_alternative_t<IndexOf(Page::Tags), PageOptions>,
                             TagOptions>);

}  // namespace

PageOptions StartOptions(Page page) {
  return StartOptionsAt(IndexOf(page), std::make_index_sequence<kPageCount>());
}

PageOptions PageOptionSet::Of(Page page) const {
  // std::tie only refers to the members, so the chosen one alone is copied.
  return OptionsAt(std::tie(number, cleanup, position, text, tag), IndexOf(page),
                   std::make_index_sequence<kPageCount>());
}

void PageOptionSet::Set(const PageOptions& options) {
  std::visit(
      [this](const auto& page) {
        // The member is found by its type, which compiles only while no two tied members share
        // one. The assignment goes through the reference to the member itself; the others stay as
        // they are.
        std::get<std::decay_t<decltype(page)>&>(std::tie(number, cleanup, position, text, tag)) = page;
      },
      options);
}

bool TakesPart(const PageOptions& options, const Text& name) {
  // get_if gives null when the variant holds another page's options, and then every name takes
  // part.
  const auto* tags = std::get_if<TagOptions>(&options);
  return tags == nullptr || TakesPartInTagRun(name, *tags);
}

}  // namespace tovrin
