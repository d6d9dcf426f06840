// What point text and text boxes do alike as owners of a text container: a copy and a text that
// is handed another container draw the letters of the container they now hold, not those of the
// one they had, and the container they let go no longer reports to them.

#include "TextTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/core/objects/ObjectsTestSupport.h"

namespace {
using namespace texttest;

template <class Text> class TextOwner : public objectstest::Canvas
{
protected:
    std::shared_ptr<Text> text(const std::u16string& string)
    {
        auto object = make<Text>();
        object->setMaskTransform(platform::AffineTransform(300, 0, 0, 200, 20, 30));
        object->textContainer()->beginChanges();
        object->textContainer()->setFont(shippedFont(40));
        object->textContainer()->setText(string);
        object->textContainer()->endChanges();
        return object;
    }
    static platform::Rect maskBox(const Text& object)
    {
        auto mask = object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size(),
                                                                                             std::nullopt);
        return mask && mask->pathRef() ? mask->pathRef()->boundingBox() : platform::Rect();
    }
};

using TextKinds = ::testing::Types<MNTextObject, MNTextBoxObject>;
TYPED_TEST_SUITE(TextOwner, TextKinds);

TYPED_TEST(TextOwner, ACopyDrawsTheTextItWasCopiedWith)
{
    auto original = this->text(u"Keep me");
    const platform::Rect drawn = this->maskBox(*original);
    ASSERT_GT(drawn.size.width, 0);
    auto copied = std::dynamic_pointer_cast<TypeParam>(original->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(this->maskBox(*copied), drawn);
}

TYPED_TEST(TextOwner, AnotherContainerIsDrawnAtOnceAndTheOldOneLetGo)
{
    auto model = this->text(u"Other words");
    auto target = this->text(u"x");
    auto old = target->textContainer();
    target->setTextContainer(platform::copyAs<MNTextContainer>(model->textContainer()));
    EXPECT_EQ(this->maskBox(*target), this->maskBox(*model));
    EXPECT_EQ(old->textContainerDelegate(), nullptr);
    EXPECT_EQ(target->textContainer()->textContainerDelegate(),
              std::dynamic_pointer_cast<MNTextContainerDelegateProtocol>(target));
}

} // namespace
