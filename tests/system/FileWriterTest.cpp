// The programs' one file writer, case by case: what ends up on disk, what is
// left beside it, and which error comes back, for every target a save may
// meet. The window and vemora-gen only word its failures. Cases that need
// what this system or user cannot do (mount a small disk, make a FIFO, give
// a file away) skip and say why.
#include "ScratchFolder.h"

#include "system/FileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TNames = std::vector<std::string>;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path NativeName(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

struct TWriterCase {
    const char* Name = "";
    std::function<TWhyNot(TScratchFolder&)> Prepare = {};
    std::string Target = {}; // the name saved to, UTF-8
    std::string Bytes = {};
    TExpectedError Error = eeNone;
    bool FailsAtOpen = false; // else at writing or finishing
    std::string Checked = {}; // the file whose bytes are checked afterwards
    std::string Content = {}; // its bytes afterwards
    TNames Entries = {};      // everything in the folder afterwards
    TReaderWait Wait = rwRefuse;
    bool Reader = false;        // a reader of the FIFO Target takes the bytes
    bool AsNobody = false;      // saved as an ordinary user
    unsigned KeptMode = 0;      // owner 4321, group 4322 and this mode stay
    std::string StaysLink = {}; // a link that must still be one
};

const std::string Old = "old\r\n";
const std::string New = "ping 192.168.1.1\r\nping 192.168.1.2\r\n";
const std::string OneMiB(1 << 20, 'x');

// A file `name` holding the old text.
std::function<TWhyNot(TScratchFolder&)> Existing(const std::string& name,
                                                 const std::string& text = Old) {
    return [=](TScratchFolder& folder) {
        WriteFile(folder.Path(name), text);
        return TWhyNot();
    };
}

// The folder as a small disk of its own, then `then`.
std::function<TWhyNot(TScratchFolder&)> OnSmallDisk(const char* options, bool fill,
                                                    std::function<TWhyNot(TScratchFolder&)> then) {
    return [=](TScratchFolder& folder) -> TWhyNot {
        if (TWhyNot why = folder.MountSmall(options))
            return why;
        if (TWhyNot why = then(folder))
            return why;
        if (fill)
            folder.FillDisk();
        return std::nullopt;
    };
}

TWhyNot Nothing(TScratchFolder&) {
    return std::nullopt;
}

std::vector<TWriterCase> Cases() {
    std::vector<TWriterCase> cases = {
        {"NewFile", Nothing, "out.txt", New, eeNone, false, "out.txt", New, {"out.txt"}},
        {"EmptyText", Nothing, "out.txt", "", eeNone, false, "out.txt", "", {"out.txt"}},
        {"ReplacesWhole",
         Existing("out.txt", std::string(10000, 'o')),
         "out.txt",
         New,
         eeNone,
         false,
         "out.txt",
         New,
         {"out.txt"}},
        {"ChineseName",
         Existing("结果.txt"),
         "结果.txt",
         New,
         eeNone,
         false,
         "结果.txt",
         New,
         {"结果.txt"}},
        {"MissingFolder",
         Nothing,
         "no such folder/out.txt",
         New,
         eeMissingFolder,
         true,
         "",
         "",
         {}},
        {"TargetIsFolder",
         [](TScratchFolder& folder) {
             fs::create_directory(folder.Path("out.txt"));
             return TWhyNot();
         },
         "out.txt",
         New,
         eeIsFolder,
         true,
         "",
         "",
         {"out.txt"}},
        {"ReadOnlyFileKept",
         [](TScratchFolder& folder) {
             WriteFile(folder.Path("out.txt"), Old);
             return folder.MakeReadOnly("out.txt");
         },
         "out.txt",
         New,
         eeDenied,
         true,
         "out.txt",
         Old,
         {"out.txt"},
         rwRefuse,
         false,
         true},
        // The write itself comes up short.
        {"FullDiskKeepsOldFile",
         OnSmallDisk("size=64k", false, Existing("out.txt")),
         "out.txt",
         OneMiB,
         eeNoSpace,
         false,
         "out.txt",
         Old,
         {"out.txt"}},
        {"FullDiskLeavesNoNewFile",
         OnSmallDisk("size=64k", false, Nothing),
         "out.txt",
         OneMiB,
         eeNoSpace,
         false,
         "",
         "",
         {}},
        // Texts that fit in any buffer: refused only on the way to the disk.
        {"FullDisk10Bytes",
         OnSmallDisk("size=64k", true, Existing("out.txt")),
         "out.txt",
         std::string(10, 'x'),
         eeNoSpace,
         false,
         "out.txt",
         Old,
         {"filler", "out.txt"}},
        {"FullDisk4KiB",
         OnSmallDisk("size=64k", true, Existing("out.txt")),
         "out.txt",
         std::string(4096, 'x'),
         eeNoSpace,
         false,
         "out.txt",
         Old,
         {"filler", "out.txt"}},
        {"FullDisk16KiB",
         OnSmallDisk("size=64k", true, Existing("out.txt")),
         "out.txt",
         std::string(16384, 'x'),
         eeNoSpace,
         false,
         "out.txt",
         Old,
         {"filler", "out.txt"}},
        // No inode for a temporary file is a full disk, not a refusal:
        // writing in place would destroy the old file.
        {"NoInodeKeepsOldFile",
         OnSmallDisk("size=64k,nr_inodes=2", false, Existing("out.txt")),
         "out.txt",
         New,
         eeNoSpace,
         true,
         "out.txt",
         Old,
         {"out.txt"}},
        {"NoInodeNoSpaceKeepsOldFile",
         OnSmallDisk("size=64k,nr_inodes=3", true, Existing("out.txt")),
         "out.txt",
         OneMiB,
         eeNoSpace,
         true,
         "out.txt",
         Old,
         {"filler", "out.txt"}},
        // The one fallback: a folder that refuses the user over a file that
        // takes writes is written in place, as a plain save would.
        {"LockedFolderWritableFileInPlace",
         [](TScratchFolder& folder) {
             WriteFile(folder.Path("out.txt"), "an old and longer text");
             fs::permissions(folder.Path("out.txt"),
                             fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::others_read | fs::perms::others_write);
             return folder.LockFolder();
         },
         "out.txt",
         New,
         eeNone,
         false,
         "out.txt",
         New,
         {"out.txt"},
         rwRefuse,
         false,
         true},
        {"LinkKeptItsTargetWritten",
         [](TScratchFolder& folder) {
             WriteFile(folder.Path("real.txt"), Old);
             return folder.Link("link.txt", "real.txt");
         },
         "link.txt",
         New,
         eeNone,
         false,
         "real.txt",
         New,
         {"link.txt", "real.txt"},
         rwRefuse,
         false,
         false,
         0,
         "link.txt"},
        {"DanglingLinkCreatesItsTarget",
         [](TScratchFolder& folder) { return folder.Link("link.txt", "made.txt"); },
         "link.txt",
         New,
         eeNone,
         false,
         "made.txt",
         New,
         {"link.txt", "made.txt"},
         rwRefuse,
         false,
         false,
         0,
         "link.txt"},
        {"LinkLoopRefusedAndKept",
         [](TScratchFolder& folder) {
             if (TWhyNot why = folder.Link("loopa", "loopb"))
                 return why;
             return folder.Link("loopb", "loopa");
         },
         "loopa",
         New,
         eeLinkLoop,
         true,
         "",
         "",
         {"loopa", "loopb"},
         rwRefuse,
         false,
         false,
         0,
         "loopa"},
        {"FifoWithoutReaderRefusedAtOnce",
         [](TScratchFolder& folder) { return folder.MakeFifo("fifo"); },
         "fifo",
         New,
         eeNoReader,
         true,
         "",
         "",
         {"fifo"}},
        {"FifoWithReaderWritten",
         [](TScratchFolder& folder) { return folder.MakeFifo("fifo"); },
         "fifo",
         New + std::string(1 << 20, 'y'),
         eeNone,
         false,
         "",
         "",
         {"fifo"},
         rwRefuse,
         true},
        {"FifoWithReaderWaitedFor",
         [](TScratchFolder& folder) { return folder.MakeFifo("fifo"); },
         "fifo",
         New,
         eeNone,
         false,
         "",
         "",
         {"fifo"},
         rwWait,
         true},
    };
    for (const unsigned mode : {0640u, 04750u, 02640u}) {
        TWriterCase theirs{"",
                           [mode](TScratchFolder& folder) {
                               WriteFile(folder.Path("theirs.txt"), Old);
                               return folder.GiveAway("theirs.txt", 4321, 4322, mode);
                           },
                           "theirs.txt",
                           New,
                           eeNone,
                           false,
                           "theirs.txt",
                           New,
                           {"theirs.txt"}};
        theirs.Name = mode == 0640u    ? "RootKeepsOwnerGroupMode0640"
                      : mode == 04750u ? "RootKeepsOwnerGroupSetuid04750"
                                       : "RootKeepsOwnerGroupSetgid02640";
        theirs.KeptMode = mode;
        cases.push_back(theirs);
    }
    // The temporary file beside a name near the limit must still fit.
    for (const bool existing : {false, true}) {
        const std::string name = std::string(251, 'n') + ".txt";
        cases.push_back({existing ? "Name255BytesReplaced" : "Name255BytesNew",
                         existing ? Existing(name) : Nothing,
                         name,
                         New,
                         eeNone,
                         false,
                         name,
                         New,
                         {name}});
    }
    return cases;
}

// Named in a failure's report, not dumped as bytes.
void PrintTo(const TWriterCase& row, std::ostream* out) {
    *out << row.Name;
}

class FileWriterCase : public testing::TestWithParam<TWriterCase> {};

TEST_P(FileWriterCase, EndsAsItShould) {
    const TWriterCase& row = GetParam();
    TScratchFolder folder(row.Name);
    if (TWhyNot why = row.Prepare(folder))
        GTEST_SKIP() << *why;
    std::future<std::string> read;
    if (row.Reader)
        read = folder.ReadFifo(row.Target);
    if (row.AsNobody)
        if (TWhyNot why = TScratchFolder::BecomeNobody())
            GTEST_SKIP() << *why;

    TWriteResult failure;
    {
        TFileWriter writer;
        failure = writer.Open(folder.Path(row.Target), row.Wait);
        if (!failure)
            failure = writer.Write(row.Bytes);
        if (!failure)
            failure = writer.Commit();
    }
    TScratchFolder::BecomeSelf();

    if (row.Error == eeNone) {
        EXPECT_FALSE(failure) << failure->Reason;
    } else {
        ASSERT_TRUE(failure);
        EXPECT_TRUE(IsExpectedError(row.Error, failure->Code))
            << failure->Code << " " << failure->Reason;
        // Wine run by root opens a read-only file for writing and meets the
        // refusal only at the replace; the old file stays all the same.
        if (row.Error != eeDenied) {
            EXPECT_EQ(failure->Step == wsOpen, row.FailsAtOpen) << failure->Reason;
        }
        EXPECT_EQ(failure->Reason, SystemErrorText(failure->Code));
    }
    if (!row.Checked.empty()) {
        EXPECT_EQ(ReadFile(folder.Path(row.Checked)), row.Content);
    }
    if (row.Reader) {
        EXPECT_EQ(read.get(), row.Bytes);
    }
    TNames expected;
    for (const std::string& name : row.Entries) {
        const std::u8string native = NativeName(name).filename().u8string();
        expected.emplace_back(native.begin(), native.end());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    if (!row.StaysLink.empty()) {
        EXPECT_TRUE(fs::is_symlink(folder.Path(row.StaysLink)));
    }
    if (row.KeptMode != 0) {
        unsigned owner = 0, group = 0, mode = 0;
        folder.Ownership(row.Checked, owner, group, mode);
        EXPECT_EQ(owner, 4321u);
        EXPECT_EQ(group, 4322u);
        EXPECT_EQ(mode, row.KeptMode);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FileWriterCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TWriterCase>& info) {
                             return std::string(info.param.Name);
                         });

// A failure the process survives removes the temporary file at once, before
// the writer itself goes: nothing waits for a clean-up that may never come.
TEST(FileWriter, AFailedWriteRemovesItsTemporaryFileAtOnce) {
    TScratchFolder folder("FailedWriteAtOnce");
    if (TWhyNot why = folder.MountSmall("size=64k"))
        GTEST_SKIP() << *why;
    WriteFile(folder.Path("out.txt"), Old);
    TFileWriter writer;
    ASSERT_FALSE(writer.Open(folder.Path("out.txt"), rwRefuse));
    EXPECT_EQ(folder.Entries().size(), 2u);
    EXPECT_TRUE(writer.Write(OneMiB));
    EXPECT_EQ(folder.Entries(), TNames{"out.txt"});
}

// A reader that goes early ends the save with an error the caller words,
// not the process (the window would lose its unsaved text with it).
TEST(FileWriter, AFifoReaderThatGoesEndsTheWriteNotTheProcess) {
    TScratchFolder folder("FifoReaderGoes");
    if (TWhyNot why = folder.MakeFifo("fifo"))
        GTEST_SKIP() << *why;
    folder.OpenFifoReader("fifo");
    TFileWriter writer;
    ASSERT_FALSE(writer.Open(folder.Path("fifo"), rwRefuse));
    folder.CloseFifoReader();
    const TWriteResult failure = writer.Write(OneMiB);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->ReaderGone);
    EXPECT_EQ(failure->Step, wsWrite);
}

} // namespace
