// The slot of the one open object of a kind.
#include "platform/core/CurrentInstance.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Window : public QObject {};
using Current = platform::CurrentInstance<Window>;

}  // namespace

TEST(CurrentInstance, HoldsTheNewestAndClearsWhenItGoes)
{
    auto first = std::make_unique<Window>();
    Current::set(first.get());
    auto second = std::make_unique<Window>();
    Current::set(second.get());

    // An older object going away leaves the newer one in place.
    Current::release(first.get());
    first.reset();
    EXPECT_EQ(Current::get(), second.get());

    // Freed without releasing: the slot does not dangle.
    second.reset();
    EXPECT_EQ(Current::get(), nullptr);

    auto third = std::make_unique<Window>();
    Current::set(third.get());
    Current::release(third.get());
    EXPECT_EQ(Current::get(), nullptr);
}
