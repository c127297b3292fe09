// Field encoding, structures, file names, and files other DBF programs read
// and write.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "table_fixture.hpp"

namespace {

using table::WorkArea;

// Checks the DBF format from both sides: values put through a work area are compared with the
// stored bytes, a table built by hand is opened by the engine, and a table the engine wrote is
// read by a Python library. In between, structures are queried or refused, and names are looked up
// in other letter cases. The work areas are shared state outside the test objects, so tables are
// closed before their files are renamed, replaced or read by another process.
class Fields : public TableTest {};

TEST_F(Fields, ValuesAreStoredInTheFieldFormat) {
    ASSERT_TRUE(table::create("ENC", {{"T", 'C', 5, 0}, {"N", 'N', 7, 2}, {"I", 'N', 3, 0}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}}));
    ASSERT_EQ(table::use("enc", table::OpenMode::Exclusive), table::OpenResult::Ok);
    WorkArea& w = *table::current();
    struct Case {
        int field;
        base::Value in;
        std::string stored;
        base::Value back;
    };
    // The cases overwrite one another in a single record, so a short value also shows that nothing
    // of the previous one remains. Text comes back at full field width. 12345.678 would need the
    // eight characters of 12345.68 in a field of seven, so asterisks are stored, and they read
    // back as 0.
    const Case cases[] = {
        {1, std::string("ab"), "ab   ", std::string("ab   ")},
        {1, std::string("abcdefg"), "abcde", std::string("abcde")},
        {2, 3.14159, "   3.14", 3.14},
        {2, -12.5, " -12.50", -12.5},
        {2, 12345.678, "*******", 0.0},  // does not fit: asterisks
        {3, 999.0, "999", 999.0},
        {3, 1000.0, "***", 0.0},
        {4, base::Date::fromYmd(2024, 2, 29), "20240229", base::Date::fromYmd(2024, 2, 29)},
        {4, base::Date(), "        ", base::Date()},
        {5, true, "T", true},
        {5, false, "F", false},
    };
    ASSERT_TRUE(w.appendBlank());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        w.fieldPut(c.field, c.in);
        // raw() counts fields from 0, while fieldPut() and fieldGet() count from 1.
        EXPECT_EQ(w.record().raw(c.field - 1), c.stored);
        EXPECT_EQ(w.fieldGet(c.field), c.back);
    }
    EXPECT_THROW(w.fieldPut("N", std::string("x")), base::RuntimeError);
    EXPECT_THROW(w.fieldPut("NOPE", 1.0), base::RuntimeError);
    EXPECT_THROW(w.fieldGet(9), base::RuntimeError);
}

TEST_F(Fields, StructureQueryAndInvalidStructures) {
    ASSERT_TRUE(table::create("S", sampleFields()));
    ASSERT_EQ(table::use("S"), table::OpenResult::Ok);
    WorkArea& w = *table::current();
    EXPECT_EQ(w.fieldCount(), 5);
    EXPECT_EQ(w.field(3).name, "QTY");
    EXPECT_EQ(w.field(3).type, 'N');
    EXPECT_EQ(w.field(3).length, 8);
    EXPECT_EQ(w.field(3).decimals, 2);
    EXPECT_EQ(w.fieldPos("day"), 4);
    EXPECT_EQ(w.fieldPos("NONE"), 0);
    // One byte for the deletion mark comes before the fields: 1 + 33 = 34.
    EXPECT_EQ(w.layout().recordLength(), 34);
    // In order: an unknown type, a zero length, a date not 8 wide, 4 decimals in a width of 5 (no
    // room for a digit before the point), names equal but for case, and a name of 12 characters.
    const std::vector<table::FieldDef> bad[] = {
        {{"A", 'X', 3, 0}}, {{"A", 'C', 0, 0}}, {{"A", 'D', 6, 0}}, {{"A", 'N', 5, 4}},
        {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}}, {{"TOOLONGNAME1", 'C', 1, 0}},
    };
    for (const auto& fields : bad) EXPECT_THROW(table::create("BAD", fields), base::RuntimeError);
}

TEST_F(Fields, NamesAndAliasesIgnoreLetterCase) {
    ASSERT_TRUE(table::create("Mixed", sampleFields()));
    table::use("MIXED", table::OpenMode::Exclusive);
    table::current()->createTag("CODE", "CODE");
    table::closeAll();
    // Only the index changes its spelling, so the open below must find it without relying on the
    // table's own.
    std::filesystem::rename("Mixed.CDX", "mixed.cdx");
    ASSERT_EQ(table::use("mixed.dbf"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->alias(), "MIXED");
    EXPECT_EQ(table::current()->orderCount(), 1);
    EXPECT_TRUE(table::select("mixed "));
    EXPECT_FALSE(table::select("OTHER"));
    EXPECT_THROW(table::use("Mixed"), base::RuntimeError);  // alias in use
    EXPECT_EQ(table::use("Mixed", table::OpenMode::Shared, "SECOND"), table::OpenResult::Ok);
    EXPECT_EQ(table::currentArea(), 2);
    EXPECT_EQ(table::use("MISSING"), table::OpenResult::NotFound);
    // A failed open leaves the current area where it was.
    EXPECT_EQ(table::currentArea(), 2);
    table::closeAll();
    EXPECT_EQ(table::currentArea(), 1);
    EXPECT_EQ(table::current(), nullptr);
}

TEST_F(Fields, ReadsATableWrittenByAnotherProgram) {
    // A table as a later DBF writer stores it: version 0x30, a 263-byte
    // block after the field descriptors, two records, one deleted.
    std::string h(32, '\0');
    h[0] = 0x30;
    h[4] = 2;
    // 32 + 64 + 1 + 263 = 360, or 0x168, stored low byte first: 0x68 at byte 8, 1 at byte 9.
    int headerLength = 32 + 2 * 32 + 1 + 263;
    h[8] = static_cast<char>(headerLength & 0xFF);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = 1 + 4 + 3;
    auto field = [](const char* name, char type, int len, int dec) {
        std::string d(32, '\0');
        std::memcpy(d.data(), name, strlen(name));
        d[11] = type;
        d[16] = static_cast<char>(len);
        d[17] = static_cast<char>(dec);
        return d;
    };
    // Each record is 8 bytes, its first a blank or, when deleted, an asterisk. The zero block is a
    // counted string because a literal would end at its first zero.
    std::string bytes = h + field("NAME", 'C', 4, 0) + field("NUM", 'N', 3, 0) + "\r" + std::string(263, '\0') +
                        " Anna 12" + "*Bepi  7" + "\x1a";
    testsupport::writeFile(dir_ / "OTHER.DBF", bytes);
    ASSERT_EQ(table::use("OTHER"), table::OpenResult::Ok);
    WorkArea& w = *table::current();
    EXPECT_EQ(w.recCount(), 2u);
    EXPECT_EQ(w.fieldGet("NAME").text(), "Anna");
    EXPECT_EQ(w.fieldGet("NUM").number(), 12);
    // The deleted record is still visited by skip().
    w.skip();
    EXPECT_TRUE(w.deleted());
    table::closeAll();
    // 40 bytes end inside the first field descriptor, although the header announces 360.
    testsupport::writeFile(dir_ / "BROKEN.DBF", bytes.substr(0, 40));
    EXPECT_EQ(table::use("BROKEN"), table::OpenResult::BadFile);
}

TEST_F(Fields, AnIndependentReaderReadsOurTables) {
    ASSERT_TRUE(table::create("PEOPLE", sampleFields()));
    table::use("PEOPLE", table::OpenMode::Exclusive);
    WorkArea& w = *table::current();
    w.createTag("CODE", "CODE");
    const char* names[] = {"Anna", "Bepi", "Carla"};
    for (int i = 0; i < 3; ++i) {
        w.appendBlank();
        w.fieldPut("CODE", base::StrZero(i + 1, 6));
        w.fieldPut("NAME", std::string(names[i]));
        w.fieldPut("QTY", 1.5 * i);
        w.fieldPut("DAY", base::Date::fromYmd(2024, 3, i + 1));
        w.fieldPut("FLAG", i == 1);
    }
    // The deleted record stays in the file, so the reader reports two records and one deleted.
    w.goTo(3);
    w.deleteRecord();
    table::closeAll();
    std::string script = (dir_ / "read.py").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Python opens the script.
    std::ofstream(script) << "import dbfread\n"
                             "t = dbfread.DBF('PEOPLE.DBF', load=True, ignore_missing_memofile=True)\n"
                             "print(len(t.records), len(t.deleted))\n"
                             "for r in t.records:\n"
                             "    print(r['CODE'], r['NAME'], r['QTY'], r['DAY'].isoformat(), r['FLAG'])\n";
    std::string out = (dir_ / "out.txt").string();
    // The script opens PEOPLE.DBF by relative name, so it depends on the working directory
    // inherited from the test. A missing interpreter or dbfread module fails here, before the
    // output is compared.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " > " + out).c_str()), 0);
    EXPECT_EQ(testsupport::readFile(out), "2 1\n000001 Anna 0.0 2024-03-01 False\n000002 Bepi 1.5 2024-03-02 True\n");
}

} // namespace
