// Ini files: Windows reading rules, defaults, and writes that keep the file.

#include "platform/core/IniFile.h"
#include "TempAppDir.h"

#include <functional>
#include <gtest/gtest.h>

using platform::IniFile;
using testing_support::TempAppDir;

// Exercises reading and writing of ini files through real files in a temporary folder. The tests
// put known bytes in a file, or start with none, drive an IniFile object and compare the values it
// returns or the exact bytes left on disk. Together they fix these rules: names match whatever
// their case, a missing value gives the caller's default, an edit leaves the other lines and the
// encoding alone, and a refused write changes nothing.
TEST(IniFile, ReadsWithWindowsSemantics)
{
    TempAppDir dir;
    const QString path = dir.write("Setup.ini",
                                   "[General]\r\nQty_Picture=0.000\r\nLIST=a,b,c\r\nSQL=x=1 and y=2\r\n"
                                   "Num=12\r\nBad=12x\r\n\r\n[Report]\r\nWINDOW_MIN=T\r\n");
    IniFile ini(path);
    struct Case {
        const char *section, *key, *def, *expected;
    } cases[] = {
        {"GENERAL", "QTY_PICTURE", "", "0.000"},   // mixed case names
        {"general", "list", "", "a,b,c"},          // no list splitting
        {"General", "SQL", "", "x=1 and y=2"},     // "=" inside a value
        {"REPORT", "window_min", "F", "T"},
        {"Report", "Missing", "dflt", "dflt"},     // missing key
        {"Nowhere", "Key", "dflt", "dflt"},        // missing section
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ini.readInteger("general", "num", 5), 12);
    // "12x" is not cut down to 12: a value that is not wholly a number gives the default, 5.
    EXPECT_EQ(ini.readInteger("general", "bad", 5), 5);
    // The strict reader still gives the default for a missing key; only a value that is present
    // and not a number makes it throw, as the next step shows.
    EXPECT_EQ(ini.readIntegerStrict("general", "missing", 7), 7);
    try {
        ini.readIntegerStrict("general", "bad", 5);
        FAIL() << "no error for a non-numeric value";
    } catch (const platform::IniValueError &e) {
        // The message has to quote the offending text, so the user can find it in the file.
        EXPECT_NE(QString(e.what()).indexOf("12x"), -1);
    }
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite)
{
    TempAppDir dir;
    IniFile ini(dir.file("sub/Report.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("A", "B", "d"), "d");
    EXPECT_TRUE(ini.readBool("A", "B", true));
    ini.writeBool("A", "B", false);
    EXPECT_TRUE(ini.exists());
    // The default is the opposite of what was stored, so a lookup that missed [A] because of the
    // case would return true and fail here.
    EXPECT_FALSE(ini.readBool("a", "b", true));
    // The first section of a new file gets no blank line before it, unlike a section added after
    // others, and false is stored as 0.
    EXPECT_EQ(dir.read("sub/Report.ini"), QByteArray("[A]\r\nB=0\r\n"));
}

TEST(IniFile, WriteKeepsOtherLinesInOrder)
{
    TempAppDir dir;
    const QString path = dir.write("Report.ini", "; comment\n[One]\nA=1\nB=2\n\n[Two]\nC=3\n");
    IniFile ini(path);
    ini.writeString("one", "b", "20");    // replace, keep the key's spelling
    ini.writeString("ONE", "New", "x");  // add to an existing section, before the blank line
    ini.writeInteger("Three", "D", 4);   // new section at the end
    // The file came in with bare LF line ends and goes out with CRLF on every line, even on lines
    // no call touched. The new section is set off by a blank line.
    EXPECT_EQ(dir.read("Report.ini"),
              QByteArray("; comment\r\n[One]\r\nA=1\r\nB=20\r\nNew=x\r\n\r\n[Two]\r\nC=3\r\n\r\n[Three]\r\nD=4\r\n"));
    EXPECT_EQ(ini.readSection("one"), (QStringList{"A", "B", "New"}));
    ini.deleteKey("One", "A");
    ini.eraseSection("two");
    EXPECT_EQ(ini.readSections(), (QStringList{"One", "Three"}));
}

TEST(IniFile, WriteKeepsTheFileEncoding)
{
    // The same name is stored as the single byte E9 in one file and as C3 A9 after a byte order
    // mark in the other; both must read as the same text.
    struct Case {
        const char *name;
        QByteArray before, after;
    } cases[] = {
        {"ANSI", "[A]\r\nName=Caf\xE9\r\n", "[A]\r\nName=Caf\xE9\r\nK=1\r\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[A]\r\nName=Caf\xC3\xA9\r\n", "\xEF\xBB\xBF[A]\r\nName=Caf\xC3\xA9\r\nK=1\r\n"},
    };
    for (const auto &c : cases) {
        TempAppDir dir;
        IniFile ini(dir.write("Setup.ini", c.before));
        EXPECT_EQ(ini.readString("a", "name"), QString::fromUtf8("Caf\xC3\xA9")) << c.name;
        // The added line is plain ASCII, so any other difference in the bytes comes from
        // re-encoding the lines that were kept.
        ini.writeInteger("A", "K", 1);
        EXPECT_EQ(dir.read("Setup.ini"), c.after) << c.name;
    }
}

TEST(IniFile, RefusesWritesThatWouldAddLines)
{
    TempAppDir dir;
    const QByteArray before = "[Report]\r\n1=Layout\r\n";
    IniFile ini(dir.write("Report.ini", before));
    // Written as given, this value would end its own line and start a section [Other].
    EXPECT_THROW(ini.writeString("Report", "2", "Name\r\n[Other]"), std::invalid_argument);
    // The line "a=b=x" would read back as key "a" with value "b=x", because the first "=" ends the
    // key.
    EXPECT_THROW(ini.writeString("Report", "a=b", "x"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Rep\nort", "2", "x"), std::invalid_argument);
    EXPECT_EQ(dir.read("Report.ini"), before);
}

// Every write refuses a damaged file and leaves it byte for byte, naming the
// file and the first line that is no setting; a sound file with comments,
// blank lines and keys before any section is written as usual.
TEST(IniFile, EveryWriteRefusesADamagedFile)
{
    const struct {
        const char *name;
        // The garbage case gives its length, 7, because it holds a zero byte; without the length
        // the text would stop there and lose the "z".
        QByteArray content;
        int line;  // the first line that is no setting; 0: sound
    } files[] = {
        {"a stray line", "[A]\r\nK=1\r\nstray\r\n", 3},
        {"cut short in a section header", "[A]\r\nK=1\r\n[B", 3},
        {"binary garbage with lone CRs", QByteArray("\x01\xff\rK\r\0z", 7) + "[A]\nK=1\n", 1},
        {"an entry without a key", "[A]\r\n=1\r\n", 2},
        {"sound", "top=1\r\n; comment\r\n\r\n[A]\r\nK=1\r\n", 0},
    };
    const std::function<void(IniFile &)> writes[] = {
        [](IniFile &ini) { ini.writeString("A", "K", "2"); },
        [](IniFile &ini) { ini.writeStrings("A", {{"K", "2"}, {"L", "3"}}); },
        [](IniFile &ini) { ini.deleteKey("A", "K"); },
        [](IniFile &ini) { ini.eraseSection("A"); },
    };
    for (const auto &f : files)
        for (const auto &write : writes) {
            SCOPED_TRACE(f.name);
            // Each pairing of file and write gets its own folder, since a write that succeeds
            // changes the file and must not affect the next pairing.
            TempAppDir dir;
            const QString path = dir.write("Setup.ini", f.content);
            // This stands outside the try block: opening a damaged file must not throw, only
            // writing to it.
            IniFile ini(path);
            if (f.line == 0) {
                EXPECT_NO_THROW(write(ini));
                EXPECT_NE(dir.read("Setup.ini"), f.content);
                continue;
            }
            try {
                write(ini);
                ADD_FAILURE() << "written into a damaged file";
            } catch (const platform::IniFileDamaged &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QStringLiteral("Cannot read the file \"%1\": line %2 is not a setting. It is left as it is; "
                                         "correct or remove it.")
                              .arg(path)
                              .arg(f.line));
            }
            EXPECT_EQ(dir.read("Setup.ini"), f.content);
        }
}

// Several keys in one write land as single writes would.
TEST(IniFile, SeveralKeysInOneWrite)
{
    TempAppDir dir;
    IniFile ini(dir.write("Report.ini", "[Doc]\r\nREPORT_COUNT=1\r\n1=One\r\n\r\n[Other]\r\nX=1\r\n"));
    ini.writeStrings("doc", {{"report_count", "2"}, {"2", "Two"}});
    ini.writeStrings("New", {{"A", "1"}, {"B", "2"}});
    EXPECT_EQ(dir.read("Report.ini"),
              "[Doc]\r\nREPORT_COUNT=2\r\n1=One\r\n2=Two\r\n\r\n[Other]\r\nX=1\r\n\r\n[New]\r\nA=1\r\nB=2\r\n");
    // The first pair is valid and only the second holds a line break, so every pair has to be
    // checked before any is stored.
    EXPECT_THROW(ini.writeStrings("Doc", {{"3", "Three"}, {"4", "Four\r\n[X]"}}), std::invalid_argument);
    EXPECT_FALSE(ini.valueExists("Doc", "3")) << "all or none";
}
