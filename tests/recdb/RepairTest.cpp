/*
 * Tests the library's repair calls: rebuild, salvage, copy and per-index trees. Each test builds a
 * file through the library and damages its bytes with the shared helpers. It then checks what
 * survives with readAll, checks soundness with verify, and checks layout with TreeCheck. Damage is
 * made by reading the closed file into a byte vector, patching page fields in place and writing it
 * back, so every patch assumes the 1024-byte page layout that removeEntry spells out.
 */
#include "recdb/Verify.h"

#include "RecDbTestSupport.h"

#include <cstdio>
#include <map>

namespace repairTest {

using namespace recdbtest;

namespace {

std::string keyOf(int i)
{
    // Keys are "k" followed by a four-wide number from numberedKey, so they sort in the same order
    // as i for i below 10000.
    return numberedKey("k", 4, i);
}

Bytes dataOf(int i, size_t size)
{
    // Bytes depend on both i and position, so two records of different i compare unequal in
    // readAll maps.
    Bytes data(size);
    for (size_t j = 0; j < size; ++j)
        data[j] = uint8_t(i + j * 7);
    return data;
}

using Records = std::map<std::string, Bytes>;

// Every record of index 1 through the library, keyed by key and record number.
Records readAll(const std::string& path)
{
    Records out;
    rdbHandle h;
    // A file that fails to open yields an empty map rather than a failure, so comparing it against
    // expected still fails the test visibly.
    if (rdbOpen(&h, path.c_str(), 'E', 1, nullptr) != 0)
        return out;
    // 40000 bytes covers the largest record these tests store (900 bytes); dataLength tells how
    // much of the buffer is the record.
    std::vector<uint8_t> buffer(40000);
    for (int32_t s = rdbFirst(&h, 1, buffer.data(), int32_t(buffer.size())); s == 0;
         s = rdbNext(&h, 1, buffer.data(), int32_t(buffer.size()))) {
        std::string key = static_cast<const char*>(h.keyPointer);
        // Record numbers are part of the map key because the same key may appear under several
        // record numbers; "#" separates them, as in "m#7".
        out[key + "#" + std::to_string(h.recordNumber)] = Bytes(buffer.begin(), buffer.begin() + h.dataLength);
    }
    rdbClose(&h);
    return out;
}

int32_t verify(const std::string& path)
{
    return verifyFile(path).result();
}

// Removes entry i of a page of a closed little-endian file by hand.
void removeEntry(Bytes& f, int32_t page, int i)
{
    // Entries start 18 bytes into the page, and each one is a length byte followed by that many
    // bytes. Offset 14 holds the entry count and offset 16 the free bytes at the page's end.
    size_t base = pageOffset(page);
    size_t off = base + 18;
    for (int k = 0; k < i; ++k)
        off += 1 + f[off];
    size_t size = 1 + f[off];
    // The used area ends at base + 1024 - free. Removing entry 2 of "a, m0, m1, m2, z" skips a and
    // m0, then slides m2 and z down over m1.
    size_t end = base + 1024 - size_t(get16(f, base + 16));
    std::copy(f.begin() + long(off + size), f.begin() + long(end), f.begin() + long(off));
    // The vacated tail is zeroed because the verifier checks bytes after the entries (see the
    // "byte after the entries" case).
    std::fill(f.begin() + long(end - size), f.begin() + long(end), 0);
    // Count and free bytes are adjusted together so the page still satisfies count and free-space
    // checks; only the broken piece chain remains.
    put16(f, base + 14, get16(f, base + 14) - 1);
    put16(f, base + 16, get16(f, base + 16) + int(size));
}

} // namespace

TEST(RecDbRepair, ARecordMissingAMiddlePieceIsMovedWholeToTheTarget)
{
    ScratchDir dir;
    std::string source = dir.path("src");
    std::string target = dir.path("removed");
    Records expected;
    {
        rdbHandle h;
        ASSERT_EQ(rdbCreate(&h, source.c_str(), 'E', 1, nullptr), 0);
        // One leaf: "a" and "z" around "m", whose 600 bytes take three pieces.
        for (auto [key, size] : { std::pair { "a", 10 }, { "m", 600 }, { "z", 12 } }) {
            Bytes data = dataOf(key[0], size_t(size));
            ASSERT_EQ(rdbAdd(&h, 1, key, 7, data.data(), int32_t(data.size())), 0);
            expected[std::string(key) + "#7"] = data;
        }
        ASSERT_EQ(rdbClose(&h), 0);
    }
    Bytes f = readFile(source);
    ASSERT_EQ(get16(f, pageOffset(0) + 14), 5); // a, m0, m1, m2, z
    // Entry 2 is m1, the middle piece, leaving m0 and m2 with a gap in the piece numbers.
    removeEntry(f, 0, 2);
    writeFile(source, f);
    ASSERT_EQ(verify(source), -1);

    // Rebuild returns -13 here, with the broken record taken out of the source and written to the
    // target.
    EXPECT_EQ(rdbRebuild(source.c_str(), target.c_str(), nullptr, nullptr), -13);
    expected.erase("m#7");
    EXPECT_EQ(readAll(source), expected);
    EXPECT_EQ(verify(source), 0);

    // The target holds the record's two remaining pieces as they were.
    Bytes t = readFile(target);
    TreeCheck check(t, stringKeyTypes, noSegments);
    ASSERT_EQ(check.run(), "");
    // Two leaf entries in the target are m0 and m2: pieces 0 and 2, the second still carrying the
    // last-piece mark, under record 7.
    ASSERT_EQ(check.leaves.size(), 2u);
    EXPECT_EQ(check.leaves[0].piece, 0);
    EXPECT_EQ(check.leaves[1].piece, 2);
    EXPECT_TRUE(check.leaves[1].last);
    EXPECT_EQ(check.leaves[0].record, 7);

    // A sound file is left as it is.
    EXPECT_EQ(rdbRebuildFiles(source.c_str(), dir.path("again").c_str()), 0);
    EXPECT_EQ(readAll(source), expected);
    // The same call with a null target returns -2.
    EXPECT_EQ(rdbRebuildFiles(source.c_str(), nullptr), -2);
}

TEST(RecDbRepair, ABrokenRecordAcrossPagesGoesAndTheRecordAfterItStays)
{
    ScratchDir dir;
    std::string source = dir.path("src");
    Records expected;
    {
        rdbHandle h;
        ASSERT_EQ(rdbCreate(&h, source.c_str(), 'E', 1, nullptr), 0);
        // Access mode 0 is set before the 400 adds, as in every bulk build in these tests.
        rdbSetAccessMode(&h, 0);
        for (int i = 0; i < 400; ++i) {
            // Every fifth record is 900 bytes, so multi-piece records are spread over many leaves.
            Bytes data = dataOf(i, i % 5 == 0 ? 900 : 20);
            ASSERT_EQ(rdbAdd(&h, 1, keyOf(i).c_str(), i, data.data(), int32_t(data.size())), 0);
            expected[keyOf(i) + "#" + std::to_string(i)] = data;
        }
        ASSERT_EQ(rdbClose(&h), 0);
    }
    // Clear the last-piece mark of a record whose pieces end a leaf, so the record runs on into
    // the next record's first piece.
    Bytes f = readFile(source);
    TreeCheck check(f, stringKeyTypes, noSegments);
    ASSERT_EQ(check.run(), "");
    std::string broken;
    for (int32_t p = 0; p < get32(f, 36) && broken.empty(); ++p) {
        size_t base = pageOffset(p);
        // Offset 12 is the page level; only leaves (level 0) with at least one entry are searched.
        if (get16(f, base + 12) != 0 || get16(f, base + 14) == 0)
            continue;
        size_t off = base + 18;
        for (int i = 0; i < get16(f, base + 14); ++i) {
            // Byte 2 of an entry holds the piece number in its low 7 bits and the last-piece mark
            // in 0x80. This picks a final piece of a multi-piece record on a leaf whose right link
            // (offset 4) is not -1, so the record can run on into the next leaf.
            if ((f[off + 2] & 0x7F) > 0 && (f[off + 2] & 0x80) && get32(f, base + 4) != -1) {
                f[off + 2] &= 0x7F;
                broken
                    = std::string(reinterpret_cast<const char*>(&f[off + 7])) + "#" + std::to_string(get32(f, off + 3));
                break;
            }
            off += 1 + f[off];
        }
    }
    ASSERT_FALSE(broken.empty());
    writeFile(source, f);
    // Only the damaged record is lost; the record whose first piece it ran into is still in
    // expected.
    EXPECT_EQ(rdbRebuild(source.c_str(), nullptr, nullptr, nullptr), -13);
    expected.erase(broken);
    EXPECT_EQ(readAll(source), expected);
    EXPECT_EQ(verify(source), 0);
}

TEST(RecDbRepair, SalvageRecoversEveryRecordFromIntactLeaves)
{
    ScratchDir dir;
    // Both byte orders are salvaged, since the branch destruction below reads raw page fields in
    // either order through the helpers.
    for (int order : { 1, 2 }) {
        std::string source = dir.path("src" + std::to_string(order));
        std::string target = dir.path("salvaged" + std::to_string(order));
        Records expected;
        {
            rdbHandle h;
            ASSERT_EQ(rdbCreate(&h, source.c_str(), 'E', order, nullptr), 0);
            rdbSetAccessMode(&h, 0);
            for (int i = 0; i < 600; ++i) {
                Bytes data = dataOf(i, i % 9 == 0 ? 700 : 15);
                ASSERT_EQ(rdbAdd(&h, 1, keyOf(i).c_str(), i * 3, data.data(), int32_t(data.size())), 0);
                expected[keyOf(i) + "#" + std::to_string(i * 3)] = data;
            }
            // The sequence and user area are set so the checks after salvage can show they were
            // carried into the target.
            ASSERT_EQ(rdbSetSequence(&h, 4242), 0);
            ASSERT_EQ(rdbWriteUserArea(&h, "user", 4), 0);
            ASSERT_EQ(rdbClose(&h), 0);
        }
        // Destroy every branch page.
        Bytes f = readFile(source);
        for (int32_t p = 0; p < get32(f, 36); ++p) {
            size_t base = pageOffset(p);
            int level = get16(f, base + 12);
            // Pages at level 0 and pages whose level reads 65535 are kept; all other pages are
            // filled with 0xEE, leaving no path from the root to the leaves.
            if (level > 0 && level != 65535)
                std::fill(f.begin() + long(base), f.begin() + long(base + 1024), 0xEE);
        }
        writeFile(source, f);
        EXPECT_EQ(verify(source), -1);
        // Salvage needs only the leaves: every record of the source, with its record number,
        // reaches the target.
        EXPECT_EQ(rdbSalvage(source.c_str(), target.c_str(), nullptr), 0);
        EXPECT_EQ(readFile(source), f); // only read
        EXPECT_EQ(readAll(target), expected);
        EXPECT_EQ(verify(target), 0);
        rdbHandle h;
        ASSERT_EQ(rdbOpen(&h, target.c_str(), 'E', 2, nullptr), 0);
        // The next sequence number drawn from the target is 4242, the value set on the source.
        ASSERT_EQ(rdbNextSequence(&h), 0);
        EXPECT_EQ(h.recordNumber, 4242);
        char area[8] = {};
        EXPECT_EQ(rdbReadUserArea(&h, area, sizeof area), 0);
        EXPECT_STREQ(area, "user");
        rdbClose(&h);
    }
    // A missing source gives -10. Using src2, which the loop already created, as the target gives
    // -11.
    EXPECT_EQ(rdbSalvage(dir.path("missing").c_str(), dir.path("t").c_str(), nullptr), -10);
    EXPECT_EQ(rdbSalvage(dir.path("src1").c_str(), dir.path("src2").c_str(), nullptr), -11);
}

TEST(RecDbRepair, CopyIntoAddsTheSourceEntriesAndClosesTheHandle)
{
    ScratchDir dir;
    std::string source = dir.path("src");
    std::string target = dir.path("dst");
    Records expected;
    // Source keys 0..149 and target keys 1000..1149 do not overlap, so expected is the union of
    // both files.
    for (auto [path, from] : { std::pair { source, 0 }, { target, 1000 } }) {
        rdbHandle h;
        ASSERT_EQ(rdbCreate(&h, path.c_str(), 'E', 1, nullptr), 0);
        for (int i = from; i < from + 150; ++i) {
            Bytes data = dataOf(i, 30 + i % 300);
            ASSERT_EQ(rdbAdd(&h, 1, keyOf(i).c_str(), i, data.data(), int32_t(data.size())), 0);
            expected[keyOf(i) + "#" + std::to_string(i)] = data;
        }
        ASSERT_EQ(rdbClose(&h), 0);
    }
    rdbHandle h;
    ASSERT_EQ(rdbOpen(&h, target.c_str(), 'E', 2, nullptr), 0);
    // The progress callback must be a captureless lambda to convert to a function pointer, so it
    // counts through a static that is reset first.
    static int pages;
    pages = 0;
    EXPECT_EQ(rdbCopyInto(source.c_str(), &h, 1, [](rdbHandle*, int32_t) { ++pages; }), 0);
    EXPECT_GT(pages, 2);
    // rdbCopyInto leaves the target handle in state 'C' after its work, as the test name says.
    EXPECT_EQ(h.state, 'C');
    EXPECT_EQ(readAll(target), expected);
    EXPECT_EQ(verify(target), 0);

    ASSERT_EQ(rdbOpen(&h, target.c_str(), 'E', 2, nullptr), 0);
    // The call with 7 returns -32 and still leaves the handle in state 'C'.
    EXPECT_EQ(rdbCopyIntoFile(source.c_str(), &h, 7), -32);
    EXPECT_EQ(h.state, 'C');
}

TEST(RecDbRepair, AnIndexMovesToItsOwnTreeAndTheTreeCanBeDropped)
{
    ScratchDir dir;
    std::string path = dir.path("trees");
    rdbHandle h;
    ASSERT_EQ(rdbCreate(&h, path.c_str(), 'E', 1, nullptr), 0);
    ASSERT_EQ(rdbAdd(&h, 1, "one", 1, "x", 1), 0);
    // Moving index 1, which already holds "one", to tree 3 is refused with -36. Tree 21 is refused
    // with -2.
    EXPECT_EQ(rdbSetIndexTree(&h, 1, 3), -36); // index 1 holds an entry
    EXPECT_EQ(rdbSetIndexTree(&h, 2, 21), -2);
    ASSERT_EQ(rdbSetIndexTree(&h, 2, 3), 0);
    for (int i = 0; i < 500; ++i) {
        Bytes data = dataOf(i, 40);
        ASSERT_EQ(rdbAdd(&h, 2, keyOf(i).c_str(), i, data.data(), int32_t(data.size())), 0);
    }
    EXPECT_EQ(rdbVerify(&h), 0) << h.verifyCode << " at " << h.verifyPage;
    ASSERT_EQ(rdbClose(&h), 0);
    Bytes f = readFile(path);
    // Byte 221 of the header gives index 2's tree number, and byte 244 the height of tree 3.
    EXPECT_EQ(f[219 + 2], 3); // index 2 lives in tree 3
    EXPECT_GT(f[241 + 3], 1); // which has grown above one level
    // Tree 0 holds only index 1's entry.
    TreeCheck check(f, stringKeyTypes, noSegments);
    // TreeCheck walks only tree 0, so tree 3's pages look unaccounted for. That check is expected
    // to fail with this message while tree 0 still has its one leaf entry.
    ASSERT_NE(check.run().find("neither in the tree nor free"), std::string::npos) << "tree 3 has its own pages";
    ASSERT_EQ(check.leaves.size(), 1u);

    ASSERT_EQ(rdbOpen(&h, path.c_str(), 'E', 2, nullptr), 0);
    uint8_t buffer[64];
    EXPECT_EQ(rdbFind(&h, 2, keyOf(250).c_str(), 0, buffer, sizeof buffer), 1);
    EXPECT_EQ(rdbDropTree(&h, 3), 0);
    // After dropping tree 3, index 2 has no entries, while index 1 in tree 0 is untouched.
    EXPECT_EQ(rdbFirst(&h, 2, buffer, sizeof buffer), -1);
    EXPECT_EQ(rdbFind(&h, 1, "one", 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(rdbVerify(&h), 0) << h.verifyCode << " at " << h.verifyPage;
    ASSERT_EQ(rdbClose(&h), 0);
    // Every page of the dropped tree is on the free-page list.
    f = readFile(path);
    TreeCheck after(f, stringKeyTypes, noSegments);
    EXPECT_EQ(after.run(), "");
    // Dropping the tree also resets index 2's tree byte to 0.
    EXPECT_EQ(f[219 + 2], 0);
}

} // namespace repairTest
