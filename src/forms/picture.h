#pragma once

#include "forms/graphic.h"
#include "forms/jpeg_image.h"
#include "gfx/rect.h"
#include "pictures/picture_bytes.h"
#include "pictures/picture_cache.h"
#include "pictures/picture_file_keys.h"
#include "pictures/picture_file_watch.h"
#include "pictures/unleased_file_looks.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace forms {

// How often a picture went to its files and its decoder.
struct PictureLoadCounts {
    int fileOpens { 0 }; // loads that opened their file, or tried to
    int fileReads { 0 };
    int decodes { 0 };
};

// Holds one graphic at a time. Loading from a file picks the graphic's kind by the file name's
// extension; a failed load leaves the picture as it was.
class TPicture {
public:
    // Runs a piece of work away from the loop's thread and hands the message it returns back to
    // the loop.
    using BackgroundRunner = std::function<void(std::function<std::function<void()>()> work)>;

    // Looks in a row that must find a file without a read lease unchanged before bytes that end
    // before their end-of-image marker are shown anyway (two seconds of picture ticks): a writer
    // pauses for less between its writes, and some programs leave a picture without its end.
    static constexpr int kLooksForCutShortFile = 8;

    TPicture() = default;
    // Stops the decodes still running.
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TGraphic* Graphic() const { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

    // `fileName` is used exactly as given, relative to the current directory. A file whose
    // identity and times are those of a file read before is not read again, and one that nothing
    // has happened to since such a load is not even opened again; bytes equal to those
    // of the picture held change nothing, and bytes that decoded without a fault before are not
    // decoded again. A file that the system gives no read lease on is read only once another
    // program is done writing it, as far as its times and bytes tell; until then the picture
    // held stays and nothing fails. Without a background runner, new bytes are decoded at the first drawing.
    // With one, they are decoded by it while the picture held stays; the decoded picture replaces
    // it when it arrives, unless another load came meanwhile, and a fault found by the decoder
    // fails the message that brings it.
    void LoadFromFile(const std::string& fileName);

    // From now on new bytes are decoded by `runner`, for the place `placement` gives a graphic of
    // their size (where it will be drawn).
    void DecodeInBackground(BackgroundRunner runner, std::function<gfx::Rect(int width, int height)> placement);

    const PictureLoadCounts& Counts() const { return m_counts; }

    // Called after the graphic was replaced.
    std::function<void()> OnChange;

private:
    struct Decode;

    std::optional<PictureKey> KnownKey(const FileIdentity& file) const;
    std::optional<PictureBytes> ReadFinished(const std::string& fileName, PictureFile& file);
    bool Holds(const PictureKey& key) const;
    bool ShowsWithoutBytes(const PictureKey& key) const;
    bool Decoding(const PictureKey& key) const;
    void Show(const std::string& fileName, const PictureKey& key, PictureBytes data);
    void StartDecode(const std::string& fileName, const PictureKey& key, PictureBytes data);
    // Shows the bytes as a picture decoded at its first drawing, on the loop's thread.
    void ShowUndecoded(const PictureKey& key, const PictureBytes& data);
    void Decoded(const std::shared_ptr<Decode>& decode);

    std::unique_ptr<TGraphic> m_graphic;
    PictureCache m_decodedPictures;
    PictureFileKeys m_fileKeys;
    UnleasedFileLooks m_unleasedLooks;
    std::unique_ptr<PictureFileWatch> m_watch; // made at the first load from a file
    PictureLoadCounts m_counts;

    BackgroundRunner m_runner;
    std::function<gfx::Rect(int, int)> m_placement;
    std::map<std::string, std::shared_ptr<Decode>> m_decoding; // at most one per file name
    std::optional<PictureKey> m_awaited;                       // the bytes of the last load, while they are decoded
    std::shared_ptr<TPicture*> m_self { std::make_shared<TPicture*>(this) };
};

}
