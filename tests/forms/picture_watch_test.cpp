// A picture file loaded cleanly is not opened again until something happens to it, and whatever
// happens to it is seen at the next load as a load that opens the file sees it.
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include "forms/exception.h"
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

Bytes Picture(int width, int height) { return fixtures::EncodeJpeg({ .width = width, .height = height }); }

// The message of a failed load, or "" when it loaded.
std::string Load(forms::TPicture& picture, const std::string& name = "1.jpg")
{
    try {
        picture.LoadFromFile(name);
        return "";
    } catch (const forms::Exception& e) {
        return e.Message();
    }
}

// The identity of a file changed less than 200 ms ago is not trusted, so such a file is opened
// at every load; the tests wait until theirs are older.
void LetFilesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

// Writes `bytes` over the start of the file, as an editor that saves in place does.
void WriteInPlace(const std::string& path, const Bytes& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(PictureWatch, WhatHappensToAFileAfterACleanLoadIsSeenAtTheNextLoad)
{
    TempCurrentDir dir;
    const Bytes first = Picture(40, 30);
    // The same length as the first picture, another size in its header.
    const Bytes sameLength = fixtures::WithFrameSize(first, 30, 40);
    const bool root = ::geteuid() == 0;
    const struct Case {
        const char* what;
        std::function<void()> prepare; // before the first load
        std::function<void()> change;  // between the clean loads and the last
        std::string message;
        int width;
    } cases[] = {
        { "rewritten in place with the same size", {}, [&] { WriteInPlace("1.jpg", sameLength); }, "", 30 },
        { "replaced by a rename", [] { fixtures::WriteFile("new.jpg", Picture(33, 20)); },
            [] { fs::rename("new.jpg", "1.jpg"); }, "", 33 },
        { "deleted", {}, [] { fs::remove("1.jpg"); }, "Cannot open file 1.jpg", 40 },
        // Root reads a file whatever its permissions say.
        { "made unreadable", {}, [] { fs::permissions("1.jpg", fs::perms::none); }, root ? "" : "Cannot open file 1.jpg", 40 },
        { "written through a hard link in another folder",
            [] {
                fs::create_directory("other");
                fs::create_hard_link("1.jpg", "other/link.jpg");
            },
            [&] { WriteInPlace("other/link.jpg", sameLength); }, "", 30 },
        { "turned into a symbolic link", [] { fixtures::WriteFile("other.jpg", Picture(33, 20)); },
            [] {
                fs::create_symlink("other.jpg", "link");
                fs::rename("link", "1.jpg");
            },
            "", 33 },
    };
    // Each case in a folder of its own, all of them written before the one wait.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        fs::create_directory(dir.Path() / std::to_string(i));
        fs::current_path(dir.Path() / std::to_string(i));
        fixtures::WriteFile("1.jpg", first);
        if (cases[i].prepare)
            cases[i].prepare();
    }
    LetFilesSettle();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fs::current_path(dir.Path() / std::to_string(i));
        forms::TPicture picture;
        ASSERT_EQ(Load(picture), "") << c.what;
        ASSERT_EQ(Load(picture), "") << c.what;
        ASSERT_EQ(picture.Counts().fileOpens, 1) << c.what << ": the unchanged file was opened again";

        c.change();
        EXPECT_EQ(Load(picture), c.message) << c.what;
        EXPECT_EQ(picture.Width(), c.width) << c.what;
        EXPECT_EQ(picture.Counts().fileOpens, 2) << c.what;
    }
}

// An unchanged file whose picture is gone (another picture was loaded over it, and it was never
// drawn, so no decoded copy was kept) has to be read again; that load's own open of the file does
// not keep it from being armed again.
TEST(PictureWatch, AnUnchangedFileReadAgainIsArmedAgainByThatLoad)
{
    TempCurrentDir dir;
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    fixtures::WriteFile("2.jpg", Picture(33, 20));
    LetFilesSettle();
    forms::TPicture picture;
    for (const char* name : { "1.jpg", "2.jpg", "1.jpg" })
        ASSERT_EQ(Load(picture, name), "") << name;
    ASSERT_EQ(picture.Counts().fileOpens, 3);
    ASSERT_EQ(Load(picture), "");
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Counts().fileOpens, 3);
}

// The names watched are those of the current directory: a name that leads into another folder is
// looked up at every load, so that a change there shows too, even one that no event about the
// file or the current directory's names tells of (the other folder replaced by a rename).
TEST(PictureWatch, ANameThatLeadsIntoAnotherFolderIsOpenedAtEveryLoad)
{
    TempCurrentDir dir;
    fs::create_directory("pictures");
    fs::create_directory("next");
    fixtures::WriteFile("pictures/1.jpg", Picture(40, 30));
    fixtures::WriteFile("next/1.jpg", Picture(33, 20));
    fs::create_symlink("pictures/1.jpg", "1.jpg");
    LetFilesSettle();
    for (const char* name : { "1.jpg", "pictures/1.jpg" }) {
        forms::TPicture picture;
        ASSERT_EQ(Load(picture, name), "") << name;
        ASSERT_EQ(Load(picture, name), "") << name;
        EXPECT_EQ(picture.Counts().fileOpens, 2) << name;

        fs::rename("pictures", "previous");
        fs::rename("next", "pictures");
        EXPECT_EQ(Load(picture, name), "") << name;
        EXPECT_EQ(picture.Width(), 33) << name;
        fs::rename("pictures", "next");
        fs::rename("previous", "pictures");
    }
}

}
