#include "forms/picture.h"

#include "forms/exception.h"
#include "gfx/jpeg_scan_census.h"
#include "pictures/picture_file.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <malloc.h>

namespace forms {

namespace {

std::string LowerExtension(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of('/');
    std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// A picture file's refusal as the component layer reports it.
[[noreturn]] void ThrowRefusal(const PictureFileRefused& refusal)
{
    switch (refusal.Why()) {
    case PictureFileRefused::Reason::CannotOpen:
        throw EFOpenError("Cannot open file " + refusal.FileName());
    case PictureFileRefused::Reason::NotJpeg:
        throw EJPEG(JpegErrorMessage(gfx::kJpegErrorNotJpeg));
    case PictureFileRefused::Reason::TooLarge:
        break;
    }
    throw EOutOfMemory("Out of memory");
}

}

// One decode in the background: what it decodes, and its result once the worker is done.
struct TPicture::Decode {
    std::string fileName;
    PictureKey key;
    PictureBytes data;
    gfx::JpegInfo info;
    gfx::Rect dest;
    std::atomic<bool> stop { false };
    std::shared_ptr<const DecodedJpeg> result;
    std::exception_ptr failure; // instead of a result, when the decoder threw
};

TPicture::~TPicture()
{
    for (auto& [name, decode] : m_decoding)
        decode->stop = true;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    // The picture given up is kept for its bytes if it was decoded without a fault.
    if (const auto* outgoing = dynamic_cast<const TJPEGImage*>(m_graphic.get()); outgoing && outgoing->Key()) {
        if (auto decoded = outgoing->Decoded())
            m_decodedPictures.Add(*outgoing->Key(), std::move(decoded));
    }
    m_graphic = std::move(graphic);
    if (OnChange)
        OnChange();
}

void TPicture::DecodeInBackground(BackgroundRunner runner, std::function<gfx::Rect(int, int)> placement)
{
    m_runner = std::move(runner);
    m_placement = std::move(placement);
}

// A picture whose decoding failed does not count: it is loaded again, so that the fault is
// reported again.
bool TPicture::Holds(const PictureKey& key) const
{
    const auto* held = dynamic_cast<const TJPEGImage*>(m_graphic.get());
    return held && held->Key() == key && !held->Failed();
}

bool TPicture::ShowsWithoutBytes(const PictureKey& key) const
{
    return Holds(key) || m_decodedPictures.Contains(key) || Decoding(key);
}

bool TPicture::Decoding(const PictureKey& key) const
{
    return std::any_of(m_decoding.begin(), m_decoding.end(), [&](const auto& d) { return d.second->key == key; });
}

// The key of the bytes of a file unchanged since it was read, when what they stand for can be
// shown without them.
std::optional<PictureKey> TPicture::KnownKey(const FileIdentity& file) const
{
    if (std::optional<PictureKey> known = m_fileKeys.Find(file); known && ShowsWithoutBytes(*known))
        return known;
    return std::nullopt;
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    std::string ext = LowerExtension(fileName);
    if (ext != "jpg" && ext != "jpeg")
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    if (!m_watch)
        m_watch = std::make_unique<PictureFileWatch>();
    if (std::optional<FileIdentity> unchanged = m_watch->Unchanged(fileName)) {
        if (std::optional<PictureKey> key = KnownKey(*unchanged)) {
            Show(fileName, *key, {});
            return;
        }
    }

    ++m_counts.fileOpens;
    try {
        PictureFile file(fileName);
        PictureBytes data;
        std::optional<PictureKey> key = KnownKey(file.Identity());
        if (!key) {
            std::optional<PictureBytes> written = ReadFinished(fileName, file);
            if (!written)
                return; // the picture shown stays until the file's writer is done
            data = std::move(*written);
            key = KeyOf(data.Bytes());
            // A file changed a moment ago may change again within the same step of the clock that
            // stamps its times, so its identity is not trusted yet.
            if (file.Settled())
                m_fileKeys.Remember(file.Identity(), *key);
        }
        Show(fileName, *key, std::move(data));
        // A load that went through cleanly, of a state whose bytes need not be read again, is not
        // opened again until something happens to the file. The file is still open and leased here.
        if (m_fileKeys.Find(file.Identity()))
            m_watch->Arm(fileName, file);
    } catch (const PictureFileRefused& refusal) {
        ThrowRefusal(refusal);
    }
}

// Under a read lease the bytes are read at once: a writer would have refused or broken the lease.
// Without one, a state of the file is read only when the previous look at the name found it too,
// and shown only if its bytes are a whole JPEG stream or the same state was found for a while, so
// that neither a file being written nor one just replaced (by `mv` or `cp`) is reported as a
// failure, and a half-written picture is never shown. Nullopt while that is not yet so.
std::optional<PictureBytes> TPicture::ReadFinished(const std::string& fileName, PictureFile& file)
{
    if (file.Leased()) {
        ++m_counts.fileReads;
        return file.ReadWhole();
    }
    const int looks = m_unleasedLooks.Look(fileName, file.Identity());
    if (looks < 2)
        return std::nullopt;
    ++m_counts.fileReads;
    std::optional<PictureBytes> data = file.ReadWhole();
    if (!data) {
        m_unleasedLooks.Forget(fileName);
        return std::nullopt;
    }
    if (looks < kLooksForCutShortFile && gfx::JpegStreamCutShort(data->Bytes()))
        return std::nullopt;
    return data;
}

// Shows the picture of the bytes `key` stands for; `data` holds them unless they can be shown
// without them.
void TPicture::Show(const std::string& fileName, const PictureKey& key, PictureBytes data)
{
    // Whatever this load brings, a decode still awaited for an earlier load is not shown.
    m_awaited.reset();
    // The same bytes as the picture held: nothing to parse, decode or redraw.
    if (Holds(key))
        return;
    if (auto decoded = m_decodedPictures.Find(key)) {
        SetGraphic(std::make_unique<TJPEGImage>(key, std::move(decoded)));
        return;
    }
    if (Decoding(key)) {
        m_awaited = key;
        return;
    }
    if (!m_runner) {
        ++m_counts.decodes;
        ShowUndecoded(key, data);
        return;
    }
    StartDecode(fileName, key, std::move(data));
}

void TPicture::StartDecode(const std::string& fileName, const PictureKey& key, PictureBytes data)
{
    auto decode = std::make_shared<Decode>();
    decode->fileName = fileName;
    decode->key = key;
    // The header is read here, so that its faults fail the load itself.
    if (!data.Empty()) {
        try {
            decode->info = gfx::ReadJpegHeader(data.Bytes());
        } catch (const gfx::JpegError& e) {
            ThrowJpegFault(e.Code());
        }
    }
    decode->dest = m_placement ? m_placement(decode->info.width, decode->info.height) : gfx::Rect { 0, 0, 1, 1 };
    decode->data = std::move(data);
    // A newer state of the same file replaces a decode in progress.
    if (auto& slot = m_decoding[fileName]) {
        slot->stop = true;
        slot = decode;
    } else {
        slot = decode;
    }
    m_awaited = key;
    ++m_counts.decodes;
    std::weak_ptr<TPicture*> self = m_self;
    try {
        m_runner([decode, self]() -> std::function<void()> {
            if (decode->stop)
                return nullptr;
            try {
                decode->result = DecodeForDrawing(decode->data.Bytes(), decode->info, decode->dest, &decode->stop);
            } catch (...) {
                decode->failure = std::current_exception();
            }
            decode->data = {};
            // The decoder's working memory (tens of megabytes for a large photo) goes back to the
            // system now, not whenever the allocator next trims.
            ::malloc_trim(0);
            return [decode, self] {
                if (auto picture = self.lock())
                    (*picture)->Decoded(decode);
            };
        });
    } catch (...) {
        // No work can be run beside the loop (no thread could be started): from now on this
        // picture decodes its bytes at their first drawing, and the failure is reported once.
        m_runner = nullptr;
        m_decoding.erase(fileName);
        m_awaited.reset();
        ShowUndecoded(key, decode->data);
        throw;
    }
}

void TPicture::ShowUndecoded(const PictureKey& key, const PictureBytes& data)
{
    const std::span<const std::uint8_t> bytes = data.Bytes();
    SetGraphic(std::make_unique<TJPEGImage>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), key));
}

void TPicture::Decoded(const std::shared_ptr<Decode>& decode)
{
    auto slot = m_decoding.find(decode->fileName);
    if (slot == m_decoding.end() || slot->second != decode)
        return; // replaced by a newer state of its file
    m_decoding.erase(slot);
    if (decode->failure) {
        // What stopped the decoder (memory that ran out, say) is reported as any failure is; the
        // picture shown stays, and a later load of the same bytes decodes them again.
        if (m_awaited == decode->key)
            m_awaited.reset();
        std::rethrow_exception(decode->failure);
    }
    const DecodedJpeg& decoded = *decode->result;
    if (decoded.image.errorCode == gfx::kJpegStopped)
        return;
    if (decoded.image.errorCode == 0)
        m_decodedPictures.Add(decode->key, decode->result);
    if (m_awaited != decode->key)
        return;
    m_awaited.reset();
    SetGraphic(std::make_unique<TJPEGImage>(decode->key, decode->result));
    if (decoded.image.errorCode != 0)
        ThrowJpegFault(decoded.image.errorCode);
}

}
