// The only file that includes libtorch's headers (compiled as C++17: see TorchBridge.h). One of
// these takes 20 to 28 seconds to compile; nothing else pays it.

#include "platform/ml/TorchBridge.h"

#include <ATen/Parallel.h>
#include <torch/script.h>

#include <cstring>

namespace platform::ml::torchbridge {

namespace {

// float32 leaves the switch and takes the return at the end, so the function has a value on every
// path. Without a default label, a compiler can warn when a new kind is not handled.
at::ScalarType scalarTypeOf(ScalarKind kind)
{
    switch (kind) {
    case ScalarKind::float16: return at::kHalf;
    case ScalarKind::float64: return at::kDouble;
    case ScalarKind::float32: break;
    }
    return at::kFloat;
}

// A copy of the caller's scalars, so that a module writing into its input changes nothing of ours.
at::Tensor tensorOf(const TensorView& view)
{
    // from_blob neither copies nor owns the memory; the clone does, so the caller's scalars need
    // to live only until this returns. The const_cast is there because from_blob takes a non-const
    // pointer, and the data is only read.
    return torch::from_blob(const_cast<void*>(view.data), view.sizes, at::TensorOptions().dtype(scalarTypeOf(view.kind)))
        .clone();
}

torch::jit::IValue argumentValue(const Argument& argument)
{
    switch (argument.kind) {
    case Argument::Kind::integer: return argument.integer;
    case Argument::Kind::real: return argument.real;
    case Argument::Kind::text: return argument.text;
    case Argument::Kind::tensor: break;
    }
    return tensorOf(argument.tensor);
}

} // namespace

// Holds the tensors a forward call returned, at the positions that ReturnedValue::tensorIndex
// names.
struct ForwardResult::Tensors {
    std::vector<at::Tensor> list;
};

ForwardResult::ForwardResult() : tensors(std::make_unique<Tensors>()) {}
// Defaulted here, after Tensors is defined, because destroying the owned object needs its complete
// type.
ForwardResult::~ForwardResult() = default;
ForwardResult::ForwardResult(ForwardResult&&) noexcept = default;
ForwardResult& ForwardResult::operator=(ForwardResult&&) noexcept = default;

// Copies `count` rows along the first axis, starting at `firstRow`, converted to `kind`. The
// caller must provide room for all of them: rows 1 and 2 of a [4, 3] tensor as float32 take 2 * 3
// * 4 = 24 bytes. A row range outside the tensor makes narrow throw, which ends as false.
bool ForwardResult::copyTensor(std::size_t index, std::int64_t firstRow, std::int64_t count, ScalarKind kind,
                               void* destination) const
{
    // `tensors` is null after this result has been moved from.
    if (!tensors || index >= tensors->list.size())
        return false;
    try {
        at::Tensor tensor = tensors->list[index];
        // A zero-dimensional tensor has no first axis to take rows from.
        if (tensor.dim() < 1)
            return false;
        if (firstRow != 0 || count != tensor.size(0))
            tensor = tensor.narrow(0, firstRow, count);
        // memcpy needs one dense row-major block in CPU memory, which a transposed tensor, for
        // example, is not until contiguous() rearranges it.
        tensor = tensor.detach().to(at::kCPU, scalarTypeOf(kind)).contiguous();
        std::memcpy(destination, tensor.data_ptr(), static_cast<std::size_t>(tensor.numel()) * tensor.element_size());
        return true;
    } catch (...) {
        return false;
    }
}

struct Module::Impl {
    // A forward call is not const in libtorch's interface; running it changes nothing we keep.
    mutable torch::jit::Module module;
};

Module::Module() : m_impl(std::make_unique<Impl>()) {}
Module::~Module() = default;
Module::Module(Module&&) noexcept = default;

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error)
{
    std::unique_ptr<Module> loaded(new Module());
    try {
        loaded->m_impl->module = torch::jit::load(path);
        // Switches layers such as dropout and batch normalization to their inference behaviour.
        loaded->m_impl->module.eval();
    } catch (const std::exception& exception) {
        error = exception.what();
        return nullptr;
    } catch (...) {
        error = "the file is not a TorchScript module";
        return nullptr;
    }
    return loaded;
}

// Returns false and leaves `names` alone when the module has no forward.
bool Module::forwardArgumentNames(std::vector<std::string>& names) const
{
    const auto forward = m_impl->module.find_method("forward");
    if (!forward)
        return false;
    const auto& arguments = forward->function().getSchema().arguments();
    names.clear();
    // Argument 0 is the module itself: forward(self, x) gives just "x".
    for (std::size_t i = 1; i < arguments.size(); ++i)
        names.push_back(arguments[i].name());
    return true;
}

namespace {

// Tensors go into the result's list and the value records their index and sizes; pushing one
// shares its storage rather than copying scalars. The index is taken before the push, so the first
// tensor gets 0. A value of another type, such as a nested list, keeps the default kind.
ReturnedValue returned(const torch::jit::IValue& value, ForwardResult& result)
{
    ReturnedValue out;
    if (value.isTensor()) {
        out.kind = ReturnedValue::Kind::tensor;
        const at::Tensor tensor = value.toTensor();
        out.sizes.assign(tensor.sizes().begin(), tensor.sizes().end());
        out.tensorIndex = result.tensors->list.size();
        result.tensors->list.push_back(tensor);
    } else if (value.isBool()) {
        out.kind = ReturnedValue::Kind::boolean;
        out.boolean = value.toBool();
    } else if (value.isInt()) {
        out.kind = ReturnedValue::Kind::integer;
        out.integer = value.toInt();
    } else if (value.isDouble()) {
        out.kind = ReturnedValue::Kind::real;
        out.real = value.toDouble();
    } else if (value.isString()) {
        out.kind = ReturnedValue::Kind::text;
        out.text = value.toStringRef();
    }
    return out;
}

} // namespace

bool Module::forward(const std::vector<Argument>& arguments, ForwardResult& result, std::string& error) const
{
    try {
        // Without this, libtorch could record operations on the parameters for a backward pass and
        // hold memory for it.
        torch::NoGradGuard noGradients;
        std::vector<torch::jit::IValue> values;
        values.reserve(arguments.size());
        for (const Argument& argument : arguments)
            values.push_back(argumentValue(argument));
        const torch::jit::IValue output = m_impl->module.forward(std::move(values));
        // Clears values from an earlier call and guarantees a tensor list for returned() to fill,
        // even if the caller's result had been moved from. If the module throws before this point,
        // `result` is unchanged.
        result = ForwardResult();
        if (output.isGenericDict()) {
            result.form = ForwardResult::Form::dictionary;
            // Entries whose key is not a string are skipped.
            for (const auto& entry : output.toGenericDict())
                if (entry.key().isString())
                    result.values.emplace_back(entry.key().toStringRef(), returned(entry.value(), result));
        } else if (output.isTuple() || output.isList()) {
            // Elements get empty names, so their order is what tells them apart.
            result.form = ForwardResult::Form::sequence;
            const auto elements = output.isTuple() ? output.toTupleRef().elements().vec() : output.toListRef().vec();
            for (const auto& element : elements)
                result.values.emplace_back(std::string(), returned(element, result));
        } else {
            result.form = ForwardResult::Form::single;
            result.values.emplace_back(std::string(), returned(output, result));
        }
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        error = "the module's code stopped";
    }
    return false;
}

bool writeModule(const std::string& path, const std::string& source, const std::vector<Parameter>& parameters,
                 std::string& error)
{
    try {
        torch::jit::Module module("MondrelScriptModel");
        // Parameters are registered before the source is compiled, since a method that mentions
        // self.scale can compile only if the module already has it. The false marks each as a
        // parameter, not a buffer.
        for (const Parameter& parameter : parameters)
            module.register_parameter(parameter.name, tensorOf(parameter.tensor), false);
        module.define(source);
        module.save(path);
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        error = "the module cannot be written";
    }
    return false;
}

void setThreadCount(int count)
{
    // libtorch refuses a count below 1, so zero and negative counts become 1.
    at::set_num_threads(count < 1 ? 1 : count);
}

int threadCount()
{
    return at::get_num_threads();
}

} // namespace platform::ml::torchbridge
