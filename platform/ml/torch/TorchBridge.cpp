// The plug-in that runs TorchScript through libtorch, and the only source of the core's that
// includes its headers (compiled as C++17: see TorchBridge.h). It takes 20 to 28 seconds to
// compile; nothing else pays it, and only a process that runs a model loads it.

#include "platform/ml/TorchBridge.h"

#include <ATen/Parallel.h>
#include <torch/script.h>

#include <cstring>

namespace platform::ml::torchbridge {

namespace {

// float32 shares the last return with values outside the enumerators, so there is a result for any
// input.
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
    // from_blob neither copies nor owns: it reads view.data as packed rows, so the caller must
    // supply as many scalars as the sizes multiply to. Sizes {2, 3} of float16 mean 6 scalars, 12
    // bytes. The clone owns its memory, so the caller's buffer need not outlive this call.
    return torch::from_blob(const_cast<void*>(view.data), view.sizes, at::TensorOptions().dtype(scalarTypeOf(view.kind)))
        .clone();
}

// Reads just the field that the argument's kind selects; the others may hold anything. A tensor is
// copied through tensorOf, which throws on bad sizes, so forward calls this inside its try block.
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

// Holds the module's tensors after the output value itself is gone. Each at::Tensor shares
// ownership of its storage, so nothing is copied until copyTensor is asked for rows.
class TorchTensors : public ReturnedTensors {
public:
    bool copyTensor(std::size_t index, std::int64_t firstRow, std::int64_t count, ScalarKind kind,
                    void* destination) const override
    {
        if (index >= list.size())
            return false;
        try {
            at::Tensor tensor = list[index];
            // A tensor without axes has no rows to slice, so it is refused.
            if (tensor.dim() < 1)
                return false;
            // Slicing comes before the conversion, so just the wanted rows are converted and moved
            // to the CPU. A range outside the tensor makes narrow throw, which the catch below
            // turns into false.
            if (firstRow != 0 || count != tensor.size(0))
                tensor = tensor.narrow(0, firstRow, count);
            // memcpy needs one unbroken block, and a transposed tensor or other view may have gaps
            // or another order; contiguous() packs it first. The byte count uses the converted
            // element size: 3 rows of a 10 by 4 tensor as float16 are 12 scalars, 24 bytes.
            tensor = tensor.detach().to(at::kCPU, scalarTypeOf(kind)).contiguous();
            std::memcpy(destination, tensor.data_ptr(), static_cast<std::size_t>(tensor.numel()) * tensor.element_size());
            return true;
        } catch (...) {
            return false;
        }
    }

    // In the order returned() met them; ReturnedValue::tensorIndex is a position in this list.
    std::vector<at::Tensor> list;
};

// Turns one value into plain types and parks a tensor in `tensors`. Whatever matches no branch,
// such as None or a nested list, keeps the default kind, other.
ReturnedValue returned(const torch::jit::IValue& value, TorchTensors& tensors)
{
    ReturnedValue out;
    if (value.isTensor()) {
        out.kind = ReturnedValue::Kind::tensor;
        const at::Tensor tensor = value.toTensor();
        out.sizes.assign(tensor.sizes().begin(), tensor.sizes().end());
        // Taken before the push, so it is the position the tensor is about to get. It counts
        // tensors and not values: for a tensor, an integer and a tensor, the last one has index 1
        // although it is the third value.
        out.tensorIndex = tensors.list.size();
        tensors.list.push_back(tensor);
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

class TorchModule : public Module {
public:
    explicit TorchModule(torch::jit::Module module) : m_module(std::move(module)) {}

    bool forwardArgumentNames(std::vector<std::string>& names) const override
    {
        const auto forward = m_module.find_method("forward");
        if (!forward)
            return false;
        const auto& arguments = forward->function().getSchema().arguments();
        // Cleared after the method is found, so a module without forward leaves the caller's list
        // as it was.
        names.clear();
        // Argument 0 is self: forward(self, x, mask) gives x and mask.
        for (std::size_t i = 1; i < arguments.size(); ++i)
            names.push_back(arguments[i].name());
        return true;
    }

    bool forward(const std::vector<Argument>& arguments, ForwardResult& result, std::string& error) const override
    {
        try {
            // The guard works per thread and restores the former setting when it leaves scope, so
            // it has to be made here, on the thread that runs the module.
            torch::NoGradGuard noGradients;
            std::vector<torch::jit::IValue> values;
            values.reserve(arguments.size());
            for (const Argument& argument : arguments)
                values.push_back(argumentValue(argument));
            const torch::jit::IValue output = m_module.forward(std::move(values));
            auto tensors = std::make_unique<TorchTensors>();
            // Replaced after the module has run, so an exception from the module's own code leaves
            // the caller's earlier result alone.
            result = ForwardResult();
            if (output.isGenericDict()) {
                result.form = ForwardResult::Form::dictionary;
                for (const auto& entry : output.toGenericDict())
                    if (entry.key().isString())
                        result.values.emplace_back(entry.key().toStringRef(), returned(entry.value(), *tensors));
            } else if (output.isTuple() || output.isList()) {
                result.form = ForwardResult::Form::sequence;
                // Tuples and lists expose their elements through different types; copying both
                // into a vector lets one loop serve them.
                const auto elements = output.isTuple() ? output.toTupleRef().elements().vec() : output.toListRef().vec();
                for (const auto& element : elements)
                    result.values.emplace_back(std::string(), returned(element, *tensors));
            } else {
                result.form = ForwardResult::Form::single;
                result.values.emplace_back(std::string(), returned(output, *tensors));
            }
            // Handed over last, once the returned() calls have filled the list that the values'
            // indices point into.
            result.tensors = std::move(tensors);
            return true;
        } catch (const std::exception& exception) {
            error = exception.what();
        } catch (...) {
            error = "the module's code stopped";
        }
        return false;
    }

private:
    // A forward call is not const in libtorch's interface; running it changes nothing we keep.
    mutable torch::jit::Module m_module;
};

class TorchBridge : public Bridge {
public:
    std::unique_ptr<Module> load(const std::string& path, std::string& error) const override
    {
        try {
            torch::jit::Module module = torch::jit::load(path);
            // Puts layers such as dropout and batch normalisation into their inference behaviour;
            // a module can be saved in training mode.
            module.eval();
            return std::make_unique<TorchModule>(std::move(module));
        } catch (const std::exception& exception) {
            error = exception.what();
        } catch (...) {
            error = "the file is not a TorchScript module";
        }
        return nullptr;
    }

    bool writeModule(const std::string& path, const std::string& source, const std::vector<Parameter>& parameters,
                     std::string& error) const override
    {
        try {
            torch::jit::Module module("MondrelScriptModel");
            // Registered before define(), because the compiler resolves self.name in the source
            // against what the module already has. The false marks a parameter and not a buffer.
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

    // libtorch refuses a count below one, so 0 and negative numbers become 1.
    void setThreadCount(int count) const override { at::set_num_threads(count < 1 ? 1 : count); }
    int threadCount() const override { return at::get_num_threads(); }
};

} // namespace

} // namespace platform::ml::torchbridge

// C linkage keeps the name unmangled, so that dlsym finds it as kEntryPoint, and the visibility
// attribute exports it even if the build hides symbols by default. The object belongs to the
// plug-in; callers must not delete it.
extern "C" __attribute__((visibility("default"))) const platform::ml::torchbridge::Bridge* mondrelTorchBridge()
{
    static const platform::ml::torchbridge::TorchBridge bridge;
    return &bridge;
}
