#pragma once
// One plot of a study estimated, the same for every front end: its own
// parameters, its own rows, a fresh Start, its result.

#include <cstddef>
#include <string>

#include "deadwood/Window.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/FilePlots.h"
#include "deadwood/study/Parameters.h"
#include "deadwood/study/PlotResult.h"

namespace deadwood::study {

// The parameters of plot j of a file, made in `p`: the call's, with what the
// plot's reader is told (another spelling of its number) and its own transect
// length as its L. `shownFile` names the file in a refusal. Throws Failure
// naming a length that is not a number (lengthRead is false then), or the
// plot's own fault (a second transect length, rows naming no plot): `p` then
// holds what was made of it, its own length among it, for its row.
void plotParameters(const Parameters& call, const FilePlots& plots, std::size_t j, const std::string& shownFile,
                    Parameters& p, bool& lengthRead);

// Plot j of the file estimated with `parameters` (plotParameters') on a fresh
// state: a table's plot from its own rows, whose lines messages name as the
// table's; `settings` gives the rest (folder, seed, codes, densities, edge).
// Its result knows its plot and stratum, and with replicates asked for has
// model 2's interval, the replicates on `replicateJobs` threads (0: one per
// core).
PlotResult estimatePlot(const FilePlots& plots, std::size_t j, const Parameters& parameters, StartSettings settings,
                        Window& window, unsigned replicateJobs);

}  // namespace deadwood::study
