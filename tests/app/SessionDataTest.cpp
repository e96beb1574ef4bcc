/*
 * Checks the JSON record of open tabs and the active index: its exact bytes, a round trip, and the
 * input that decode turns down. A tab may lack both its path and its bookmark, yet it keeps its
 * slot so that activeIndex still points at the right tab.
 */
#include "app/SessionData.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionData, EncodesCompactJsonWithEmptyEntriesKeepingTheirPlace)
{
    SessionData data;
    data.tabs = {SessionTab {QStringLiteral("/n/Плaн.txt"), std::nullopt}, SessionTab {},
                 SessionTab {std::nullopt, QByteArray("/f/a b.txt")}};
    data.activeIndex = 2;
    // Comparing bytes pins the key order and the lack of spaces. A bookmark is written as Base64,
    // since it is raw bytes, and an absent field is left out instead of written as null.
    EXPECT_EQ(data.encode(),
              QByteArray("{\"tabs\":[{\"notePath\":\"/n/Плaн.txt\"},{},{\"bookmark\":\"L2YvYSBiLnR4dA==\"}],"
                         "\"activeIndex\":2}"));
    const auto back = SessionData::decode(data.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->activeIndex, 2);
    ASSERT_EQ(back->tabs.size(), 3);
    EXPECT_EQ(back->tabs[0].notePath, QStringLiteral("/n/Плaн.txt"));
    EXPECT_FALSE(back->tabs[1].notePath || back->tabs[1].bookmark);
    EXPECT_EQ(back->tabs[2].bookmark, QByteArray("/f/a b.txt"));
}

TEST(SessionData, ReadsAnyLayoutAndNullAsAbsent)
{
    const auto data = SessionData::decode(
        "{ \"activeIndex\" : 1 ,\n \"tabs\" : [ {\"notePath\": null, \"bookmark\": null}, {\"notePath\": \"/x\"} ] }");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->activeIndex, 1);
    ASSERT_EQ(data->tabs.size(), 2);
    EXPECT_FALSE(data->tabs[0].notePath || data->tabs[0].bookmark);
    EXPECT_EQ(data->tabs[1].notePath, QStringLiteral("/x"));
}

TEST(SessionData, UnreadableRecordsGiveNothing)
{
    // Both keys are required, and one bad tab rejects the whole record. The last row puts a
    // non-ASCII letter after valid Base64, which must fail rather than be skipped.
    const char *records[] = {
        "",
        "not json",
        "[]",
        "{\"tabs\":[]}",
        "{\"activeIndex\":0}",
        "{\"tabs\":{},\"activeIndex\":0}",
        "{\"tabs\":[],\"activeIndex\":\"0\"}",
        "{\"tabs\":[],\"activeIndex\":0.5}",
        "{\"tabs\":[1],\"activeIndex\":0}",
        "{\"tabs\":[{\"notePath\":3}],\"activeIndex\":0}",
        "{\"tabs\":[{\"bookmark\":\"***\"}],\"activeIndex\":0}",
        "{\"tabs\":[{\"bookmark\":\"YWJj\\u00e9\"}],\"activeIndex\":0}",
    };
    for (const char *record : records)
        EXPECT_FALSE(SessionData::decode(record)) << record;
}

} // namespace
