#pragma once

// A shaped array: scalars in row-major order (last dimension fastest) with a shape written
// batch first, the one tensor type that crosses between the generation stages and the model
// runtime. Plain values: copies are independent.
//
// Shapes that come from outside (model metadata, file headers) go through `make`, which refuses
// more than kMaximumRank dimensions, a negative size, a product that does not fit in 64 bits and
// more than kMaximumElementCount scalars. The constructors are for shapes the code itself knows to be sound; they stop the
// process on one that is not (a programming error, as an index out of range would be).

#include "platform/foundation/Error.h"
#include "platform/ml/Float16.h"
#include "platform/ml/Shape.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::ml {

// The most scalars one array may hold (2^31: 8 GiB of 32-bit floats).
inline constexpr std::int64_t kMaximumElementCount = std::int64_t(1) << 31;

inline constexpr const char* kShapedArrayErrorDomain = "MLShapedArray";
enum class ShapedArrayErrorCode : std::int64_t {
    negativeDimension = 1,
    elementCountOverflow = 2,
    tooManyElements = 3,
    scalarCountMismatch = 4,
    tooManyDimensions = 5,
};

// The number of scalars of a shape (1 for the empty shape), or the reason it has none.
platform::Result<std::int64_t> elementCount(std::span<const std::int64_t> shape);
// "[1, 4, 64, 64]" for messages and test output.
std::string shapeDescription(std::span<const std::int64_t> shape);

namespace detail {
// Leaves scalars it makes without a value unset (a shaped array that is about to be overwritten
// need not be zeroed first); everything else is std::allocator.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Stops the process for a shape the calling code promised was sound.
[[noreturn]] void invalidShape(std::span<const std::int64_t> shape, const platform::Error& error);
std::size_t checkedCount(std::span<const std::int64_t> shape);
} // namespace detail

template <class Scalar>
class ShapedArray {
public:
    using ScalarType = Scalar;
    using Storage = std::vector<Scalar, detail::UninitializedAllocator<Scalar>>;

    // The empty array: shape [0], no scalars.
    ShapedArray() : m_shape {0} {}
    // Every scalar `fill`.
    explicit ShapedArray(Shape shape, Scalar fill = Scalar {})
        : m_shape(std::move(shape)), m_scalars(detail::checkedCount(m_shape), fill)
    {
    }
    ShapedArray(Shape shape, Storage scalars) : m_shape(std::move(shape)), m_scalars(std::move(scalars))
    {
        if (detail::checkedCount(m_shape) != m_scalars.size())
            detail::invalidShape(m_shape, mismatch(m_scalars.size()));
    }
    ShapedArray(Shape shape, const std::vector<Scalar>& scalars)
        : ShapedArray(std::move(shape), Storage(scalars.begin(), scalars.end()))
    {
    }
    // Scalars without a value yet, for code that writes every one of them next.
    static ShapedArray uninitialized(Shape shape)
    {
        ShapedArray array;
        array.m_scalars = Storage(detail::checkedCount(shape));
        array.m_shape = std::move(shape);
        return array;
    }

    // Checked forms for shapes read from outside.
    static platform::Result<ShapedArray> make(std::span<const std::int64_t> shape, Scalar fill = Scalar {})
    {
        auto count = elementCount(shape);
        if (!count)
            return count.error();
        ShapedArray array;
        array.m_shape = Shape(shape);
        array.m_scalars.assign(static_cast<std::size_t>(*count), fill);
        return array;
    }
    static platform::Result<ShapedArray> make(std::initializer_list<std::int64_t> shape, Scalar fill = Scalar {})
    {
        return make(std::span<const std::int64_t>(shape.begin(), shape.size()), fill);
    }
    static platform::Result<ShapedArray> makeUninitialized(std::span<const std::int64_t> shape)
    {
        auto count = elementCount(shape);
        if (!count)
            return count.error();
        ShapedArray array;
        array.m_shape = Shape(shape);
        array.m_scalars = Storage(static_cast<std::size_t>(*count));
        return array;
    }
    static platform::Result<ShapedArray> make(std::span<const std::int64_t> shape, Storage scalars)
    {
        auto count = elementCount(shape);
        if (!count)
            return count.error();
        if (static_cast<std::size_t>(*count) != scalars.size())
            return mismatch(scalars.size());
        ShapedArray array;
        array.m_shape = Shape(shape);
        array.m_scalars = std::move(scalars);
        return array;
    }
    static platform::Result<ShapedArray> make(std::span<const std::int64_t> shape, const std::vector<Scalar>& scalars)
    {
        return make(shape, Storage(scalars.begin(), scalars.end()));
    }
    static platform::Result<ShapedArray> make(std::initializer_list<std::int64_t> shape, const std::vector<Scalar>& scalars)
    {
        return make(std::span<const std::int64_t>(shape.begin(), shape.size()), scalars);
    }

    const Shape& shape() const { return m_shape; }
    std::size_t rank() const { return m_shape.size(); }
    // The size of dimension `axis`.
    std::int64_t dimension(std::size_t axis) const { return m_shape.at(axis); }
    std::size_t count() const { return m_scalars.size(); }
    bool isEmpty() const { return m_scalars.empty(); }

    Scalar* data() { return m_scalars.data(); }
    const Scalar* data() const { return m_scalars.data(); }
    std::span<Scalar> scalars() { return m_scalars; }
    std::span<const Scalar> scalars() const { return m_scalars; }
    Storage takeScalars() && { return std::move(m_scalars); }
    std::vector<Scalar> scalarVector() const { return std::vector<Scalar>(m_scalars.begin(), m_scalars.end()); }
    Scalar& operator[](std::size_t index) { return m_scalars[index]; }
    const Scalar& operator[](std::size_t index) const { return m_scalars[index]; }

    // The scalar at a multi-index (one index per dimension).
    const Scalar& at(std::initializer_list<std::int64_t> index) const { return m_scalars[offsetOf(index)]; }
    Scalar& at(std::initializer_list<std::int64_t> index) { return m_scalars[offsetOf(index)]; }

    // The same scalars under another shape of the same count.
    platform::Result<ShapedArray> reshaped(std::span<const std::int64_t> shape) const&
    {
        ShapedArray copy = *this;
        return std::move(copy).reshaped(shape);
    }
    platform::Result<ShapedArray> reshaped(std::initializer_list<std::int64_t> shape) const&
    {
        return reshaped(std::span<const std::int64_t>(shape.begin(), shape.size()));
    }
    platform::Result<ShapedArray> reshaped(std::span<const std::int64_t> shape) &&
    {
        auto count = elementCount(shape);
        if (!count)
            return count.error();
        if (static_cast<std::size_t>(*count) != m_scalars.size())
            return mismatch(m_scalars.size());
        m_shape = Shape(shape);
        return std::move(*this);
    }

    // Every scalar converted (static_cast, and the IEEE conversions of Float16) to another type.
    template <class Other>
    ShapedArray<Other> converted() const
    {
        typename ShapedArray<Other>::Storage scalars(m_scalars.size());
        for (std::size_t i = 0; i < m_scalars.size(); ++i)
            scalars[i] = convertScalar<Other>(m_scalars[i]);
        return ShapedArray<Other>(m_shape, std::move(scalars));
    }

    // Exact equality of shape and scalars (a NaN is never equal).
    friend bool operator==(const ShapedArray& a, const ShapedArray& b)
    {
        return a.m_shape == b.m_shape && a.m_scalars == b.m_scalars;
    }

private:
    template <class Other, class From>
    static Other convertScalar(From value)
    {
        if constexpr (std::is_same_v<Other, Float16>)
            return Float16(static_cast<float>(value));
        else if constexpr (std::is_same_v<From, Float16>)
            return static_cast<Other>(static_cast<float>(value));
        else
            return static_cast<Other>(value);
    }

    std::size_t offsetOf(std::initializer_list<std::int64_t> index) const
    {
        std::size_t offset = 0;
        std::size_t axis = 0;
        for (std::int64_t i : index)
            offset = offset * static_cast<std::size_t>(m_shape[axis++]) + static_cast<std::size_t>(i);
        return offset;
    }

    static platform::Error mismatch(std::size_t scalarCount)
    {
        return platform::Error {kShapedArrayErrorDomain, static_cast<std::int64_t>(ShapedArrayErrorCode::scalarCountMismatch),
            "The number of scalars (" + std::to_string(scalarCount) + ") does not match the shape.", {}};
    }

    Shape m_shape;
    Storage m_scalars;
};

using FloatShapedArray = ShapedArray<float>;
using DoubleShapedArray = ShapedArray<double>;
using HalfShapedArray = ShapedArray<Float16>;

} // namespace platform::ml
