#include "Platform/AppleScript.h"
#include "Platform/EventDescriptor.h"

#include <gtest/gtest.h>

using tolvin::EventDescriptor;

TEST(EventDescriptor, ListsAreOneBasedAndOutOfRangeIsNothing) {
    auto list = EventDescriptor::list({EventDescriptor::int32(7), EventDescriptor::text("a")});
    EXPECT_EQ(list.descriptorType(), tolvin::typeAEList);
    EXPECT_EQ(list.numberOfItems(), 2);
    EXPECT_EQ(list.atIndex(1)->int32Value(), 7);
    EXPECT_EQ(list.atIndex(2)->stringValue(), "a");
    EXPECT_FALSE(list.atIndex(0));
    EXPECT_FALSE(list.atIndex(3));
    EXPECT_EQ(EventDescriptor::text("x").numberOfItems(), 0);
}

TEST(EventDescriptor, ValueConversions) {
    struct Case {
        EventDescriptor d;
        std::optional<std::string> text;
        std::int32_t i32;
    };
    const Case cases[] = {
        {EventDescriptor::int16(-3), "-3", -3},
        {EventDescriptor::int64(4294967297LL), "4294967297", 1},
        {EventDescriptor::text("12"), "12", 12},
        {EventDescriptor::text("12a"), "12a", 0},
        {EventDescriptor::missingValue(), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d.stringValue(), c.text);
        EXPECT_EQ(c.d.int32Value(), c.i32);
    }
    EXPECT_TRUE(EventDescriptor::missingValue().isMissingValue());
}

TEST(ScriptErrorDictionary, DescribedWithQuotedTexts) {
    tolvin::ScriptErrorDictionary d{{tolvin::kScriptErrorMessage, std::string("say \"hi\"")},
                                    {tolvin::kScriptErrorNumber, std::int64_t{-1728}}};
    EXPECT_EQ(
        tolvin::describe(d),
        "{NSAppleScriptErrorMessage = \"say \\\"hi\\\"\"; NSAppleScriptErrorNumber = -1728;}");
}
