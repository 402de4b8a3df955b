// The last step of every safe save: the finished file takes the target's
// name in one step, whether the target exists or not, and a refusal leaves
// the target as it was. Names outside ASCII check the wide path on Windows.
#include "system/FileReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileReplace : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vemora-replace-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
};

TEST_F(FileReplace, TakesTheNameOfAnExistingFile) {
    const fs::path finished = folder / ".结果.txt.Ab12Cd";
    const fs::path target = folder / "结果.txt";
    Write(target, "old\r\n");
    Write(finished, "new\r\n");
    EXPECT_FALSE(PutInPlace(finished, target));
    EXPECT_EQ(Read(target), "new\r\n");
    EXPECT_FALSE(fs::exists(finished));
}

TEST_F(FileReplace, TakesTheNameOfAMissingFile) {
    const fs::path finished = folder / ".out.txt.Ab12Cd";
    const fs::path target = folder / "out.txt";
    Write(finished, "new\r\n");
    EXPECT_FALSE(PutInPlace(finished, target));
    EXPECT_EQ(Read(target), "new\r\n");
    EXPECT_FALSE(fs::exists(finished));
}

TEST_F(FileReplace, ARefusalLeavesTheTargetAsItWas) {
    const fs::path target = folder / "out.txt";
    Write(target, "old\r\n");
    EXPECT_TRUE(PutInPlace(folder / "never-written", target));
    EXPECT_EQ(Read(target), "old\r\n");
}

} // namespace
