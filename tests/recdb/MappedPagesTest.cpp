// The entry offsets kept for the pages of a mapped file. The room handed out for a page stays
// where it is while later pages are added, so a view taken before a walk still reads its own
// offsets after it (run under the address sanitizer, a room that moved is a read of freed memory).

#include "recdb/MappedPages.h"

#include "recdb/Format.h"

#include <gtest/gtest.h>
#include <vector>

using recdb::MappedPages;

namespace {

// Entries per page: every count from one to a full page, so that rooms of every size meet the
// end of whatever the offsets are kept in.
int countOf(int32_t page)
{
    return 1 + page % recdb::MaxEntries;
}

// Different for every page and position, so that a room shared by two pages, or one page read
// through another's room, shows in the values.
uint16_t offsetOf(int32_t page, int pos)
{
    return uint16_t(page * 151 + pos);
}

uint16_t* addFilled(MappedPages& table, int32_t page, int count)
{
    uint16_t* room = table.add(page, count);
    if (room) {
        for (int pos = 0; pos < count; ++pos)
            room[pos] = offsetOf(page, pos);
    }
    return room;
}

// The first position where the offsets read through the view differ from what addFilled wrote
// for the page; -1 when none does.
int firstWrongOffset(const uint16_t* view, int32_t page, int count)
{
    for (int pos = 0; pos < count; ++pos) {
        if (view[pos] != offsetOf(page, pos))
            return pos;
    }
    return -1;
}

TEST(MappedPagesTest, ViewsStayGoodWhileLaterPagesAreAdded)
{
    // Why 6000 pages: about 430,000 offsets, seven blocks of them (storage that moved as it grew
    // would have moved many times over), yet under the point where every page is let go. The
    // pages come in a scattered order, as a descent visits them.
    constexpr int32_t pageCount = 6000;
    MappedPages table;
    table.reset(pageCount);
    const uint16_t* first = addFilled(table, 0, countOf(0));
    ASSERT_NE(first, nullptr);
    std::vector<const uint16_t*> views(pageCount, nullptr);
    views[0] = first;
    for (int32_t i = 1; i < pageCount; ++i) {
        int32_t page = int32_t(int64_t(i) * 1201 % pageCount);
        views[page] = addFilled(table, page, countOf(page));
        ASSERT_NE(views[page], nullptr) << "page " << page;
    }

    // The view of the first page, held across every addition, is read through.
    EXPECT_EQ(firstWrongOffset(first, 0, countOf(0)), -1);
    for (int32_t page = 0; page < pageCount; ++page) {
        EXPECT_EQ(table.find(page), views[page]) << "page " << page;
        EXPECT_EQ(firstWrongOffset(views[page], page, countOf(page)), -1) << "page " << page;
    }
}

TEST(MappedPagesTest, RefusesRoomOutsideTheFileOrAbovePageSize)
{
    struct Case {
        const char* what;
        int32_t page;
        int count;
    };
    const Case cases[] = {
        { "a negative page", -1, 4 },
        { "the page after the last", 10, 4 },
        { "a negative count", 3, -1 },
        { "more entries than a page holds", 3, recdb::MaxEntries + 1 },
    };
    for (const Case& c : cases) {
        MappedPages table;
        table.reset(10);
        EXPECT_EQ(table.add(c.page, c.count), nullptr) << c.what;
        EXPECT_EQ(table.find(c.page), nullptr) << c.what;
    }
}

TEST(MappedPagesTest, ForgettingThePageAddedLastLeavesTheOthers)
{
    MappedPages table;
    table.reset(10);
    const uint16_t* kept = addFilled(table, 4, 20);
    ASSERT_NE(addFilled(table, 7, 30), nullptr);

    // Only the page added last gives its room back; an earlier one stays.
    table.forget(4);
    EXPECT_EQ(table.find(4), kept);
    table.forget(7);
    EXPECT_EQ(table.find(7), nullptr);

    // The room given back goes to the next page, and the page before it keeps its offsets.
    const uint16_t* next = addFilled(table, 9, 40);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(firstWrongOffset(kept, 4, 20), -1);
    EXPECT_EQ(firstWrongOffset(next, 9, 40), -1);
}

TEST(MappedPagesTest, FullTableLetsEveryPageGoAndStartsAgain)
{
    // Full pages until one finds the table let go of every page before it.
    constexpr int full = recdb::MaxEntries;
    constexpr int32_t fitting = int32_t(MappedPages::MaximumOffsets / full);
    MappedPages table;
    table.reset(fitting + 10);
    ASSERT_NE(addFilled(table, 0, full), nullptr);
    int32_t page = 1;
    const uint16_t* room = nullptr;
    for (; page <= fitting; ++page) {
        room = addFilled(table, page, full);
        ASSERT_NE(room, nullptr) << "page " << page;
        if (!table.find(0))
            break;
    }
    // Why 99%: a page's room is never split, so a little room may be lost now and then; a table
    // that let go much earlier would make the pages it dropped pay their check again.
    EXPECT_LE(page, fitting);
    EXPECT_GE(page, fitting * 99 / 100);
    EXPECT_EQ(table.find(page - 1), nullptr);
    EXPECT_EQ(table.find(page), room);

    // The table fills again from the page that found it full.
    const uint16_t* after = addFilled(table, page + 1, full);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(firstWrongOffset(room, page, full), -1);
    EXPECT_EQ(firstWrongOffset(after, page + 1, full), -1);
}

} // namespace
