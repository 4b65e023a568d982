// The catalogue's face of any session's outputs: the primary's modes by index over the model one
// reader gives, and a change planned and handed to its writer.
#pragma once

#include "resolution/rules/display_layer.h"
#include "resolution/rules/output_model.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorlane::resolution {

// The outputs are read once and kept until a change is asked: a run reads its
// session once, and index 0 reads again only after a change. A change the
// writer finds stale (the outputs changed since they were read) is planned
// again over a fresh read, a few times at most.
class ModelDisplayLayer final : public DisplayLayer {
public:
    explicit ModelDisplayLayer(std::unique_ptr<OutputLayer> layer);

    std::optional<DisplayMode> mode(int index) override;
    void change(const DisplayMode& wanted) override;
    ChangeOutcome lastChange() const override { return lastChange_; }
    bool canChangeSize() const override;
    std::optional<ScreenSize> currentSize() override;
    std::optional<int> fixedDepth() override;

private:
    const OutputModel* model() const; // read when none is kept

    std::unique_ptr<OutputLayer> layer_;
    mutable std::optional<OutputModel> model_;
    mutable bool read_ = false; // model_ holds what the last read gave
    std::vector<DisplayMode> modes_;
    ChangeOutcome lastChange_ = ChangeOutcome::NotAsked;
};

} // namespace vorlane::resolution
