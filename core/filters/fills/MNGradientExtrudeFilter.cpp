/*
 * Colours the faces of an extrusion by looking up a gradient at a light factor, worked out from
 * the face's angle and the filter's light angle. The gradient is held by the owner base and the
 * angle here, in a parameter snapshot. For each pass faceColoringForPass reads both once and
 * returns a function that no longer needs the filter. The setter stores an angle as given;
 * decoding and drawing bring it into 0 ... 360. Copying, encoding and decoding run the base step
 * first and then add the angle.
 */
#include "core/filters/fills/MNGradientExtrudeFilter.h"

#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNGradientExtrudeFilter::classInfo()
{
    // The static reference makes the registration run once, on the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientExtrudeFilter>("MNGradientExtrudeFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("inset", &MNGradientExtrudeFilter::inset, &MNGradientExtrudeFilter::setInset)
            .property("xOffset", &MNGradientExtrudeFilter::xOffset, &MNGradientExtrudeFilter::setXOffset)
            .property("yOffset", &MNGradientExtrudeFilter::yOffset, &MNGradientExtrudeFilter::setYOffset)
            .property("gradient", &MNGradientExtrudeFilter::gradient, &MNGradientExtrudeFilter::setGradient)
            .property("angle", &MNGradientExtrudeFilter::angle, &MNGradientExtrudeFilter::setAngle)
            .property("isInSingleObjectToolMode", &MNGradientExtrudeFilter::isInSingleObjectToolMode,
                      &MNGradientExtrudeFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientExtrudeFilter)

std::shared_ptr<MNGradient> MNGradientExtrudeFilter::defaultGradient()
{
    auto gradient = MNGradient::createEmpty();
    const float colors[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
    const float positions[3] = {0, 0.75f, 1};
    // Tops the gradient up to three steps whatever createEmpty starts with; the loop relies on
    // each call adding one.
    while (gradient->gradientSteps().size() < 3)
        gradient->addGradientStep();
    // This is a copy of the list, so index i keeps meaning the same step while positions are being
    // set.
    const auto steps = gradient->gradientSteps();
    for (std::size_t i = 0; i < 3 && i < steps.size(); ++i) {
        steps[i]->setPosition(positions[i]);
        // A step without a handle or colour still gets its position and is otherwise left alone.
        if (const auto& handle = steps[i]->colorHandle())
            if (const auto& color = handle->color())
                color->setRAndGAndBAndAFromColorHandle(colors[i][0], colors[i][1], colors[i][2], colors[i][3], handle);
    }
    return gradient;
}

void MNGradientExtrudeFilter::setAngle(float angle)
{
    const float old = this->angle();
    // Written this way so that NaN, which is neither less nor greater, is dropped along with an
    // unchanged value.
    if (!(angle < old || angle > old))
        return;
    // The undo step captures the old angle by value and goes through setAngle, so undoing is
    // itself a recorded change. The edit captures by reference and is valid only during this call.
    changeParameter<MNGradientExtrudeFilter>(
        "angle", platform::Value(old), platform::Value(angle), [old](MNGradientExtrudeFilter& f) { f.setAngle(old); },
        [&] { m_angle.edit([&](float& a) { a = angle; }); });
}

void MNGradientExtrudeFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNGradientOwnerFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    if (!gradient())
        setGradient(defaultGradient());
    // Edits the snapshot directly, so this default bypasses changeParameter and its undo step.
    m_angle.edit([](float& a) { a = 0; });
}

platform::ValueArray MNGradientExtrudeFilter::propertyEditDictionaries() const
{
    auto rows = MNGradientOwnerFilter::propertyEditDictionaries();
    rows.push_back(Support::sliderRow("angle", 0, 360, "_Angle", false, true));
    // shared_from_this needs a shared_ptr that already owns the filter. Const is cast away because
    // the adaptor is given a filter it can change.
    auto self = std::const_pointer_cast<MNGradientExtrudeFilter>(
        std::static_pointer_cast<const MNGradientExtrudeFilter>(shared_from_this()));
    rows.push_back(Support::toolsModeButtonRow(MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self),
                                               "_EditGradientButton"));
    return rows;
}

MNBaseExtrudeFilter::FaceColoring MNGradientExtrudeFilter::faceColoringForPass() const
{
    const auto gradient = renderGradient();
    // Without a gradient the returned function is empty, so it must be tested before it is called.
    if (!gradient)
        return {};
    const float lightAngle = Support::clamped(angle(), 0, 360);
    // Both values are captured, not `this`: the gradient stays alive with the function, and a
    // later setAngle does not alter a pass under way. With the default gradient, a factor of 0.75
    // gives red.
    return [gradient, lightAngle](platform::Point, float faceAngle) {
        return gradient->colorAtPosition(MNColorExtrudeFilter::lightFactorForFaceAngleAndLightAngle(faceAngle, lightAngle));
    };
}

std::shared_ptr<platform::Object> MNGradientExtrudeFilter::copy() const
{
    auto made = std::static_pointer_cast<MNGradientExtrudeFilter>(MNGradientOwnerFilter::copy());
    if (!made)
        return nullptr;
    // The base copy knows nothing of the angle, so it is carried over here, again without an undo
    // step.
    made->m_angle.edit([&](float& a) { a = angle(); });
    return made;
}

void MNGradientExtrudeFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNGradientOwnerFilter::encodeWithCoder(coder);
    coder.encodeFloat(angle(), "angle");
}

void MNGradientExtrudeFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNGradientOwnerFilter::initWithCoder(coder);
    // A missing or NaN angle reads 0 and a stored 400 reads 360.
    const float read = Support::decodedFloat(coder, "angle", 0, 360);
    m_angle.edit([&](float& a) { a = read; });
}
