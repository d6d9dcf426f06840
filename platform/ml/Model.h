#pragma once

// One loaded model of a model folder: "model.pt", a TorchScript module whose forward takes the
// inputs in the order metadata.json lists them and returns a Dict[str, Tensor] keyed by output
// name, a tuple in output order, or a lone tensor for a model with one output.
//
// Loading a "model.pt" runs the pickled code in it. Only folders that ship with the application
// or that came from a download whose package passed its SHA-256 check (the model catalogue does
// this before it unpacks) may be handed to `load`. The metadata is read and checked first, so a
// folder whose metadata is not sound never reaches the model file.

#include "platform/foundation/Error.h"
#include "platform/ml/FeatureValue.h"
#include "platform/ml/ModelConfiguration.h"
#include "platform/ml/ModelDescription.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform::ml {

class Model {
public:
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads folder/metadata.json and folder/model.pt. Every failure is an Error of
    // kModelErrorDomain; a file the runtime cannot read is never a crash.
    static platform::Result<std::shared_ptr<Model>> load(const std::filesystem::path& folder,
                                                         const ModelConfiguration& configuration);

    const ModelDescription& description() const;
    const ModelConfiguration& configuration() const;
    const std::filesystem::path& folder() const;

    // The outputs for one set of inputs. Every input the description lists must be there, of its
    // type and shape (multi-arrays of another element type are converted); the results are the
    // description's outputs, in its order, each of its declared type, element type and shape.
    platform::Result<FeatureProvider> prediction(const FeatureProvider& inputs) const;
    // One result per set of inputs, in order: a batchable model runs them as one stacked
    // prediction, any other one after the other. An empty batch runs nothing.
    platform::Result<std::vector<FeatureProvider>> predictions(const std::vector<FeatureProvider>& batch) const;

private:
    struct Impl;
    explicit Model(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::ml
