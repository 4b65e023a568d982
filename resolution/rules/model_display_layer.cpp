// The enumerate-by-index face over the output model, the same for every display layer.
#include "resolution/rules/model_display_layer.h"

#include "resolution/rules/mode_choice.h"
#include "resolution/rules/output_planner.h"

#include <utility>

namespace vorlane::resolution {
namespace {

// A size as the session names it: turned with the output where it names
// sizes as the screen shows them.
ScreenSize shownSize(const OutputModel& model, const Output& output, ScreenSize size) {
    if (model.sizesTurned && turnsAQuarter(output.transform))
        std::swap(size.width, size.height);
    return size;
}

} // namespace

ModelDisplayLayer::ModelDisplayLayer(std::unique_ptr<OutputLayer> layer)
    : layer_(std::move(layer)) {}

const OutputModel* ModelDisplayLayer::model() const {
    if (!read_) {
        model_ = layer_->read();
        read_ = true;
    }
    return model_ ? &*model_ : nullptr;
}

std::optional<DisplayMode> ModelDisplayLayer::mode(int index) {
    if (index == 0) {
        modes_.clear();
        const OutputModel* outputs = model();
        if (const Output* primary = outputs ? outputs->primaryOutput() : nullptr) {
            for (const OutputMode& listed : primary->modes) {
                const ScreenSize size =
                    shownSize(*outputs, *primary, {listed.width, listed.height});
                modes_.push_back(
                    {size.width, size.height, listed.depth ? listed.depth : outputs->depth});
            }
            if (primary->takesAnySize) {
                for (const ScreenSize& size : anySizeCatalogue(currentSize()))
                    modes_.push_back({size.width, size.height, outputs->depth});
            }
        }
    }
    return modeAt(modes_, index);
}

bool ModelDisplayLayer::canChangeSize() const {
    const OutputModel* outputs = model();
    return !outputs || outputs->canChangeSize;
}

std::optional<ScreenSize> ModelDisplayLayer::currentSize() {
    const OutputModel* outputs = model();
    const Output* primary = outputs ? outputs->primaryOutput() : nullptr;
    if (!primary || !primary->lit || !primary->currentSize)
        return std::nullopt;
    return shownSize(*outputs, *primary, *primary->currentSize);
}

std::optional<int> ModelDisplayLayer::fixedDepth() {
    const OutputModel* outputs = model();
    return outputs && !outputs->depthChanges ? std::optional<int>(outputs->depth) : std::nullopt;
}

void ModelDisplayLayer::change(const DisplayMode& wanted) {
    lastChange_ = ChangeOutcome::Refused;
    const OutputModel* outputs = model();
    if (outputs && !outputs->canChangeSize) {
        lastChange_ = ChangeOutcome::SizesFixed;
        return;
    }
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts && outputs; ++attempt) {
        if (!outputs->depthChanges && wanted.bits != outputs->depth)
            return;
        const auto planned = planChange(*outputs, {wanted.width, wanted.height},
                                        outputs->depthChanges ? wanted.bits : 0);
        if (!planned)
            return;
        const ApplyResult result = layer_->apply(*planned);
        read_ = false; // whatever happened, the outputs are read again next time
        switch (result) {
        case ApplyResult::Applied:
            lastChange_ = ChangeOutcome::Accepted;
            return;
        case ApplyResult::Refused:
            return;
        case ApplyResult::Unanswered:
            lastChange_ = ChangeOutcome::Unconfirmed;
            return;
        case ApplyResult::Stale:
            outputs = model();
            break;
        }
    }
}

} // namespace vorlane::resolution
