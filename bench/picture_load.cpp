// What loading a player picture costs for the files that once held the game for seconds or took
// gigabytes: each file in turn is 1.jpg, loaded into a picture and drawn into the player's box
// exactly as the picture tick and the next paint do. For each it prints the time of a first load
// (a picture not seen before: read, header, decode, draw), the time of a tick that finds the same
// bytes again, the peak memory of a process that did nothing else, and the message the error box
// shows. Times are the process's CPU time, which other work on a busy machine does not stretch.
//
// Usage: picture_load <regression-dir> <work-dir>
#include "photo_jpeg.h"

#include "forms/exception.h"
#include "forms/picture.h"
#include "forms/picture_placement.h"
#include "gfx/canvas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double CpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kColdRuns = 5;
constexpr int kSteadyRuns = 20;

// Loads 1.jpg into the picture and draws it into the player's box; the message of a failure, or
// "shown".
std::string LoadAndDraw(forms::TPicture& picture, gfx::Bitmap& box)
{
    try {
        picture.LoadFromFile("1.jpg");
        forms::TGraphic* graphic = picture.Graphic();
        gfx::Canvas canvas(box, box.Bounds());
        graphic->Draw(canvas, forms::PlacePicture(graphic->Width(), graphic->Height(), box.Width(), box.Height(), { true, true, true }));
        return "shown";
    } catch (const forms::Exception& e) {
        return e.Message() + ".";
    }
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Measure {
    double coldMs;
    double steadyMs;
    std::string message;
};

Measure MeasureHere()
{
    gfx::Bitmap box(75, 57);
    Measure m;
    std::vector<double> cold;
    for (int i = 0; i < kColdRuns; ++i) {
        forms::TPicture picture;
        const double start = CpuMs();
        m.message = LoadAndDraw(picture, box);
        cold.push_back(CpuMs() - start);
    }
    forms::TPicture picture;
    LoadAndDraw(picture, box);
    const double start = CpuMs();
    for (int i = 0; i < kSteadyRuns; ++i)
        LoadAndDraw(picture, box);
    m.steadyMs = (CpuMs() - start) / kSteadyRuns;
    m.coldMs = Median(cold);
    return m;
}

// Runs the measurement in a child process in `folder`, so that its peak memory is its own.
void Report(const std::string& name, const fs::path& folder, const std::function<void()>& prepare = {})
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        fs::current_path(folder);
        if (prepare)
            prepare();
        const Measure m = MeasureHere();
        const std::string line = std::to_string(m.coldMs) + " " + std::to_string(m.steadyMs) + " " + m.message;
        (void)!::write(pipeFds[1], line.data(), line.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string line;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    double cold = 0, steady = 0;
    int used = 0;
    std::sscanf(line.c_str(), "%lf %lf %n", &cold, &steady, &used);
    std::printf("| %s | %.1f | %.2f | %.1f | %s |\n", name.c_str(), cold, steady, usage.ru_maxrss / 1024.0,
        line.c_str() + used);
    std::fflush(stdout);
}

fs::path FolderWith(const fs::path& work, const std::string& name, const std::function<void(const fs::path&)>& make)
{
    const fs::path folder = work / name;
    fs::create_directories(folder);
    if (!fs::exists(folder / "1.jpg"))
        make(folder / "1.jpg");
    return folder;
}

void Sparse(const fs::path& path, std::uintmax_t size, const fs::path& start)
{
    fs::copy_file(start, path);
    fs::resize_file(path, size);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <regression-dir> <work-dir>\n", argv[0]);
        return 2;
    }
    const fs::path regression = argv[1];
    const fs::path work = argv[2];
    fs::create_directories(work);

    std::printf("| file as 1.jpg | first load and draw, ms | same bytes again, ms | peak memory, MiB | message |\n");
    std::printf("| --- | ---: | ---: | ---: | --- |\n");
    std::vector<fs::path> hostile(fs::directory_iterator(regression), fs::directory_iterator {});
    std::sort(hostile.begin(), hostile.end());
    for (const fs::path& file : hostile)
        Report(file.filename().string(), FolderWith(work, file.stem().string(), [&](const fs::path& to) { fs::copy_file(file, to); }));

    const fs::path jpegStart = regression / "10000x10000_grey.jpg";
    for (std::uintmax_t gib : { 1, 3, 64 })
        Report("sparse " + std::to_string(gib) + " GiB file, JPEG header first",
            FolderWith(work, "sparse" + std::to_string(gib), [&](const fs::path& to) { Sparse(to, gib << 30, jpegStart); }));
    Report("sparse 1 GiB file of zeros", FolderWith(work, "zeros", [&](const fs::path& to) {
        std::FILE* f = std::fopen(to.c_str(), "wb");
        std::fclose(f);
        fs::resize_file(to, 1ull << 30);
    }));

    const struct {
        const char* kind;
        int width, height;
        PhotoOptions options;
    } photos[] = {
        { "baseline", 10001, 10000, { .noise = 1 } },
        { "baseline", 10001, 10000, {} },
        { "baseline", 8000, 6000, {} },
        { "baseline 4:4:4", 8000, 6000, { .fullChroma = true } },
        { "progressive", 8000, 6000, { .progressive = true } },
        { "progressive", 6000, 4000, { .progressive = true } },
        { "progressive 4:4:4", 5120, 2880, { .progressive = true, .fullChroma = true } },
        { "arithmetic", 6000, 4000, { .arithmetic = true } },
        { "baseline", 4000, 3000, {} },
        { "baseline", 100, 75, {} },
    };
    for (const auto& p : photos) {
        const std::string name = std::string(p.kind) + " photo " + std::to_string(p.width) + "x" + std::to_string(p.height);
        std::string folderName = "photo" + std::to_string(p.width) + "x" + std::to_string(p.height) + "_noise" + std::to_string(p.options.noise)
            + (p.options.progressive ? "_progressive" : "") + (p.options.arithmetic ? "_arithmetic" : "") + (p.options.fullChroma ? "_444" : "");
        const fs::path folder = FolderWith(work, folderName, [&](const fs::path& to) { WritePhotoJpeg(to.string(), p.width, p.height, p.options); });
        Report(name + ", " + std::to_string(fs::file_size(folder / "1.jpg") >> 10) + " KiB", folder);
    }

    // Another program holds the file open for writing (here: this one, which counts the same).
    Report("a file held open for writing", work / "photo100x75_noise24", [] { ::open("1.jpg", O_WRONLY | O_APPEND); });
    return 0;
}
