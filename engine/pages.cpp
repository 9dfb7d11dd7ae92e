#include "engine/pages.h"

#include <utility>

namespace tovrin {
namespace {

template <std::size_t... I>
PageOptions StartOptionsAt(std::size_t index, std::index_sequence<I...>) {
  PageOptions options;
  ((index == I ? (options.emplace<I>(), 0) : 0), ...);
  return options;
}

static_assert(kPages[IndexOf(Page::Tags)].page == Page::Tags && kPages.back().page == Page::Tags);
static_assert(std::is_same_v<std::variant_alternative_t<IndexOf(Page::Cleanup), PageOptions>,
                             DiverseOptions>);
static_assert(std::is_same_v<std::variant_alternative_t<IndexOf(Page::Tags), PageOptions>,
                             TagOptions>);

}  // namespace

PageOptions StartOptions(Page page) {
  return StartOptionsAt(IndexOf(page), std::make_index_sequence<kPageCount>());
}

}  // namespace tovrin
