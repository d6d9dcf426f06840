// Models through the bridge to libtorch (TorchBridge.h), opened on the first load: the metadata's
// contract checked on the way in and on the way out, shaped arrays converted to tensors and back.

#include "platform/ml/Model.h"

#include "platform/ml/TorchBridge.h"

#include <atomic>

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform::ml {

namespace bridge = torchbridge;

// What load gathers before a Model exists. Predictions read the description and run the module;
// the flag at the end is the one member they write.
struct Model::Impl {
    ModelDescription description;
    ModelConfiguration configuration;
    std::filesystem::path folder;
    std::unique_ptr<bridge::Module> module;
    // Atomic because predictions may finish on several threads at once, and just one of them may
    // register the wait.
    mutable std::atomic<bool> exitWaitRegisteredAfterFirstPrediction {false};
};

namespace {

bridge::ScalarKind scalarKindOf(ElementType type)
{
    switch (type) {
    case ElementType::float16: return bridge::ScalarKind::float16;
    case ElementType::float64: return bridge::ScalarKind::float64;
    case ElementType::float32: break;
    }
    return bridge::ScalarKind::float32;
}

// Bytes per scalar. It must agree with scalarKindOf, since buffers are sized with one and
// described to the bridge with the other.
std::size_t scalarSize(ElementType type)
{
    switch (type) {
    case ElementType::float16: return 2;
    case ElementType::float64: return 8;
    case ElementType::float32: break;
    }
    return 4;
}

// The scalars of a multi-array feature as raw bytes of its own element type.
const void* scalarBytes(const FeatureValue& value)
{
    // The pointer is borrowed from the value, which has to outlive its use. Other features give
    // null, so callers establish first that the value is a multi-array.
    if (const auto* a = std::get_if<FloatShapedArray>(&value))
        return a->data();
    if (const auto* a = std::get_if<HalfShapedArray>(&value))
        return a->data();
    if (const auto* a = std::get_if<DoubleShapedArray>(&value))
        return a->data();
    return nullptr;
}

std::string describe(std::span<const std::int64_t> shape)
{
    return shapeDescription(shape);
}

// Checks one provided input against its description.
platform::Result<void> checkInput(const FeatureDescription& description, const FeatureValue* value)
{
    // The checks build on each other: the value must exist before its type is read, and must be a
    // multi-array before its shape is dereferenced. The element type is left out on purpose,
    // because argumentOf converts it.
    if (!value)
        return modelError(ModelErrorCode::inputMissing, "The model's input \"" + description.name + "\" is missing.");
    const FeatureType type = featureType(*value);
    if (type != description.type)
        return modelError(ModelErrorCode::inputMismatch,
            "The model's input \"" + description.name + "\" is " + std::string(featureTypeName(type)) + ", not "
                + std::string(featureTypeName(description.type)) + ".");
    if (type == FeatureType::multiArray && !(*multiArrayShape(*value) == description.shape))
        return modelError(ModelErrorCode::inputMismatch,
            "The model's input \"" + description.name + "\" has the shape " + describe(*multiArrayShape(*value))
                + ", not " + describe(description.shape) + ".");
    return {};
}

// The inputs of several providers as one argument: a multi-array input stacked along its first
// axis (one provider: its own array) in the declared element type, in `storage`.
bridge::Argument argumentOf(const FeatureDescription& description, const std::vector<const FeatureProvider*>& providers,
                            std::vector<std::uint8_t>& storage)
{
    bridge::Argument argument;
    if (description.type != FeatureType::multiArray) {
        // The dereference relies on checkInput having found the input with its declared type. That
        // also makes the last branch a string, since integers and doubles were taken above.
        const FeatureValue& value = *providers.front()->featureValueForName(description.name);
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            argument.kind = bridge::Argument::Kind::integer;
            argument.integer = *i;
        } else if (const auto* d = std::get_if<double>(&value)) {
            argument.kind = bridge::Argument::Kind::real;
            argument.real = *d;
        } else {
            argument.kind = bridge::Argument::Kind::text;
            argument.text = std::get<std::string>(value);
        }
        return argument;
    }
    argument.tensor.kind = scalarKindOf(description.elementType);
    argument.tensor.sizes = description.shape.toVector();
    // Stacking multiplies the first dimension and leaves the rest: a declared shape of [2, 77]
    // with 3 providers becomes [6, 77]. The declared shape therefore needs at least one dimension.
    argument.tensor.sizes[0] *= static_cast<std::int64_t>(providers.size());
    const FeatureValue* single = providers.size() == 1 ? providers.front()->featureValueForName(description.name) : nullptr;
    // A lone array already in the declared element type is passed without an intermediate buffer.
    // The pointer leads into the caller's feature, and storage stays empty.
    if (single && multiArrayElementType(*single) == description.elementType) {
        argument.tensor.data = scalarBytes(*single); // the bridge copies it
        return argument;
    }
    // Bytes of one provider's array: [1, 4] in float16 is 4 scalars of 2 bytes, so 8, and 3
    // providers need 24. checkInput has ensured that every array has exactly this declared shape,
    // which is what keeps the copies below within the buffer.
    const std::size_t itemBytes
        = static_cast<std::size_t>(*elementCount(description.shape)) * scalarSize(description.elementType);
    // Sized once, before a pointer into it is taken; a later resize could move the bytes the
    // argument refers to.
    storage.resize(itemBytes * providers.size());
    std::uint8_t* destination = storage.data();
    // The providers' order becomes the order of rows, and outputsOf depends on it to give each
    // provider its own results.
    for (const FeatureProvider* provider : providers) {
        const FeatureValue* value = provider->featureValueForName(description.name);
        if (multiArrayElementType(*value) == description.elementType) {
            std::memcpy(destination, scalarBytes(*value), itemBytes);
        } else {
            // Each array is judged by itself, so one batch may mix element types. The converted
            // copy must stay alive until its bytes are in the buffer.
            const FeatureValue converted = convertedMultiArray(*value, description.elementType);
            std::memcpy(destination, scalarBytes(converted), itemBytes);
        }
        destination += itemBytes;
    }
    // The argument does not own these bytes: storage has to stay untouched until the forward has
    // taken them.
    argument.tensor.data = storage.data();
    return argument;
}

// Copies the given rows of a returned tensor into a new array of the declared shape. Array must be
// the type that belongs to description.elementType, because copyTensor is told to write that kind
// into the array's memory.
template <class Array>
platform::Result<FeatureValue> copiedArray(const bridge::ForwardResult& result, const bridge::ReturnedValue& value,
                                           const FeatureDescription& description, std::int64_t firstRow, std::int64_t rows)
{
    // The scalars start without values, since the copy is meant to fill them all; when it fails,
    // the array is dropped before it can be read.
    Array array = Array::uninitialized(description.shape);
    if (!result.copyTensor(value.tensorIndex, firstRow, rows, scalarKindOf(description.elementType), array.data()))
        return modelError(ModelErrorCode::outputMismatch, "The model's output \"" + description.name + "\" cannot be read.");
    return FeatureValue(std::move(array));
}

// One declared output from what the model returned; `part` of `parts` when a stacked prediction
// is split again.
platform::Result<FeatureValue> outputValue(const FeatureDescription& description, const bridge::ForwardResult& result,
                                           const bridge::ReturnedValue& value, std::size_t part, std::size_t parts)
{
    using Kind = bridge::ReturnedValue::Kind;
    const auto mismatch = [&](const std::string& what) {
        return modelError(ModelErrorCode::outputMismatch, "The model's output \"" + description.name + "\" " + what + ".");
    };
    if (description.type != FeatureType::multiArray) {
        // Lossless kinds are accepted: a boolean becomes 0 or 1 for an integer output. A real
        // number is refused there, as it would have to be cut.
        if (description.type == FeatureType::int64 && (value.kind == Kind::integer || value.kind == Kind::boolean))
            return FeatureValue(value.kind == Kind::integer ? value.integer : std::int64_t(value.boolean));
        // An integer is accepted for a double output, as a model may return a whole number where
        // its metadata says double.
        if (description.type == FeatureType::double_ && (value.kind == Kind::real || value.kind == Kind::integer))
            return FeatureValue(value.kind == Kind::real ? value.real : static_cast<double>(value.integer));
        if (description.type == FeatureType::string && value.kind == Kind::text)
            return FeatureValue(value.text);
        return mismatch("is not " + std::string(featureTypeName(description.type)));
    }
    if (value.kind != Kind::tensor)
        return mismatch("is not a tensor");
    // Must come before the division below, which reads the first dimension, and before a Shape is
    // built from the sizes.
    if (value.sizes.empty() || value.sizes.size() > kMaximumRank)
        return mismatch("has " + std::to_string(value.sizes.size()) + " dimensions");
    std::vector<std::int64_t> sizes = value.sizes;
    std::int64_t firstRow = 0;
    // Rows of one prediction. With 3 parts, a tensor of shape [6, 77] gives 2 rows each, and part
    // 2 starts at row 4. Seven rows would leave a remainder of 1 and are refused, because no row
    // could be assigned with certainty.
    const std::int64_t rows = sizes[0] / static_cast<std::int64_t>(parts);
    if (parts > 1) {
        if (sizes[0] % static_cast<std::int64_t>(parts) != 0)
            return mismatch("cannot be split into the " + std::to_string(parts) + " predictions of the batch");
        sizes[0] = rows;
        firstRow = static_cast<std::int64_t>(part) * rows;
    }
    // Compared after the split, so the declared shape always describes a single prediction and
    // never the stacked batch.
    if (!(Shape(sizes) == description.shape))
        return mismatch("has the shape " + describe(sizes) + ", not " + describe(description.shape));
    switch (description.elementType) {
    case ElementType::float16: return copiedArray<HalfShapedArray>(result, value, description, firstRow, rows);
    case ElementType::float64: return copiedArray<DoubleShapedArray>(result, value, description, firstRow, rows);
    case ElementType::float32: break;
    }
    return copiedArray<FloatShapedArray>(result, value, description, firstRow, rows);
}

// The declared outputs of one forward result, split into `parts` providers.
platform::Result<std::vector<FeatureProvider>> outputsOf(const ModelDescription& description,
                                                         const bridge::ForwardResult& result, std::size_t parts)
{
    // One pointer per declared output, in the description's order, whatever form the model
    // returned. They lead into result.values, so result must outlive them.
    std::vector<const bridge::ReturnedValue*> values;
    switch (result.form) {
    case bridge::ForwardResult::Form::dictionary:
        // Matched by name, so the dictionary's own order does not matter and entries the metadata
        // does not list are ignored.
        for (const FeatureDescription& output : description.outputs) {
            const bridge::ReturnedValue* found = nullptr;
            for (const auto& [key, value] : result.values)
                if (key == output.name)
                    found = &value;
            if (!found)
                return modelError(ModelErrorCode::outputMissing, "The model gave no output \"" + output.name + "\".");
            values.push_back(found);
        }
        break;
    case bridge::ForwardResult::Form::sequence:
        // A sequence is matched by position alone. With a different count there would be no
        // telling which output is which.
        if (result.values.size() != description.outputs.size())
            return modelError(ModelErrorCode::outputMissing,
                "The model gave " + std::to_string(result.values.size()) + " outputs, not "
                    + std::to_string(description.outputs.size()) + ".");
        for (const auto& entry : result.values)
            values.push_back(&entry.second);
        break;
    case bridge::ForwardResult::Form::single:
        if (description.outputs.size() != 1)
            return modelError(ModelErrorCode::outputMissing, "The model gave one value for another number of outputs.");
        values.push_back(&result.values.front().second);
        break;
    }
    // The providers exist up front and are filled output by output, so each of them lists its
    // features in the description's order. The first output that does not fit fails the whole
    // result, with no partial providers returned.
    std::vector<FeatureProvider> providers(parts);
    for (std::size_t i = 0; i < description.outputs.size(); ++i)
        for (std::size_t part = 0; part < parts; ++part) {
            auto value = outputValue(description.outputs[i], result, *values[i], part, parts);
            if (!value)
                return value.error();
            providers[part].set(description.outputs[i].name, std::move(*value));
        }
    return providers;
}

platform::Result<std::string> readMetadata(const std::filesystem::path& path)
{
    std::error_code error;
    // The size is asked for first, so an oversized file is refused before any of it is read into
    // memory. The error code overload reports a missing file without throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return modelError(ModelErrorCode::metadataUnreadable, "The model's metadata " + path.string() + " cannot be read.");
    if (size > kMaximumMetadataBytes)
        return modelError(ModelErrorCode::metadataUnreadable, "The model's metadata is larger than 1 MiB.");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that could not be opened leaves the stream failed without having reached its end,
    // which this test catches.
    if (!file && !file.eof())
        return modelError(ModelErrorCode::metadataUnreadable, "The model's metadata " + path.string() + " cannot be read.");
    return text.str();
}

} // namespace

Model::Model(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Model::~Model() = default;

const ModelDescription& Model::description() const { return m_impl->description; }
const ModelConfiguration& Model::configuration() const { return m_impl->configuration; }
const std::filesystem::path& Model::folder() const { return m_impl->folder; }

namespace {

// Every prediction allocates and frees tensors of hundreds of kilobytes to megabytes. With
// glibc's defaults each of them is a fresh mapping: its pages fault in zeroed, and unmapping it
// stalls every thread of the process, so predictions on several threads ran hardly faster than
// on one. Once models run, blocks up to 32 MiB come from the heap and up to 256 MiB of freed
// memory is kept for the next prediction.
void keepTensorMemoryForReuse()
{
    // The malloc settings belong to the whole process, so the first load that gets this far makes
    // them and later ones skip them.
    static std::once_flag once;
    std::call_once(once, [] {
        // Setting a threshold also switches off glibc's own adjustment of it, so the limit stays
        // put. On 64-bit systems 32 MiB is the largest value mallopt takes here.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
}

} // namespace

// Goes from cheap checks to costly ones: metadata, presence of the model file, runtime, module,
// and last the module's signature. A Model is created only when all have passed, so callers never
// see one that is partly loaded.
platform::Result<std::shared_ptr<Model>> Model::load(const std::filesystem::path& folder,
                                                     const ModelConfiguration& configuration)
{
    auto text = readMetadata(folder / "metadata.json");
    if (!text)
        return text.error();
    auto description = ModelDescription::fromJSON(*text);
    if (!description)
        return description.error();

    const std::filesystem::path modelFile = folder / "model.pt";
    std::error_code error;
    // Tested before the runtime is opened, so a folder without a model file fails early and with a
    // clear message. A directory of that name is refused too.
    if (!std::filesystem::is_regular_file(modelFile, error))
        return modelError(ModelErrorCode::modelFileUnreadable, "The model file " + modelFile.string() + " is missing.");

    auto impl = std::make_unique<Impl>();
    std::string reason;
    const bridge::Bridge* runtime = bridge::bridge(reason);
    if (!runtime)
        return modelError(ModelErrorCode::modelFileUnreadable, reason);
    // Placed after the bridge has opened: a process without a usable runtime keeps its normal
    // malloc behaviour.
    keepTensorMemoryForReuse();
    // Lives until load returns, so it spans the loading of the module and the questions put to it.
    // Once the application is quitting it is not admitted, and the module must not be touched.
    const bridge::RuntimeUse use;
    if (!use.admitted())
        return modelError(ModelErrorCode::modelFileUnreadable, "The application is quitting: no model is loaded.");
    impl->module = runtime->load(modelFile.string(), reason);
    if (!impl->module)
        return modelError(ModelErrorCode::modelFileUnreadable, "The model file " + modelFile.string() + " cannot be loaded: " + reason);

    // The forward's arguments after self must be the declared inputs, in order.
    std::vector<std::string> names;
    if (!impl->module->forwardArgumentNames(names))
        return modelError(ModelErrorCode::modelMismatch, "The model has no forward.");
    std::vector<std::string> declared;
    for (const FeatureDescription& input : description->inputs)
        declared.push_back(input.name);
    // Arguments are passed by position, so the order counts as well as the names. Metadata listing
    // a, b does not match a forward taking b, a; without this test the tensors would be swapped
    // silently whenever their shapes agree.
    if (names != declared)
        return modelError(ModelErrorCode::modelMismatch, "The model's forward does not take the inputs its metadata lists.");

    // Moved only now, because the comparison above still reads the declared inputs.
    impl->description = std::move(*description);
    impl->configuration = configuration;
    impl->folder = folder;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Model>(new Model(std::move(impl)));
}

platform::Result<FeatureProvider> Model::prediction(const FeatureProvider& inputs) const
{
    // Runs as a batch of one, which copies the inputs into a temporary vector. Success yields
    // exactly one result per provider, so front() below exists.
    auto results = predictions({inputs});
    if (!results)
        return results.error();
    return std::move(results->front());
}

platform::Result<std::vector<FeatureProvider>> Model::predictions(const std::vector<FeatureProvider>& batch) const
{
    // Leaves before the runs are built: a batchable model would otherwise get one run without
    // providers, and argumentOf reads the first provider.
    if (batch.empty())
        return std::vector<FeatureProvider>();
    const ModelDescription& description = m_impl->description;
    // The whole batch is checked before anything runs, so a bad third provider costs no
    // computation for the first two. argumentOf dereferences its lookups on the strength of this
    // pass. Features the description does not list are ignored.
    for (const FeatureProvider& inputs : batch)
        for (const FeatureDescription& input : description.inputs)
            if (auto checked = checkInput(input, inputs.featureValueForName(input.name)); !checked)
                return checked.error();

    // A batchable model takes the whole batch at once; any other one runs provider by provider.
    std::vector<std::vector<const FeatureProvider*>> runs;
    // Three providers give one run of three here, and three runs of one below. The pointers refer
    // to the caller's batch, which stays unchanged during the call.
    if (description.batchable) {
        runs.emplace_back();
        for (const FeatureProvider& inputs : batch)
            runs.back().push_back(&inputs);
    } else {
        for (const FeatureProvider& inputs : batch)
            runs.push_back({&inputs});
    }

    // One use covers all runs, so a batch that was admitted is not turned away between two of
    // them.
    const bridge::RuntimeUse use;
    if (!use.admitted())
        return modelError(ModelErrorCode::predictionFailed, "The application is quitting: the model does not run.");
    std::vector<FeatureProvider> results;
    results.reserve(batch.size());
    for (const auto& run : runs) {
        std::vector<bridge::Argument> arguments;
        // One buffer per input, all created before arguments point into them. Both vectors live
        // until the end of the iteration, past the forward and the reading of its output.
        std::vector<std::vector<std::uint8_t>> storage(description.inputs.size());
        arguments.reserve(description.inputs.size());
        for (std::size_t i = 0; i < description.inputs.size(); ++i)
            arguments.push_back(argumentOf(description.inputs[i], run, storage[i]));
        bridge::ForwardResult output;
        std::string reason;
        // A failure in any run ends the call, and results of earlier runs are discarded with it;
        // callers get all results or an error.
        if (!m_impl->module->forward(arguments, output, reason))
            return modelError(ModelErrorCode::predictionFailed, "The model stopped: " + reason);
        // The run's size tells outputsOf how many predictions were stacked. Runs and parts are
        // both in batch order, so appending keeps result i with provider i.
        auto outputs = outputsOf(description, output, run.size());
        if (!outputs)
            return outputs.error();
        for (FeatureProvider& provider : *outputs)
            results.push_back(std::move(provider));
    }
    // The exchange returns false to a single caller, so each model registers once, after its first
    // batch that succeeded. The moment matters because exit handlers run in reverse order of
    // registration, interleaved with the destructors of statics.
    if (!m_impl->exitWaitRegisteredAfterFirstPrediction.exchange(true))
        bridge::waitForRuntimeUsesBeforeLaterStaticsAtExit();
    return results;
}

void setComputeThreadCount(int count)
{
    std::string missing;
    // Without a runtime the request is dropped: the count is not kept for a runtime that opens
    // later.
    if (const bridge::Bridge* runtime = bridge::bridge(missing))
        runtime->setThreadCount(count);
}

int computeThreadCount()
{
    std::string missing;
    const bridge::Bridge* runtime = bridge::bridge(missing);
    // Reports 1 when there is no runtime, so callers that divide work by this number still get a
    // usable value.
    return runtime ? runtime->threadCount() : 1;
}

} // namespace platform::ml
