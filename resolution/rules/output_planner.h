// The one policy of a size change, for every session: the primary's mode, the neighbours that
// follow its edges, the extent.
#pragma once

#include "resolution/rules/output_model.h"

#include <optional>

namespace vorlane::resolution {

// Whether an output at that transform shows its modes with their sides swapped.
bool turnsAQuarter(int transform);

// Where a lit output lies in the layout: its reported size, else its mode in
// effect turned and over its scale, rounded as the session does. Nothing for
// a dark output or one whose size is not known.
std::optional<OutputRect> rectOf(const OutputModel& model, const Output& output);

// The model once the primary output shows `wanted` (a size as the session
// names it, see OutputModel::sizesTurned): its listed mode chosen by
// chooseMode() at the rate in effect, or `wanted` as a custom mode where it
// takes any size, and its mirrors' modes of that size likewise; its scale
// kept where the new mode takes it, else the
// mode's own; the lit outputs beside its right or bottom edge moved with that
// edge; every other output as it was; and the extent. Nothing when there is
// no primary, or when it or a mirror has no mode of that size. With a depth
// other than 0 (a session whose modes name their depths), the modes are
// chosen among those of that depth.
std::optional<OutputModel> planChange(const OutputModel& model, ScreenSize wanted, int depth = 0);

} // namespace vorlane::resolution
