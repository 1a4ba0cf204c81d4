/*
 * Tests list objects of both kinds, general lists and int lists, through the runtime's free
 * functions and through methods reached with listOf. Most tests build the same data with qelListOf
 * and with intList, so each rule is checked once per kind. Errors are reported through an
 * ErrorRecorder, which collects the messages so a test can compare them instead of stopping. The
 * last test counts allocator blocks before and after a scope to show where a list keeps its cells
 * and that leaving the scope releases them.
 */
#include "framework/runtime/List.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/IntList.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"
#include "tests/framework/runtime/ErrorRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace listTest {

namespace {

// Dereferences the list object of a value so a test can call list methods such as find, remove or
// sortByColumns directly.
qelListObject& listOf(const qelValue& value)
{
    return *qelListObjectOf(value);
}

// The display text of a value.
std::string shown(const qelValue& value)
{
    return qelCString(qelValueToString(value));
}

// Starts from capacity 0 and growth 100 and appends each int in order, giving the int-list twin of
// a qelListOf list.
qelValue intList(const std::vector<int32_t>& ints)
{
    qelValue list = qelMakeList(0, 100, QEL_INT_LIST);
    for (int32_t n : ints)
        listOf(list).appendInt(n);
    return list;
}

} // namespace

TEST(List, GrowsByItsPercentageAndAtLeastOneCell)
{
    struct Case {
        int32_t capacity, growth, appends;
        std::vector<int32_t> capacities; // after each append
    };
    // From capacity 0 the first append makes 4 cells; growth 100 turns 4 into 8 on the fifth
    // append, 50 turns it into 6, and 0 still adds one cell each time (5, then 6). Capacity 1 at
    // 50% gives 1, 2, 3, 4 because growth is at least one cell. A negative capacity of -3 behaves
    // like 0.
    const Case cases[] = {
        { 0, 100, 5, { 4, 4, 4, 4, 8 } },
        { 0, 50, 5, { 4, 4, 4, 4, 6 } },
        { 0, 0, 6, { 4, 4, 4, 4, 5, 6 } },
        { 1, 50, 4, { 1, 2, 3, 4 } },
        { -3, 100, 1, { 4 } },
    };
    for (int32_t kind : { QEL_GENERAL_LIST, QEL_INT_LIST }) {
        for (const Case& c : cases) {
            qelValue list = qelMakeList(c.capacity, c.growth, kind);
            std::vector<int32_t> capacities;
            for (int32_t i = 0; i < c.appends; ++i) {
                qelAddItem(list, qelMakeInt(i * 10));
                capacities.push_back(qelCapacity(list));
            }
            EXPECT_EQ(capacities, c.capacities)
                << "kind " << kind << " capacity " << c.capacity << " growth " << c.growth;
            // Reading the values back shows that every regrowth kept the elements already stored.
            for (int32_t i = 0; i < c.appends; ++i)
                EXPECT_EQ(qelIntAt(list, i), i * 10);
        }
    }
}

TEST(List, AppendingItsOwnElementSurvivesGrowth)
{
    qelValue list = qelMakeList(1, 100, QEL_GENERAL_LIST);
    qelAddItem(list, "only");
    // The argument is a cell inside the storage that the append has to regrow from 1 to 2 cells,
    // so the expected text shows the value survived the move.
    listOf(list).append(listOf(list).cell(0));
    EXPECT_EQ(shown(list), "(list only only)");
}

TEST(List, FindRemoveAndSlicesStayInsideTheList)
{
    qelValue list = qelListOf({ 1, "x", 1, qelMakeFloat(1.0f), 3 });
    qelListObject& l = listOf(list);
    EXPECT_EQ(l.find(1, 0), 0);
    EXPECT_EQ(l.find(1, 1), 2);
    // Starting at index 3 it stops on the float 1.0.
    EXPECT_EQ(l.find(1, 3), 3) << "the float 1.0 equals the int 1";
    EXPECT_EQ(l.find(1, 5), -1) << "a start at the count finds nothing";
    // A negative start still searches from the front and finds x at index 1.
    EXPECT_EQ(l.find("x", -4), 1);

    EXPECT_EQ(shown(l.right(5)), "(list)");
    EXPECT_EQ(shown(l.right(4)), "(list x 1 1 3)");
    // A count past the end is cut to the five elements.
    EXPECT_EQ(shown(l.left(9)), "(list 1 x 1 1 3)");
    // Starting at 3, only the two remaining elements are taken even though 10 are asked for.
    EXPECT_EQ(shown(l.mid(3, 10)), "(list 1 3)");
    EXPECT_EQ(shown(l.mid(5, 1)), "(list)");

    // Every element equal to 1 goes, the float included, and the count removed is returned.
    EXPECT_EQ(l.remove(1), 3);
    EXPECT_EQ(shown(list), "(list x 3)");
    EXPECT_EQ(l.find(1, 0), -1);

    qelValue ints = intList({ 7, 1, 7, 7, 2 });
    EXPECT_EQ(listOf(ints).remove(7), 3);
    EXPECT_EQ(shown(ints), "(intlist 1 2)");
    // A value that is not a list gives -1 instead of a count.
    EXPECT_EQ(qelListRemove(qelMakeInt(4), 4), -1);
}

TEST(List, ReverseFindNeverExaminesItsStart)
{
    struct Case {
        int32_t value, start, expected;
    };
    // List 1 2 3 2 5: the start 0 stands for the last position, which is then skipped.
    const Case cases[] = {
        { 5, 0, -1 },
        { 2, 0, 3 },
        { 2, 3, 1 },
        { 2, 1, -1 },
        { 1, 5, 0 },
        { 5, 5, 4 },
        { 5, 99, 4 },
        { 1, -2, -1 },
    };
    // Start 3 skips index 3, so the 2 found is at 1; start 1 leaves only index 0, where no 2 is. A
    // start at the count (5) or past it (99) searches from index 4 down, and a negative start
    // finds nothing.
    for (qelValue list : { qelListOf({ 1, 2, 3, 2, 5 }), intList({ 1, 2, 3, 2, 5 }) }) {
        for (const Case& c : cases)
            EXPECT_EQ(listOf(list).reverseFind(c.value, c.start), c.expected)
                << shown(list) << " value " << c.value << " start " << c.start;
    }
    EXPECT_EQ(listOf(qelListOf({})).reverseFind(1, 0), -1);
}

TEST(List, MergeWritesCommonElementsOnce)
{
    struct Case {
        std::vector<int32_t> a, b;
        int32_t descending;
        const char* merged;
    };
    // Only an element present in both inputs is written once: 1 3 5 with 3 4 gives 1 3 4 5. A
    // repeat inside one list, as in 2 2, is kept. With descending set to 1 the inputs run from
    // high to low.
    const Case cases[] = {
        { { 1, 3, 5 }, { 3, 4 }, 0, "1 3 4 5" },
        { { 5, 3, 1 }, { 4, 3 }, 1, "5 4 3 1" },
        { {}, { 2, 2 }, 0, "2 2" },
        { { 1, 2 }, {}, 0, "1 2" },
    };
    for (const Case& c : cases) {
        qelValue general = qelMakeList(0, 100, QEL_GENERAL_LIST);
        for (int32_t n : c.a)
            qelAddItem(general, qelMakeInt(n));
        qelValue other = qelMakeList(0, 100, QEL_GENERAL_LIST);
        for (int32_t n : c.b)
            qelAddItem(other, qelMakeInt(n));
        EXPECT_EQ(shown(qelMergeSortedLists(general, other, c.descending)), std::string("(list ") + c.merged + ")");
        EXPECT_EQ(shown(qelMergeSortedLists(intList(c.a), intList(c.b), c.descending)),
            std::string("(intlist ") + c.merged + ")");
    }
    // Strings merge by collation, so the small a goes before the capital B.
    qelValue letters = qelMergeSortedLists(qelListOf({ "a", "c" }), qelListOf({ "B" }), 0);
    EXPECT_EQ(shown(letters), "(list a B c)");
    // From inputs of capacity 9 and 2 the empty result still has capacity 9, so it is not sized to
    // the merged count.
    EXPECT_EQ(qelCapacity(qelMergeSortedLists(qelMakeList(9, 100, 5), qelMakeList(2, 100, 5), 0)), 9);
}

TEST(List, SortedCopyCollatesStringsAndSharesElements)
{
    // Byte order would give B a b \xC0; collation puts the small letter after its capital and the
    // accented A right after a.
    qelValue words = qelListOf({ "b", "B", "\xC0", "a" });
    qelValue sorted = qelSortedList(words, 0);
    EXPECT_EQ(shown(sorted), "(list a \xC0 B b)");
    EXPECT_EQ(shown(qelSortedList(words, 1)), "(list b B \xC0 a)");
    // The sorted copy holds the same element objects as its source; here the a at index 3 of words
    // is cell 0 of sorted.
    EXPECT_EQ(listOf(sorted).cell(0).object(), listOf(words).cell(3).object());
    EXPECT_EQ(shown(words), "(list b B \xC0 a)") << "the source keeps its order";

    EXPECT_EQ(shown(qelSortedList(intList({ 3, -1, 2 }), 0)), "(intlist -1 2 3)");
    EXPECT_EQ(shown(qelSortedList(intList({ 3, -1, 2 }), 1)), "(intlist 3 2 -1)");
}

// Ints and floats compare by their truncated difference, which is no strict order (1 ~ 1.5 ~ 2
// but 1 < 2). Sorting such a list must neither leave the array nor lose or repeat elements.
TEST(List, SortingMixedNumbersKeepsEveryElement)
{
    // The fixed seed makes the 3000 values repeat on every run. An odd n becomes the float n/4, so
    // 7 gives 1.75, and an even n becomes the int n/4, so 6 gives 1.
    std::mt19937 random(1998);
    std::uniform_int_distribution<int> pick(0, 40);
    qelValue list = qelMakeList(0, 100, QEL_GENERAL_LIST);
    std::vector<std::string> before;
    for (int i = 0; i < 3000; ++i) {
        int n = pick(random);
        qelValue value = n % 2 ? qelMakeFloat(float(n) / 4.0f) : qelMakeInt(n / 4);
        qelAddItem(list, value);
        // The f suffix tells a float apart from an int whose text is the same.
        before.push_back(shown(value) + (value.type() == QEL_FLOAT_TYPE ? "f" : ""));
    }
    for (int32_t descending : { 0, 1 }) {
        qelValue sorted = qelSortedList(list, descending);
        ASSERT_EQ(qelCount(sorted), qelCount(list));
        std::vector<std::string> after;
        for (int32_t i = 0; i < qelCount(sorted); ++i) {
            qelValue value = qelGet(sorted, i);
            after.push_back(shown(value) + (value.type() == QEL_FLOAT_TYPE ? "f" : ""));
        }
        std::vector<std::string> expected = before;
        // Sorting both text vectors compares them as multisets, so the test does not depend on
        // where the sort puts numbers that compare as equal.
        std::sort(expected.begin(), expected.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, expected);
    }
}

TEST(List, SortsListsOfListsByColumns)
{
    qelValue rows = qelListOf({ qelListOf({ 1, "b" }), qelListOf({ 0, "z" }), qelListOf({ 1, "a" }) });
    qelListObject& r = listOf(rows);
    // Ordered by column 0 and then by column 1, so the two rows with 1 are split by a before b.
    EXPECT_EQ(shown(r.sortByColumns(0, 0, 1)), "(list (list 0 z) (list 1 a) (list 1 b))");
    EXPECT_EQ(shown(r.sortByColumns(1, 0, 1)), "(list (list 1 b) (list 1 a) (list 0 z))");
    EXPECT_EQ(shown(r.sortByColumn(0, 0)), "(list (list 0 z) (list 1 b) (list 1 a))") << "ties keep their order";
    // Here the order comes from the second column alone: a, b, z.
    EXPECT_EQ(shown(qelSortLists(rows, 1, 0)), "(list (list 1 a) (list 1 b) (list 0 z))");

    ErrorRecorder errors;
    // An int list holds no rows. Both entry points return nil and record the same message naming
    // argument 1.
    EXPECT_TRUE(qelSortLists(intList({ 2, 1 }), 0, 0).isNil());
    EXPECT_TRUE(listOf(intList({ 2, 1 })).sortByColumns(0, 0, 1).isNil());
    EXPECT_EQ(errors.messages,
        (std::vector<std::string>(2,
            "Bad type for argument 1 of "
            "qelSortLists(lstOfLst,QELINT,QELORDER).")));
}

TEST(List, ComparesElementByElementOverTheShorterList)
{
    EXPECT_LT(qelCompare(qelListOf({ 1, 2 }), qelListOf({ 1, 3 })), 0);
    EXPECT_EQ(qelCompare(qelListOf({ 1, 2 }), qelListOf({ 1, 2, 3 })), 0) << "a list equals its extension";
    // An int list and a general list are compared element by element, so 5 against 3 decides.
    EXPECT_GT(qelCompare(intList({ 1, 5 }), qelListOf({ 1, 3 })), 0);
    EXPECT_LT(qelCompare(qelListOf({ 1, 3 }), intList({ 1, 5 })), 0);
    EXPECT_EQ(qelCompare(intList({ 4 }), intList({ 4, 1 })), 0);
    // The byte of a is greater than the byte of B.
    EXPECT_GT(qelCompare(qelListOf({ "a" }), qelListOf({ "B" })), 0) << "compare is by bytes";
    EXPECT_LT(qelCollate(qelListOf({ "a" }), qelListOf({ "B" })), 0) << "collate is by weights";
    EXPECT_FALSE(qelListOf({ 1 }) == qelListOf({ 1 })) << "equality of lists is identity";
}

TEST(List, IntersectionAndUnion)
{
    // Elements come in the order of the first list.
    EXPECT_EQ(shown(qelListIntersection(qelListOf({ 1, "a", 2, 3 }), qelListOf({ 3, "a" }))), "(list a 3)");
    EXPECT_EQ(shown(qelListIntersection(intList({ 5, 6, 7 }), intList({ 7, 5 }))), "(intlist 5 7)");
    qelValue inner = qelListOf({ 1 });
    // 2 is already present, and 3 is added only once even though the second list holds it twice.
    qelValue joined = qelListUnion(qelListOf({ inner, 2 }), qelListOf({ 2, 3, 3 }));
    EXPECT_EQ(shown(joined), "(list (list 1) 2 3)");
    EXPECT_NE(qelGet(joined, 0).object(), inner.object()) << "the union starts from a copy";
}

TEST(List, IndexErrorsReadNothing)
{
    ErrorRecorder errors;
    qelValue list = qelListOf({ 1 });
    // Out-of-range reads record a message and yield nil for a general list and 0 for an int list.
    // The put at 3 records one too and leaves the list unchanged.
    EXPECT_TRUE(listOf(list).elementAt(1).isNil());
    EXPECT_EQ(listOf(intList({ 4 })).intAt(-1), 0);
    qelPut(list, 3, "x");
    EXPECT_EQ(errors.messages,
        (std::vector<std::string> {
            "List index out of range: 1", "List index out of range: -1", "List index out of range: 3" }));
    EXPECT_EQ(shown(list), "(list 1)");
    EXPECT_TRUE(qelPop(qelListOf({})).isNil());
    // Pop returns the last element, and nil on an empty list.
    EXPECT_EQ(qelIntValue(qelPop(intList({ 8, 9 }))), 9);
}

TEST(List, PrintsElementsInTheTextNotation)
{
    qelValue nested = qelListOf({ 1, qelListOf({ 2, "t" }), "x\xE9" });
    EXPECT_EQ(shown(nested), "(list 1 (list 2 t) x\xE9)");
    // Print mode 1 puts each element on its own line, aligned under the first one. It quotes
    // strings and writes the accented byte as \xe9, while the display text shows it raw.
    EXPECT_EQ(std::string(qelCString(qelPrintValue(nested, 1))),
        "(list 1\n"
        "      (list 2\n"
        "            \"t\")\n"
        "      \"x\\xe9\")");
    EXPECT_EQ(shown(qelListOf({})), "(list)");

    qelValue ints = intList({});
    // An empty int list keeps the space after its tag, unlike the empty general list.
    EXPECT_EQ(shown(ints), "(intlist )");
    std::string expected = "(intlist";
    for (int32_t n = 1; n <= 13; ++n) {
        qelAddItem(ints, qelMakeInt(n));
        if (n <= 12)
            expected += " " + std::to_string(n);
        // With eleven elements the display is complete, with no ellipsis.
        if (n == 11) {
            EXPECT_EQ(shown(ints), expected + ")");
        }
    }
    EXPECT_EQ(shown(ints), expected + " ...)") << "display stops after twelve";
    qelPop(ints);
    EXPECT_EQ(shown(ints), expected + " ...)") << "also when the twelfth is the last";
    qelAddItem(ints, qelMakeInt(13));
    // Print mode has no limit and writes all 13.
    EXPECT_EQ(std::string(qelCString(qelPrintValue(ints, 1))), expected + " 13)");
}

TEST(List, ShortListsKeepTheirCellsInTheObjectsBlock)
{
    qelValue word = qelStringValue("shared");
    // Every count below uses the same argument 256.
    int32_t before = qelAllocatorBlocksInUse(256);
    {
        qelValue list = qelMakeList(12, 1, QEL_GENERAL_LIST);
        // A list made with 12 cells takes one block, and its 12 appends add none.
        EXPECT_EQ(qelAllocatorBlocksInUse(256), before + 1);
        for (int32_t i = 0; i < 12; ++i)
            qelAddItem(list, word);
        EXPECT_EQ(qelAllocatorBlocksInUse(256), before + 1);
        // The thirteenth element moves the cells out to a block of their own.
        qelAddItem(list, word);
        EXPECT_EQ(qelAllocatorBlocksInUse(256), before + 2);
        // 14 is the word's own reference plus one for each of the 13 cells.
        EXPECT_EQ(word.object()->refCount, 14);
        for (int32_t i = 0; i < 13; ++i)
            EXPECT_EQ(listOf(list).cell(i).object(), word.object()) << i;
        EXPECT_EQ(qelAllocatorBlocksInUse(256), before + 2);
        qelValue longer = qelMakeList(13, 100, QEL_GENERAL_LIST);
        // A list made with 13 cells takes two blocks at once, one more than the list above did.
        EXPECT_EQ(qelAllocatorBlocksInUse(256), before + 4);
    }
    // Leaving the scope frees every block, and the word is back to its single reference.
    EXPECT_EQ(qelAllocatorBlocksInUse(256), before);
    EXPECT_EQ(word.object()->refCount, 1);
}

} // namespace listTest
