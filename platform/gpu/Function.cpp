/*
 * Builds functions for the three stages: each factory answers an empty main body with null, and
 * otherwise fills in just what its stage uses, leaving the other bodies empty.
 */
#include "platform/gpu/Function.h"

#include <algorithm>

namespace platform::gpu {

Function::Function(std::string name, FunctionType type) : name_(std::move(name)), type_(type) {}

std::shared_ptr<Function> Function::makeVertex(std::string name, uint32_t varyingCount, VertexFunctionBody body)
{
    if (!body)
        return nullptr;
    auto f = std::make_shared<Function>(std::move(name), FunctionType::Vertex);
    // Clamped to the size of VertexOutput::varyings: a request for 20 becomes 16.
    f->varyingCount_ = std::min<uint32_t>(varyingCount, kMaxVaryings);
    f->vertex_ = std::move(body);
    return f;
}

std::shared_ptr<Function> Function::makeFragment(std::string name, FragmentFunctionBody body, bool uniformOutput)
{
    if (!body)
        return nullptr;
    auto f = std::make_shared<Function>(std::move(name), FunctionType::Fragment);
    f->uniformOutput_ = uniformOutput;
    f->fragment_ = std::move(body);
    return f;
}

std::shared_ptr<Function> Function::makeFragment(std::string name, FragmentFunctionBody body, FragmentWordsBody words)
{
    // The literal false picks the bool overload, so this does not call itself, and a function with
    // a words form is not uniform.
    auto f = makeFragment(std::move(name), std::move(body), false);
    // Null if the float body was empty, even when a words form was given.
    if (f)
        f->fragmentWords_ = std::move(words);
    return f;
}

std::shared_ptr<Function> Function::makeKernel(std::string name, KernelFunctionBody body)
{
    if (!body)
        return nullptr;
    auto f = std::make_shared<Function>(std::move(name), FunctionType::Kernel);
    f->kernel_ = std::move(body);
    return f;
}

} // namespace platform::gpu
