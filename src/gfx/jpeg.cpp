#include "gfx/jpeg.h"

#include "gfx/jpeg_orientation.h"
#include "gfx/jpeg_scan_census.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace gfx {

const int kJpegErrorOutOfMemory = JERR_OUT_OF_MEMORY;
const int kJpegErrorBadProgression = JERR_BAD_PROGRESSION;

namespace {

// Codes the codec numbers differently from the program's contract (see jpeg.h). Without a
// backing store the codec reports a coefficient buffer beyond its memory limit as "backing
// store not supported"; for the user that is running out of memory like any other.
int MapCode(int codecCode)
{
    if (codecCode == JERR_NO_SOI)
        return kJpegErrorNotJpeg;
    if (codecCode == JERR_INPUT_EMPTY)
        return kJpegErrorEmptyInput;
    if (codecCode == JERR_NO_BACKING_STORE)
        return JERR_OUT_OF_MEMORY;
    return codecCode;
}

std::string Describe(int code)
{
    if (code == kJpegErrorNotJpeg)
        return "JPEG error 52: not a JPEG file";
    if (code == kJpegErrorEmptyInput)
        return "JPEG error 41: empty input";
    return "JPEG error " + std::to_string(code);
}

// The codec reports a fatal error through error_exit, which must not return. This one jumps back
// to the setjmp in the function that drives the codec; the frames it leaves are the codec's own
// C frames and the progress monitor below, so no C++ destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Messages are never printed; warnings are counted (as the default does) and otherwise ignored.
void OutputMessage(j_common_ptr) { }

void EmitMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        ++cinfo->err->num_warnings;
}

void InstallErrorManager(jpeg_decompress_struct& cinfo, ErrorManager& err)
{
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.pub.emit_message = EmitMessage;
}

// Watches the codec while it reads the scans of a multi-scan picture into its coefficient
// buffer: the codec calls it before each row of blocks of each scan. It stops the decode when the
// picture has more scans than allowed, or when the scans have visited more blocks than one pass
// over the picture plus the allowance for further passes.
struct ScanBudget {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* stop;
    bool stopped;
    bool readingScans;
    int maxScans;
    long long visitedBlocks;
    long long allowedBlocks;
};

void WatchScans(j_common_ptr common)
{
    auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (budget->stop && budget->stop->load(std::memory_order_relaxed)) {
        budget->stopped = true;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
    if (!budget->readingScans)
        return;
    if (cinfo->input_scan_number > budget->maxScans)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    // One call per row of MCUs of the current scan; a scan of one component has as many rows of
    // blocks per MCU row as the component's vertical sampling factor.
    long long blocks = static_cast<long long>(cinfo->MCUs_per_row) * cinfo->blocks_in_MCU;
    if (cinfo->comps_in_scan == 1)
        blocks *= cinfo->cur_comp_info[0]->v_samp_factor;
    budget->visitedBlocks += blocks;
    if (budget->visitedBlocks > budget->allowedBlocks)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

long long BlocksInPicture(const jpeg_decompress_struct& cinfo)
{
    long long blocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i)
        blocks += static_cast<long long>(cinfo.comp_info[i].width_in_blocks) * cinfo.comp_info[i].height_in_blocks;
    return blocks;
}

bool ScansOverBudget(const std::uint8_t* data, std::size_t size, const jpeg_decompress_struct& cinfo, const ScanBudget& budget)
{
    const ScanCensus census = CountScans({ data, size }, [&](int componentId) {
        for (int i = 0; i < cinfo.num_components; ++i) {
            const jpeg_component_info& c = cinfo.comp_info[i];
            if (c.component_id == componentId)
                return static_cast<long long>(c.width_in_blocks) * c.height_in_blocks;
        }
        return 0LL;
    });
    return census.scans > budget.maxScans || census.visitedBlocks > budget.allowedBlocks;
}

void FillInfo(const jpeg_decompress_struct& cinfo, JpegInfo& info)
{
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    info.progressive = cinfo.progressive_mode != 0;
}

// Reads the header into `info`; returns 0 or the (mapped) error code. No C++ object with a
// destructor lives in this frame.
int ReadHeaderImpl(const std::uint8_t* data, std::size_t size, JpegInfo* info)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InstallErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return MapCode(code);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    FillInfo(cinfo, *info);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// The DCT scale, in eighths, at which the codec decodes a picture for a target: 1, 2 or 4 when
// the picture is at least twice the target both ways (the smallest that still gives at least one
// decoded pixel per target pixel), else 8, full size.
int ScaleEighths(long long width, long long height, long long targetWidth, long long targetHeight)
{
    if (width < 2 * targetWidth || height < 2 * targetHeight)
        return 8;
    for (int eighths : { 1, 2, 4 }) {
        if ((width * eighths + 7) / 8 >= targetWidth && (height * eighths + 7) / 8 >= targetHeight)
            return eighths;
    }
    return 4;
}

// Where each target pixel comes from. The target is seen in the stored picture's frame: its
// lines are the target's rows, or its columns when the orientation swaps the axes, and each line
// is filled from one decoded row as the codec delivers it. Upright pixel (u, v) is a stored pixel
// by the orientation's transform (the nearest-neighbour rule picks the upright pixel, see jpeg.h),
// which lies in decoded pixel (that * eighths / 8) of the picture decoded at eighths / 8 of its
// size.
struct SampleMap {
    std::vector<int> lineRows; // the decoded row of each line
    std::vector<int> columns;  // the decoded column of each place along a line
    // Whether the decoded rows fall from the first line to the last (the orientation mirrors top
    // to bottom), so the lines are filled last to first.
    bool bottomUp { false };
    // Whether filling the lines in that order fills whole upright rows from the top, which is
    // when the lines are the target's rows, top first.
    bool rowsFromTop { true };
    int linesWritten { 0 };
};

// The sample of `position` out of `count` along a stored side of `storedSize` pixels, mirrored or
// not, in decoded pixels.
int SampleOf(int position, int count, int storedSize, bool mirrored, int eighths)
{
    int stored = static_cast<int>(static_cast<long long>(position) * storedSize / count);
    if (mirrored)
        stored = storedSize - 1 - stored;
    return static_cast<int>(static_cast<long long>(stored) * eighths / 8);
}

// `lines` x `along` is the target in the stored frame (target height x width, or width x height
// when the axes swap).
SampleMap MapSamples(int width, int height, int along, int lines, OrientationTransform turn, int eighths)
{
    SampleMap map;
    map.bottomUp = turn.mirrorsY;
    map.rowsFromTop = !turn.swapsAxes && !turn.mirrorsY;
    map.columns.resize(static_cast<std::size_t>(along));
    map.lineRows.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < along; ++i)
        map.columns[static_cast<std::size_t>(i)] = SampleOf(i, along, width, turn.mirrorsX, eighths);
    for (int i = 0; i < lines; ++i)
        map.lineRows[static_cast<std::size_t>(i)] = SampleOf(i, lines, height, turn.mirrorsY, eighths);
    return map;
}

// Adobe CMYK/YCCK pictures (which libjpeg cannot convert to RGB itself) to XRGB8888. Adobe
// writes the inks inverted, so each value is 255 - ink.
Color CmykToXrgb(const JSAMPLE* in, bool inverted)
{
    int c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return Rgb(c * k / 255, m * k / 255, y * k / 255);
}

// Writes one target line from a decoded row: `out` is its first pixel and `step` the distance,
// in pixels, from one place along the line to the next (1 along a target row, the row length down
// a target column).
void SampleRow(const JSAMPLE* decoded, bool cmyk, bool inverted, const std::vector<int>& columns, Color* out, std::size_t step)
{
    const std::size_t n = columns.size();
    if (cmyk) {
        for (std::size_t i = 0; i < n; ++i)
            out[i * step] = CmykToXrgb(decoded + 4 * static_cast<std::size_t>(columns[i]), inverted);
        return;
    }
    // The codec leaves the X byte undefined (in practice 0xFF); Bitmap pixels have 0 there.
    for (std::size_t i = 0; i < n; ++i) {
        Color c;
        std::memcpy(&c, decoded + 4 * static_cast<std::size_t>(columns[i]), sizeof c);
        out[i * step] = c & 0xFFFFFFu;
    }
}

void CopyLine(const Color* from, Color* to, std::size_t count, std::size_t step)
{
    if (step == 1) {
        std::memcpy(to, from, count * sizeof(Color));
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        to[i * step] = from[i * step];
}

// After a decode that stopped early: the rows past decodedRows hold no picture. When the lines
// are rows from the top none of those was written; otherwise decodedRows is 0 and any line
// written is cleared.
void ClearUnfinishedRows(const SampleMap& map, JpegImage& image)
{
    if (map.rowsFromTop || map.linesWritten == 0)
        return;
    for (int y = image.decodedRows; y < image.pixels.Height(); ++y)
        std::fill_n(image.pixels.Row(y), image.pixels.Width(), Color { 0 });
}

bool AllocatePixels(Bitmap& pixels, int width, int height) noexcept
{
    try {
        pixels.Resize(width, height, 0);
        return true;
    } catch (const std::bad_alloc&) {
        pixels = Bitmap();
        return false;
    } catch (const std::length_error&) {
        pixels = Bitmap();
        return false;
    }
}

struct Target {
    int width;
    int height;
};

// Decodes into `image`; returns 0 or the (mapped) error code. `image`, `map` and `budget` were
// constructed by the caller, so the jump back from the codec skips no C++ object; the values
// this frame changes after setjmp and reads after the jump live in `image` or are volatile.
int DecodeImpl(const std::uint8_t* data, std::size_t size, Target target, OrientationTransform turn,
    const JpegLimits& limits, SampleMap* map, ScanBudget* budget, JpegImage* image)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    InstallErrorManager(cinfo, err);
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        ClearUnfinishedRows(*map, *image);
        return budget->stopped ? kJpegStopped : MapCode(code);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);

    const long long blocks = BlocksInPicture(cinfo);
    if (blocks > std::max(limits.minBlocksAllowed, limits.blocksPerByte * static_cast<long long>(size))) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_OUT_OF_MEMORY;
    }
    const int width = static_cast<int>(cinfo.image_width);
    const int height = static_cast<int>(cinfo.image_height);
    if (target.width <= 0 || target.height <= 0)
        target = turn.swapsAxes ? Target { height, width } : Target { width, height };
    const std::size_t pixelBytes = static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * sizeof(Color);
    if (pixelBytes >= limits.maxMemoryBytes || !AllocatePixels(image->pixels, target.width, target.height)) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_OUT_OF_MEMORY;
    }
    cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxMemoryBytes - pixelBytes);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        cinfo.out_color_space = JCS_EXT_XRGB; // bytes X R G B = 0xXXRRGGBB
#else
        cinfo.out_color_space = JCS_EXT_BGRX; // bytes B G R X = 0xXXRRGGBB
#endif
    }
    // The target in the stored frame: lines along the stored rows.
    const int along = turn.swapsAxes ? target.height : target.width;
    const int lines = turn.swapsAxes ? target.width : target.height;
    const int eighths = ScaleEighths(width, height, along, lines);
    cinfo.scale_num = static_cast<unsigned int>(eighths);
    cinfo.scale_denom = 8;
    *map = MapSamples(width, height, along, lines, turn, eighths);

    budget->pub.progress_monitor = WatchScans;
    budget->stop = limits.stop;
    budget->allowedBlocks = blocks + std::max(limits.minRevisitsAllowed, limits.revisitsPerByte * static_cast<long long>(size));
    budget->maxScans = limits.maxScans;
    // A stream whose scan headers alone go over the budget is refused before the codec allocates
    // its coefficient buffer (tens of megabytes to clear for a large picture); the progress
    // monitor below still watches what the codec really reads.
    if (ScansOverBudget(data, size, cinfo, *budget)) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_BAD_PROGRESSION;
    }
    // The monitor also sees every row read below, so a decode that is no longer wanted stops.
    cinfo.progress = &budget->pub;
    budget->readingScans = true;
    jpeg_start_decompress(&cinfo);
    budget->readingScans = false;

    // One decoded row at a time, freed with the decompress object and counted in its memory.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
        cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    // At full size every row is read, so a small picture decodes exactly as a plain full decode;
    // at a reduced scale the rows that no target row shows are skipped.
    const bool skipRows = eighths < 8;

    // A line is a target row, or a target column when the axes swap; the lines are written in the
    // order their decoded rows come, bottom line first when the orientation mirrors top to bottom.
    Bitmap& pixels = image->pixels;
    const std::size_t step = turn.swapsAxes ? static_cast<std::size_t>(target.width) : 1;
    const auto lineStart = [&](int line) {
        return turn.swapsAxes ? pixels.Row(0) + line : pixels.Row(line);
    };
    for (int done = 0; done < lines;) {
        const int line = map->bottomUp ? lines - 1 - done : done;
        const JDIMENSION wanted = static_cast<JDIMENSION>(map->lineRows[static_cast<std::size_t>(line)]);
        if (skipRows && cinfo.output_scanline < wanted)
            jpeg_skip_scanlines(&cinfo, wanted - cinfo.output_scanline);
        while (cinfo.output_scanline <= wanted) {
            if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
                jpeg_destroy_decompress(&cinfo); // cannot happen with an in-memory source, but never spin
                ClearUnfinishedRows(*map, *image);
                return 0;
            }
        }
        SampleRow(row[0], cmyk, inverted, map->columns, lineStart(line), step);
        ++done;
        // The next lines that show the same decoded row are copies of this one.
        int previous = line;
        while (done < lines) {
            const int next = map->bottomUp ? lines - 1 - done : done;
            if (static_cast<JDIMENSION>(map->lineRows[static_cast<std::size_t>(next)]) != wanted)
                break;
            CopyLine(lineStart(previous), lineStart(next), static_cast<std::size_t>(along), step);
            previous = next;
            ++done;
        }
        map->linesWritten = done;
        if (map->rowsFromTop)
            image->decodedRows = done;
    }
    // Without rows from the top, the upright rows are whole only now.
    image->decodedRows = target.height;
    // jpeg_finish_decompress is not called: all rows are in, and whatever follows them in the
    // stream (a damaged trailer, say) cannot change the picture. Destroying the object aborts.
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}

JpegError::JpegError(int code)
    : std::runtime_error(Describe(code))
    , m_code(code)
{
}

JpegInfo ReadJpegHeader(std::span<const std::uint8_t> data)
{
    if (data.empty())
        throw JpegError(kJpegErrorEmptyInput);
    JpegInfo info;
    const int code = ReadHeaderImpl(data.data(), data.size(), &info);
    if (code != 0)
        throw JpegError(code);
    info.orientation = JpegOrientation(data);
    if (TransformOf(info.orientation).swapsAxes)
        std::swap(info.width, info.height);
    return info;
}

JpegImage DecodeJpeg(std::span<const std::uint8_t> data, int targetWidth, int targetHeight, const JpegLimits& limits)
{
    JpegImage image;
    if (data.empty()) {
        // Some codec versions refuse an empty buffer in jpeg_mem_src already; the answer is the
        // same either way.
        image.errorCode = kJpegErrorEmptyInput;
        return image;
    }
    SampleMap map;
    ScanBudget budget {};
    // Rows past decodedRows are black after a fault: in a picture whose rows come from the top
    // they were never written, and in any other the decode clears what it wrote.
    const OrientationTransform turn = TransformOf(JpegOrientation(data));
    image.errorCode = DecodeImpl(data.data(), data.size(), { targetWidth, targetHeight }, turn, limits, &map, &budget, &image);
    return image;
}

}
