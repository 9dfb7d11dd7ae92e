// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/chain.h"

#include "engine/plan.h"

namespace tovrin {

// Stand-in until the chain's own run exists: a chain of one step runs its page.
void RunChain(RunContext& ctx, std::span<const PageOptions> steps, const DateTakenReader& readDateTaken,
              const BusyCallback& busy) {
  if (steps.empty()) throw TovrinError(kChainEmptyMessage);
  RunPage(ctx, steps.front(), readDateTaken, busy);
}

}  // namespace tovrin
