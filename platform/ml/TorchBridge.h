#pragma once

// The one door to libtorch: TorchScript modules loaded, run and written with plain standard
// types only. Its source is the only file that includes the torch headers, and it compiles as
// C++17 (those headers do not build as C++20 with clang), so this header stays C++17 too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ml::torchbridge {

enum class ScalarKind : std::int32_t {
    float16,
    float32,
    float64,
};

// A tensor argument: the caller's scalars, copied by the bridge before the module sees them.
struct TensorView {
    const void* data = nullptr;
    std::vector<std::int64_t> sizes;
    ScalarKind kind = ScalarKind::float32;
};

struct Argument {
    enum class Kind : std::int32_t { tensor, integer, real, text };
    Kind kind = Kind::tensor;
    TensorView tensor;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

// One value the module gave back. A tensor's scalars are not copied until `copyTensor` is asked
// for them, in the kind wanted, from a slice of its first axis.
struct ReturnedValue {
    enum class Kind : std::int32_t { tensor, integer, real, text, boolean, other };
    Kind kind = Kind::other;
    std::vector<std::int64_t> sizes; // of a tensor
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    bool boolean = false;
    std::size_t tensorIndex = 0; // into the result's tensors
};

struct ForwardResult {
    enum class Form : std::int32_t { dictionary, sequence, single };
    Form form = Form::single;
    // By key for a dictionary (keys that are not strings are left out), in order otherwise.
    std::vector<std::pair<std::string, ReturnedValue>> values;

    ForwardResult();
    ~ForwardResult();
    ForwardResult(ForwardResult&&) noexcept;
    ForwardResult& operator=(ForwardResult&&) noexcept;

    // Copies `count` rows of the first axis, from `firstRow`, of tensor `index` as `kind` into
    // `destination` (room for exactly those scalars). False when the tensor cannot be read.
    bool copyTensor(std::size_t index, std::int64_t firstRow, std::int64_t count, ScalarKind kind, void* destination) const;

    struct Tensors;
    std::unique_ptr<Tensors> tensors;
};

class Module {
public:
    ~Module();
    Module(Module&&) noexcept;

    // The module of a TorchScript file; none, with the reason in `error`, when it cannot be read.
    static std::unique_ptr<Module> load(const std::string& path, std::string& error);

    // The names of forward's arguments after self; false when there is no forward.
    bool forwardArgumentNames(std::vector<std::string>& names) const;
    // Runs forward without gradients. False, with the reason, when the module's code fails.
    bool forward(const std::vector<Argument>& arguments, ForwardResult& result, std::string& error) const;

private:
    Module();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

struct Parameter {
    std::string name;
    TensorView tensor;
};

// A module of the given parameters and TorchScript methods, saved to `path`.
bool writeModule(const std::string& path, const std::string& source, const std::vector<Parameter>& parameters,
                 std::string& error);

void setThreadCount(int count);
int threadCount();

} // namespace platform::ml::torchbridge
