/*
 * Finds a local photo and its "thumb_" thumbnail in a cache folder, the default folder when none
 * is given, and takes CachedTime from the photo's modification time. Writes a photo as a
 * full-quality JPEG plus an XML file with its caption.
 */
#include "ClassesUIKit/UrlCacheStateLocalPhoto.h"

#include "ClassesUIKit/GTMNSStringXMLAdditions.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
std::string folderKey(const std::optional<std::string>& folder) {
    // The folder is lower-cased so it names the same directory as UrlCacheManager's paths.
    return UrlCacheManager::lowerCase(folder ? *folder : UrlCacheStateLocalPhoto::kDefaultFolder);
}
} // namespace

bool UrlCacheStateLocalPhoto::initWithStateFromCacheFile(const std::string& fileName,
                                                         const std::optional<std::string>& cacheFolder) {
    CacheStateType = kLocalPhoto;
    CacheFolder = folderKey(cacheFolder);
    const std::string folder = UrlCacheManager::MakeFolderPath(CacheFolder);
    const std::string photo = folder + "/" + fileName;
    // A directory with that name does not count. Without the photo, CachedTime stays none, and the
    // request then leaves its cached slot empty.
    if (std::optional<double> time = modificationTime(photo); time && !isDirectory(photo)) {
        CachedTime = *time;
        CacheFileName = photo;
    }
    const std::string thumb = folder + "/thumb_" + fileName;
    // The thumbnail is looked up on its own and may exist without the photo.
    if (modificationTime(thumb) && !isDirectory(thumb)) CacheThumbFileName = thumb;
    return true;
}

bool UrlCacheStateLocalPhoto::writePhotoData(const std::string& name,
                                             const std::optional<std::string>& cacheFolder,
                                             const std::string& caption, const Image* photo) {
    const std::string folder = UrlCacheManager::MakeFolderPath(folderKey(cacheFolder));
    createDirectory(folder);
    // Both files are attempted even when the first write fails; the result is false if either
    // failed.
    bool ok = true;
    // A null photo or an empty JPEG leaves no .jpg file.
    Bytes jpeg = photo ? photo->jpegRepresentation(1.0f) : Bytes();
    if (jpeg.empty() || !writeFileAtomically(folder + "/" + name + ".jpg", jpeg)) {
        log("Error writing local photo to device");
        ok = false;
    }
    // Escaped, so a caption with "<" or "&" still reads back as XML.
    const std::string xml =
        "<PhotoData><Caption>" + gtm_stringBySanitizingAndEscapingForXML(caption) + "</Caption></PhotoData>";
    if (!writeFileAtomically(folder + "/" + name + ".xml", std::string_view(xml))) {
        log("Error writing local photo xml to device");
        ok = false;
    }
    return ok;
}
