#pragma once

// The one door to libtorch: TorchScript modules loaded, run and written with plain standard
// types only. The implementation is a plug-in of its own (platform/ml/torch), opened on the
// first model use: libtorch is several hundred libraries' worth of relocations, and a program
// that links the core library but runs no model (every test, the application until it
// generates) must not pay for them when it starts. The plug-in includes the torch headers and
// compiles as C++17 (they do not build as C++20 with clang), so this header stays C++17 too.

#include <cstddef>
#include <cstdint>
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

// One value the module gave back. A tensor's scalars stay with the bridge until they are copied
// out, in the kind wanted, from a slice of its first axis.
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

class ReturnedTensors {
public:
    virtual ~ReturnedTensors() = default;
    // Copies `count` rows of the first axis, from `firstRow`, of tensor `index` as `kind` into
    // `destination` (room for exactly those scalars). False when the tensor cannot be read.
    virtual bool copyTensor(std::size_t index, std::int64_t firstRow, std::int64_t count, ScalarKind kind,
                            void* destination) const = 0;
};

struct ForwardResult {
    enum class Form : std::int32_t { dictionary, sequence, single };
    Form form = Form::single;
    // By key for a dictionary (keys that are not strings are left out), in order otherwise.
    std::vector<std::pair<std::string, ReturnedValue>> values;
    std::unique_ptr<ReturnedTensors> tensors;

    bool copyTensor(std::size_t index, std::int64_t firstRow, std::int64_t count, ScalarKind kind, void* destination) const
    {
        return tensors && tensors->copyTensor(index, firstRow, count, kind, destination);
    }
};

class Module {
public:
    virtual ~Module() = default;
    // The names of forward's arguments after self; false when there is no forward.
    virtual bool forwardArgumentNames(std::vector<std::string>& names) const = 0;
    // Runs forward without gradients. False, with the reason, when the module's code fails.
    virtual bool forward(const std::vector<Argument>& arguments, ForwardResult& result, std::string& error) const = 0;
};

struct Parameter {
    std::string name;
    TensorView tensor;
};

class Bridge {
public:
    virtual ~Bridge() = default;
    // The module of a TorchScript file; none, with the reason in `error`, when it cannot be read.
    virtual std::unique_ptr<Module> load(const std::string& path, std::string& error) const = 0;
    // A module of the given parameters and TorchScript methods, saved to `path`.
    virtual bool writeModule(const std::string& path, const std::string& source, const std::vector<Parameter>& parameters,
                             std::string& error) const = 0;
    virtual void setThreadCount(int count) const = 0;
    virtual int threadCount() const = 0;
};

// The plug-in's file name and the function it exports (returning its Bridge).
inline constexpr const char* kPluginFileName = "libmondrel_torch_bridge.so";
inline constexpr const char* kEntryPoint = "mondrelTorchBridge";

// The bridge of this process, opened on first use (beside the library or program that holds
// this code, else where the build put it); null, with the reason, when it cannot be opened.
const Bridge* bridge(std::string& error);

// A use of the runtime (a load or a prediction) on any thread. The process's exit runs the
// runtime's own static destructors, which pull its operators out from under a prediction still
// running on a worker (a person quitting while a picture is enhanced); so exit first waits for
// every use to end, and a use begun once the exit has started is refused (`admitted()` false).
// Ends the runtime's use by this process: later uses are refused, and the call returns once the
// running ones have ended. The application calls it when it quits, before the process's exit
// handlers run (the runtime's lazily made statics would otherwise go first).
void waitForRuntimeUsesToEnd();

// The runtime creates some of its statics lazily, during a model's first prediction; they are
// then destroyed at exit before any handler registered earlier runs. Called after a model's first
// prediction, this registers the wait again so that it comes before those statics go.
void waitForRuntimeUsesBeforeLaterStaticsAtExit();

class RuntimeUse {
public:
    RuntimeUse();
    ~RuntimeUse();
    RuntimeUse(const RuntimeUse&) = delete;
    RuntimeUse& operator=(const RuntimeUse&) = delete;
    bool admitted() const { return m_admitted; }

private:
    bool m_admitted = false;
};

} // namespace platform::ml::torchbridge
