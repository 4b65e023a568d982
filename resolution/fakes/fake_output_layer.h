// An output layer for unit tests: a model to read, every planned model it was given, a result to
// give back.
#pragma once

#include "resolution/rules/output_model.h"

#include <deque>
#include <vector>

namespace vorlane::resolution::fakes {

class FakeOutputLayer : public OutputLayer {
public:
    std::optional<OutputModel> model; // what read() gives
    std::deque<ApplyResult> results;  // what apply() gives, in turn; Applied when empty
    std::vector<OutputModel> applied; // every planned model, in order
    int reads = 0;

    std::optional<OutputModel> read() override {
        ++reads;
        return model;
    }

    ApplyResult apply(const OutputModel& planned) override {
        applied.push_back(planned);
        if (results.empty())
            return ApplyResult::Applied;
        const ApplyResult result = results.front();
        results.pop_front();
        return result;
    }
};

} // namespace vorlane::resolution::fakes
